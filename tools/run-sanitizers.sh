#!/usr/bin/env bash
# bash tools/run-sanitizers.sh [--cpp-only]: the core, the C++ tests and the
# extension (or the first two only) with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/sanitize, and their tests under them.
exec bash "$(dirname "$(readlink -f -- "$0")")/bootstrap.sh" sanitizers "$@"
