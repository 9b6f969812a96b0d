#!/usr/bin/env bash
# Installs what the build needs, builds the package and the C++ tests, and runs
# every test.  Used by CI and by developers alike.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! dpkg -s libtbb-dev libgtest-dev >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq libtbb-dev libgtest-dev ninja-build >/dev/null
fi

PY=${PYTHON:-python3}
jobs=$(nproc)

# C++ unit tests of the numeric core.
cmake -S . -B build/cpp -G Ninja -DVORL_BUILD_TESTS=ON -DVORL_WERROR=${VORL_WERROR:-ON} >/dev/null
cmake --build build/cpp -j "$jobs"
(cd build/cpp && ctest --output-on-failure -j "$jobs")

# The Python package and its tests.
VORL_WERROR=${VORL_WERROR:-ON} CMAKE_BUILD_PARALLEL_LEVEL=$jobs \
  "$PY" -m pip install --quiet ".[test]"
(cd tests && "$PY" -m pytest -q python)
