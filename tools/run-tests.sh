#!/usr/bin/env bash
# Builds and installs vorl with its C++ tests in build/dev ($VORL_BUILD_DIR),
# and runs the C++ tests and the Python tests.
exec bash "$(dirname "$(readlink -f -- "$0")")/bootstrap.sh" tests "$@"
