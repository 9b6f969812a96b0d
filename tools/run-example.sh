#!/usr/bin/env bash
# Installs the package (and the compiler, CMake and oneTBB when missing) and
# runs the example.  The build tree, build/example, is kept between runs.
#
#   PYTHON  the interpreter to install into (default python3); one that is
#           externally managed or has no pip gets a virtual environment
#           in .venv instead
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup-env.sh

apt_install_missing g++ cmake ninja-build libtbb-dev
choose_python
BUILD_DIR=build/example
# pip says nothing while it compiles.
if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
  echo "building vorl in $BUILD_DIR: only what changed since the last run ..."
else
  echo "building vorl from source in $BUILD_DIR: about 2 minutes on 8 cores, 5 on 2 ..."
fi
install_in_tree "$BUILD_DIR" .
(cd examples && "$PY" quickstart.py)
say_where_vorl_is
