#!/usr/bin/env bash
# Builds and installs vorl in build/example, and runs examples/quickstart.py.
exec bash "$(dirname "$(readlink -f -- "$0")")/bootstrap.sh" example "$@"
