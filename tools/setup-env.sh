# Sourced by the tools/run-*.sh scripts, from the checkout's root: the
# Debian packages they need and the interpreter they build with.

# Installs those of the named Debian packages that are missing.  sudo resets
# the environment, hence `env` for the frontend setting.
apt_install_missing() {
  dpkg -s "$@" >/dev/null 2>&1 && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      local missing=() p
      for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
      echo "missing Debian packages, and no sudo to install them: as root, run 'apt-get install ${missing[*]}'" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}

# Checks the interpreter before anything is installed, so that a PYTHON
# naming none stops the script at once.  When the default python3 is missing,
# PYTHON_PACKAGES names the Debian package that brings it, to be installed
# with the others (empty otherwise).
check_python() {
  PYTHON_PACKAGES=()
  local py=${PYTHON:-python3}
  command -v "$py" >/dev/null 2>&1 && return 0
  if [ -n "${PYTHON:-}" ]; then
    echo "no Python interpreter '$py' (set PYTHON to one)" >&2
    exit 1
  fi
  PYTHON_PACKAGES=(python3)
}

# Says that a build starts, and how long it takes: pip is silent while it
# compiles.  $1 is the build tree, $2 what it builds, $3 the time from a
# clean tree.
say_building() {
  if [ -f "$1/CMakeCache.txt" ]; then
    echo "building $2 in $1: only what changed since the last run ..."
  else
    echo "building $2 from source in $1: $3 ..."
  fi
}

# Sets PY to the interpreter to build and test with: PYTHON, else python3
# (an active virtual environment's or pyenv's when there is one).  One whose
# packages the system manages (an EXTERNALLY-MANAGED file, as from Debian 12
# and Ubuntu 23.04 on) refuses `pip install`, and one without pip cannot run
# it; for those PY is a virtual environment made from it in .venv, and
# VORL_VENV names that folder (empty otherwise), so that nothing is ever
# installed among the system's own packages.
choose_python() {
  PY=${PYTHON:-python3}
  VORL_VENV=""
  if ! command -v "$PY" >/dev/null 2>&1; then
    echo "no Python interpreter '$PY' (set PYTHON to one)" >&2
    exit 1
  fi
  # pip's own test: the marker counts only outside a virtual environment.
  local why
  why=$("$PY" -c '
import importlib.util, os, sys, sysconfig
marker = os.path.join(sysconfig.get_path("stdlib"), "EXTERNALLY-MANAGED")
if sys.prefix == sys.base_prefix and os.path.isfile(marker):
    print("is externally managed (its packages belong to the system)")
elif importlib.util.find_spec("pip") is None:
    print("has no pip")')
  if [ -n "$why" ]; then
    VORL_VENV=$PWD/.venv
    use_venv "$why"
    PY=$VORL_VENV/bin/python
  fi
  # The distributions' interpreters come without the C headers the extension
  # is compiled against.
  local headers
  headers=$("$PY" -c '
import os, sys, sysconfig
if sys.base_prefix == "/usr" and not os.path.isfile(os.path.join(sysconfig.get_path("include"), "Python.h")):
    print("python%d.%d-dev" % sys.version_info[:2])')
  if [ -n "$headers" ]; then apt_install_missing "$headers"; fi
}

# Makes or reuses the virtual environment VORL_VENV from PY, which $1 says
# cannot take the package itself.
use_venv() {
  if [ -x "$VORL_VENV/bin/python" ] && "$VORL_VENV/bin/python" -m pip --version >/dev/null 2>&1; then
    # A .venv of another interpreter would build the package for the wrong
    # Python; it may be someone's own, so it is left alone.
    if [ "$("$VORL_VENV/bin/python" -c 'import sys; print(sys.version)')" != "$("$PY" -c 'import sys; print(sys.version)')" ]; then
      echo "$PY $1, and $VORL_VENV was made from another Python: remove it to have" \
        "it made anew from $PY, or set PYTHON=$VORL_VENV/bin/python to use it" >&2
      exit 1
    fi
    echo "$PY $1: using the virtual environment $VORL_VENV"
    return 0
  fi
  echo "$PY $1: making a virtual environment in $VORL_VENV"
  # Debian and Ubuntu ship venv's pip bootstrap in a package of its own.
  if ! "$PY" -c 'import ensurepip, venv' 2>/dev/null; then
    apt_install_missing python3-venv
    if ! "$PY" -c 'import ensurepip, venv' 2>/dev/null; then
      echo "$PY cannot make virtual environments: install" \
        "$("$PY" -c 'import sys; print("python%d.%d-venv" % sys.version_info[:2])')" >&2
      exit 1
    fi
  fi
  # On a folder left by a run stopped half-way, this completes it.
  "$PY" -m venv "$VORL_VENV"
  # The distributions' venvs start with the pip they packaged, which may be
  # older than the -C option of the build commands.
  "$VORL_VENV/bin/python" -m pip install --quiet --upgrade pip
}

# Builds and installs the package into PY: pip's target $2 (".", ".[test]")
# in the build tree $1, which is kept, so that a later run compiles only what
# changed; further arguments go to pip.  The build runs in PY's environment,
# with the build requirements installed there first: an isolated build's
# temporary environment would give CMake new include paths every time, and
# every unit that includes NumPy's headers would be compiled again.
install_in_tree() {
  local tree=$1 target=$2
  shift 2
  "$PY" -m pip install --quiet "scikit-build-core>=0.10" "numpy>=2.0"
  "$PY" -m pip install --quiet --no-build-isolation "$target" -C build-dir="$tree" "$@"
}

# After a script that installed the package: how to reach it.
say_where_vorl_is() {
  [ -n "$VORL_VENV" ] || return 0
  echo
  echo "vorl is installed in the virtual environment $VORL_VENV; use it with"
  echo "  $VORL_VENV/bin/python"
  echo "or run 'source $VORL_VENV/bin/activate' first, and then python."
}
