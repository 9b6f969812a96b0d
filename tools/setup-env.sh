# Sourced by the tools/run-*.sh scripts, from the checkout's root: the
# Debian packages they need and the interpreter they build with.
#
# A script first works out every package it lacks (need_packages,
# need_python_packages), then installs them all at once (install_needed),
# and only then makes or picks its interpreter (choose_python): whoever
# installs them is asked once, for the whole list, and a user without sudo
# makes one trip to root.

NEEDED_PACKAGES=()
# Where an interpreter that cannot take the package gets its virtual
# environment.
VENV_DIR=$PWD/.venv

# dpkg also knows packages that were removed but left their configuration
# files behind; only an installed one counts.  A package of several
# architectures has a line for each.
is_installed() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null) || return 1
  [[ $'\n'$status$'\n' == *$'\n'installed$'\n'* ]]
}

# Adds those of the named Debian packages that are not installed to
# NEEDED_PACKAGES.
need_packages() {
  local p
  for p in "$@"; do
    is_installed "$p" || NEEDED_PACKAGES+=("$p")
  done
}

# Asks the interpreter $1 about itself, once, and sets
#   PY_VERSION    its version (3.13)
#   PY_SYSTEM     debian for the system's own Debian interpreter, else other
#   PY_WHY_VENV   why it needs a virtual environment (managed, no-pip), or -
#   PY_CAN_VENV   whether it can make one (yes/no)
#   PY_HEADERS    whether its C headers are there (yes/no)
read_python_facts() {
  local facts
  facts=$("$1" -c '
import importlib.util, os, sys, sysconfig
# pip'"'"'s own test: the marker counts only outside a virtual environment.
marker = os.path.join(sysconfig.get_path("stdlib"), "EXTERNALLY-MANAGED")
if sys.prefix == sys.base_prefix and os.path.isfile(marker):
    why = "managed"
elif importlib.util.find_spec("pip") is None:
    why = "no-pip"
else:
    why = "-"
try:
    import ensurepip, venv
    can_venv = "yes"
except ImportError:
    can_venv = "no"
headers = os.path.isfile(os.path.join(sysconfig.get_path("include"), "Python.h"))
print("%d.%d" % sys.version_info[:2], "debian" if sys.base_prefix == "/usr" else "other",
      why, can_venv, "yes" if headers else "no")')
  read -r PY_VERSION PY_SYSTEM PY_WHY_VENV PY_CAN_VENV PY_HEADERS <<<"$facts"
}

# The words for read_python_facts' PY_WHY_VENV.
why_venv_text() {
  case $1 in
    managed) echo "is externally managed (its packages belong to the system)" ;;
    no-pip) echo "has no pip" ;;
  esac
}

# Whether .venv holds a virtual environment that can install packages.
venv_ready() {
  [ -x "$VENV_DIR/bin/python" ] && "$VENV_DIR/bin/python" -m pip --version >/dev/null 2>&1
}

# Adds the Debian packages the interpreter lacks: PYTHON, else python3 (an
# active virtual environment's or pyenv's when there is one).  A PYTHON that
# names nothing stops the script before anything is installed.  The
# distributions' own interpreters come without venv's pip bootstrap and
# without the C headers the extension is compiled against, each a package of
# its own.  A missing python3 cannot be asked what it lacks, so Debian's
# python3 is named with what it will lack: it is externally managed, so it
# gets a virtual environment, and needs the venv package, and the headers.
need_python_packages() {
  local py=${PYTHON:-python3}
  if ! command -v "$py" >/dev/null 2>&1; then
    if [ -n "${PYTHON:-}" ]; then
      echo "no Python interpreter '$py' (set PYTHON to one)" >&2
      exit 1
    fi
    need_packages python3 python3-venv python3-dev
    return 0
  fi
  read_python_facts "$py"
  if [ "$PY_WHY_VENV" != - ] && [ "$PY_CAN_VENV" = no ] && ! venv_ready; then
    if [ "$PY_SYSTEM" != debian ]; then
      echo "$py $(why_venv_text "$PY_WHY_VENV"), and cannot make a virtual environment" \
        "(it has no ensurepip or venv module): set PYTHON to an interpreter with pip" >&2
      exit 1
    fi
    need_packages "python$PY_VERSION-venv"
  fi
  if [ "$PY_SYSTEM" = debian ] && [ "$PY_HEADERS" = no ]; then
    need_packages "python$PY_VERSION-dev"
  fi
}

# The start of a script that builds against Python: every Debian package it
# lacks, the named ones and the interpreter's, installed at once.
install_missing_packages() {
  need_packages "$@"
  need_python_packages
  install_needed
}

# Installs NEEDED_PACKAGES, all at once: one line saying which, then one
# apt-get update and one apt-get install, as root or through one sudo
# (which asks for a password at most once).  Without sudo, or when sudo
# fails, one line names the command for root to run.  sudo resets the
# environment, hence `env` for the frontend setting.
install_needed() {
  [ ${#NEEDED_PACKAGES[@]} -gt 0 ] || return 0
  local list=${NEEDED_PACKAGES[*]} as_root=() how=apt-get
  local for_root="as root, run 'apt-get update && apt-get install $list', then run this again"
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "missing Debian packages, and no sudo to install them: $for_root" >&2
      exit 1
    fi
    as_root=(sudo)
    how="sudo apt-get"
  fi
  echo "installing the Debian packages $list with $how (update, then install; this can take a minute) ..."
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
      sh -c 'apt-get update -qq && apt-get install -y -qq "$@" >/dev/null' sh "${NEEDED_PACKAGES[@]}"; then
    echo "installing the Debian packages failed: $for_root" >&2
    exit 1
  fi
  NEEDED_PACKAGES=()
}

# Says that a build starts, and how long it takes: pip and ninja are silent
# or terse while they compile.  $1 is the build tree, $2 what it builds, $3
# the time from a clean tree.
say_building() {
  if [ -f "$1/CMakeCache.txt" ]; then
    echo "building $2 in $1: only what changed since the last run ..."
  else
    echo "building $2 from source in $1: $3 ..."
  fi
}

# Sets PY to the interpreter to build and test with: PYTHON, else python3.
# One whose packages the system manages (an EXTERNALLY-MANAGED file, as from
# Debian 12 and Ubuntu 23.04 on) refuses `pip install`, and one without pip
# cannot run it; for those PY is a virtual environment made from it in
# .venv, and VORL_VENV names that folder (empty otherwise), so that nothing
# is ever installed among the system's own packages.  Runs after
# install_needed, which brought what need_python_packages found missing.
choose_python() {
  PY=${PYTHON:-python3}
  VORL_VENV=""
  read_python_facts "$PY"
  if [ "$PY_WHY_VENV" != - ]; then
    VORL_VENV=$VENV_DIR
    use_venv "$(why_venv_text "$PY_WHY_VENV")"
    PY=$VORL_VENV/bin/python
  fi
}

# Makes or reuses the virtual environment VORL_VENV from PY, which $1 says
# cannot take the package itself (read_python_facts has asked PY about
# itself).
use_venv() {
  if venv_ready; then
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
  if [ "$PY_CAN_VENV" != yes ]; then
    echo "$PY $1, and cannot make virtual environments: install python$PY_VERSION-venv" >&2
    exit 1
  fi
  echo "$PY $1: making a virtual environment in $VORL_VENV"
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
