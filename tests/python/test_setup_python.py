"""The set-up scripts check the interpreter and the .venv they would use
before installing anything, ask the interpreter again after the install,
and then make, reuse or leave alone .venv.

The scripts' own questions go to real interpreters: the tests' own, and
venvs made from it.  On the model Debian, python3 is such a venv without
pip, which therefore needs a virtual environment to take the package; as
with Debian's python3, its venv module cannot run until apt-get installs
python3.X-venv, and dpkg owns its executable.

The install step runs for real, in virtual environments the scripts did not
make, each with a NumPy of its own; the NumPy checked is the one an import
finds, wherever it lies, hand-made where no wheel would fit."""
import glob
import importlib.util
import os
import shlex
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

import pytest

from debian_model import BUILD_TOOLS, REPO, Debian, hand_made_numpy, site_of, sourced, venv_with_old_numpy

VERSION = "%d.%d" % sys.version_info[:2]
VENV_PACKAGE = f"python{VERSION}-venv"
# What tools/run-example.sh does before it builds, and how it says where
# vorl is.
SET_UP_SCRIPT = """set_up_build "${TREE:-build/example}" g++ cmake ninja-build libtbb-dev
echo "PY=$PY"
say_where_vorl_is
"""
SET_UP = sourced(SET_UP_SCRIPT)
PYTHON3 = """#!/bin/sh
PATH=/usr/bin:/bin grep -qx {venv_package} "{state}/installed" || export PYTHONPATH="{hidden}"
exec "{python}" "$@"
"""
MARK = ".made-by-vorl-setup"


def venv(path, *options, python=sys.executable):
    subprocess.run([python, "-m", "venv", *options, str(path)], check=True)
    return path / "bin" / "python"


def env_with_numpy(folder, version, *more):
    """A venv holding NumPy `version`, and the packages `more`."""
    python = venv(folder)
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--only-binary=:all:", f"numpy=={version}", *more],
                   check=True)
    return python


# Versions of NumPy with wheels for some of the interpreters the tests run on.
NUMPY_1 = pytest.mark.skipif(sys.version_info >= (3, 12), reason="no wheel of NumPy 1.23.5")
NUMPY_2 = pytest.mark.skipif(sys.version_info >= (3, 13), reason="no wheel of NumPy 2.0.2")


def another_interpreter():
    """A Python on this machine other than the tests' own, if there is one."""
    ask = "import sys; print(sys.base_prefix, '%d.%d' % sys.version_info[:2])"
    here = subprocess.run([sys.executable, "-c", ask], capture_output=True, text=True).stdout
    for python in sorted(glob.glob("/usr/bin/python3.*[0-9]") +
                         glob.glob(os.path.expanduser("~/.pyenv/versions/3.*/bin/python3"))):
        answer = subprocess.run([python, "-c", ask], capture_output=True, text=True)
        if answer.returncode == 0 and answer.stdout != here:
            return python
    return None


@pytest.fixture(scope="module")
def pythons(tmp_path_factory):
    """The model's python3 (a venv without pip), a venv with pip from the
    same interpreter, and where the model hides the venv module."""
    root = tmp_path_factory.mktemp("pythons")
    hidden = root / "hidden" / "ensurepip"
    hidden.mkdir(parents=True)
    (hidden / "__init__.py").write_text(f"raise ImportError('ensurepip is in {VENV_PACKAGE}')\n")
    without_pip = venv(root / "without-pip", "--without-pip")
    with_pip = venv(root / "with-pip")
    exe = subprocess.run([str(without_pip), "-c", "import os, sys; print(os.path.realpath(sys._base_executable))"],
                         capture_output=True, text=True, check=True).stdout.strip()
    return dict(system=without_pip, exe=exe, hidden=hidden.parent, with_pip=with_pip.parents[1])


def debian(tmp_path, pythons, installed):
    model = Debian(tmp_path, installed=installed)
    model.tool("python3", PYTHON3.format(venv_package=VENV_PACKAGE, state="{state}", hidden=pythons["hidden"],
                                         python=pythons["system"]))
    model.own(pythons["exe"])
    return model


def snapshot(folder):
    """What running venv over a folder, or making it anew, would change."""
    if not os.path.lexists(folder):
        return None
    cfg = folder / "pyvenv.cfg"
    return (sorted(os.listdir(folder)), cfg.exists() and (cfg.read_text(), cfg.stat().st_mtime_ns),
            sorted((p.name, os.readlink(p) if p.is_symlink() else None) for p in folder.glob("bin/*")))


def site_packages(folder):
    """What the venv in `folder` holds of packages."""
    return sorted(p.name for p in folder.glob("lib/python*/site-packages/*"))


def dangling(folder, mark):
    (folder / "bin").mkdir(parents=True)
    (folder / "bin" / "python").symlink_to(folder / "gone" / "python3")
    if mark:
        (folder / MARK).write_text("")


def pip_half_copied(folder, mark):
    """A .venv as ensurepip leaves it when stopped while it copies pip: pip
    imports, and none of its commands runs."""
    venv(folder)
    [internal] = glob.glob(str(folder / "lib" / "python*" / "site-packages" / "pip" / "_internal"))
    shutil.rmtree(internal)
    if mark:
        (folder / MARK).write_text("")


def renamed_checkout(model):
    """A first run makes .venv, then the checkout is renamed: the venv's
    python and pip still run, but its activate script names the old folder."""
    first = model.run(*SET_UP)
    assert first.returncode == 0, first.stdout + first.stderr
    renamed = model.checkout.with_name("renamed checkout")
    model.checkout.rename(renamed)
    model.checkout = renamed


# What a .venv found as "own, ..." or "user's, ..." is made as.
BROKEN = {"broken": dangling, "pip half-copied": pip_half_copied}


# The .venv the scripts find, and what they do with it.  An interpreter with
# pip takes the package itself, and .venv is not looked at.
@pytest.mark.parametrize("case", [
    dict(id="none: the venv package installed, .venv made, then reused", venv=None, apt=[VENV_PACKAGE],
         said="making a virtual environment in", made=True),
    dict(id="the user's, of this interpreter: used as it is, and no venv package needed", venv="user's",
         apt=[], said="using the virtual environment", made=False),
    dict(id="the scripts' own, broken: made anew", venv="own, broken", apt=[VENV_PACKAGE],
         said="cannot be used: its bin/python does not run", made=True),
    dict(id="the scripts' own, stopped while ensurepip copied pip: made anew", venv="own, pip half-copied",
         apt=[VENV_PACKAGE], said="cannot be used: its python has a pip that does not run", made=True),
    dict(id="the scripts' own, in a checkout renamed since: made anew", venv="own, moved", apt=[VENV_PACKAGE],
         said="cannot be used: it was made as ", made=True),
    dict(id="an empty folder, as a run stopped before its mark leaves it: made anew", venv="empty",
         apt=[VENV_PACKAGE], said="cannot be used: it is empty", made=True),
    dict(id="an interpreter with pip: takes the package, a broken .venv left alone", venv="user's, broken",
         python=sys.executable, apt=[], said=None, made=False),
], ids=lambda case: case["id"])
def test_venv_made_reused_or_left_alone(tmp_path, pythons, case):
    model = debian(tmp_path, pythons, BUILD_TOOLS)
    if case["venv"] == "own, moved":
        renamed_checkout(model)
    folder = model.checkout / ".venv"
    if case["venv"] == "user's":
        shutil.copytree(pythons["with_pip"], folder, symlinks=True)
    elif case["venv"] == "empty":
        folder.mkdir()
    elif case["venv"] not in (None, "own, moved"):
        owner, state = case["venv"].split(", ")
        BROKEN[state](folder, mark=owner == "own")
    before = snapshot(folder)

    proc = model.run(*SET_UP, python=case.get("python"))
    assert proc.returncode == 0, proc.stdout + proc.stderr
    assert model.calls() == (["apt-get update -qq", f"apt-get install -y -qq {' '.join(case['apt'])}"]
                             if case["apt"] else [])
    lines = proc.stdout.splitlines()
    if case["said"]:
        assert any(case["said"] in line and str(folder) in line for line in lines), proc.stdout
    if case.get("python"):
        assert lines == [f"PY={case['python']}"]
        assert snapshot(folder) == before
        return
    python = folder / "bin" / "python"
    assert f"PY={python}" in lines
    assert (folder / MARK).exists() == case["made"]
    if not case["made"]:
        assert snapshot(folder) == before
    # The printed command, pasted into a shell, runs the venv's Python: the
    # checkout's path has a space.
    [pasted] = [line.strip() for line in lines if line.startswith("  ") and line.endswith("/bin/python")]
    answer = subprocess.run(["sh", "-c", pasted + " -c 'import pip, sys; print(sys.prefix)'"],
                            capture_output=True, text=True)
    assert answer.stdout.strip() == str(folder), answer.stderr
    if case["made"]:
        # So does the printed source line of the scripts' own .venv, with the
        # python it puts on PATH.
        [source] = [line.strip() for line in lines if line.strip().startswith("source ")]
        answer = subprocess.run([shutil.which("bash"), "-c", source + " && python -c 'import sys; print(sys.prefix)'"],
                                env={"PATH": "/usr/bin:/bin"}, capture_output=True, text=True)
        assert answer.stdout.strip() == str(folder), answer.stderr

    # A .venv that works is reused as it is: no package, no venv run over it.
    made = snapshot(folder)
    again = model.run(*SET_UP)
    assert again.returncode == 0 and "using the virtual environment" in again.stdout, again.stdout + again.stderr
    assert len(model.calls()) == (2 if case["apt"] else 0)
    assert snapshot(folder) == made


def no_pip(folder, python=sys.executable):
    venv(folder, "--without-pip", python=python)


OTHER = another_interpreter()


def raise_bound(checkout, old, new):
    pyproject = checkout / "pyproject.toml"
    pyproject.write_text(pyproject.read_text().replace(old, new))


def python_bound_raised(model):
    raise_bound(model.checkout, 'requires-python = ">=3.10"', 'requires-python = ">=3.99"')


COLON_AND = ("/c:olon holds a ':', which would split the PATH that a virtual environment's activate script sets:"
             " python3 has no pip, so vorl would go into a virtual environment in .venv there")
MOVE_OR_RENAME = ("; move or rename the checkout to a path without ':', or set PYTHON to an interpreter that takes"
                  " packages itself (an active virtual environment's)")


# Each stops the script in one line, naming PYTHON, .venv, the checkout or
# the build tree, before anything is installed, and leaves a .venv it did
# not make as it was.  A prepare may return variables for the run.
@pytest.mark.parametrize("python, prepare, said", [
    ("python3.99", None, "no Python interpreter 'python3.99' (set PYTHON to one)"),
    ("/bin/false", None, "PYTHON=/bin/false is not a Python 3 interpreter: set PYTHON to Python 3.10 or newer"),
    ("/bin/true", None, "PYTHON=/bin/true is not a Python 3 interpreter: set PYTHON to Python 3.10 or newer"),
    (sys.executable, python_bound_raised,
     f"is Python {VERSION}, and vorl needs Python 3.99 or newer: set PYTHON to one"),
    (None, lambda model: dangling(model.checkout / ".venv", mark=False),
     "/.venv cannot be used: its bin/python does not run"),
    (None, lambda model: no_pip(model.checkout / ".venv"),
     "/.venv cannot be used: its python has no pip; these scripts did not make it"),
    (None, lambda model: pip_half_copied(model.checkout / ".venv", mark=False),
     "/.venv cannot be used: its python has a pip that does not run; these scripts did not make it"),
    pytest.param(None, lambda model: no_pip(model.checkout / ".venv", python=OTHER),
                 "/.venv cannot be used: it was made from Python",
                 marks=pytest.mark.skipif(OTHER is None, reason="no other Python on this machine")),
    (None, lambda model: venv_with_old_numpy(model.checkout),
     "/.venv/lib/python%s/site-packages is older than vorl accepts (NumPy 1.23 or newer), and the scripts keep the"
     " NumPy they find: upgrade it there (" % VERSION),
    (None, lambda model: model.move_checkout("c:olon"), COLON_AND + ", which the scripts would make" + MOVE_OR_RENAME),
    (None, lambda model: (model.move_checkout("c:olon"), dangling(model.checkout / ".venv", mark=False)),
     COLON_AND + ", and the one there cannot be used (its bin/python does not run (a dangling link, or the Python it"
     " was made from is gone)) and is not the scripts' own" + MOVE_OR_RENAME),
    (sys.executable, lambda model: model.move_checkout("ba\\ck/vorl"),
     "/ba\\ck/vorl holds a '\\', which CMake reads as a '/', so the build would look for another folder: move or"
     " rename the checkout to a path without '\\'"),
    (sys.executable, lambda model: {"TREE": str(model.checkout.parent / "tr:ee")},
     "/tr:ee holds a ':', which would split the PYTHONPATH through which the build reaches its own requirements:"
     " build in a folder without one"),
    (sys.executable, lambda model: {"TREE": "build/a\\b"},
     "the build tree build/a\\b holds a '\\', which CMake reads as a '/': build in a folder without one"),
], ids=["PYTHON names nothing", "PYTHON false", "PYTHON true", "PYTHON too old", ".venv broken",
        ".venv without pip", ".venv whose pip does not run", ".venv of another Python", ".venv with too old a NumPy",
        ".venv to be made where the path holds a colon", "the user's .venv, broken, where the path holds a colon",
        "a backslash in the checkout's path", "a colon in the build tree's path", "a backslash in the build tree's"])
def test_refused_before_anything_is_installed(tmp_path, pythons, python, prepare, said):
    model = debian(tmp_path, pythons, ["g++", "cmake"])
    env = prepare(model) if prepare else None
    folder = model.checkout / ".venv"
    before = snapshot(folder), site_packages(folder)
    proc = model.run(*SET_UP, python=python, env=env if isinstance(env, dict) else None)
    assert proc.returncode == 1 and proc.stdout == "", proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert said in line, line
    assert model.calls() == []
    assert (snapshot(folder), site_packages(folder)) == before


def test_a_venv_just_made_that_cannot_take_the_package_stops_in_one_line(tmp_path, pythons):
    """As when ensurepip brings a pip too old to build: the new .venv is
    asked what any .venv is, and the run stops before pip is."""
    model = debian(tmp_path, pythons, BUILD_TOOLS + [VENV_PACKAGE])
    folder = model.checkout / ".venv"
    proc = model.run(*sourced("MIN_PIP=999\n" + SET_UP_SCRIPT))
    assert proc.returncode == 1 and "PY=" not in proc.stdout, proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    python = str(folder / "bin" / "python").replace(" ", "\\ ")
    assert line.startswith(f"{folder}, just made from python3, cannot be used: its pip is ") and line.endswith(
        f", and the build needs pip 999 or newer: run '{python} -m pip install --upgrade pip',"
        " or set PYTHON to another interpreter"), line
    assert (folder / MARK).exists()



def test_a_relative_python_is_taken_from_the_checkout(tmp_path, pythons):
    """As VORL_BUILD_DIR is, and made absolute: the example and the tests
    run in folders below the checkout."""
    model = debian(tmp_path, pythons, BUILD_TOOLS)
    shutil.copytree(pythons["with_pip"], model.checkout / "env", symlinks=True)
    proc = model.run(*SET_UP, python="env/bin/python")
    assert proc.returncode == 0, proc.stdout + proc.stderr
    assert proc.stdout.splitlines() == [f"PY={model.checkout / 'env' / 'bin' / 'python'}"]


def test_the_build_requirements_install_despite_a_user_install_setting(tmp_path):
    """pip refuses --target beside --user, which PIP_USER (or pip's own
    settings) may ask for."""
    python = venv(tmp_path / "env")
    checkout = stand_in_checkout(tmp_path / "checkout")
    proc = subprocess.run(sourced(f'PY={shlex.quote(str(python))}\nbuild_requirements build\necho "$BUILD_NUMPY"'),
                          cwd=checkout, env=clean_env(PIP_USER="1"), capture_output=True, text=True, timeout=600)
    assert proc.returncode == 0 and proc.stdout.startswith("2."), proc.stdout + proc.stderr


def sanitizer_checkout(model):
    (model.checkout / "tools").mkdir()
    for name in ("run-sanitizers.sh", "setup-env.sh"):
        shutil.copy(REPO / "tools" / name, model.checkout / "tools" / name)
    return [shutil.which("bash"), str(model.checkout / "tools" / "run-sanitizers.sh")]


def test_sanitizer_tests_refuse_a_checkout_whose_path_holds_a_colon(tmp_path):
    """PYTHONPATH, split at the ':', could not reach the instrumented module,
    and the Python tests would run against another vorl: even an interpreter
    that takes packages itself is stopped, before anything is installed.
    The C++ tests alone need no PYTHONPATH, and run."""
    model = Debian(tmp_path, installed=BUILD_TOOLS + ["libgtest-dev"])
    model.move_checkout("c:olon")
    script = sanitizer_checkout(model)
    proc = model.run(*script, python=sys.executable)
    assert proc.returncode == 1 and proc.stdout == "", proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert line.startswith(f"the checkout's folder {model.checkout} holds a ':'") and line.endswith(
        "move or rename the checkout to a path without ':', or run with --cpp-only"), line
    assert model.calls() == [] and not (model.checkout / "build").exists()

    # CMake and ctest are the model's, which only say they ran.  The tree
    # was configured where the checkout was before it moved: its cache goes,
    # since CMake would refuse it.
    model.tool("ctest", "#!/bin/sh\necho \"ctest $*\"\n")
    tree = model.checkout / "build" / "sanitize"
    (tree / "CMakeFiles").mkdir(parents=True)
    (tree / "CMakeCache.txt").write_text(f"CMAKE_HOME_DIRECTORY:INTERNAL={tmp_path / 'check out'}\n")
    proc = model.run(*script, "--cpp-only", env={"CMAKE_BUILD_PARALLEL_LEVEL": "2"})
    assert proc.returncode == 0, proc.stdout + proc.stderr
    lines = proc.stdout.splitlines()
    assert lines[0].startswith("building the core and the C++ tests with AddressSanitizer") and lines[-1] == (
        "ctest --output-on-failure -j 2"), proc.stdout
    assert "which was configured for " in lines[0] and sorted(os.listdir(tree)) == [], lines[0]

    proc = model.run(*script, "--cpp-only", "--other")
    assert (proc.returncode, proc.stdout) == (2, "") and proc.stderr.startswith("usage: "), proc.stderr


# The checkout of the builds below: the project's own pyproject.toml and
# Python files, and for the compile, the extension this interpreter runs
# already, installed by a CMakeLists that first checks the headers it is given
# to compile against.
STAND_IN_CMAKE = """cmake_minimum_required(VERSION 3.24)
project(stand_in LANGUAGES NONE)
file(STRINGS "${VORL_NUMPY_INCLUDE}/numpy/_numpyconfig.h" abi REGEX "NPY_ABI_VERSION 0x02")
if(NOT abi)
  message(FATAL_ERROR "not the headers of a NumPy 2: '${VORL_NUMPY_INCLUDE}'")
endif()
install(FILES "${EXTENSION}" DESTINATION vorl)
"""


def stand_in_checkout(folder):
    folder.mkdir()
    for name in ("pyproject.toml", "README.md"):
        shutil.copy(REPO / name, folder / name)
    shutil.copytree(REPO / "vorl-python" / "python" / "vorl", folder / "vorl-python" / "python" / "vorl",
                    ignore=shutil.ignore_patterns("__pycache__"))
    (folder / "CMakeLists.txt").write_text(STAND_IN_CMAKE)
    return folder


@pytest.fixture(scope="module")
def stand_in(tmp_path_factory):
    """The checkout, under a folder whose name holds PYTHONPATH's separator,
    and one build tree for every environment, as one checkout's runs share
    it."""
    checkout = stand_in_checkout(tmp_path_factory.mktemp("stand-in") / "c:olon")
    return checkout, checkout / "build"


def wheel_needing(folder, requirement):
    """A wheel of `needs_numpy`, a package of Python alone whose metadata
    asks for `requirement`, as a package compiled against NumPy 1 does."""
    info = "needs_numpy-1.0.dist-info"
    files = {"needs_numpy/__init__.py": "",
             f"{info}/METADATA": f"Metadata-Version: 2.1\nName: needs-numpy\nVersion: 1.0\nRequires-Dist: {requirement}\n",
             f"{info}/WHEEL": "Wheel-Version: 1.0\nGenerator: hand\nRoot-Is-Purelib: true\nTag: py3-none-any\n"}
    files[f"{info}/RECORD"] = "".join(f"{name},,\n" for name in [*files, f"{info}/RECORD"])
    path = folder / "needs_numpy-1.0-py3-none-any.whl"
    with zipfile.ZipFile(path, "w") as wheel:
        for name, text in files.items():
            wheel.writestr(name, text)
    return str(path)


ROUND_TRIP = """import numpy as np, pywt, vorl
x = np.random.default_rng(0).standard_normal((16, 12))
y = vorl.ilwt(vorl.Wavelet.CDF9_7, vorl.lwt(vorl.Wavelet.CDF9_7, x))
print(np.__version__, float(np.max(np.abs(y - x))))
"""


def clean_env(**variables):
    """The tests' environment without what would reach the one under test."""
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "VIRTUAL_ENV", "PYTHONUSERBASE")}
    return {**env, **variables}


def install_in(tree, checkout, env, extension):
    """What run-tests.sh does once the Debian packages are there, with the
    stand-in's extension."""
    return subprocess.run(sourced(f'choose_python\ninstall_in_tree {shlex.quote(tree)} test '
                                  f'--config-settings cmake.define.EXTENSION={shlex.quote(extension)}'),
                          cwd=checkout, env=env, capture_output=True, text=True, timeout=600)


# An environment the scripts did not make keeps its NumPy, and gets the test
# tools that fit it; vorl, compiled against a NumPy 2 of the build tree's own,
# runs there, and nothing is said of a conflict with that NumPy, which the
# environment does not hold.  With none there, the newest is installed.  The
# tree is the one build tree however it is spelt.
@pytest.mark.parametrize("numpy_version, other_needs, spelling", [
    pytest.param("1.23.5", "numpy<2", "{checkout}/build", marks=NUMPY_1),
    pytest.param("2.0.2", "numpy<2.1", "{checkout}/build", marks=NUMPY_2),
    (None, None, "{checkout}//build"),
], ids=["NumPy 1.23.5, the lower bound", "a NumPy 2", "no NumPy, the tree spelt with a doubled slash"])
def test_an_environment_the_scripts_did_not_make_keeps_its_numpy(tmp_path, stand_in, numpy_version, other_needs,
                                                                 spelling):
    checkout, tree = stand_in
    if numpy_version:
        python = env_with_numpy(tmp_path / "env", numpy_version, wheel_needing(tmp_path, other_needs))
    else:
        python = venv(tmp_path / "env")
    extension = importlib.util.find_spec("vorl._vorl_ext").origin
    env = clean_env(PYTHON=str(python))
    proc = install_in(spelling.format(checkout=checkout), checkout, env, extension)
    assert proc.returncode == 0, proc.stdout + proc.stderr
    said = (proc.stdout + proc.stderr).splitlines()
    assert not [line for line in said if "ERROR" in line or "conflict" in line or "incompatible" in line], said
    assert (tree / "build-requirements" / ".installed-for").is_file()

    answer = subprocess.run([python, "-c", ROUND_TRIP + ("import needs_numpy\n" if other_needs else "")], env=env,
                            capture_output=True, text=True)
    version, error = answer.stdout.split()
    assert answer.stderr == "" and float(error) < 1e-12, answer.stderr
    check = subprocess.run([python, "-m", "pip", "check"], env=env, capture_output=True, text=True)
    assert check.returncode == 0, check.stdout + check.stderr
    stays = [line for line in said if "stays" in line]
    if numpy_version:
        assert version == numpy_version
        assert len(stays) == 1 and stays[0].startswith(
            f"NumPy {numpy_version} stays in {site_of(tmp_path / 'env')}; vorl was built against NumPy 2."), stays
    else:
        assert stays == [], stays


def user_site(python, userbase):
    return Path(subprocess.run([python, "-c", "import site; print(site.getusersitepackages())"],
                               env=clean_env(PYTHONUSERBASE=str(userbase)), capture_output=True, text=True,
                               check=True).stdout.strip())


def numpy_in_env(tmp_path, version):
    python = venv(tmp_path / "env")
    hand_made_numpy(site_of(tmp_path / "env"), version)
    return python, {}, site_of(tmp_path / "env")


def numpy_on_pythonpath(tmp_path, version):
    python, _, _ = numpy_in_env(tmp_path, "2.0.0")
    folder = hand_made_numpy(tmp_path / "on path", version)
    return python, {"PYTHONPATH": str(folder)}, folder


def numpy_in_user_site(tmp_path, version):
    """Seen before the venv's own, as a venv that sees the system's
    packages sees the user's site too."""
    python = venv(tmp_path / "env", "--system-site-packages")
    folder = hand_made_numpy(user_site(python, tmp_path / "user"), version)
    return python, {"PYTHONUSERBASE": str(tmp_path / "user")}, folder


def numpy_of_the_base(tmp_path, version):
    """A venv that sees the system's packages, and the NumPy of the tests'
    own base installation, if it has one."""
    python = venv(tmp_path / "env", "--system-site-packages")
    found = subprocess.run([python, "-c", "import numpy, os; print(os.path.dirname(os.path.dirname(numpy.__file__)))"],
                           env=clean_env(), capture_output=True, text=True)
    return python, {}, Path(found.stdout.strip()) if found.returncode == 0 else None


UPGRADE_THERE = "upgrade it there ('{python} -m pip install --upgrade \"numpy>=1.23\"')"


# The NumPy the scripts check and keep is the one an import finds: the line
# that refuses one older than vorl accepts, as pip orders versions, names
# the folder it is in and a remedy that reaches it, before anything is
# installed or built.  The hand-made NumPys need no wheel for this Python.
@pytest.mark.parametrize("where, version, kind, remedy", [
    (numpy_in_env, "1.23.0rc1", "site", UPGRADE_THERE),
    (numpy_in_env, "1.23.0.dev0", "site", UPGRADE_THERE),
    (numpy_in_env, "1.23.post1", "site", None),
    (numpy_on_pythonpath, "1.22.4", "pythonpath", "take that folder off PYTHONPATH"),
    (numpy_in_user_site, "1.22.4", "user",
     "upgrade it there ('{base} -m pip install --user --upgrade \"numpy>=1.23\"')"),
    (numpy_of_the_base, None, "site", None),
], ids=["a pre-release of the bound", "a development release of the bound", "a post-release of the bound",
        "on PYTHONPATH, before the environment's", "in the user's site, before a venv's",
        "the base's, behind a venv that sees it"])
def test_the_numpy_checked_is_the_one_an_import_finds(tmp_path, where, version, kind, remedy):
    python, variables, folder = where(tmp_path, version)
    env = clean_env(PYTHON=str(python), **variables)
    facts = subprocess.run(sourced('read_python_facts "$PYTHON"\necho "$PY_NUMPY|$PY_NUMPY_FROM|$PY_NUMPY_DIR"'),
                           env=env, capture_output=True, text=True, check=True).stdout.strip()
    if folder is None:
        assert facts == "-|-|-"
        return
    imported = subprocess.run([python, "-c", "import numpy; print(numpy.__version__)"], env=env,
                              capture_output=True, text=True, check=True).stdout.strip()
    assert facts == f"{imported}|{kind}|{folder}"
    if remedy is None:
        return

    checkout = stand_in_checkout(tmp_path / "checkout")
    before = site_packages(tmp_path / "env"), sorted(os.listdir(folder))
    proc = install_in(str(checkout / "build"), checkout, env, "unused")
    assert proc.returncode == 1 and proc.stdout == "", proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    base = subprocess.run([python, "-c", "import os, sys; print(os.path.realpath(sys._base_executable))"],
                          capture_output=True, text=True, check=True).stdout.strip()
    where_said = {"pythonpath": " (a folder of PYTHONPATH)", "user": " (the user's site)"}.get(kind, "")
    assert line == (f"NumPy {version} in {folder}{where_said} is older than vorl accepts (NumPy 1.23 or newer), and"
                    " the scripts keep the NumPy they find: " + remedy.format(python=python, base=base) +
                    ", or set PYTHON to another interpreter"), line
    assert (site_packages(tmp_path / "env"), sorted(os.listdir(folder))) == before
    assert not (checkout / "build").exists()
