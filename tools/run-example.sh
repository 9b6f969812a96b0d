#!/usr/bin/env bash
# Installs the package (and the compiler and oneTBB when missing) and runs
# the example.
#
#   PYTHON  the interpreter to install into (default python3); one that is
#           externally managed or has no pip gets a virtual environment
#           in .venv instead
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup-env.sh

apt_install_missing g++ libtbb-dev
choose_python
# pip says nothing while it compiles.
echo "building vorl from source: about 2 minutes on 8 cores, 5 on 2 ..."
"$PY" -m pip install --quiet .
(cd examples && "$PY" quickstart.py)
say_where_vorl_is
