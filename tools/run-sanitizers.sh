#!/usr/bin/env bash
# Builds the core, the C++ tests and the extension with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own, and runs the C++
# tests and then the Python tests under them.  Any finding stops the run.
# The library is built at -O1, enough for the sanitizers and a fraction of
# the cost of optimising its instrumented units at -O3.
#
#   bash tools/run-sanitizers.sh [--cpp-only]
#
#   --cpp-only  the core and the C++ tests only
#   PYTHON      interpreter with numpy, pytest and PyWavelets (default
#               python3); one that is externally managed or has no pip gets a
#               virtual environment in .venv instead, and they are installed
#               there, fitting the NumPy already there, which is kept
#   CMAKE_BUILD_PARALLEL_LEVEL  build and test parallelism (default: all
#               processors; JOBS is read too, when this is not set)
set -euo pipefail
# Through the script's real path: it may be run through a symbolic link.
cd "$(dirname "$(readlink -f -- "${BASH_SOURCE[0]}")")/.."
source tools/setup-env.sh

with_python=ON
case "$#:${1:-}" in
  1:--cpp-only) with_python=OFF ;;
  0:) ;;
  *) echo "usage: $0 [--cpp-only]" >&2; exit 2 ;;
esac
# The Python tests, and the processes they start, find the instrumented
# module through PYTHONPATH, which ':' splits: from such a checkout they
# would test whatever vorl the interpreter has instead.
build=build/sanitize
check_paths "$build"
if [ "$with_python" = ON ] && [[ $CHECKOUT == *:* ]]; then
  fail "the checkout's folder $CHECKOUT holds a ':', which cannot be in Python's search path, through which the" \
    "Python tests reach the instrumented vorl: move or rename the checkout to a path without ':'," \
    "or run with --cpp-only"
fi

need_packages g++ cmake ninja-build libtbb-dev libgtest-dev
if [ "$with_python" = ON ]; then need_python_packages; fi
install_needed
check_build_tools
if [ "$with_python" = ON ]; then
  choose_python
  if [ -n "$VORL_VENV" ]; then install_dependencies test; fi
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-${JOBS:-$(nproc)}}

launcher=""
if command -v ccache >/dev/null 2>&1; then launcher=ccache; fi

# Undefined behaviour is fatal rather than a line in the log; frame pointers
# and line tables (-g1: full debug information would add a third to the build)
# make the reports readable.  The flags reach the link lines
# too, which links the sanitizer runtimes.  Warnings are left to the regular
# build: the instrumentation makes GCC's flow analysis warn where nothing is
# wrong.  Globals are left uninstrumented: GCC's descriptors for them point
# into the COMDAT sections of std::source_location constants in inline
# variables, and the link fails once the linker keeps another unit's copy of
# such a section; the globals here are constant tables, and heap and stack
# accesses stay checked.
python_args=()
what="the core and the C++ tests"
if [ "$with_python" = ON ]; then
  build_requirements "$build"
  python_args=(-DPython_EXECUTABLE="$(command -v "$PY")" -DVORL_NUMPY_INCLUDE="$BUILD_NUMPY_INCLUDE")
  what="the core, the C++ tests and the extension"
fi
# The binding's units add little to an instrumented -O1 build: one estimate
# holds with the extension and without.
say_building "$build" "$what with AddressSanitizer and UndefinedBehaviorSanitizer" \
  "about 3 minutes on 8 virtual CPUs, 10.5 on 2"
# A tree configured for another checkout is configured anew, as pip's build
# backend does with the other scripts' trees.
if [ -n "$(tree_made_for "$build")" ]; then rm -rf -- "$build/CMakeCache.txt" "$build/CMakeFiles"; fi
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
  -DVORL_BUILD_TESTS=ON -DVORL_BUILD_PYTHON="$with_python" -DVORL_WERROR=OFF -DVORL_OPTIMIZE_DEFAULT=1 \
  "${python_args[@]}" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined --param=asan-globals=0 -fno-omit-frame-pointer -g1" \
  >/dev/null
cmake --build "$build" -j "$jobs"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The C++ tests: every allocation is the project's (or oneTBB's, which stays
# reachable), so leaks are reported too.
(cd "$build" && ctest --output-on-failure -j "$jobs")
[ "$with_python" = ON ] || exit 0

# The Python tests, against the sanitized extension: a package folder made of
# the package's Python files and the built module.
pkg_root="$CHECKOUT/$build/python"
pkg="$pkg_root/vorl"
rm -rf "$pkg" && mkdir -p "$pkg"
cp vorl-python/python/vorl/*.py "$pkg/"
cp "$build"/vorl-python/_vorl_ext*.so "$pkg/"
# The interpreter itself is not instrumented, so the sanitizer runtime has to
# be loaded before anything else rather than with the extension; and the C++
# runtime with it, or the sanitizer cannot hook the throwing of exceptions
# (the interpreter does not load it) and the first exception the extension
# throws ends the process without a word.  Leak detection is off: CPython
# keeps interned objects, caches and module state alive until exit by
# design, and each would be reported as a leak.  pytest captures Python's
# streams only: a finding ends the process in the middle of a test, and a
# report written into pytest's capture of the file descriptors would be lost
# with it.  The package folder comes first on PYTHONPATH, before the
# user's own folders, where the NumPy the set-up checked may lie.
preload="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)"
(cd tests && PYTHONPATH="$pkg_root${PYTHONPATH:+:$PYTHONPATH}" LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=0 \
  "$PY" -m pytest -q --capture=sys python)
