#!/usr/bin/env bash
# Installs what the build needs, builds the package and the C++ tests, and runs
# every test.  Used by CI and by developers alike.
#
# One CMake tree (build/dev, or $VORL_BUILD_DIR) compiles the core once for
# both the C++ tests and the extension; run again, it recompiles only what
# changed (`cmake --build build/dev` rebuilds it directly too).  PYTHON picks
# the interpreter (default python3; one that is externally managed or has no
# pip gets a virtual environment in .venv instead), CMAKE_BUILD_PARALLEL_LEVEL
# the jobs.
set -euo pipefail
# Through the script's real path: it may be run through a symbolic link.
cd "$(dirname "$(readlink -f -- "${BASH_SOURCE[0]}")")/.."
source tools/setup-env.sh

# The tree as one spelling, however VORL_BUILD_DIR writes it.
BUILD_DIR=$(tree_path "${VORL_BUILD_DIR:-build/dev}")
set_up_build "$BUILD_DIR" g++ cmake ninja-build libtbb-dev libgtest-dev
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The package, built in the shared tree together with the C++ unit tests;
# the tree keeps pointing at this interpreter and at the NumPy of its own
# build requirements, so `cmake --build` can rebuild it directly.
say_building "$BUILD_DIR" "vorl and its C++ tests" "about 1 min 35 s on 8 virtual CPUs, 4.5 minutes on 2"
install_in_tree "$BUILD_DIR" test \
  --config-settings cmake.define.VORL_BUILD_TESTS=ON \
  --config-settings cmake.define.VORL_WERROR="${VORL_WERROR:-ON}"

# C++ unit tests of the numeric core, then the Python tests, where a warning
# is an error (as for packagers who run them so): a test that means to meet
# one says so.
echo "running the C++ tests ..."
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$CMAKE_BUILD_PARALLEL_LEVEL"
echo "running the Python tests with $("$PY" --version) ..."
(cd tests && "$PY" -m pytest -q -W error python)
say_where_vorl_is
