#!/usr/bin/env bash
# Installs the package (and oneTBB when missing) and runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! dpkg -s libtbb-dev >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq libtbb-dev >/dev/null
fi
PY=${PYTHON:-python3}
"$PY" -m pip install --quiet .
(cd examples && "$PY" quickstart.py)
