#!/usr/bin/env bash
# Installs the package (and the compiler, CMake and oneTBB when missing) and
# runs the example.  The build tree, build/example, is kept between runs.
#
#   PYTHON  the interpreter to install into (default python3); one that is
#           externally managed or has no pip gets a virtual environment
#           in .venv instead
#   CMAKE_BUILD_PARALLEL_LEVEL  the build jobs (default: all processors)
set -euo pipefail
# Through the script's real path: it may be run through a symbolic link.
cd "$(dirname "$(readlink -f -- "${BASH_SOURCE[0]}")")/.."
source tools/setup-env.sh

BUILD_DIR=build/example
set_up_build "$BUILD_DIR" g++ cmake ninja-build libtbb-dev
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
say_building "$BUILD_DIR" vorl "about 1 min 10 s on 8 virtual CPUs, 3.5 minutes on 2"
install_in_tree "$BUILD_DIR" ""
(cd examples && "$PY" quickstart.py)
say_where_vorl_is
