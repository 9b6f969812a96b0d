"""A model Debian machine and a stand-in checkout for the set-up scripts'
tests, and the environments and hand-made NumPys they meet.

On the model, stand-ins for dpkg-query, apt-get, apt-cache, sudo and id
answer from its state: the packages and the state dpkg gives each (apt-get
installs, running what a package brings), the archive, and the paths dpkg
owns.  Its python3 is Debian's as far as the scripts can tell: a base
installation of its own (this interpreter's binary and standard library),
externally managed, owned by dpkg, whose ensurepip comes with python3.X-venv.
PATH holds those, the few real tools the scripts call, and, for a build,
Debian's own folders behind them (its CMake, Ninja and compiler); nothing
reaches the real apt-get.  The checkout holds the real scripts and
pyproject.toml, and a CMakeLists.txt that records what it was configured
with and installs the extension these tests run with, so that a build takes
seconds.  The runs keep the user's settings (pip's, the proxies, the
certificates), without what would reach the set-up under test."""
import hashlib
import importlib.util
import os
import shutil
import subprocess
import sys
import sysconfig
import zipfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
SCRIPTS = ["bootstrap.sh", "setup_driver.py", "run-example.sh", "run-tests.sh", "run-sanitizers.sh"]
BUILD_TOOLS = ["g++", "cmake", "ninja-build", "libtbb-dev"]
TEST_TOOLS = BUILD_TOOLS + ["libgtest-dev"]
VERSION = "%d.%d" % sys.version_info[:2]
# The interpreter's own packages, as Debian names them.
PYTHON_PACKAGES = [f"python{VERSION}-dev", f"python{VERSION}-venv"]
REAL_TOOLS = ["bash", "env", "sh", "readlink", "dirname", "grep", "head", "tail", "sort", "awk"]
MARK = ".made-by-vorl-setup"
# What would reach the set-up under test, and the test's own result: the
# rest of the tests' environment goes to every run.
SETTINGS = ("PYTHONPATH", "PYTHONHOME", "VIRTUAL_ENV", "PYTHONUSERBASE", "PYTHONDONTWRITEBYTECODE", "PYTHON",
            "VORL_BUILD_DIR", "VORL_WERROR", "CXX", "CXXFLAGS", "DEBIAN_FRONTEND", "VORL_CI_CLANG")
# The sanitizer runtime, under which the extension these tests install may
# have been built, goes with it to every process that imports it.
SANITIZER = {k: v for k, v in os.environ.items() if k in ("LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")}

# A package's state as Debian's dpkg-query gives it; none for one it never had.
DPKG_QUERY = """#!/bin/sh
PATH=/usr/bin:/bin
if [ "$1" = -S ]; then
  grep -qxF -- "$2" "{state}/owned" && echo "python3-minimal: $2" && exit 0
  exit 1
fi
for package; do :; done
awk -v p="$package" '$1 == p {{ print ($2 == "" ? "installed" : $2); found = 1 }} END {{ exit !found }}' "{state}/installed"
"""
APT_GET = """#!/bin/sh
PATH=/usr/bin:/bin
echo "apt-get $*" >> "{state}/calls"
echo "DEBIAN_FRONTEND=${{DEBIAN_FRONTEND:-}}" >> "{state}/frontends"
if [ -e "{state}/apt-fails" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2
  exit 100
fi
[ "$1" = install ] || exit 0
for p; do
  case $p in -*|install) ;; *)
    echo "$p" >> "{state}/installed"
    if [ -e "{state}/brings/$p" ]; then . "{state}/brings/$p"; fi
  esac
done
"""
APT_CACHE = """#!/bin/sh
PATH=/usr/bin:/bin
[ "$1" = pkgnames ] && grep -- "^$2" "{state}/archive"
"""
SUDO = {
    "allowed": '#!/bin/sh\necho "sudo $1" >> "{state}/calls"\nexec "$@"\n',
    "refused": '#!/bin/sh\necho "sudo $1" >> "{state}/calls"\necho "user is not in the sudoers file." >&2\nexit 1\n',
}
STAND_IN_CMAKE = """cmake_minimum_required(VERSION 3.24)
project(stand_in LANGUAGES NONE)
file(WRITE "${CMAKE_BINARY_DIR}/configured-with"
  "VORL_NUMPY_INCLUDE=${VORL_NUMPY_INCLUDE}\\nVORL_WERROR=${VORL_WERROR}\\nVORL_BUILD_TESTS=${VORL_BUILD_TESTS}\\n")
if(VORL_NUMPY_INCLUDE)
  file(STRINGS "${VORL_NUMPY_INCLUDE}/numpy/_numpyconfig.h" abi REGEX "NPY_ABI_VERSION 0x02")
  if(NOT abi)
    message(FATAL_ERROR "not the headers of a NumPy 2: '${VORL_NUMPY_INCLUDE}'")
  endif()
endif()
# As FindPython does, from what the build's Python prints.
if(Python_EXECUTABLE)
  execute_process(COMMAND "${Python_EXECUTABLE}" -c "import sys; print(sys.version_info[0])"
                  OUTPUT_VARIABLE major OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT major STREQUAL "3")
    message(FATAL_ERROR "the build's Python says '${major}'")
  endif()
endif()
if(DEFINED ENV{VORL_TEST_EXTENSION})
  install(FILES "$ENV{VORL_TEST_EXTENSION}" DESTINATION vorl)
endif()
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


def module(name, path):
    """The set-up's module `name` at `path`, loaded as its own."""
    spec = importlib.util.spec_from_file_location(name, path)
    loaded = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(loaded)
    return loaded


def venv(path, *options, python=sys.executable):
    subprocess.run([str(python), "-m", "venv", *options, str(path)], check=True, env=clean_env())
    return path / "bin" / "python"


def base_python(root, pip=True, ensurepip=True, managed=True):
    """A base installation of this interpreter's own in `root`: its binary,
    its standard library (without ensurepip, unless told), its own empty
    site-packages, with this pip where told, and externally managed as
    Debian's is where told.  Its python, and the folder its ensurepip goes
    into."""
    real, stdlib = Path(sysconfig.get_path("stdlib")), root / "lib" / f"python{VERSION}"
    stdlib.mkdir(parents=True)
    (root / "bin").mkdir(exist_ok=True)
    shutil.copy(Path(sys.base_prefix, "bin", f"python{VERSION}"), root / "bin")
    for entry in real.iterdir():
        if entry.name not in ("site-packages", "ensurepip", "EXTERNALLY-MANAGED"):
            (stdlib / entry.name).symlink_to(entry)
    (stdlib / "site-packages").mkdir()
    if ensurepip:
        (stdlib / "ensurepip").symlink_to(real / "ensurepip")
    if managed:
        (stdlib / "EXTERNALLY-MANAGED").write_text("[externally-managed]\nError=use a virtual environment\n")
    if pip:
        for entry in Path(importlib.util.find_spec("pip").origin).parents[1].glob("pip*"):
            (stdlib / "site-packages" / entry.name).symlink_to(entry)
    return root / "bin" / f"python{VERSION}", stdlib / "ensurepip"


def hand_made_env(folder, pip="24.0", *options, python=sys.executable):
    """A virtual environment of `python` whose pip is only what the set-up
    reads of one (its version, a part that imports, and the packaging and
    TOML reader pip carries): enough for whatever stops before pip installs
    anything."""
    python = venv(folder, "--without-pip", *options, python=python)
    package = site_of(folder) / "pip"
    (package / "_internal").mkdir(parents=True)
    (package / "__init__.py").write_text(f"__version__ = {pip!r}\n")
    (package / "_internal" / "__init__.py").write_text("")
    (package / "_vendor").symlink_to(Path(importlib.util.find_spec("pip").origin).parent / "_vendor")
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
    return {**{k: v for k, v in os.environ.items() if k not in SETTINGS}, **variables}


class Machine:
    """The model Debian machine in `root`, with its checkout (in a folder
    whose name has a space and a non-ASCII letter, as a user's may): a stand-in
    that builds in seconds, or `cmake`, a CMakeLists.txt of the test's own."""

    def __init__(self, root, uid=0, sudo=None, installed=TEST_TOOLS + PYTHON_PACKAGES, builds=False, cmake=None,
                 checkout="check out é"):
        self.root, self.state, self.bin, self.checkout = root, root / "state", root / "bin", root / checkout
        for folder in (self.state / "brings", self.bin, self.checkout / "tools"):
            folder.mkdir(parents=True)
        for name in ("installed", "calls", "frontends", "owned", "archive"):
            (self.state / name).write_text("")
        for name in SCRIPTS:
            shutil.copy(REPO / "tools" / name, self.checkout / "tools" / name)
        for name in ("pyproject.toml", "README.md"):
            shutil.copy(REPO / name, self.checkout / name)
        shutil.copytree(REPO / "vorl-python" / "python" / "vorl", self.checkout / "vorl-python" / "python" / "vorl",
                        ignore=shutil.ignore_patterns("__pycache__"))
        (self.checkout / "CMakeLists.txt").write_text(cmake or STAND_IN_CMAKE)
        (self.checkout / "examples").mkdir()
        (self.checkout / "examples" / "quickstart.py").write_text(STAND_IN_EXAMPLE)
        (self.checkout / "tests" / "python").mkdir(parents=True)
        (self.checkout / "tests" / "python" / "test_stand_in.py").write_text(STAND_IN_TEST)
        for name, text in (("dpkg-query", DPKG_QUERY), ("apt-get", APT_GET), ("apt-cache", APT_CACHE),
                           ("id", f"#!/bin/sh\necho {uid}\n")):
            self.tool(name, text.format(state=self.state))
        if sudo:
            self.tool("sudo", SUDO[sudo].replace("{state}", str(self.state)))
        for name in REAL_TOOLS:
            (self.bin / name).symlink_to(shutil.which(name, path="/usr/bin:/bin"))
        self.path = f"{self.bin}:/usr/bin:/bin" if builds else str(self.bin)
        if not builds:  # a CMake that only says its version, Debian 12's
            (self.state / "cmake").write_text('#!/bin/sh\necho "cmake version 3.25.1"\n')
            self.brings("cmake", f'cp "{self.state}/cmake" "{self.bin}/cmake" && chmod +x "{self.bin}/cmake"')
        self.install(installed)

    def tool(self, name, text):
        path = self.bin / name
        path.write_text(text)
        path.chmod(0o755)

    def brings(self, package, commands):
        """What installing `package` does besides, as shell commands."""
        (self.state / "brings" / package).write_text(commands + "\n")

    def debian_python3(self, installed=True, pip=True):
        """python3 as Debian's (with python3-pip where `pip`): dpkg owns its
        base, the machine's, which python3.X-venv (or python3-venv) gives its
        ensurepip.  Installed now, or brought by apt-get; its python."""
        python, ensurepip = base_python(self.root, pip=pip, ensurepip=False)
        with open(self.state / "owned", "a") as owned:
            owned.write(f"{python}\n")
        link = f'ln -sfn "{Path(sysconfig.get_path("stdlib")) / "ensurepip"}" "{ensurepip}"'
        self.brings(PYTHON_PACKAGES[1], link)
        self.brings("python3-venv", f'echo {PYTHON_PACKAGES[1]} >> "{self.state}/installed"\n{link}')
        self.brings("python3-dev", f'echo {PYTHON_PACKAGES[0]} >> "{self.state}/installed"')
        self.brings("python3", f'ln -sfn "{python.name}" "{self.bin}/python3"')
        if PYTHON_PACKAGES[1] in self.packages():
            os.symlink(Path(sysconfig.get_path("stdlib")) / "ensurepip", ensurepip)
        if installed:
            self.install(["python3"])
        return python

    def packages(self):
        return [line.split()[0] for line in (self.state / "installed").read_text().splitlines()]

    def install(self, packages, state=None):
        """What root does: the packages installed (or in another state dpkg
        knows), and what they bring."""
        for p in packages:
            with open(self.state / "installed", "a") as installed:
                installed.write(f"{p} {state}\n" if state else f"{p}\n")
            if (self.state / "brings" / p).exists() and not state:
                subprocess.run(["sh", self.state / "brings" / p], check=True)

    def apt_fails(self):
        (self.state / "apt-fails").write_text("")

    def calls(self):
        return (self.state / "calls").read_text().splitlines()

    def frontends(self):
        return (self.state / "frontends").read_text().splitlines()

    def command(self, script, *arguments, python=None, cwd=None, shell="bash", user=(), **variables):
        """How to run tools/`script` (or the script `script` names, a path) in
        the checkout with `shell`, with PYTHON when given, and `variables`; as
        `user`, a command that runs another as another user, when given."""
        env = clean_env(PATH=self.path, **variables, **SANITIZER)
        if python:
            env["PYTHON"] = str(python)
        return dict(args=[*user, shutil.which(shell), str(self.checkout / "tools" / script), *arguments],
                    cwd=cwd or self.checkout, env=env, text=True)

    def run(self, script, *arguments, **options):
        # Long enough for any machine: what reaches it hangs.
        return subprocess.run(**self.command(script, *arguments, **options), capture_output=True, timeout=3600)

    def move_checkout(self, name):
        """The checkout renamed to `name`, a path of one or more folders."""
        moved = self.checkout.parent / name
        moved.parent.mkdir(parents=True, exist_ok=True)
        self.checkout.rename(moved)
        self.checkout = moved


def installed_extension():
    """The extension these tests run with, which the stand-in installs."""
    return importlib.util.find_spec("vorl._vorl_ext").origin
