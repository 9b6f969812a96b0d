"""What the set-up's driver decides before it installs anything: the paths,
the environment vorl goes into (.venv made, reused, made anew or left alone),
pip, and the NumPy an import finds there; and how it compares versions and
reads requirements.

The model's python3 is Debian's as far as the driver can tell (it cannot
take packages itself: here, for want of pip).  A run that gets through ends
at a NumPy 1.22.4 on PYTHONPATH, which the driver refuses once it has chosen
the environment, before pip installs anything."""
import importlib.util
import itertools
import os
import re
import shutil
import subprocess

import pytest
from packaging.specifiers import SpecifierSet

from setup_model import MARK, REPO, Machine, clean_env, hand_made_env, hand_made_numpy, site_of, snapshot, venv
from setup_model import without_pip as python_without_pip

pytestmark = pytest.mark.setup

spec = importlib.util.spec_from_file_location("setup_driver", REPO / "tools" / "setup_driver.py")
driver = importlib.util.module_from_spec(spec)
spec.loader.exec_module(driver)


@pytest.fixture(scope="module")
def pythons(tmp_path_factory):
    """The model's python3 (a Python without pip, and where its ensurepip
    hides), and a virtual environment with pip, from the tests' own Python."""
    root = tmp_path_factory.mktemp("pythons")
    return python_without_pip(root), venv(root / "with-pip").parents[1]


def old_numpy(tmp_path):
    if not (tmp_path / "old numpy").exists():
        hand_made_numpy(tmp_path / "old numpy", "1.22.4")
    return {"PYTHONPATH": str(tmp_path / "old numpy")}


def stopped_at_the_numpy(proc, folder):
    lines = proc.stderr.splitlines()
    return proc.returncode == 1 and len(lines) == 1 and f"NumPy 1.22.4 in {folder} is older than NumPy 1.23" in lines[0]


def dangling(folder, mark):
    (folder / "bin").mkdir(parents=True)
    (folder / "bin" / "python").symlink_to(folder / "gone")
    if mark:
        (folder / MARK).write_text(f"made by vorl's set-up scripts\n{folder}\n")


def pip_half_copied(folder, with_pip):
    """As ensurepip leaves a .venv when stopped while it copies pip: pip
    imports, and none of its commands runs."""
    shutil.copytree(with_pip, folder, symlinks=True)
    shutil.rmtree(site_of(folder) / "pip" / "_internal")
    (folder / MARK).write_text(f"made by vorl's set-up scripts\n{folder}\n")


# The .venv the driver finds, what it says, and whether it makes the folder
# (anew): else the folder stays byte for byte as it was.
@pytest.mark.parametrize("case", [
    dict(id="none: made, then reused", said="making a virtual environment in", made=True),
    dict(id="the scripts' own, broken", venv="own, dangling", said="cannot be used: its bin/python does not run;"
         " making it anew", made=True),
    dict(id="the scripts' own, left half-made", venv="own, half-copied", said="cannot be used: its pip does not run;"
         " making it anew", made=True),
    dict(id="the scripts' own, in a checkout moved since", venv="own, moved",
         said="cannot be used: it was made in another folder", made=True),
    dict(id="an empty folder", venv="empty", said="cannot be used: it is empty; making it anew", made=True),
    dict(id="the user's, that works: used", venv="user's", said="using the virtual environment", made=False),
    dict(id="the user's, broken: left alone", venv="user's, dangling", refused=True, made=False),
    dict(id="a link to another checkout's own, broken: left alone", venv="link", refused=True, made=False),
    dict(id="an interpreter that takes packages: .venv not looked at", venv="user's, dangling", python="with pip",
         said=None, made=False),
], ids=lambda case: case["id"])
def test_venv_made_reused_or_left_alone(tmp_path, pythons, case):
    (python3, hidden), with_pip = pythons
    model = Machine(tmp_path)
    model.debian_python3(python3, hidden)
    folder = model.checkout / ".venv"
    kind = case.get("venv")
    if kind == "own, moved":
        assert stopped_at_the_numpy(model.run("run-example.sh", **old_numpy(tmp_path)), tmp_path / "old numpy")
        model.move_checkout("moved/vorl")
        folder = model.checkout / ".venv"
    elif kind in ("own, dangling", "user's, dangling"):
        dangling(folder, mark=kind.startswith("own"))
    elif kind == "own, half-copied":
        pip_half_copied(folder, with_pip)
    elif kind == "empty":
        folder.mkdir()
    elif kind == "user's":
        shutil.copytree(with_pip, folder, symlinks=True)
    elif kind == "link":
        dangling(tmp_path / "other checkout" / ".venv", mark=True)
        folder.symlink_to(tmp_path / "other checkout" / ".venv")
    before = snapshot(folder)

    python = with_pip / "bin" / "python" if case.get("python") else None
    proc = model.run("run-example.sh", python=python, **old_numpy(tmp_path))
    if case.get("refused"):
        assert (proc.returncode, proc.stdout) == (1, ""), proc.stdout + proc.stderr
        [line] = proc.stderr.splitlines()
        assert f"{folder} cannot be used: its bin/python does not run" in line and "leave it as it is" in line, line
    else:
        assert stopped_at_the_numpy(proc, tmp_path / "old numpy"), proc.stdout + proc.stderr
        lines = proc.stdout.splitlines()
        assert lines == [] if case["said"] is None else any(case["said"] in line and str(folder) in line
                                                            for line in lines), proc.stdout
    if not case["made"]:
        assert snapshot(folder) == before
        return
    assert (folder / MARK).read_text().splitlines()[1] == str(folder)
    # Made, it works, and is used as it is from then on.
    made = snapshot(folder)
    again = model.run("run-example.sh", **old_numpy(tmp_path))
    assert stopped_at_the_numpy(again, tmp_path / "old numpy") and "using the virtual environment" in again.stdout
    assert snapshot(folder) == made


# Each stops the run in one line that names what is wrong, before anything is
# made or installed.  A prepare returns what the run needs of it: PYTHON, the
# variables, the script.
def in_folder(name):
    def prepare(model, tmp_path, python):
        model.move_checkout(name + "/vorl")
        return python, {}, "run-example.sh"
    return prepare


def tree_named(tree):
    def prepare(model, tmp_path, python):
        return python, {"VORL_BUILD_DIR": tree}, "run-tests.sh"
    return prepare


def build_linked_into_a_colon(model, tmp_path, python):
    (tmp_path / "c:olon").mkdir()
    (model.checkout / "build").symlink_to(tmp_path / "c:olon")
    return python, {}, "run-example.sh"


def old_pip(model, tmp_path, python):
    return hand_made_env(tmp_path / "env", "21.3.1"), {}, "run-example.sh"


@pytest.mark.parametrize("prepare, said", [
    (in_folder("ba\\ck"), "the checkout's folder {checkout} holds \\, which the build cannot take in a path"),
    (in_folder("semi;colon"), "holds ;, which"),
    (in_folder("pi|pe"), "holds |, which"),
    (in_folder("br{ace}"), "holds { }, which"),
    (in_folder("quo'te"), "holds ', which"),
    (in_folder("st*ar"), "holds *, which"),
    (in_folder("c:olon"), "holds :, which"),
    (in_folder("ta\tb"), "holds '\\t', which"),
    (tree_named("build/wh?t"), "the build tree {checkout}/build/wh?t holds ?, which"),
    (build_linked_into_a_colon, "the build tree {tmp}/c:olon/example holds :, which"),
    (old_pip, "has pip 21.3.1, and the build needs pip 22.1 or newer: run '"),
], ids=["a backslash", "a semicolon", "a bar", "braces", "a quote", "a star", "a colon", "a tab",
        "in the build tree", "a build folder linked into a colon's", "pip 21.3"])
def test_refused_before_anything_is_made(tmp_path, pythons, prepare, said):
    model = Machine(tmp_path)
    python, variables, script = prepare(model, tmp_path, pythons[1] / "bin" / "python")
    before = snapshot(python.parents[1])
    proc = model.run(script, python=python, **variables)
    assert (proc.returncode, proc.stdout) == (1, ""), proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert said.replace("{checkout}", str(model.checkout)).replace("{tmp}", str(tmp_path)) in line, line
    assert not (model.checkout / ".venv").exists() and not (tmp_path / "c:olon" / "example").exists()
    assert not (model.checkout / "build").exists() or (model.checkout / "build").is_symlink()
    assert snapshot(python.parents[1]) == before


# The NumPy checked is the one an import finds, whatever its metadata says
# and wherever it lies; one older than vorl's floor (a pre- or development
# release of it too) stops the run in one line naming its version, its
# folder and the floor, before pip installs anything and before a build tree
# is made.  A prepare returns PYTHON, the variables and the NumPy's folder.
def in_env(version):
    def prepare(tmp_path):
        python = hand_made_env(tmp_path / "env")
        return python, {}, hand_made_numpy(site_of(tmp_path / "env"), version)
    return prepare


def on_pythonpath(tmp_path):
    python = hand_made_env(tmp_path / "env")
    hand_made_numpy(site_of(tmp_path / "env"), "2.0.0")
    folder = hand_made_numpy(tmp_path / "on path", "1.22.4")
    return python, {"PYTHONPATH": str(folder)}, folder


def in_user_site(tmp_path):
    """Before a venv's own, as a venv that sees the system's packages sees
    the user's site too."""
    python = hand_made_env(tmp_path / "env", "24.0", "--system-site-packages")
    site = subprocess.run([python, "-c", "import site; print(site.getusersitepackages())"], capture_output=True,
                          text=True, check=True, env=clean_env(PYTHONUSERBASE=str(tmp_path / "user"))).stdout.strip()
    return python, {"PYTHONUSERBASE": str(tmp_path / "user")}, hand_made_numpy(tmp_path / site, "1.22.4")


def editable(tmp_path):
    """Its metadata in site-packages, its code in a source folder that a .pth
    file puts on the path."""
    python = hand_made_env(tmp_path / "env")
    hand_made_numpy(site_of(tmp_path / "env"), "1.22.4", code=tmp_path / "numpy source")
    (site_of(tmp_path / "env") / "numpy.pth").write_text(f"{tmp_path / 'numpy source'}\n")
    return python, {}, tmp_path / "numpy source"


def talking_at_start_up(tmp_path):
    """A sitecustomize that prints as Python starts."""
    python, variables, folder = in_env("1.22.4")(tmp_path)
    (folder / "sitecustomize.py").write_text("print('NumPy 2.1.0 in /elsewhere')\nprint()\nprint('-')\n")
    # Run before, as it would have been: its bytecode is there.
    subprocess.run([python, "-c", "pass"], check=True, capture_output=True,
                   env={k: v for k, v in os.environ.items() if k != "PYTHONDONTWRITEBYTECODE"})
    return python, variables, folder


def dependencies_over_lines(tmp_path):
    """pyproject.toml as a TOML formatter writes it, the floor after another
    specifier, and a comment."""
    return (*in_env("1.22.4")(tmp_path)[:2], site_of(tmp_path / "env"), '[\n    "numpy<3,>=1.23",  # the floor\n]')


def built_for_another_python(tmp_path):
    """As NumPy fails where its compiled part is missing: advice first, and
    the error it was raised in."""
    python, variables, folder = on_pythonpath(tmp_path)
    (folder / "numpy" / "__init__.py").write_text(
        "try:\n    import numpy._multiarray_umath\nexcept ImportError:\n"
        "    raise ImportError('\\n\\nIMPORTANT: PLEASE READ THIS FOR ADVICE\\n')\n")
    return python, variables, folder


OLDER = "NumPy {version} in {folder} is older than NumPy 1.23, the oldest vorl runs on"


@pytest.mark.parametrize("prepare, said", [
    (in_env("1.22.4"), OLDER.replace("{version}", "1.22.4")),
    (in_env("1.23.0rc1"), OLDER.replace("{version}", "1.23.0rc1")),
    (in_env("1.23.0.dev0"), OLDER.replace("{version}", "1.23.0.dev0")),
    (on_pythonpath, OLDER.replace("{version}", "1.22.4")),
    (in_user_site, OLDER.replace("{version}", "1.22.4")),
    (editable, OLDER.replace("{version}", "1.22.4")),
    (talking_at_start_up, OLDER.replace("{version}", "1.22.4")),
    (dependencies_over_lines, OLDER.replace("{version}", "1.22.4")),
    (built_for_another_python, "the NumPy in {folder} does not import with {python} (No module named"
                               " 'numpy._multiarray_umath')"),
], ids=["in the environment", "a pre-release of the floor", "a development release of the floor",
        "on PYTHONPATH, before the environment's own", "in the user's site, before a venv's", "editable",
        "a sitecustomize that prints", "dependencies over several lines", "one that does not import"])
def test_a_numpy_vorl_cannot_take_is_refused(tmp_path, prepare, said):
    model = Machine(tmp_path)
    python, variables, folder, *dependencies = prepare(tmp_path)
    if dependencies:
        pyproject = model.checkout / "pyproject.toml"
        pyproject.write_text(pyproject.read_text().replace('["numpy>=1.23"]', dependencies[0]))
    before = snapshot(tmp_path / "env")
    proc = model.run("run-tests.sh", python=python, **variables)
    assert proc.returncode == 1 and "NumPy 2.1.0" not in proc.stderr, proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert said.replace("{folder}", str(folder)).replace("{python}", str(python)) in line, line
    assert snapshot(tmp_path / "env") == before and not (model.checkout / "build").exists()


# Versions as pip orders them against a floor: a bound never carries a local
# label.
VERSIONS = ["1.23", "1.23.0", "1.23.0.0.1", "1.23.0rc1", "1.23.0.dev0", "1.23rc1.dev2", "1.23.0a1", "1.23b2", "1.23c1",
            "1.23.post1", "1.23-1", "1.23.0.post1.dev3", "1.22.4", "1.24", "1.24rc1", "1.23.0+local", "1.23.1+abc.5",
            "v1.23", "1!0.1", "1.23.0-RC1", "1.23.0.ALPHA.1", "1.23_pre2", "1.23rev3", "1.23a", "1.23.dev", "1.023",
            "10", "22.1", "21.3.1", "22.0.4", "22.1b1", "23.2.1"]


def test_versions_compare_as_pip_compares_them_with_a_floor():
    floors = [b for b in VERSIONS if re.fullmatch(r"\d+(\.\d+)*", b)]
    wrong = [(a, b) for a, b in itertools.product(VERSIONS, floors)
             if driver.at_least(a, b) != SpecifierSet(">=" + b).contains(a, prereleases=True)]
    assert wrong == []


@pytest.mark.parametrize("requirement, floor", [
    ("numpy>=1.23", "1.23"),
    ("numpy>=1.23,<3", "1.23"),
    ("numpy<3,>=1.23", "1.23"),
    ("NumPy >= 1.23 , != 1.24.0", "1.23"),
    ("numpy[extra]>=1.23; python_version >= '3.10'", "1.23"),
    ("numpy", None),
    ("numpy<3", None),
    ("numpy-quaternion>=5", None),
])
def test_the_floor_is_the_requirements_own_greater_or_equal(requirement, floor):
    assert driver.floor_of([requirement], "numpy") == floor
