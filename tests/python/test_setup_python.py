"""The set-up scripts check the interpreter and the .venv they would use
before installing anything, ask the interpreter again after the install,
and then make, reuse or leave alone .venv.

The scripts' own questions go to real interpreters: the tests' own, and
venvs made from it.  On the model Debian, python3 is such a venv without
pip, which therefore needs a virtual environment to take the package; as
with Debian's python3, its venv module cannot run until apt-get installs
python3.X-venv, and dpkg owns its executable.

The install step runs for real, in virtual environments the scripts did not
make, each with a NumPy of its own."""
import glob
import importlib.util
import os
import shlex
import shutil
import subprocess
import sys
import zipfile

import pytest

from debian_model import BUILD_TOOLS, REPO, Debian, sourced

VERSION = "%d.%d" % sys.version_info[:2]
VENV_PACKAGE = f"python{VERSION}-venv"
# What tools/run-example.sh does before it builds, and how it says where
# vorl is.
SET_UP_SCRIPT = """set_up_build g++ cmake ninja-build libtbb-dev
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


def numpy_bound_raised(checkout):
    """A checkout that asks for a NumPy newer than NumPy 1.23.5."""
    raise_bound(checkout, 'dependencies = ["numpy>=1.23"]', 'dependencies = ["numpy>=1.24"]')


def python_bound_raised(model):
    raise_bound(model.checkout, 'requires-python = ">=3.10"', 'requires-python = ">=3.99"')


def venv_with_old_numpy(model):
    numpy_bound_raised(model.checkout)
    env_with_numpy(model.checkout / ".venv", "1.23.5")


def checkout_with_colon(model):
    renamed = model.checkout.with_name("c:olon")
    model.checkout.rename(renamed)
    model.checkout = renamed


# Each stops the script in one line, naming PYTHON or .venv, before anything
# is installed, and leaves a .venv it did not make as it was.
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
    pytest.param(None, venv_with_old_numpy,
                 "/.venv is older than vorl accepts (NumPy 1.24 or newer), and the scripts keep the NumPy they find:"
                 " upgrade it there (", marks=NUMPY_1),
    (None, checkout_with_colon,
     "/c:olon holds a ':', which cannot be in a virtual environment's path: python3 has no pip, so the scripts"
     " would make one in .venv there; move or rename the checkout to a path without ':'"),
], ids=["PYTHON names nothing", "PYTHON false", "PYTHON true", "PYTHON too old", ".venv broken",
        ".venv without pip", ".venv whose pip does not run", ".venv of another Python", ".venv with too old a NumPy",
        ".venv to be made where the path holds a colon"])
def test_refused_before_anything_is_installed(tmp_path, pythons, python, prepare, said):
    model = debian(tmp_path, pythons, ["g++", "cmake"])
    if prepare:
        prepare(model)
    folder = model.checkout / ".venv"
    before = snapshot(folder), site_packages(folder)
    proc = model.run(*SET_UP, python=python)
    assert proc.returncode == 1 and proc.stdout == "", proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert said in line and ("PYTHON" in line or str(folder) in line), line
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



def test_sanitizer_tests_refuse_a_checkout_whose_path_holds_a_colon(tmp_path):
    """PYTHONPATH, split at the ':', could not reach the instrumented module,
    and the Python tests would run against another vorl: even an interpreter
    that takes packages itself is stopped, before anything is installed."""
    model = Debian(tmp_path, installed=BUILD_TOOLS + ["libgtest-dev"])
    checkout_with_colon(model)
    (model.checkout / "tools").mkdir()
    for name in ("run-sanitizers.sh", "setup-env.sh"):
        shutil.copy(REPO / "tools" / name, model.checkout / "tools" / name)
    proc = model.run(shutil.which("bash"), str(model.checkout / "tools" / "run-sanitizers.sh"), python=sys.executable)
    assert proc.returncode == 1 and proc.stdout == "", proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert line.startswith(f"the checkout's folder {model.checkout} holds a ':'") and line.endswith(
        "move or rename the checkout to a path without ':', or run with --cpp-only"), line
    assert model.calls() == [] and not (model.checkout / "build").exists()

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


ROUND_TRIP = """import numpy as np, pywt, vorl, needs_numpy
x = np.random.default_rng(0).standard_normal((16, 12))
y = vorl.ilwt(vorl.Wavelet.CDF9_7, vorl.lwt(vorl.Wavelet.CDF9_7, x))
print(np.__version__, float(np.max(np.abs(y - x))))
"""


# An environment the scripts did not make keeps its NumPy, and gets the test
# tools that fit it; vorl, compiled against a NumPy 2 of the build tree's own,
# runs there, and nothing is said of a conflict with that NumPy, which the
# environment does not hold.  A NumPy older than the checkout accepts stops
# the run in one line before anything is installed.
@pytest.mark.parametrize("numpy_version, other_needs, too_old", [
    pytest.param("1.23.5", "numpy<2", False, marks=NUMPY_1),
    pytest.param("2.0.2", "numpy<2.1", False, marks=NUMPY_2),
    pytest.param("1.23.5", "numpy<2", True, marks=NUMPY_1),
], ids=["NumPy 1.23.5, the lower bound", "a NumPy 2", "a NumPy older than the checkout accepts"])
def test_an_environment_the_scripts_did_not_make_keeps_its_numpy(tmp_path, stand_in, numpy_version, other_needs,
                                                                 too_old):
    checkout, tree = stand_in
    if too_old:
        checkout = stand_in_checkout(tmp_path / "checkout")
        numpy_bound_raised(checkout)
        tree = checkout / "build"
    python = env_with_numpy(tmp_path / "env", numpy_version, wheel_needing(tmp_path, other_needs))
    extension = importlib.util.find_spec("vorl._vorl_ext").origin
    # Nothing of the tests' own environment reaches the one under test.
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "VIRTUAL_ENV")}
    env["PYTHON"] = str(python)
    before = site_packages(tmp_path / "env")
    proc = subprocess.run(sourced(f'choose_python\ninstall_in_tree {shlex.quote(str(tree))} test '
                                  f'--config-settings cmake.define.EXTENSION={shlex.quote(extension)}'),
                          cwd=checkout, env=env, capture_output=True, text=True, timeout=600)
    if too_old:
        assert proc.returncode == 1 and proc.stdout == "", proc.stdout + proc.stderr
        [line] = proc.stderr.splitlines()
        assert line.startswith(f"NumPy 1.23.5 in {tmp_path / 'env'} is older than vorl accepts (NumPy 1.24 or newer)"), line
        assert site_packages(tmp_path / "env") == before and not tree.exists()
        return
    assert proc.returncode == 0, proc.stdout + proc.stderr
    said = (proc.stdout + proc.stderr).splitlines()
    assert not [line for line in said if "ERROR" in line or "conflict" in line or "incompatible" in line], said

    answer = subprocess.run([python, "-c", ROUND_TRIP], env=env, capture_output=True, text=True)
    version, error = answer.stdout.split()
    assert (version, answer.stderr) == (numpy_version, "") and float(error) < 1e-12
    check = subprocess.run([python, "-m", "pip", "check"], env=env, capture_output=True, text=True)
    assert check.returncode == 0, check.stdout + check.stderr
    [stays] = [line for line in said if "stays" in line]
    assert stays.startswith(f"NumPy {numpy_version} stays in {tmp_path / 'env'}; vorl was built against NumPy 2."), stays
