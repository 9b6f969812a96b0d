#!/usr/bin/env bash
# Builds the core, the C++ tests and the extension with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own, and runs the C++
# tests and then the Python tests under them.  Any finding stops the run.
#
#   PYTHON   interpreter with numpy, pytest and PyWavelets (default python3)
#   JOBS     build and test parallelism (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/.."

PY=${PYTHON:-python3}
jobs=${JOBS:-$(nproc)}
build=build/sanitize

launcher=""
if command -v ccache >/dev/null 2>&1; then launcher=ccache; fi

# Undefined behaviour is fatal rather than a line in the log; frame pointers
# and debug lines make the reports readable.  The flags reach the link lines
# too, which links the sanitizer runtimes.  Warnings are left to the regular
# build: the instrumentation makes GCC's flow analysis warn where nothing is
# wrong.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
  -DVORL_BUILD_TESTS=ON -DVORL_BUILD_PYTHON=ON -DVORL_WERROR=OFF \
  -DPython_EXECUTABLE="$(command -v "$PY")" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g" \
  >/dev/null
cmake --build "$build" -j "$jobs"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The C++ tests: every allocation is the project's (or oneTBB's, which stays
# reachable), so leaks are reported too.
(cd "$build" && ctest --output-on-failure -j "$jobs")

# The Python tests, against the sanitized extension: a package folder made of
# the package's Python files and the built module.
pkg_root="$PWD/$build/python"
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
# design, and each would be reported as a leak.
preload="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)"
(cd tests && PYTHONPATH="$pkg_root" LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=0 \
  "$PY" -m pytest -q python)
