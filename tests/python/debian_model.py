"""A model Debian machine for the set-up scripts' tests, and the hand-made
NumPy they find in environments.

Stand-ins on PATH for dpkg-query, id, sudo, apt-get, c++ and cmake answer
from the model's state: a list of installed packages, which apt-get adds to,
and the paths dpkg owns.  PATH holds the stand-ins and the few real tools
the scripts use, so that nothing reaches the real apt-get."""
import shutil
import subprocess
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
SETUP_ENV = REPO / "tools" / "setup-env.sh"
BUILD_TOOLS = ["g++", "cmake", "ninja-build", "libtbb-dev"]
REAL_TOOLS = ["env", "sh", "sed", "sort", "head", "mkdir", "rm", "readlink", "dirname"]

# The stand-ins: those that need real tools name where they are.
DPKG_QUERY = """#!/bin/sh
PATH=/usr/bin:/bin
if [ "$1" = -S ]; then
  if grep -qxF -- "$2" "{state}/owned"; then echo "python3-minimal: $2"; exit 0; fi
  echo "dpkg-query: no path found matching pattern $2" >&2
  exit 1
fi
for package; do :; done
if grep -qx -- "$package" "{state}/installed"; then echo installed; exit 0; fi
echo "dpkg-query: no packages found matching $package" >&2
exit 1
"""
# Installs by adding to the list, and a package's command to PATH, as the
# python3 package brings python3; fails as apt-get does when its lock is held.
APT_GET = """#!/bin/sh
PATH=/usr/bin:/bin
echo "apt-get $*" >> "{state}/calls"
if [ -e "{state}/apt-fails" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2
  exit 100
fi
if [ "$1" = install ]; then
  for p; do
    case $p in -*|install) ;; *)
      echo "$p" >> "{state}/installed"
      if [ -e "{state}/commands/$p" ]; then cp "{state}/commands/$p" "{bin}/$p"; fi
    esac
  done
fi
"""
SUDO = {
    "allowed": 'echo "sudo $*" >> "{state}/calls"\nexec "$@"\n',
    "refused": 'echo "sudo $*" >> "{state}/calls"\necho "user is not in the sudoers file." >&2\nexit 1\n',
}
# What a compiler prints of its predefined macros (-dM -E), as the scripts
# ask it: Clang claims an old GCC besides its own version.
CXX = {"g++": "#define __GNUC__ {major}", "clang": "#define __GNUC__ 4\n#define __clang_major__ {major}"}


class Debian:
    """The model, in the folder `root`: `checkout` is the folder the scripts
    run in, with the project's pyproject.toml and CMakeLists.txt."""

    def __init__(self, root, uid=0, sudo=None, installed=(), cxx=("g++", 12), cmake="3.25.1"):
        self.state = root / "state"
        self.bin = root / "bin"
        self.checkout = root / "check out"
        for folder in (self.state / "commands", self.bin, self.checkout):
            folder.mkdir(parents=True)
        for name in ("installed", "calls", "owned"):
            (self.state / name).write_text("")
        for name in ("pyproject.toml", "CMakeLists.txt"):
            shutil.copy(REPO / name, self.checkout / name)
        self.tool("dpkg-query", DPKG_QUERY)
        self.tool("apt-get", APT_GET)
        self.tool("id", f"#!/bin/sh\necho {uid}\n")
        if sudo:
            self.tool("sudo", "#!/bin/sh\n" + SUDO[sudo])
        kind, major = cxx
        self.tool("c++", "#!/bin/sh\necho '" + CXX[kind].format(major=major) + "'\n")
        self.tool("cmake", f"#!/bin/sh\necho 'cmake version {cmake}'\n")
        for name in REAL_TOOLS:
            (self.bin / name).symlink_to(shutil.which(name))
        self.install(installed)

    def tool(self, name, text, where=None):
        path = (where or self.bin) / name
        path.write_text(text.replace("{state}", str(self.state)).replace("{bin}", str(self.bin)))
        path.chmod(0o755)

    def command_of(self, package, text):
        """The command `package` brings, on PATH once it is installed."""
        self.tool(package, text, where=self.state / "commands")

    def own(self, path):
        with open(self.state / "owned", "a") as f:
            f.write(f"{path}\n")

    def install(self, packages):
        """What root does: the packages installed, their commands on PATH."""
        with open(self.state / "installed", "a") as f:
            f.writelines(p + "\n" for p in packages)
        for p in packages:
            if (self.state / "commands" / p).exists():
                shutil.copy(self.state / "commands" / p, self.bin / p)

    def apt_fails(self):
        (self.state / "apt-fails").write_text("")

    def calls(self):
        return (self.state / "calls").read_text().splitlines()

    def run(self, *command, python=None, env=None):
        """Runs `command` in the checkout, with PYTHON when given, and the
        variables `env`."""
        env = {"PATH": str(self.bin), **(env or {})}
        if python:
            env["PYTHON"] = python
        return subprocess.run(command, cwd=self.checkout, env=env, capture_output=True, text=True, timeout=120)

    def move_checkout(self, name):
        """The checkout renamed to `name`, a path of one or more folders,
        as a user may keep it."""
        moved = self.checkout.parent / name
        moved.parent.mkdir(parents=True, exist_ok=True)
        self.checkout.rename(moved)
        self.checkout = moved


def sourced(script):
    """The command that runs the bash `script` with the set-up's functions."""
    return [shutil.which("bash"), "-c", "set -euo pipefail\nsource \"$1\"\n" + script, "bash", str(SETUP_ENV)]


def hand_made_numpy(site, version):
    """A NumPy that is only what the set-up reads of one, in the folder
    `site`: a package that imports, and the metadata that gives its
    version; it needs no wheel for the interpreter at hand."""
    (site / "numpy").mkdir(parents=True)
    (site / "numpy" / "__init__.py").write_text(f"__version__ = {version!r}\n")
    info = site / f"numpy-{version}.dist-info"
    info.mkdir()
    (info / "METADATA").write_text(f"Metadata-Version: 2.1\nName: numpy\nVersion: {version}\n")
    return site


def site_of(env):
    """The site-packages folder of the virtual environment `env`."""
    [site] = env.glob("lib/python*/site-packages")
    return site


def venv_with_old_numpy(checkout):
    """A .venv of the user's in `checkout` that works, and whose NumPy is
    older than vorl accepts."""
    subprocess.run([sys.executable, "-m", "venv", str(checkout / ".venv")], check=True)
    hand_made_numpy(site_of(checkout / ".venv"), "1.22.4")
