"""The set-up commands run through, for real: pip installs the build's own
requirements, vorl's dependencies and the stand-in build (which installs
the extension these tests run with), then the example or the tests.

An environment the scripts did not make keeps its NumPy, and what was built
against it; Debian's python3 gets .venv, made once and used after; the
build tree keeps its own requirements, made anew for other requirements; a
compiler too old stops the build in one line."""
import shutil
import subprocess
import sys

import pytest

from setup_model import REPO, SANITIZER, Machine, clean_env, installed_extension, site_of, venv, wheel_needing
from setup_model import without_pip as python_without_pip

pytestmark = pytest.mark.setup

EXTENSION = {"VORL_TEST_EXTENSION": installed_extension()}


@pytest.fixture(scope="module")
def machine(tmp_path_factory):
    """One checkout for every environment below, as one checkout's runs
    share it, with its build tree."""
    root = tmp_path_factory.mktemp("machine")
    model = Machine(root, builds=True)
    (root / "link").symlink_to(model.checkout)
    model.env = venv(root / "env")
    return model


def env_with(folder, *packages):
    python = venv(folder)
    if packages:
        done = subprocess.run([python, "-m", "pip", "install", "--quiet", "--only-binary=:all:", *packages],
                              capture_output=True, text=True)
        if done.returncode:
            wanted = " ".join(map(str, packages))
            pytest.skip(f"no wheels of {wanted} for Python {sys.version.split()[0]}: {done.stderr[-200:]}")
    return python


def numpy_of(python):
    return subprocess.run([python, "-c", "import numpy; print(numpy.__version__, numpy.__file__)"],
                          capture_output=True, text=True, env=clean_env()).stdout.split()


# Each spelling of the tree is one folder, and its requirements, made by the
# first run, serve the next.
@pytest.mark.parametrize("numpy, other, spelling, variables", [
    ("numpy>=1.23,<2", "numpy<2", "{checkout}//build/dd", {}),
    ("numpy>=2,<2.3", "numpy<2.3", "./build/../build/dd/", {}),
    (None, None, "{link}/build/dd", {"PIP_USER": "1"}),
], ids=["NumPy 1, and a package built against it", "an older NumPy 2", "none, and pip's user setting"])
def test_an_environment_the_scripts_did_not_make_keeps_its_numpy(tmp_path, machine, numpy, other, spelling,
                                                                 variables):
    python = env_with(tmp_path / "env", numpy, wheel_needing(tmp_path, other)) if numpy else machine.env
    before = numpy_of(python)
    tree = machine.checkout / "build" / "dd"
    made = (tree / "build-requirements" / ".made-for").stat().st_mtime_ns if tree.exists() else None
    proc = machine.run("run-tests.sh", python=python, VORL_BUILD_DIR=spelling.format(
        checkout=machine.checkout, link=machine.checkout.parent / "link"), **EXTENSION, **variables)
    assert proc.returncode == 0, proc.stdout + proc.stderr
    said = (proc.stdout + proc.stderr).splitlines()
    assert not [line for line in said if "ERROR" in line or "incompatible" in line or "conflict" in line], said
    assert f"building vorl in {tree} ..." in said and "1 passed" in proc.stdout
    assert made is None or (tree / "build-requirements" / ".made-for").stat().st_mtime_ns == made
    check = subprocess.run([python, "-m", "pip", "check"], capture_output=True, text=True, env=clean_env())
    assert check.returncode == 0, check.stdout
    stays = [line for line in said if "stays" in line]
    if numpy:
        assert numpy_of(python) == before
        assert subprocess.run([python, "-c", "import needs_numpy, vorl"], env=clean_env()).returncode == 0
        [info] = (tree / "build-requirements").glob("numpy-*.dist-info")
        built = info.name[len("numpy-"):-len(".dist-info")]
        said = [f"NumPy {before[0]} stays in {site_of(python.parents[1])}; vorl is built against NumPy {built}"]
        assert [line[:len(said[0])] for line in stays] == (said if built != before[0] else []), stays
    else:
        assert stays == [] and numpy_of(python)[0].startswith("2.")


def test_the_tree_requirements_are_made_anew_for_other_requirements(machine):
    """After the runs above, whose requirements it holds."""
    tree = machine.checkout / "build" / "dd" / "build-requirements"
    (tree / "left over").write_text("")
    pyproject = machine.checkout / "pyproject.toml"
    pyproject.write_text(pyproject.read_text().replace('"numpy>=2.0"]', '"numpy >= 2.0"]'))
    try:
        proc = machine.run("run-tests.sh", python=machine.env, VORL_BUILD_DIR="build/dd", **EXTENSION)
    finally:
        pyproject.write_text(pyproject.read_text().replace('"numpy >= 2.0"]', '"numpy>=2.0"]'))
    assert proc.returncode == 0 and not (tree / "left over").exists(), proc.stdout + proc.stderr


def test_debian_python3_gets_a_venv_whose_advice_works_when_pasted(tmp_path, machine):
    """The checkout's path holds a space and a non-ASCII letter."""
    python3, hidden = python_without_pip(tmp_path)
    machine.debian_python3(python3, hidden)
    try:
        proc = machine.run("run-example.sh", **EXTENSION)
        again = machine.run("run-example.sh", **EXTENSION)
    finally:
        (machine.bin / "python3").unlink()
    folder = machine.checkout / ".venv"
    assert proc.returncode == 0, proc.stdout + proc.stderr
    lines = proc.stdout.splitlines()
    assert any("making a virtual environment in " + str(folder) in line for line in lines), lines
    assert any(line.startswith("the example ran with NumPy 2.") for line in lines), lines
    assert again.returncode == 0 and "using the virtual environment" in again.stdout, again.stdout + again.stderr
    [python] = [line.strip() for line in lines if line.startswith("  ") and "/.venv/bin/python" in line]
    [source] = [line.strip() for line in lines if line.startswith("  source ")]
    for pasted in (python + " -c 'import sys, vorl; print(sys.prefix)'",
                   source + " && python -c 'import sys, vorl; print(sys.prefix)'"):
        answer = subprocess.run([shutil.which("bash"), "-c", pasted], env={"PATH": "/usr/bin:/bin", **SANITIZER},
                                capture_output=True, text=True)
        assert answer.stdout.strip() == str(folder), pasted + answer.stderr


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


OLD_GXX = '#!/bin/sh\nexec /usr/bin/g++ -U__GNUC__ -D__GNUC__=11 "$@"\n'


# Where the compiler is chosen, by the build's own CMakeLists.txt: through
# pip's build, and through CMake directly.
@pytest.mark.parametrize("script", ["run-example.sh", "run-sanitizers.sh"])
def test_a_compiler_too_old_stops_the_build_in_one_line(machine, script):
    machine.tool("g++-11", OLD_GXX)
    shutil.copy(machine.checkout / "CMakeLists.txt", machine.checkout / "stand-in")
    shutil.copy(REPO / "CMakeLists.txt", machine.checkout / "CMakeLists.txt")
    try:
        proc = machine.run(script, *(["--cpp-only"] if script == "run-sanitizers.sh" else []), python=machine.env,
                           CXX=str(machine.bin / "g++-11"))
    finally:
        shutil.move(machine.checkout / "stand-in", machine.checkout / "CMakeLists.txt")
    assert proc.returncode == 1 and "Traceback" not in proc.stderr, proc.stdout + proc.stderr
    line = proc.stderr.splitlines()[-1]
    assert line.startswith("vorl needs g++ 12 or Clang 16, or newer, and ") and "GNU 11." in line, line
