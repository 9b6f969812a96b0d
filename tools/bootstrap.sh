# bash tools/bootstrap.sh COMMAND [ARGUMENTS], the start of every set-up
# command: what must happen before an interpreter can run the driver,
# tools/setup_driver.py, which decides the rest.
set -euo pipefail
# Through the real path: a script may be run through a symbolic link.
cd "$(dirname "$(readlink -f -- "${BASH_SOURCE[0]}")")/.."
fail() { echo "$*" >&2; exit 1; }

# A relative PYTHON is a path from the checkout, as VORL_BUILD_DIR is.
python=${PYTHON:-python3} named=python3
[ -z "${PYTHON:-}" ] || printf -v named 'PYTHON=%q' "$PYTHON"
packages=(g++ cmake ninja-build libtbb-dev)
[ "${1:-}" = example ] || packages+=(libgtest-dev)
if [ "${1:-}" = ci ]; then # CI's Clang: the oldest 16 or newer the archive has, and its libc++
  clang=$(apt-cache pkgnames clang- | grep -xE 'clang-(1[6-9]|[2-9][0-9])' | sort -t- -k2n | head -n 1) || true
  [ -n "$clang" ] || fail "CI needs Clang 16 or newer, and apt knows of none: as root, run 'apt-get update', then this again"
  export VORL_CI_CLANG=${clang#clang-}
  packages+=("$clang" "libc++-$VORL_CI_CLANG-dev" "libc++abi-$VORL_CI_CLANG-dev")
fi
if command -v "$python" >/dev/null; then
  # The driver needs 3.10.  -S -E: nothing of the site's may answer first.
  version=$("$python" -S -E -c 'import sys; print("%d.%d" % sys.version_info[:2])' </dev/null 2>/dev/null |
    head -n 1) || true
  [[ $version =~ ^3\.([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -ge 10 ] ||
    fail "$named is not Python 3.10 or newer${version:+ (it is Python $version)}: set PYTHON to one"
  # The driver answers on descriptor 3, which no output of Python's own reaches.
  packages+=($("$python" tools/setup_driver.py debian-packages "$@" 3>&1 >/dev/null </dev/null)) || exit
elif [ -n "${PYTHON:-}" ]; then
  fail "$named names no program: set PYTHON to a Python 3.10 or newer"
else # Debian's, externally managed, will need a virtual environment.
  packages+=(python3 python3-venv python3-dev)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  for_root="as root, run 'apt-get update && apt-get install ${missing[*]}', then run this again" sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "missing Debian packages, and no sudo to install them: $for_root"
    sudo=(sudo)
  fi
  echo "installing the Debian packages ${missing[*]} with ${sudo:+sudo }apt-get ..."
  # One sudo for both, so that it asks for a password at most once.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive sh -c \
    'apt-get update -qq && apt-get install -y -qq "$@" >/dev/null' sh "${missing[@]}" ||
    fail "installing the Debian packages failed (said above): once that is mended, $for_root"
fi
exec "$python" tools/setup_driver.py "$@"
