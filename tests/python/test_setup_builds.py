"""The set-up commands run through, for real: pip installs the build's own
requirements, vorl's dependencies and the stand-in build (which records
what it was configured with, and installs the extension these tests run
with), then the example or the tests.

An environment the scripts did not make keeps its NumPy, and what was built
against it, and vorl is compiled against the tree's own NumPy; Debian's
python3 gets .venv, made once and used after; the build tree keeps its own
requirements, made anew for other requirements or where its NumPy is gone;
a compiler too old stops the build in one line, and is forgotten."""
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from setup_model import REPO, SANITIZER, STAND_IN_CMAKE, Machine, clean_env, installed_extension, site_of, venv
from setup_model import wheel_needing

pytestmark = pytest.mark.setup

EXTENSION = {"VORL_TEST_EXTENSION": installed_extension()}
# The oldest NumPy 1 with wheels for each CPython, and so older than what
# the newest PyWavelets needs: pip keeps it only where the run pins it.
OLDEST_NUMPY_1 = {(3, 10): "1.23.0", (3, 11): "1.23.2", (3, 12): "1.26.0"}


@pytest.fixture(scope="module")
def machine(tmp_path_factory):
    """One checkout for the environments below, as one checkout's runs share
    it, with the tree build/dd that a first run made."""
    root = tmp_path_factory.mktemp("machine")
    model = Machine(root, builds=True)
    (root / "link").symlink_to(model.checkout)
    model.env = venv(root / "env")
    first = model.run("run-tests.sh", python=model.env, VORL_BUILD_DIR="build/dd", **EXTENSION)
    assert first.returncode == 0, first.stdout + first.stderr
    return model


def env_with(folder, *packages, target=None):
    """A virtual environment with `packages` from wheels, or the folder
    `target` with them."""
    python = venv(folder)
    if packages:
        done = subprocess.run([python, "-m", "pip", "install", "--quiet", "--only-binary=:all:",
                               *(["--target", target] if target else []), *packages], capture_output=True, text=True)
        if done.returncode:
            wanted = " ".join(map(str, packages))
            pytest.skip(f"no wheels of {wanted} for Python {sys.version.split()[0]}: {done.stderr[-200:]}")
    return python


def numpy_of(python, **variables):
    said = subprocess.run([python, "-c", "import numpy; print('numpy', numpy.__version__, numpy.__file__)"],
                          capture_output=True, text=True, env=clean_env(**variables)).stdout.splitlines()
    return next((line.split()[1:] for line in said if line.startswith("numpy ")), [])


def configured_with(tree):
    """What the stand-in's configure was given."""
    return dict(line.split("=", 1) for line in (tree / "configured-with").read_text().splitlines())


def numpy_1(tmp_path):
    version = OLDEST_NUMPY_1.get(sys.version_info[:2])
    if not version:
        pytest.skip(f"no NumPy 1 for Python {sys.version.split()[0]}")
    return env_with(tmp_path / "env", f"numpy=={version}", wheel_needing(tmp_path, "numpy<2")), {}


def numpy_2(tmp_path):
    return env_with(tmp_path / "env", "numpy>=2,<2.3", wheel_needing(tmp_path, "numpy<2.3")), {}


def numpy_2_on_pythonpath(tmp_path):
    env_with(tmp_path / "for numpy", "numpy>=2,<2.3", target=tmp_path / "numpy")
    return env_with(tmp_path / "env"), {"PYTHONPATH": str(tmp_path / "numpy")}


def talking(tmp_path):
    """A sitecustomize that prints as Python starts and as it ends."""
    (tmp_path / "site").mkdir()
    (tmp_path / "site" / "sitecustomize.py").write_text(
        "import atexit\nprint('hello')\nprint('1.0 /elsewhere')\natexit.register(print, 'goodbye')\n")
    return env_with(tmp_path / "env"), {"PYTHONPATH": str(tmp_path / "site")}


# Each spelling of the tree is one folder, and its requirements, made by the
# first run, serve the next.  What the environment had of NumPy it keeps.
@pytest.mark.parametrize("prepare, spelling, variables", [
    (numpy_1, "{checkout}//build/dd", {}),
    (numpy_2, "./build/../build/dd/", {}),
    (numpy_2_on_pythonpath, "build/dd", {}),
    (lambda tmp_path: (env_with(tmp_path / "env"), {}), "{link}/build/dd", {"PIP_USER": "1"}),
    (talking, "build/dd", {}),
], ids=["the oldest NumPy 1, and a package built against it", "an older NumPy 2", "a NumPy 2 on PYTHONPATH",
        "none, and pip's user setting", "a sitecustomize that prints as Python starts and ends"])
def test_an_environment_the_scripts_did_not_make_keeps_its_numpy(tmp_path, machine, prepare, spelling, variables):
    python, settings = prepare(tmp_path)
    variables = {**settings, **variables}
    before = numpy_of(python, **variables)
    tree = machine.checkout / "build" / "dd"
    made = (tree / "build-requirements" / ".made-for").stat().st_mtime_ns
    proc = machine.run("run-tests.sh", python=python, VORL_BUILD_DIR=spelling.format(
        checkout=machine.checkout, link=machine.checkout.parent / "link"), **EXTENSION, **variables)
    assert proc.returncode == 0, proc.stdout + proc.stderr
    said = (proc.stdout + proc.stderr).splitlines()
    assert not [line for line in said if "ERROR" in line or "incompatible" in line or "conflict" in line], said
    assert f"building vorl in {tree} ..." in said and "1 passed" in proc.stdout
    assert (tree / "build-requirements" / ".made-for").stat().st_mtime_ns == made
    # Compiled against the tree's own NumPy, with warnings as errors, as the tests are.
    configured = configured_with(tree)
    assert Path(configured["VORL_NUMPY_INCLUDE"]).is_relative_to(tree / "build-requirements"), configured
    assert (configured["VORL_WERROR"], configured["VORL_BUILD_TESTS"]) == ("ON", "ON"), configured
    check = subprocess.run([python, "-m", "pip", "check"], capture_output=True, text=True, env=clean_env(**variables))
    assert check.returncode == 0, check.stdout
    stays = [line for line in said if "stays" in line]
    if before:
        assert numpy_of(python, **variables) == before
        [info] = (tree / "build-requirements").glob("numpy-*.dist-info")
        built = info.name[len("numpy-"):-len(".dist-info")]
        said = [f"NumPy {before[0]} stays in {Path(before[1]).parents[1]}; vorl is built against NumPy {built}"]
        assert [line[:len(said[0])] for line in stays] == (said if built != before[0] else []), stays
    else:
        assert stays == [] and numpy_of(python)[0].startswith("2.")
    if (tmp_path / "needs_numpy-1.0-py3-none-any.whl").exists():
        assert subprocess.run([python, "-c", "import needs_numpy, vorl"], env=clean_env()).returncode == 0


def other_requirements(tree, pyproject):
    (tree / "build-requirements" / "left over").write_text("")
    pyproject.write_text(pyproject.read_text().replace('"numpy>=2.0"]', '"numpy >= 2.0"]'))


def numpy_gone(tree, pyproject):
    for entry in (tree / "build-requirements").glob("numpy*"):
        shutil.rmtree(entry)


# A tree's requirements that do not hold what the build needs are made anew.
@pytest.mark.parametrize("change", [other_requirements, numpy_gone], ids=["other requirements", "its NumPy gone"])
def test_the_tree_requirements_are_made_anew(tmp_path, machine, change):
    tree = machine.checkout / "build" / change.__name__
    pyproject, kept = machine.checkout / "pyproject.toml", (machine.checkout / "pyproject.toml").read_text()
    first = machine.run("run-tests.sh", python=machine.env, VORL_BUILD_DIR=str(tree), **EXTENSION)
    assert first.returncode == 0, first.stdout + first.stderr
    try:
        change(tree, pyproject)
        proc = machine.run("run-tests.sh", python=machine.env, VORL_BUILD_DIR=str(tree), **EXTENSION)
    finally:
        pyproject.write_text(kept)
    assert proc.returncode == 0 and not (tree / "build-requirements" / "left over").exists(), proc.stdout + proc.stderr
    [numpy] = (tree / "build-requirements").glob("numpy-*.dist-info")
    assert Path(configured_with(tree)["VORL_NUMPY_INCLUDE"]).is_relative_to(tree / "build-requirements")


def test_a_failed_install_of_the_tree_requirements_leaves_no_record(machine):
    tree = machine.checkout / "build" / "failed"
    pyproject, kept = machine.checkout / "pyproject.toml", (machine.checkout / "pyproject.toml").read_text()
    pyproject.write_text(kept.replace('"numpy>=2.0"]', '"numpy>=2.0", "vorl-test-no-such-package"]'))
    try:
        proc = machine.run("run-tests.sh", python=machine.env, VORL_BUILD_DIR=str(tree), **EXTENSION)
    finally:
        pyproject.write_text(kept)
    assert proc.returncode != 0 and "vorl-test-no-such-package" in proc.stderr, proc.stdout + proc.stderr
    assert not (tree / "build-requirements" / ".made-for").exists()


def users_venv_linked(machine, python3):
    venv(machine.root / "user's env", python=python3)
    (machine.checkout / ".venv").symlink_to(machine.root / "user's env")


# Its advice works when pasted; the checkout's path holds a space and a
# non-ASCII letter.
@pytest.mark.parametrize("prepare, said", [
    (lambda machine, python3: None, "making a virtual environment in "),
    (users_venv_linked, "using the virtual environment "),
], ids=[".venv made", ".venv a link to the user's"])
def test_debian_python3_gets_a_venv_whose_advice_works_when_pasted(tmp_path, prepare, said):
    machine = Machine(tmp_path, builds=True)
    prepare(machine, machine.debian_python3())
    proc = machine.run("run-example.sh", **EXTENSION)
    again = machine.run("run-example.sh", **EXTENSION)
    folder = machine.checkout / ".venv"
    assert proc.returncode == 0, proc.stdout + proc.stderr
    lines = proc.stdout.splitlines()
    assert any(said + str(folder) in line for line in lines), lines
    assert any(line.startswith("the example ran with NumPy 2.") for line in lines), lines
    assert again.returncode == 0 and "using the virtual environment" in again.stdout, again.stdout + again.stderr
    [python] = [line.strip() for line in lines if line.startswith("  ") and "/.venv/bin/python" in line]
    [source] = [line.strip() for line in lines if line.startswith("  source ")]
    for pasted in (python + " -c 'import sys, vorl; print(sys.prefix)'",
                   source + " && python -c 'import sys, vorl; print(sys.prefix)'"):
        answer = subprocess.run([shutil.which("bash"), "-c", pasted], env={"PATH": "/usr/bin:/bin", **SANITIZER},
                                capture_output=True, text=True)
        assert Path(answer.stdout.strip()).resolve() == folder.resolve(), pasted + answer.stdout + answer.stderr


def test_the_sanitizer_run_installs_what_its_tests_need_before_it_builds(tmp_path, machine):
    python = env_with(tmp_path / "env")
    # A CMake that says its version, and fails to configure.
    machine.tool("cmake", '#!/bin/sh\n[ "$1" = --version ] && exec /usr/bin/cmake --version\necho "configure stopped"\n'
                 "exit 1\n")
    try:
        proc = machine.run("run-sanitizers.sh", python=python)
    finally:
        (machine.bin / "cmake").unlink()
    assert proc.returncode == 1 and "configure stopped" in proc.stdout, proc.stdout + proc.stderr
    assert subprocess.run([python, "-c", "import pytest, pywt"], env=clean_env()).returncode == 0


def test_a_moved_checkout_keeps_its_sanitizer_tree(tmp_path):
    """CMake refuses a tree configured for another folder: the run clears
    what it kept of it."""
    model = Machine(tmp_path, builds=True)
    first = model.run("run-sanitizers.sh", "--cpp-only")
    model.move_checkout("moved/vorl")
    again = model.run("run-sanitizers.sh", "--cpp-only")
    assert first.returncode == 0 and again.returncode == 0, first.stdout + first.stderr + again.stdout + again.stderr
    assert (model.checkout / "build" / "sanitize" / "configured-with").exists()


OLD_GXX = '#!/bin/sh\nexec /usr/bin/g++ -U__GNUC__ -D__GNUC__=11 "$@"\n'
# The stand-in, choosing its compiler as CMakeLists.txt does.
FLOOR = re.search(r"\n(# The oldest compilers.*?\nendif\(\)\n)", (REPO / "CMakeLists.txt").read_text(), re.S)[1]
WITH_A_COMPILER = STAND_IN_CMAKE.replace("LANGUAGES NONE)\n", "LANGUAGES CXX)\n" + FLOOR)


# Where the compiler is chosen, by the build's own CMakeLists.txt: through
# pip's build, and through CMake directly.  Refused, it is forgotten, so
# that the next run chooses again.
@pytest.mark.parametrize("script, arguments, then", [
    ("run-example.sh", [], {"CXX": "/usr/bin/g++"}),
    ("run-sanitizers.sh", ["--cpp-only"], {}),
], ids=["pip's build, then CXX set to another", "CMake's, then CXX unset"])
def test_a_compiler_too_old_stops_the_build_in_one_line_and_is_forgotten(tmp_path, script, arguments, then):
    model = Machine(tmp_path, builds=True, cmake=WITH_A_COMPILER)
    model.tool("g++-11", OLD_GXX)
    python = venv(tmp_path / "env")
    proc = model.run(script, *arguments, python=python, CXX=str(model.bin / "g++-11"), **EXTENSION)
    assert proc.returncode == 1 and "Traceback" not in proc.stderr, proc.stdout + proc.stderr
    line = proc.stderr.splitlines()[-1]
    assert line.startswith("vorl needs g++ 12 or Clang 16, or newer, and ") and "GNU 11." in line, line
    assert line.endswith(": set CXX to a newer compiler"), line
    again = model.run(script, *arguments, python=python, **then, **EXTENSION)
    assert again.returncode == 0, again.stdout + again.stderr
