# Sourced by the tools/run-*.sh scripts, from the checkout's root: the
# Debian packages they need, the interpreter they build with, and the checks
# that stop them, in one line, at what the build cannot use.
#
# A script first checks the paths it will build in (check_paths), works out
# every package it lacks and checks the interpreter, any .venv it would use
# and the NumPy vorl would meet (need_packages, need_python_packages), so
# that nothing is installed for a run that cannot go through; with no
# python3 yet, what can be read without one is checked then, and the rest
# once apt-get has brought it.  Then it installs the packages all at once
# (install_needed): whoever installs them is asked once, for the whole list,
# and a user without sudo makes one trip to root.  Then it checks the
# compiler and CMake it will build with (check_build_tools), and asks
# the interpreter again before it makes or picks its environment
# (choose_python): the packages just installed change the answers.

NEEDED_PACKAGES=()
# The checkout as one spelling, its symbolic links resolved, so that the
# paths below compare as text.
CHECKOUT=$(pwd -P)
# The scripts run from the checkout: a PYTHON given as a relative path is
# taken from there, as VORL_BUILD_DIR is, and made absolute, since the
# example and the tests run in folders below it.
if [[ ${PYTHON:-} == */* && $PYTHON != /* ]]; then PYTHON=$CHECKOUT/$PYTHON; fi
# Where an interpreter that cannot take the package gets its virtual
# environment.
VENV_DIR=$CHECKOUT/.venv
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
# Ninja's reading of the dependency files the compiler writes splits a path
# at some characters, and then takes the unit for out of date on every run:
# at "'" and "&" before Ninja 1.13, at "^" and "`" in every release to
# 1.13.2 at least.
NINJA_SPLITS_BEFORE_1_13="'&"
NINJA_SPLITS_ALWAYS='^`'

fail() {
  echo "$*" >&2
  exit 1
}

# $1 quoted for the shell, for commands printed to be pasted.
quoted() {
  printf '%q' "$1"
}

# PEP 440, as pip reads a version: epoch, release, pre-release, post- and
# development release, local label; spellings normalised (1.0-RC1 is 1.0rc1,
# 1.0-1 is 1.0.post1, 1.0a is 1.0a0).
PEP440_VERSION='^v?(([0-9]+)!)?([0-9]+(\.[0-9]+)*)([-_.]?(alpha|beta|preview|pre|a|b|c|rc)[-_.]?([0-9]*))?(-([0-9]+)|[-_.]?(post|rev|r)[-_.]?([0-9]*))?([-_.]?dev[-_.]?([0-9]*))?(\+[a-z0-9]+([-_.][a-z0-9]+)*)?$'

# Sets VERSION_RELEASE to the release numbers of the version $1 and
# VERSION_REST to its epoch and the ranks and numbers of its pre-, post- and
# development release, in the order pip compares them.  The local label is
# dropped: pip ignores it for ">=".  What pip could not read as a version (a
# CMake built from git, 3.30.20240605-gdeadbee) counts by its leading
# release numbers, or as older than any version when it has none.
version_fields() {
  local v=${1,,} pre=4 pre_n=0 post=0 post_n=0 dev=1 dev_n=0 epoch=0
  v=${v#"${v%%[![:space:]]*}"} v=${v%"${v##*[![:space:]]}"}
  if [[ $v =~ $PEP440_VERSION ]]; then
    epoch=${BASH_REMATCH[2]:-0}
    IFS=. read -ra VERSION_RELEASE <<<"${BASH_REMATCH[3]}"
    case ${BASH_REMATCH[6]} in
      "") ;;
      a | alpha) pre=1 ;;
      b | beta) pre=2 ;;
      *) pre=3 ;;
    esac
    pre_n=${BASH_REMATCH[7]:-0}
    [ -z "${BASH_REMATCH[8]}" ] || post=1 post_n=${BASH_REMATCH[9]:-${BASH_REMATCH[11]:-0}}
    [ -z "${BASH_REMATCH[12]}" ] || dev=0 dev_n=${BASH_REMATCH[13]:-0}
    # A development release alone comes before the pre-releases: 1.0.dev0 < 1.0a0.
    [ "$pre$post$dev" != 400 ] || pre=0
  elif [[ $v =~ ^v?([0-9]+(\.[0-9]+)*) ]]; then
    IFS=. read -ra VERSION_RELEASE <<<"${BASH_REMATCH[1]}"
  else
    VERSION_RELEASE=() epoch=-1
  fi
  VERSION_REST=("$epoch" "$pre" "$pre_n" "$post" "$post_n" "$dev" "$dev_n")
}

# Whether the decimal numbers $1 and $2, of any length, compare as $3 (-lt,
# -eq or -gt) does.
numbers_compare() {
  local a=${1#"${1%%[!0]*}"} b=${2#"${2%%[!0]*}"}
  if [ ${#a} -ne ${#b} ]; then
    [ ${#a} "$3" ${#b} ]
  elif [ "$3" = -eq ]; then
    [ "$a" = "$b" ]
  elif [ "$3" = -lt ]; then
    [[ $a < $b ]]
  else
    [[ $a > $b ]]
  fi
}

# Whether the version $1 is $2 or newer, as pip orders them: 1.23.0rc1 and
# 1.23.0.dev0 come before 1.23, 1.23.post1 after it.
at_least() {
  local a_release a_rest b_release b_rest i n x y
  version_fields "$1"
  a_release=("${VERSION_RELEASE[@]}") a_rest=("${VERSION_REST[@]}")
  version_fields "$2"
  b_release=("${VERSION_RELEASE[@]}") b_rest=("${VERSION_REST[@]}")
  [ "${a_rest[0]}" -eq "${b_rest[0]}" ] || return "$(( a_rest[0] < b_rest[0] ))"
  n=$(( ${#a_release[@]} > ${#b_release[@]} ? ${#a_release[@]} : ${#b_release[@]} ))
  for (( i = 0; i < n; i++ )); do
    x=${a_release[i]:-0} y=${b_release[i]:-0}
    numbers_compare "$x" "$y" -eq || { numbers_compare "$x" "$y" -gt; return; }
  done
  for (( i = 1; i < ${#a_rest[@]}; i++ )); do
    x=${a_rest[i]} y=${b_rest[i]}
    numbers_compare "$x" "$y" -eq || { numbers_compare "$x" "$y" -gt; return; }
  done
}

# The build tree $1 as one spelling, whichever the caller used (build//dev,
# ./build/dev/, the checkout's path through a link): its links, '.', '..'
# and doubled slashes resolved; relative to the checkout when it lies in it
# (build/dev), else absolute.
tree_path() {
  local path
  path=$(readlink -m -- "$1")
  case $path in
    "$CHECKOUT") echo . ;;
    "$CHECKOUT"/*) echo "${path#"$CHECKOUT"/}" ;;
    *) echo "$path" ;;
  esac
}

# Stops the script, in one line, at a path the build cannot take: the
# checkout's or the build tree $1's.  CMake reads a '\' in a path as a '/',
# and would look for another folder.  The build reaches its own
# requirements through PYTHONPATH, which ':' splits: they are named from the
# checkout, so its own path may hold one, but the rest of the tree's may
# not.
check_paths() {
  local tree
  tree=$(tree_path "$1")
  [[ $CHECKOUT != *\\* ]] ||
    fail "the checkout's folder $CHECKOUT holds a '\\', which CMake reads as a '/', so the build would look for" \
      "another folder: move or rename the checkout to a path without '\\'"
  [[ $tree != *\\* ]] ||
    fail "the build tree $tree holds a '\\', which CMake reads as a '/': build in a folder without one"
  [[ $tree != *:* ]] ||
    fail "the build tree $tree holds a ':', which would split the PYTHONPATH through which the build reaches its" \
      "own requirements: build in a folder without one"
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
def numpy_facts():
    """The NumPy that an import would find, without importing it: its
    version, as the metadata beside it gives it, its folder, and whether
    that folder is one of PYTHONPATH, the user site, or a site folder of
    the environment (or of its base)."""
    import importlib.util, importlib.metadata as metadata, site
    spec = importlib.util.find_spec("numpy")
    if spec is None or not spec.submodule_search_locations:
        return None
    folder = os.path.dirname(os.path.abspath(list(spec.submodule_search_locations)[0]))
    versions = [d.version for d in metadata.distributions(name="numpy", path=[folder])]
    if not versions:
        return None
    on_path = [os.path.abspath(p) for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p]
    user = site.ENABLE_USER_SITE and os.path.abspath(site.getusersitepackages())
    kind = "pythonpath" if folder in on_path else "user" if folder == user else "site"
    return versions[0], kind, folder
try:
    numpy = numpy_facts()
except Exception:
    numpy = None
numpy_version, kind, folder = numpy or ("-", "-", "-")
say("numpy", numpy_version)
say("numpy_from", kind)
say("numpy_dir", folder)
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
#   PY_EXE        the executable of that installation
#   PY_SYSTEM     debian for an interpreter of Debian's packages, else other
#   PY_PREFIX     the environment it installs into
#   PY_NUMPY      the version of the NumPy it would import, or - for none
#   PY_NUMPY_DIR  the folder that NumPy is in: the environment's own, the
#                 base's behind a venv that sees it, the user's site, or one
#                 of PYTHONPATH
#   PY_NUMPY_FROM which of those: site, user or pythonpath
# Its answer is read a line at a time, and only the first lines, so that a
# program that is no Python cannot keep the script waiting.
read_python_facts() {
  PY_VERSION="" PY_WHY_VENV=- PY_PIP=- PY_CAN_VENV=no PY_HEADERS=no PY_BASE="" PY_EXE="" PY_SYSTEM=other
  PY_PREFIX="" PY_NUMPY=- PY_NUMPY_DIR=- PY_NUMPY_FROM=-
  local key value
  while IFS=' ' read -r key value; do
    case $key in
      version) PY_VERSION=$value ;;
      why_venv) PY_WHY_VENV=$value ;;
      pip) PY_PIP=$value ;;
      can_venv) PY_CAN_VENV=$value ;;
      headers) PY_HEADERS=$value ;;
      base) PY_BASE=$value ;;
      exe) PY_EXE=$value ;;
      prefix) PY_PREFIX=$value ;;
      numpy) PY_NUMPY=$value ;;
      numpy_from) PY_NUMPY_FROM=$value ;;
      numpy_dir) PY_NUMPY_DIR=$value ;;
    esac
  done < <("$1" -c "$PYTHON_PROBE" </dev/null 2>/dev/null | head -n 11)
  if [ -n "$PY_EXE" ] && dpkg-query -S "$PY_EXE" >/dev/null 2>&1; then PY_SYSTEM=debian; fi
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
# read last, or nothing when it can.  With no interpreter yet (no python3,
# which apt-get is to bring; PY_VERSION empty), what it was made from is
# left to be asked once there is one.  Run as $(venv_problem): the subshell
# keeps its own questions from replacing the interpreter's facts.
venv_problem() {
  local base=$PY_BASE version=$PY_VERSION
  read_python_facts "$VENV_DIR/bin/python"
  if [ -z "$PY_VERSION" ]; then
    echo "its bin/python does not run (a dangling link, or the Python it was made from is gone)"
  elif [ -n "$version" ] && { [ "$PY_BASE" != "$base" ] || [ "$PY_VERSION" != "$version" ]; }; then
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
# VENV_STATE to absent, usable, remake (one these scripts made, or an empty
# folder, which cannot be used as it is) or theirs (one they did not make,
# and that cannot be used); for the last two, VENV_PROBLEM says why and
# VENV_WHOSE whose it is.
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
    VENV_STATE=theirs VENV_WHOSE="these scripts did not make it"
  fi
}

# What to do when the pip of the interpreter $1 is too old to build.
upgrade_pip() {
  echo "run '$(quoted "$1") -m pip install --upgrade pip', or set PYTHON to another interpreter"
}

# Prints why the environment of the interpreter $1, whose facts were read
# last, cannot take vorl, or nothing: the NumPy it would import is older
# than vorl accepts.  The scripts keep the NumPy they find, so pip could
# only fail to fit vorl to it.  The line names the folder that NumPy is in,
# and a remedy that reaches it: a newer NumPy installed into the
# environment comes before the base's, but not before the user's site or
# PYTHONPATH.
numpy_problem() {
  local need
  need=$(min_numpy)
  [ "$PY_NUMPY" = - ] || at_least "$PY_NUMPY" "$need" && return 0
  local found="NumPy $PY_NUMPY in $PY_NUMPY_DIR" fix py
  py=$(quoted "$1")
  case $PY_NUMPY_FROM in
    pythonpath)
      found+=" (a folder of PYTHONPATH)"
      fix="take that folder off PYTHONPATH"
      ;;
    user)
      # A venv's pip does not remove what lies outside it: the interpreter
      # the site belongs to upgrades it.
      found+=" (the user's site)"
      fix="upgrade it there ('$(quoted "$PY_EXE") -m pip install --user --upgrade \"numpy>=$need\"')"
      ;;
    *)
      if [[ $PY_NUMPY_DIR == "$PY_PREFIX"/* ]]; then
        fix="upgrade it there ('$py -m pip install --upgrade \"numpy>=$need\"')"
      else
        fix="install a newer one into $PY_PREFIX, which comes first ('$py -m pip install \"numpy>=$need\"')"
      fi
      ;;
  esac
  echo "$found is older than vorl accepts (NumPy $need or newer), and the scripts keep the NumPy they find:" \
    "$fix, or set PYTHON to another interpreter"
}

# For an interpreter that needs a virtual environment, as $1 says: stops the
# script, in one line, when the .venv vorl would go into cannot be used
# (assess_venv), or made there, or holds a NumPy older than vorl accepts.
# A folder whose path holds PATH's separator cannot hold a virtual
# environment: the ':' would split the PATH that its activate script sets;
# venv itself refuses such a folder from Python 3.11 on.  That is said
# first: a .venv there would be refused even once mended.
check_venv() {
  local problem
  assess_venv
  if [ "$VENV_STATE" != usable ] && [[ $VENV_DIR == *:* ]]; then
    problem="the checkout's folder $CHECKOUT holds a ':', which would split the PATH that a virtual environment's"
    problem+=" activate script sets: $1, so vorl would go into a virtual environment in .venv there"
    case $VENV_STATE in
      theirs) problem+=", and the one there cannot be used ($VENV_PROBLEM) and is not the scripts' own" ;;
      *) problem+=", which the scripts would make" ;;
    esac
    fail "$problem; move or rename the checkout to a path without ':', or set PYTHON to an interpreter that" \
      "takes packages itself (an active virtual environment's)"
  fi
  [ "$VENV_STATE" != theirs ] ||
    fail "$VENV_DIR cannot be used: $VENV_PROBLEM; $VENV_WHOSE, so they leave it as it is:" \
      "remove it to have it made anew"
  if [ "$VENV_STATE" = usable ]; then
    problem=$(read_python_facts "$VENV_DIR/bin/python" && numpy_problem "$VENV_DIR/bin/python")
    [ -z "$problem" ] || fail "$problem"
  fi
}

# Asks the interpreter $1 about itself, then stops the script, in one line,
# when the package cannot be built with it: it is no Python 3, it is older
# than the package accepts, its pip cannot pass the build its tree, the
# environment the package would go into holds a NumPy older than vorl
# accepts, or the .venv it would use cannot be used or made (check_venv).
check_python() {
  local need problem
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
    [ -z "$problem" ] || fail "$problem"
  else
    check_venv "$(python_name) $(why_venv_text "$PY_WHY_VENV")"
  fi
}

# Adds the Debian packages the interpreter lacks: PYTHON, else python3 (an
# active virtual environment's or pyenv's when there is one), which
# check_python has found usable.  The distributions' own interpreters come
# without venv's pip bootstrap and without the C headers the extension is
# compiled against, each a package of its own.  A missing python3 cannot be
# asked what it lacks, so Debian's python3 is named with what it will lack:
# it is externally managed, so it gets a virtual environment, and needs the
# venv package, and the headers; the .venv it will use is checked as far as
# it can be without it.
need_python_packages() {
  local py=${PYTHON:-python3}
  if ! command -v "$py" >/dev/null 2>&1; then
    [ -z "${PYTHON:-}" ] || fail "no Python interpreter '$py' (set PYTHON to one)"
    need_packages python3 python3-venv python3-dev
    PY_VERSION="" PY_BASE=""
    check_venv "there is no python3, and Debian's, which the scripts install, is externally managed"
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

# The start of a script that builds against Python in the tree $1: its
# paths checked; every Debian package it lacks, the named ones that follow
# and the interpreter's, installed at once; then the build tools checked,
# and the interpreter chosen.
set_up_build() {
  check_paths "$1"
  shift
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
    at_least "$version" "$MIN_CLANG" || problems+=("the C++ compiler ${cxx[*]} is Clang $version")
  elif version=$(sed -n 's/^#define __GNUC__ //p' <<<"$macros") && [ -n "$version" ]; then
    at_least "$version" "$MIN_GXX" || problems+=("the C++ compiler ${cxx[*]} is g++ $version")
  else
    problems+=("the C++ compiler ${cxx[*]} does not run")
  fi
  version=$(cmake --version 2>/dev/null | sed -n '1s/^cmake version \([^ ]*\).*/\1/p') || version=""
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

# Prints why every run compiles all of the build tree $1 again, or nothing:
# the Ninja that builds it (the one its cache names, else the one on PATH)
# splits a path of the checkout's or the tree's in the dependency files.
ninja_misreads() {
  local paths ninja version c splits="" found=()
  paths="$CHECKOUT $(readlink -m -- "$1")"
  ninja=$(sed -n 's/^CMAKE_MAKE_PROGRAM:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null) || true
  version=$("${ninja:-ninja}" --version 2>/dev/null) || return 0
  at_least "$version" 1.13 || splits=$NINJA_SPLITS_BEFORE_1_13
  splits+=$NINJA_SPLITS_ALWAYS
  for (( c = 0; c < ${#splits}; c++ )); do
    [[ $paths != *"${splits:c:1}"* ]] || found+=("${splits:c:1}")
  done
  [ ${#found[@]} -gt 0 ] || return 0
  local chars
  chars=$(printf '%s and ' "${found[@]}")
  echo "Ninja $version splits the paths in the compiler's dependency files at the ${chars% and } that the path" \
    "holds (Ninja 1.13 and newer do not at ' or &)"
}

# Prints the source folder that the build tree $1 was configured for, when
# that is not this checkout (it was moved or copied since), or nothing.
# Such a tree is configured and built anew: pip's build backend clears its
# cache, and CMake refuses a cache made for another source folder.
tree_made_for() {
  local source
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null) || true
  [ -z "$source" ] || [ "$source" = "$CHECKOUT" ] || echo "$source"
}

# Says that a build starts, and how long it takes: pip and ninja are silent
# or terse while they compile.  $1 is the build tree, $2 what it builds, $3
# the time from a clean tree.
say_building() {
  local misread made_for later
  misread=$(ninja_misreads "$1")
  made_for=$(tree_made_for "$1")
  later=${misread:+; every later run compiles all of it again: $misread}
  if [ ! -f "$1/CMakeCache.txt" ]; then
    echo "building $2 from source in $1: $3$later ..."
  elif [ -n "$made_for" ]; then
    echo "building $2 from source in $1, which was configured for $made_for (the checkout was moved or copied" \
      "since): $3$later ..."
  elif [ -n "$misread" ]; then
    echo "building $2 in $1: all of it again, as on every run: $misread ..."
  else
    echo "building $2 in $1: only what changed since the last run ..."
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
# again.  Once pip is done, the folder records the base installation, the
# extension suffix and the requirements it was installed for, and is
# installed anew when any of them differs.  pip checks what it installs there against the environment's
# packages, which would make it warn of conflicts with a NumPy the
# environment does not hold.
#
# PYTHONPATH names the folder from the checkout, where pip runs the build:
# PYTHONPATH is split at ':', which the checkout's own path may hold
# (check_paths refuses one in the rest), and each Python started there reads
# the folder as an absolute path.
build_requirements() {
  local tree stamp for_this out
  tree=$(tree_path "$1")
  BUILD_REQUIREMENTS_ON_PATH=$tree/build-requirements
  BUILD_REQUIREMENTS=$BUILD_REQUIREMENTS_ON_PATH
  [[ $tree == /* ]] || BUILD_REQUIREMENTS=$CHECKOUT/$BUILD_REQUIREMENTS
  stamp=$BUILD_REQUIREMENTS/.installed-for
  pyproject_list requires
  for_this="$("$PY" -c 'import sys, sysconfig; print(sys.base_prefix, sysconfig.get_config_var("EXT_SUFFIX"))')"
  for_this+=" ${REQUIREMENTS[*]}"
  if [ ! -f "$stamp" ] || [ "$(<"$stamp")" != "$for_this" ]; then
    rm -rf -- "$BUILD_REQUIREMENTS"
    # pip refuses --target beside --user, which a user's pip settings may ask for.
    PIP_USER=0 "$PY" -m pip install --quiet --disable-pip-version-check --no-warn-conflicts \
      --target "$BUILD_REQUIREMENTS" "${REQUIREMENTS[@]}"
    printf '%s\n' "$for_this" >"$stamp"
  fi
  out=$(with_build_requirements "$PY" -c 'import numpy; print(numpy.__version__, numpy.get_include())')
  BUILD_NUMPY=${out%% *} BUILD_NUMPY_INCLUDE=${out#* }
}

# Installs into PY what vorl needs at run time, and the packages of the
# extras named as arguments ("test"), chosen to fit the NumPy it imports,
# which is kept; sets KEPT_NUMPY to its version (empty when there was none,
# and the newest that fits is installed) and KEPT_NUMPY_DIR to its folder.
install_dependencies() {
  local all=() extra
  pyproject_list dependencies
  all+=("${REQUIREMENTS[@]}")
  for extra; do
    pyproject_list "$extra"
    all+=("${REQUIREMENTS[@]}")
  done
  read_python_facts "$PY"
  KEPT_NUMPY=${PY_NUMPY#-} KEPT_NUMPY_DIR=$PY_NUMPY_DIR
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
  local tree extra=$2
  tree=$(tree_path "$1")
  shift 2
  build_requirements "$tree"
  install_dependencies ${extra:+"$extra"}
  with_build_requirements "$PY" -m pip install --quiet --disable-pip-version-check --no-build-isolation --no-deps \
    --no-warn-conflicts . \
    --config-settings build-dir="$tree" --config-settings cmake.define.VORL_NUMPY_INCLUDE="$BUILD_NUMPY_INCLUDE" "$@"
  if [ -n "$KEPT_NUMPY" ] && [ "$KEPT_NUMPY" != "$BUILD_NUMPY" ]; then
    echo "NumPy $KEPT_NUMPY stays in $KEPT_NUMPY_DIR; vorl was built against NumPy $BUILD_NUMPY," \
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
