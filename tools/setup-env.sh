# Sourced by the tools/run-*.sh scripts, from the checkout's root: the
# Debian packages they need, the interpreter they build with, and the checks
# that stop them, in one line, at what the build cannot use.
#
# A script first works out every package it lacks and checks the interpreter
# and any .venv it would use (need_packages, need_python_packages), so that
# nothing is installed for a run that cannot go through; then installs the
# packages all at once (install_needed): whoever installs them is asked once,
# for the whole list, and a user without sudo makes one trip to root.  Then it
# checks the compiler and CMake it will build with (check_build_tools), and
# asks the interpreter again before it makes or picks its environment
# (choose_python): the packages just installed change the answers.

NEEDED_PACKAGES=()
# Where an interpreter that cannot take the package gets its virtual
# environment.
VENV_DIR=$PWD/.venv
# Left in a .venv that these scripts made: only such a folder is theirs to
# make anew.  Any other .venv is the user's, and is never changed.  It names
# the folder it was made as, on its second line: a virtual environment works
# only there, and a checkout may be moved.
VENV_MARK=$VENV_DIR/.made-by-vorl-setup
# The first pip with --config-settings, which passes the build its tree.
MIN_PIP=22.1
# The oldest compilers that build vorl.
MIN_GXX=12
MIN_CLANG=16

fail() {
  echo "$*" >&2
  exit 1
}

# $1 quoted for the shell, for commands printed to be pasted.
quoted() {
  printf '%q' "$1"
}

# Whether the dotted version $1 is $2 or newer.
at_least() {
  [ "$(printf '%s\n' "$1" "$2" | sort -V | head -n 1)" = "$2" ]
}

# The oldest Python and CMake the build accepts, as the project declares them.
min_python() {
  sed -n 's/^requires-python *= *">= *\([0-9.]*\)".*/\1/p' pyproject.toml
}
min_cmake() {
  sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\)).*/\1/p' CMakeLists.txt
}

# Sets the array REQUIREMENTS to the requirements that pyproject.toml lists,
# on one line, under the key $1: "requires" (the build's), "dependencies"
# (vorl's own) or an extra ("test").
pyproject_list() {
  local line
  line=$(sed -n "s/^$1 *= *\[\(.*\)\] *\$/\1/p" pyproject.toml)
  line=${line//\"/}
  IFS=, read -ra REQUIREMENTS <<<"${line// /}"
}

# The oldest NumPy vorl runs on, as its dependencies declare it.
min_numpy() {
  local requirement
  pyproject_list dependencies
  for requirement in "${REQUIREMENTS[@]}"; do
    [[ $requirement != numpy\>=* ]] || echo "${requirement#numpy>=}"
  done
}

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

# What read_python_facts asks.  It parses under Python 2 too, which answers
# with its version alone.  pip's own test: the EXTERNALLY-MANAGED marker
# counts only outside a virtual environment.  A pip counts only when it runs:
# one that ensurepip was stopped while copying still imports, and fails every
# command.  The base executable is what a Debian package owns, for the
# interpreter and for a venv made from it.
PYTHON_PROBE='
import os, sys
def say(key, value):
    sys.stdout.write("%s %s\n" % (key, value))
say("version", "%d.%d" % sys.version_info[:2])
if sys.version_info[0] < 3:
    sys.exit(0)
import subprocess, sysconfig
def pip_version():
    try:
        import pip
    except ImportError:
        return "-", "no-pip"
    try:
        words = subprocess.check_output([sys.executable, "-m", "pip", "--version"], stdin=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, timeout=300).split()
    except Exception:
        words = []
    if len(words) < 2 or words[0] != b"pip":
        return "-", "broken-pip"
    return words[1].decode("ascii", "replace"), "-"
marker = os.path.join(sysconfig.get_path("stdlib"), "EXTERNALLY-MANAGED")
version, pip_problem = pip_version()
if sys.prefix == sys.base_prefix and os.path.isfile(marker):
    say("why_venv", "managed")
else:
    say("why_venv", pip_problem)
say("pip", version)
try:
    import ensurepip, venv
    say("can_venv", "yes")
except ImportError:
    say("can_venv", "no")
headers = os.path.isfile(os.path.join(sysconfig.get_path("include"), "Python.h"))
say("headers", "yes" if headers else "no")
say("base", sys.base_prefix)
say("exe", os.path.realpath(getattr(sys, "_base_executable", None) or sys.executable))
say("prefix", sys.prefix)
try:
    import importlib.metadata as metadata
    say("numpy", metadata.version("numpy"))
except Exception:
    say("numpy", "-")
'

# Asks the interpreter $1 about itself, once, and sets
#   PY_VERSION    its version (3.13), or nothing when it does not answer as
#                 a Python does
#   PY_WHY_VENV   why it needs a virtual environment (managed, no-pip,
#                 broken-pip), or -
#   PY_PIP        the version of its pip, or - when it has none that runs
#   PY_CAN_VENV   whether it can make a virtual environment (yes/no)
#   PY_HEADERS    whether its C headers are there (yes/no)
#   PY_BASE       the installation it runs from: a venv's is the one it was
#                 made from
#   PY_SYSTEM     debian for an interpreter of Debian's packages, else other
#   PY_PREFIX     the environment it installs into
#   PY_NUMPY      the version of the NumPy installed there, or - for none
# Its answer is read a line at a time, and only the first lines, so that a
# program that is no Python cannot keep the script waiting.
read_python_facts() {
  PY_VERSION="" PY_WHY_VENV=- PY_PIP=- PY_CAN_VENV=no PY_HEADERS=no PY_BASE="" PY_SYSTEM=other PY_PREFIX=""
  PY_NUMPY=-
  local key value exe=""
  while IFS=' ' read -r key value; do
    case $key in
      version) PY_VERSION=$value ;;
      why_venv) PY_WHY_VENV=$value ;;
      pip) PY_PIP=$value ;;
      can_venv) PY_CAN_VENV=$value ;;
      headers) PY_HEADERS=$value ;;
      base) PY_BASE=$value ;;
      exe) exe=$value ;;
      prefix) PY_PREFIX=$value ;;
      numpy) PY_NUMPY=$value ;;
    esac
  done < <("$1" -c "$PYTHON_PROBE" </dev/null 2>/dev/null | head -n 9)
  if [ -n "$exe" ] && dpkg-query -S "$exe" >/dev/null 2>&1; then PY_SYSTEM=debian; fi
}

# The words for read_python_facts' PY_WHY_VENV.
why_venv_text() {
  case $1 in
    managed) echo "is externally managed (its packages belong to the system)" ;;
    no-pip) echo "has no pip" ;;
    broken-pip) echo "has a pip that does not run" ;;
  esac
}

# How messages name the interpreter: as PYTHON when that is set.
python_name() {
  if [ -n "${PYTHON:-}" ]; then echo "PYTHON=$(quoted "$PYTHON")"; else echo python3; fi
}

# Prints why .venv cannot take the package for the interpreter of the facts
# read last, or nothing when it can.  Run as $(venv_problem): the subshell
# keeps its own questions from replacing the interpreter's facts.
venv_problem() {
  local base=$PY_BASE version=$PY_VERSION
  read_python_facts "$VENV_DIR/bin/python"
  if [ -z "$PY_VERSION" ]; then
    echo "its bin/python does not run (a dangling link, or the Python it was made from is gone)"
  elif [ "$PY_BASE" != "$base" ] || [ "$PY_VERSION" != "$version" ]; then
    echo "it was made from Python $PY_VERSION in $PY_BASE, and $(python_name) is Python $version in $base"
  elif [ "$PY_WHY_VENV" != - ]; then
    echo "its python $(why_venv_text "$PY_WHY_VENV")"
  elif ! at_least "$PY_PIP" "$MIN_PIP"; then
    echo "its pip is $PY_PIP, and the build needs pip $MIN_PIP or newer"
  fi
}

# Sets VENV_ENTRIES to the paths of what the folder .venv holds, hidden
# entries included.
venv_entries() {
  local globbing
  globbing=$(shopt -p nullglob dotglob || true)
  shopt -s nullglob dotglob
  VENV_ENTRIES=("$VENV_DIR"/*)
  eval "$globbing"
}

# Whether .venv is a folder with nothing in it: a run stopped before it wrote
# its mark leaves one, and it holds nothing of anyone's.
venv_is_empty() {
  [ -d "$VENV_DIR" ] && [ ! -L "$VENV_DIR" ] || return 1
  venv_entries
  [ ${#VENV_ENTRIES[@]} -eq 0 ]
}

# Prints why a .venv these scripts made, which works, cannot be used where it
# is, or nothing: its activate script and pip's launcher name the folder it
# was made as.
venv_moved() {
  local text made_as=""
  { read -r text && read -r made_as; } <"$VENV_MARK" || true
  [ "$made_as" != "$VENV_DIR" ] || return 0
  echo "it was made as ${made_as:-a folder its mark does not name}, and a virtual environment works only where" \
    "it was made"
}

# For an interpreter that needs a virtual environment: what .venv is.  Sets
# VENV_STATE to absent, usable, or remake (one these scripts made, or an
# empty folder, which cannot be used as it is; VENV_PROBLEM says why and
# VENV_WHOSE whose it is), and stops the script at one they did not make and
# that cannot be used.
assess_venv() {
  VENV_STATE=absent VENV_PROBLEM="" VENV_WHOSE="an earlier run made it"
  [ -e "$VENV_DIR" ] || [ -L "$VENV_DIR" ] || return 0
  if venv_is_empty; then
    VENV_STATE=remake VENV_PROBLEM="it is empty" VENV_WHOSE="it holds nothing of anyone's"
    return 0
  fi
  VENV_PROBLEM=$(venv_problem)
  if [ -z "$VENV_PROBLEM" ] && [ -f "$VENV_MARK" ]; then
    VENV_PROBLEM=$(venv_moved)
  fi
  if [ -z "$VENV_PROBLEM" ]; then
    VENV_STATE=usable
  elif [ -f "$VENV_MARK" ]; then
    VENV_STATE=remake
  else
    fail "$VENV_DIR cannot be used: $VENV_PROBLEM; these scripts did not make it," \
      "so they leave it as it is: remove it to have it made anew"
  fi
}

# What to do when the pip of the interpreter $1 is too old to build.
upgrade_pip() {
  echo "run '$(quoted "$1") -m pip install --upgrade pip', or set PYTHON to another interpreter"
}

# Prints why the environment of the interpreter $1, whose facts were read
# last, cannot take vorl, or nothing: its NumPy is older than vorl accepts.
# The scripts keep the NumPy they find, so pip could only fail to fit vorl
# to it.
numpy_problem() {
  local need
  need=$(min_numpy)
  [ "$PY_NUMPY" = - ] || at_least "$PY_NUMPY" "$need" ||
    echo "NumPy $PY_NUMPY in $PY_PREFIX is older than vorl accepts (NumPy $need or newer), and the scripts keep" \
      "the NumPy they find: upgrade it there ('$(quoted "$1") -m pip install \"numpy>=$need\"')," \
      "or set PYTHON to another interpreter"
}

# Asks the interpreter $1 about itself, then stops the script, in one line,
# when the package cannot be built with it: it is no Python 3, it is older
# than the package accepts, its pip cannot pass the build its tree, the
# environment the package would go into holds a NumPy older than vorl
# accepts, or the .venv it would use cannot be used (assess_venv) or made:
# venv refuses a folder whose path holds PATH's separator, which would split
# the activate script's PATH.
check_python() {
  local need problem=""
  need=$(min_python)
  read_python_facts "$1"
  [[ $PY_VERSION =~ ^3\.[0-9]+$ ]] ||
    fail "$(python_name) is not a Python 3 interpreter${PY_VERSION:+ (it is Python $PY_VERSION)}:" \
      "set PYTHON to Python $need or newer"
  at_least "$PY_VERSION" "$need" ||
    fail "$(python_name) is Python $PY_VERSION, and vorl needs Python $need or newer: set PYTHON to one"
  if [ "$PY_WHY_VENV" = - ]; then
    at_least "$PY_PIP" "$MIN_PIP" ||
      fail "$(python_name) has pip $PY_PIP, and the build needs pip $MIN_PIP or newer: $(upgrade_pip "$1")"
    problem=$(numpy_problem "$1")
  else
    assess_venv
    if [ "$VENV_STATE" = usable ]; then
      problem=$(read_python_facts "$VENV_DIR/bin/python" && numpy_problem "$VENV_DIR/bin/python")
    elif [[ $VENV_DIR == *:* ]]; then
      problem="the checkout's folder $PWD holds a ':', which cannot be in a virtual environment's path:"
      problem+=" $(python_name) $(why_venv_text "$PY_WHY_VENV"), so the scripts would make one in .venv there;"
      problem+=" move or rename the checkout to a path without ':', or set PYTHON to an interpreter that takes"
      problem+=" packages itself (an active virtual environment's)"
    fi
  fi
  [ -z "$problem" ] || fail "$problem"
}

# Adds the Debian packages the interpreter lacks: PYTHON, else python3 (an
# active virtual environment's or pyenv's when there is one), which
# check_python has found usable.  The distributions' own interpreters come
# without venv's pip bootstrap and without the C headers the extension is
# compiled against, each a package of its own.  A missing python3 cannot be
# asked what it lacks, so Debian's python3 is named with what it will lack:
# it is externally managed, so it gets a virtual environment, and needs the
# venv package, and the headers.
need_python_packages() {
  local py=${PYTHON:-python3}
  if ! command -v "$py" >/dev/null 2>&1; then
    [ -z "${PYTHON:-}" ] || fail "no Python interpreter '$py' (set PYTHON to one)"
    need_packages python3 python3-venv python3-dev
    return 0
  fi
  check_python "$py"
  if [ "$PY_WHY_VENV" != - ] && [ "$VENV_STATE" != usable ] && [ "$PY_CAN_VENV" = no ]; then
    [ "$PY_SYSTEM" = debian ] ||
      fail "$(python_name) $(why_venv_text "$PY_WHY_VENV"), and cannot make a virtual environment" \
        "(it has no ensurepip or venv module): set PYTHON to an interpreter with pip"
    need_packages "python$PY_VERSION-venv"
  fi
  if [ "$PY_SYSTEM" = debian ] && [ "$PY_HEADERS" = no ]; then
    need_packages "python$PY_VERSION-dev"
  fi
}

# Installs NEEDED_PACKAGES, all at once: one line saying which, then one
# apt-get update and one apt-get install, as root or through one sudo
# (which asks for a password at most once).  Without sudo, or when sudo
# itself fails, one line names the command for root to run; when apt-get
# fails, its own message says why, and the last line points there.  sudo
# resets the environment, hence `env` for the frontend setting.
install_needed() {
  [ ${#NEEDED_PACKAGES[@]} -gt 0 ] || return 0
  local list=${NEEDED_PACKAGES[*]} as_root=() how=apt-get status=0
  local for_root="as root, run 'apt-get update && apt-get install $list', then run this again"
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 ||
      fail "missing Debian packages, and no sudo to install them: $for_root"
    as_root=(sudo)
    how="sudo apt-get"
  fi
  echo "installing the Debian packages $list with $how (update, then install; this can take a minute) ..."
  # apt-get's failures leave with a status of their own, told apart from
  # sudo's.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive sh -c \
    'apt-get update -qq && apt-get install -y -qq "$@" >/dev/null || exit 97' sh "${NEEDED_PACKAGES[@]}" ||
    status=$?
  if [ "$status" -eq 97 ] || { [ "$status" -ne 0 ] && [ ${#as_root[@]} -eq 0 ]; }; then
    fail "installing the Debian packages failed: apt-get said why above; once that is mended, run this again"
  fi
  [ "$status" -eq 0 ] || fail "installing the Debian packages failed: $for_root"
  NEEDED_PACKAGES=()
}

# The start of a script that builds against Python: every Debian package it
# lacks, the named ones and the interpreter's, installed at once; then the
# build tools checked, and the interpreter chosen.
set_up_build() {
  need_packages "$@"
  need_python_packages
  install_needed
  check_build_tools
  choose_python
}

# Stops the script, in one line, when the C++ compiler (CXX, else c++, as
# CMake picks it) or the CMake on PATH is older than the build needs, which
# would otherwise fail deep inside the build.
check_build_tools() {
  local cxx macros version problems=() need_cmake
  read -ra cxx <<<"${CXX:-c++}"
  need_cmake=$(min_cmake)
  macros=$("${cxx[@]}" -dM -E -x c++ /dev/null 2>/dev/null) || macros=""
  if version=$(sed -n 's/^#define __clang_major__ //p' <<<"$macros") && [ -n "$version" ]; then
    [ "$version" -ge "$MIN_CLANG" ] || problems+=("the C++ compiler ${cxx[*]} is Clang $version")
  elif version=$(sed -n 's/^#define __GNUC__ //p' <<<"$macros") && [ -n "$version" ]; then
    [ "$version" -ge "$MIN_GXX" ] || problems+=("the C++ compiler ${cxx[*]} is g++ $version")
  else
    problems+=("the C++ compiler ${cxx[*]} does not run")
  fi
  version=$(cmake --version 2>/dev/null | sed -n '1s/^cmake version \([0-9.]*\).*/\1/p')
  if [ -z "$version" ]; then
    problems+=("cmake does not run")
  elif ! at_least "$version" "$need_cmake"; then
    problems+=("cmake is $version")
  fi
  [ ${#problems[@]} -eq 0 ] && return 0
  local found
  found=$(printf '%s and ' "${problems[@]}")
  fail "${found% and }: vorl needs g++ $MIN_GXX or Clang $MIN_CLANG, and CMake $need_cmake, or newer" \
    "(Debian 12 and 13 and Ubuntu 24.04 have them)"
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
# cannot run it; for those PY is the virtual environment in .venv, and
# VORL_VENV names that folder (empty otherwise), so that nothing is ever
# installed among the system's own packages.  The interpreter is asked again:
# install_needed may have brought it, or its venv package.
choose_python() {
  PY=${PYTHON:-python3}
  VORL_VENV=""
  check_python "$PY"
  [ "$PY_WHY_VENV" != - ] || return 0
  VORL_VENV=$VENV_DIR
  local why
  why=$(why_venv_text "$PY_WHY_VENV")
  case $VENV_STATE in
    usable)
      echo "$PY $why: using the virtual environment $VORL_VENV"
      ;;
    remake)
      echo "$VORL_VENV cannot be used: $VENV_PROBLEM; $VENV_WHOSE, so it is made anew"
      clear_venv
      make_venv "$why"
      ;;
    absent)
      make_venv "$why"
      ;;
  esac
  PY=$VORL_VENV/bin/python
}

# Empties a .venv to be made anew of everything but its mark, which goes
# last (make_venv writes it anew), so that a run stopped on the way leaves a
# folder that the next one still knows as its own.
clear_venv() {
  local entry
  venv_entries
  for entry in "${VENV_ENTRIES[@]}"; do
    [ "$entry" = "$VENV_MARK" ] || rm -rf -- "$entry"
  done
}

# Makes the virtual environment VORL_VENV from PY, which $1 says cannot take
# the package itself.  The mark goes in first, so that a run stopped half-way
# leaves a folder that the next one knows to make anew (or, before the mark,
# an empty one).  The new folder is asked what any other .venv is asked: the
# pip that ensurepip brings may be too old to build, and venv may fail
# half-way, having said why; either stops the script in one line, not in
# pip's traceback.
make_venv() {
  [ "$PY_CAN_VENV" = yes ] ||
    fail "$(python_name) $1, and cannot make virtual environments: install python$PY_VERSION-venv"
  echo "$PY $1: making a virtual environment in $VORL_VENV"
  mkdir -p -- "$VENV_DIR"
  printf '%s\n%s\n' "made by vorl's set-up scripts, which may make this folder anew; made as" "$VENV_DIR" >"$VENV_MARK"
  "$PY" -m venv "$VENV_DIR" || true
  local problem fix="set PYTHON to another interpreter"
  problem=$(venv_problem)
  [ -n "$problem" ] || return 0
  case $problem in
    "its pip is "*) fix=$(upgrade_pip "$VENV_DIR/bin/python") ;;
  esac
  fail "$VENV_DIR, just made from $(python_name), cannot be used: $problem: $fix"
}

# Runs a command with the build's own requirements (build_requirements)
# first on Python's path.
with_build_requirements() {
  PYTHONPATH=$BUILD_REQUIREMENTS_ON_PATH${PYTHONPATH:+:$PYTHONPATH} "$@"
}

# Installs the build's requirements (scikit-build-core, and a NumPy 2 whose
# headers vorl is compiled against) in a folder of the build tree $1's own,
# BUILD_REQUIREMENTS, and sets BUILD_NUMPY and BUILD_NUMPY_INCLUDE to that
# NumPy's version and headers.  They stay out of the environment vorl goes
# into, whose NumPy, 1.x included, is never replaced; and in one folder run
# after run, so that the units that include NumPy's headers are not compiled
# again.  They are installed anew only for another interpreter: the folder
# records which, once pip is done.  pip checks what it installs there
# against the environment's packages, which would make it warn of conflicts
# with a NumPy the environment does not hold.
#
# PYTHONPATH names the folder from the checkout, where pip runs the build:
# PYTHONPATH is split at ':', which the checkout's own path may hold, and each
# Python started there reads the folder as an absolute path.
build_requirements() {
  local tree=$1 stamp for_this out
  [[ $tree == /* ]] || tree=$PWD/$tree
  BUILD_REQUIREMENTS=$tree/build-requirements
  BUILD_REQUIREMENTS_ON_PATH=${BUILD_REQUIREMENTS#"$PWD"/}
  [[ $BUILD_REQUIREMENTS_ON_PATH != *:* ]] ||
    fail "the build tree $tree holds a ':', which cannot be in Python's search path: build in a folder without one"
  stamp=$BUILD_REQUIREMENTS/.installed-for
  pyproject_list requires
  for_this="$("$PY" -c 'import sys, sysconfig; print(sys.base_prefix, sysconfig.get_config_var("EXT_SUFFIX"))')"
  for_this+=" ${REQUIREMENTS[*]}"
  if [ ! -f "$stamp" ] || [ "$(<"$stamp")" != "$for_this" ]; then
    rm -rf -- "$BUILD_REQUIREMENTS"
    "$PY" -m pip install --quiet --disable-pip-version-check --no-warn-conflicts --target "$BUILD_REQUIREMENTS" \
      "${REQUIREMENTS[@]}"
    printf '%s\n' "$for_this" >"$stamp"
  fi
  out=$(with_build_requirements "$PY" -c 'import numpy; print(numpy.__version__, numpy.get_include())')
  BUILD_NUMPY=${out%% *} BUILD_NUMPY_INCLUDE=${out#* }
}

# Installs into PY what vorl needs at run time, and the packages of the
# extras named as arguments ("test"), chosen to fit the NumPy already there,
# which is kept; sets KEPT_NUMPY to its version (empty when there was none,
# and the newest that fits is installed), and PY_PREFIX to the environment.
install_dependencies() {
  local all=() extra
  pyproject_list dependencies
  all+=("${REQUIREMENTS[@]}")
  for extra; do
    pyproject_list "$extra"
    all+=("${REQUIREMENTS[@]}")
  done
  read_python_facts "$PY"
  KEPT_NUMPY=${PY_NUMPY#-}
  "$PY" -m pip install --quiet --disable-pip-version-check "${all[@]}" ${KEPT_NUMPY:+"numpy==$KEPT_NUMPY"}
}

# Builds and installs the package into PY, with what it needs at run time
# and the packages of the extra $2 ("test", or "" for none;
# install_dependencies): in the build tree $1, which is kept, so that a later
# run compiles only what changed.  The build runs without isolation, on the
# tree's own build requirements: an isolated build's temporary environment
# would give CMake new paths every time, and every unit that includes NumPy's
# headers would be compiled again.  pip, which installs vorl alone there,
# sees those requirements among the environment's packages: its warnings of
# conflicts between them would be about packages that are not installed.
# Further arguments go to pip, whose options are spelled as the oldest pip
# allowed knows them.
install_in_tree() {
  local tree=$1 extra=$2
  shift 2
  build_requirements "$tree"
  install_dependencies ${extra:+"$extra"}
  with_build_requirements "$PY" -m pip install --quiet --disable-pip-version-check --no-build-isolation --no-deps \
    --no-warn-conflicts . \
    --config-settings build-dir="$tree" --config-settings cmake.define.VORL_NUMPY_INCLUDE="$BUILD_NUMPY_INCLUDE" "$@"
  if [ -n "$KEPT_NUMPY" ] && [ "$KEPT_NUMPY" != "$BUILD_NUMPY" ]; then
    echo "NumPy $KEPT_NUMPY stays in $PY_PREFIX; vorl was built against NumPy $BUILD_NUMPY," \
      "which the build keeps to itself in $BUILD_REQUIREMENTS"
  fi
}

# After a script that installed the package: how to reach it, as commands to
# paste.
say_where_vorl_is() {
  [ -n "$VORL_VENV" ] || return 0
  echo
  echo "vorl is installed in the virtual environment $VORL_VENV; use it with"
  echo "  $(quoted "$VORL_VENV/bin/python")"
  echo "or run"
  echo "  source $(quoted "$VORL_VENV/bin/activate")"
  echo "first, and then python."
}
