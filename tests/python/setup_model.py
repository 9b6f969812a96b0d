"""A model Debian machine and a stand-in checkout for the set-up scripts'
tests, and the environments and hand-made NumPys they meet.

On the model, stand-ins for dpkg-query, apt-get, sudo and id answer from its
state: the packages installed (apt-get adds to them, and puts a package's
command on PATH) and the paths dpkg owns.  PATH holds those, the few real
tools the scripts call, and, for a build, Debian's own folders behind them
(its CMake, Ninja and compiler); nothing reaches the real apt-get.  The checkout holds the real scripts and
pyproject.toml, and a CMakeLists.txt that installs the extension these tests
run with, so that a build takes seconds."""
import hashlib
import importlib.util
import os
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
SCRIPTS = ["bootstrap.sh", "setup_driver.py", "run-example.sh", "run-tests.sh", "run-sanitizers.sh"]
BUILD_TOOLS = ["g++", "cmake", "ninja-build", "libtbb-dev"]
TEST_TOOLS = BUILD_TOOLS + ["libgtest-dev"]
VERSION = "%d.%d" % sys.version_info[:2]
# The interpreter's own packages, as Debian names them.
PYTHON_PACKAGES = [f"python{VERSION}-dev", f"python{VERSION}-venv"]
REAL_TOOLS = ["bash", "env", "sh", "readlink", "dirname", "grep", "head", "tail"]
MARK = ".made-by-vorl-setup"
# The sanitizer runtime, under which the extension these tests install may
# have been built, goes with it to every process that imports it.
SANITIZER = {k: v for k, v in os.environ.items() if k in ("LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")}

DPKG_QUERY = """#!/bin/sh
PATH=/usr/bin:/bin
if [ "$1" = -S ]; then
  grep -qxF -- "$2" "{state}/owned" && echo "python3-minimal: $2" && exit 0
  exit 1
fi
for package; do :; done
grep -qx -- "$package" "{state}/installed" && echo installed
"""
APT_GET = """#!/bin/sh
PATH=/usr/bin:/bin
echo "apt-get $*" >> "{state}/calls"
if [ -e "{state}/apt-fails" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2
  exit 100
fi
[ "$1" = install ] || exit 0
for p; do
  case $p in -*|install) ;; *)
    echo "$p" >> "{state}/installed"
    if [ -e "{state}/depends/$p" ]; then cat "{state}/depends/$p" >> "{state}/installed"; fi
    if [ -e "{state}/commands/$p" ]; then cp "{state}/commands/$p" "{bin}/$p"; fi
  esac
done
"""
SUDO = {
    "allowed": '#!/bin/sh\necho "sudo $1" >> "{state}/calls"\nexec "$@"\n',
    "refused": '#!/bin/sh\necho "sudo $1" >> "{state}/calls"\necho "user is not in the sudoers file." >&2\nexit 1\n',
}
# Debian's python3: externally managed there, and without pip here (a venv
# made without it), so that it needs a virtual environment either way; its
# ensurepip stays out of reach until its venv package is installed.
PYTHON3 = """#!/bin/sh
if ! PATH=/usr/bin:/bin grep -qx {venv_package} "{state}/installed"; then
  export PYTHONPATH="{hidden}${{PYTHONPATH:+:$PYTHONPATH}}"
fi
exec "{python}" "$@"
"""
STAND_IN_CMAKE = """cmake_minimum_required(VERSION 3.24)
project(stand_in LANGUAGES NONE)
file(STRINGS "${VORL_NUMPY_INCLUDE}/numpy/_numpyconfig.h" abi REGEX "NPY_ABI_VERSION 0x02")
if(NOT abi)
  message(FATAL_ERROR "not the headers of a NumPy 2: '${VORL_NUMPY_INCLUDE}'")
endif()
install(FILES "$ENV{VORL_TEST_EXTENSION}" DESTINATION vorl)
"""
STAND_IN_EXAMPLE = """import numpy, vorl
x = numpy.random.default_rng(0).standard_normal((16, 12))
error = numpy.max(numpy.abs(vorl.ilwt(vorl.Wavelet.CDF9_7, vorl.lwt(vorl.Wavelet.CDF9_7, x)) - x))
print("the example ran with NumPy", numpy.__version__, "and a round-trip error of", float(error))
"""
STAND_IN_TEST = """import numpy, vorl

def test_round_trip():
    x = numpy.arange(24.0).reshape(4, 6)
    assert numpy.allclose(vorl.idwt_per(vorl.Wavelet.Daubechies2, vorl.dwt_per(vorl.Wavelet.Daubechies2, x)), x)
"""


def venv(path, *options, python=sys.executable):
    subprocess.run([str(python), "-m", "venv", *options, str(path)], check=True)
    return path / "bin" / "python"


def without_pip(root):
    """A Python that has no pip, and the folder that hides its ensurepip
    when put on its path."""
    hidden = root / "hidden" / "ensurepip"
    hidden.mkdir(parents=True)
    (hidden / "__init__.py").write_text("raise ImportError('ensurepip is in python3.X-venv')\n")
    return venv(root / "without-pip", "--without-pip"), hidden.parent


def hand_made_env(folder, pip="24.0", *options):
    """A virtual environment whose pip only says its version, and carries the
    TOML reader a pip carries (for Python 3.10): enough for whatever stops
    before pip installs anything."""
    python = venv(folder, "--without-pip", *options)
    tomli = Path(importlib.util.find_spec("pip").origin).parent / "_vendor" / "tomli"
    if tomli.is_dir():
        shutil.copytree(tomli, site_of(folder) / "pip" / "_vendor" / "tomli")
    (site_of(folder) / "pip").mkdir(exist_ok=True)
    (site_of(folder) / "pip" / "__main__.py").write_text(
        f"import sys\nprint('pip {pip} from %s (python %d.%d)' % ((__file__,) + sys.version_info[:2]))\n")
    return python


def site_of(env):
    """The site-packages folder of the virtual environment `env`."""
    [site] = env.glob("lib/python*/site-packages")
    return site


def hand_made_numpy(site, version, code=None):
    """A NumPy that is only what the set-up reads of one: a package that
    imports, with its version, in `code` (default `site`), and its metadata
    in `site`; it needs no wheel for the interpreter at hand."""
    package = (code or site) / "numpy"
    package.mkdir(parents=True)
    (package / "__init__.py").write_text(f"__version__ = {version!r}\n")
    info = site / f"numpy-{version}.dist-info"
    info.mkdir(parents=True)
    (info / "METADATA").write_text(f"Metadata-Version: 2.1\nName: numpy\nVersion: {version}\n")
    return site


def wheel_needing(folder, requirement):
    """A wheel of `needs_numpy`, of Python alone, whose metadata asks for
    `requirement`, as a package compiled against NumPy 1 does."""
    info = "needs_numpy-1.0.dist-info"
    files = {"needs_numpy/__init__.py": "",
             f"{info}/METADATA": f"Metadata-Version: 2.1\nName: needs-numpy\nVersion: 1.0\nRequires-Dist: {requirement}\n",
             f"{info}/WHEEL": "Wheel-Version: 1.0\nGenerator: hand\nRoot-Is-Purelib: true\nTag: py3-none-any\n"}
    files[f"{info}/RECORD"] = "".join(f"{name},,\n" for name in [*files, f"{info}/RECORD"])
    path = folder / "needs_numpy-1.0-py3-none-any.whl"
    with zipfile.ZipFile(path, "w") as wheel:
        for name, text in files.items():
            wheel.writestr(name, text)
    return path


def snapshot(folder):
    """Every entry under `folder`, with its link's target or its bytes' digest:
    what any change to it would change."""
    if not os.path.lexists(folder):
        return None
    if os.path.islink(folder):
        return ("link", os.readlink(folder), snapshot(Path(os.path.realpath(folder))))
    found = []
    for path in sorted(folder.rglob("*")):
        if path.is_symlink():
            found.append((str(path), "->", os.readlink(path)))
        elif path.is_file():
            found.append((str(path), hashlib.sha256(path.read_bytes()).hexdigest()))
        else:
            found.append((str(path),))
    return found


def clean_env(**variables):
    """The tests' environment without what would reach the one under test."""
    drop = ("PYTHONPATH", "VIRTUAL_ENV", "PYTHONUSERBASE", "PYTHON", "VORL_BUILD_DIR", "CXX")
    return {**{k: v for k, v in os.environ.items() if k not in drop}, **variables}


class Machine:
    """The model Debian machine in `root`, with its checkout (in a folder
    whose name has a space and a non-ASCII letter, as a user's may): a stand-in
    that builds in seconds, or, with `real_cmake`, the project's own
    CMakeLists.txt."""

    def __init__(self, root, uid=0, sudo=None, installed=TEST_TOOLS + PYTHON_PACKAGES, builds=False,
                 real_cmake=False, checkout="check out é"):
        self.state, self.bin, self.checkout = root / "state", root / "bin", root / checkout
        for folder in (self.state / "commands", self.state / "depends", self.bin, self.checkout / "tools"):
            folder.mkdir(parents=True)
        # What Debian's python3-venv and python3-dev bring of this Python's own.
        for package, depends in zip(("python3-dev", "python3-venv"), PYTHON_PACKAGES):
            (self.state / "depends" / package).write_text(depends + "\n")
        for name in ("installed", "calls", "owned"):
            (self.state / name).write_text("")
        for name in SCRIPTS:
            shutil.copy(REPO / "tools" / name, self.checkout / "tools" / name)
        for name in ("pyproject.toml", "README.md"):
            shutil.copy(REPO / name, self.checkout / name)
        shutil.copytree(REPO / "vorl-python" / "python" / "vorl", self.checkout / "vorl-python" / "python" / "vorl",
                        ignore=shutil.ignore_patterns("__pycache__"))
        if real_cmake:
            shutil.copy(REPO / "CMakeLists.txt", self.checkout / "CMakeLists.txt")
        else:
            (self.checkout / "CMakeLists.txt").write_text(STAND_IN_CMAKE)
        (self.checkout / "examples").mkdir()
        (self.checkout / "examples" / "quickstart.py").write_text(STAND_IN_EXAMPLE)
        (self.checkout / "tests" / "python").mkdir(parents=True)
        (self.checkout / "tests" / "python" / "test_stand_in.py").write_text(STAND_IN_TEST)
        self.tool("dpkg-query", DPKG_QUERY)
        self.tool("apt-get", APT_GET)
        self.tool("id", f"#!/bin/sh\necho {uid}\n")
        if sudo:
            self.tool("sudo", SUDO[sudo])
        for name in REAL_TOOLS:
            (self.bin / name).symlink_to(shutil.which(name, path="/usr/bin:/bin"))
        self.path = f"{self.bin}:/usr/bin:/bin" if builds else str(self.bin)
        self.install(installed)

    def tool(self, name, text, where=None):
        path = (where or self.bin) / name
        path.write_text(text.replace("{state}", str(self.state)).replace("{bin}", str(self.bin)))
        path.chmod(0o755)

    def debian_python3(self, python, hidden, installed=True):
        """python3 as Debian's, running `python`: dpkg owns its executable,
        and its ensurepip is in `hidden`'s reach until its venv package is
        there.  Installed now, or brought by apt-get."""
        with open(self.state / "owned", "a") as owned:
            owned.write(os.path.realpath(python) + "\n")
        self.tool("python3", PYTHON3.format(venv_package=PYTHON_PACKAGES[1], state="{state}", hidden=hidden,
                                            python=python), where=None if installed else self.state / "commands")

    def install(self, packages):
        """What root does: the packages installed, their commands on PATH."""
        with open(self.state / "installed", "a") as installed:
            installed.writelines(p + "\n" for p in packages)
            for p in packages:
                if (self.state / "depends" / p).exists():
                    installed.write((self.state / "depends" / p).read_text())
        for p in packages:
            if (self.state / "commands" / p).exists():
                shutil.copy(self.state / "commands" / p, self.bin / p)

    def apt_fails(self):
        (self.state / "apt-fails").write_text("")

    def calls(self):
        return (self.state / "calls").read_text().splitlines()

    def run(self, script, *arguments, python=None, cwd=None, **variables):
        """Runs tools/`script` (or the script `script` names, a path) in the
        checkout, with PYTHON when given, and `variables`."""
        env = {"PATH": self.path, "HOME": os.environ.get("HOME", "/root"), **variables, **SANITIZER}
        if python:
            env["PYTHON"] = str(python)
        return subprocess.run([shutil.which("bash"), str(self.checkout / "tools" / script), *arguments],
                              cwd=cwd or self.checkout, env=env, capture_output=True, text=True, timeout=900)

    def move_checkout(self, name):
        """The checkout renamed to `name`, a path of one or more folders."""
        moved = self.checkout.parent / name
        moved.parent.mkdir(parents=True, exist_ok=True)
        self.checkout.rename(moved)
        self.checkout = moved


def installed_extension():
    """The extension these tests run with, which the stand-in installs."""
    return importlib.util.find_spec("vorl._vorl_ext").origin
