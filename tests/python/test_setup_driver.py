"""What the set-up's driver decides before it installs anything: the paths,
the settings, CMake, the environment vorl goes into (.venv made, reused,
made anew or left alone), pip, and the NumPy an import finds there.

The model's python3 is Debian's as far as the driver can tell: externally
managed, with pip (or without).  A run that gets through ends at a NumPy
1.22.4 on PYTHONPATH, which the driver refuses once it has chosen the
environment, before pip installs anything."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import pytest

from setup_model import MARK, REPO, STAND_IN_CMAKE, Machine, base_python, clean_env, hand_made_env, hand_made_numpy
from setup_model import site_of, snapshot, venv

pytestmark = pytest.mark.setup

REFUSED = "\\;\"|{}#[]$()'&*<>?^`:"


@pytest.fixture(scope="module")
def with_pip(tmp_path_factory):
    """A virtual environment with pip, of the tests' own interpreter."""
    return venv(tmp_path_factory.mktemp("with-pip") / "env").parents[1]


def old_numpy(tmp_path):
    if not (tmp_path / "old numpy").exists():
        hand_made_numpy(tmp_path / "old numpy", "1.22.4")
    return {"PYTHONPATH": str(tmp_path / "old numpy")}


def stopped_at_the_numpy(proc, folder):
    lines = proc.stderr.splitlines()
    return proc.returncode == 1 and len(lines) == 1 and (
        f"NumPy 1.22.4 in {folder} does not meet vorl's requirement numpy>=1.23" in lines[0])


def dangling(folder, mark):
    (folder / "bin").mkdir(parents=True)
    (folder / "bin" / "python").symlink_to(folder / "gone")
    if mark:
        (folder / MARK).write_text(f"made by vorl's set-up scripts\n{folder}\n")


def made_by(folder, python, mark, pip=None):
    """A working virtual environment of `python` (with a pip of that version,
    where given), the scripts' own where `mark`."""
    venv(folder, python=python) if pip is None else hand_made_env(folder, pip, python=python)
    if mark:
        (folder / MARK).write_text(f"made by vorl's set-up scripts\n{folder}\n")


def pip_half_copied(folder, python):
    """As ensurepip leaves a .venv when stopped while it copies pip: pip
    imports, and none of its commands runs."""
    made_by(folder, python, mark=True)
    shutil.rmtree(site_of(folder) / "pip" / "_internal")


# The .venv the driver finds, what it says, and whether it makes the folder
# (anew): else the folder stays byte for byte as it was.
@pytest.mark.parametrize("case", [
    dict(id="none: made, then reused", said="is externally managed: making a virtual environment in", made=True),
    dict(id="none, and python3 has no pip: made", pip=False, said="making a virtual environment in", made=True),
    dict(id="the scripts' own, broken", venv="own, dangling",
         said="cannot be used: its bin/python does not run (No such file or directory); making it anew", made=True),
    dict(id="the scripts' own, left half-made", venv="own, half-copied",
         said="cannot be used: its pip does not run; making it anew", made=True),
    dict(id="the scripts' own, in a checkout moved since", venv="own, moved",
         said="cannot be used: it was made in another folder", made=True),
    dict(id="the scripts' own, from another Python", venv="own, another Python",
         said=f"cannot be used: it was made from Python %d.%d in {sys.base_prefix}, and python3 is" % sys.version_info[:2],
         made=True),
    dict(id="an empty folder", venv="empty", said="cannot be used: it is empty; making it anew", made=True),
    dict(id="the user's, that works: used", venv="user's", said="using the virtual environment", made=False),
    dict(id="a link to the user's, that works: used", venv="link to the user's", said="using the virtual environment",
         made=False),
    dict(id="the user's, broken: left alone", venv="user's, dangling",
         refused="its bin/python does not run (No such file or directory)", made=False),
    dict(id="the user's, from another Python: left alone", venv="user's, another Python",
         refused=f"it was made from Python %d.%d in {sys.base_prefix}, and python3 is" % sys.version_info[:2],
         made=False),
    dict(id="the user's, with pip 21.3.1: left alone", venv="user's, old pip",
         refused="its pip is 21.3.1, and the build needs pip 22.1 or newer", made=False),
    dict(id="a link to another checkout's own, broken: left alone", venv="link", refused="its bin/python does not run",
         made=False),
    dict(id="an interpreter that takes packages: .venv not looked at", venv="user's, dangling", python="with pip",
         said=None, made=False),
], ids=lambda case: case["id"])
def test_venv_made_reused_or_left_alone(tmp_path, with_pip, case):
    model = Machine(tmp_path)
    python3 = model.debian_python3(pip=case.get("pip", True))
    folder = model.checkout / ".venv"
    kind = case.get("venv")
    if kind == "own, moved":
        assert stopped_at_the_numpy(model.run("run-example.sh", **old_numpy(tmp_path)), tmp_path / "old numpy")
        model.move_checkout("moved/vorl")
        folder = model.checkout / ".venv"
    elif kind in ("own, dangling", "user's, dangling"):
        dangling(folder, mark=kind.startswith("own"))
    elif kind == "own, half-copied":
        pip_half_copied(folder, python3)
    elif kind in ("own, another Python", "user's, another Python"):
        made_by(folder, sys.executable, mark=kind.startswith("own"))
    elif kind == "empty":
        folder.mkdir()
    elif kind in ("user's", "user's, old pip"):
        made_by(folder, python3, mark=False, pip="21.3.1" if kind.endswith("pip") else None)
    elif kind == "link to the user's":
        made_by(tmp_path / "user's env", python3, mark=False)
        folder.symlink_to(tmp_path / "user's env")
    elif kind == "link":
        dangling(tmp_path / "other checkout" / ".venv", mark=True)
        folder.symlink_to(tmp_path / "other checkout" / ".venv")
    before = snapshot(folder)

    python = with_pip / "bin" / "python" if case.get("python") else None
    proc = model.run("run-example.sh", python=python, **old_numpy(tmp_path))
    if case.get("refused"):
        assert (proc.returncode, proc.stdout) == (1, ""), proc.stdout + proc.stderr
        [line] = proc.stderr.splitlines()
        assert f"{folder} cannot be used: {case['refused']}" in line and "leave it as it is" in line, line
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


def ensurepip_that_installs_nothing(root):
    python, ensurepip = base_python(root, pip=False, ensurepip=False)
    ensurepip.mkdir()
    (ensurepip / "__init__.py").write_text("")
    (ensurepip / "__main__.py").write_text("")
    return python


# An interpreter that needs .venv, and cannot make one that works: one line.
@pytest.mark.parametrize("prepare, said", [
    (lambda root: base_python(root, pip=False, ensurepip=False)[0],
     "is externally managed, and has no ensurepip to make a virtual environment with: install it, or set PYTHON to"
     " an interpreter that takes packages"),
    (ensurepip_that_installs_nothing, "/.venv, just made, cannot be used: its pip does not run: set PYTHON to another"
                                      " interpreter"),
], ids=["no ensurepip", "an ensurepip that installs no pip"])
def test_a_venv_that_cannot_be_made_is_said_so(tmp_path, prepare, said):
    model = Machine(tmp_path)
    python = prepare(tmp_path / "python")
    proc = model.run("run-example.sh", python=python, **old_numpy(tmp_path))
    assert proc.returncode == 1 and proc.stderr.splitlines()[-1].endswith(said), proc.stdout + proc.stderr
    assert "Traceback" not in proc.stderr and not os.path.exists(model.checkout / ".venv" / "bin" / "pip")


# Each stops the run in one line that names what is wrong, before anything is
# made or installed.  A prepare returns what the run needs of it: PYTHON, the
# variables, the script.
def in_folder(name):
    def prepare(model, tmp_path, python):
        model.move_checkout(name + "/vorl")
        return python, {}, "run-example.sh"
    return prepare


def with_variables(script="run-tests.sh", **variables):
    def prepare(model, tmp_path, python):
        return python, {k: v.format(tmp=tmp_path) for k, v in variables.items()}, script
    return prepare


def build_linked_into_a_colon(model, tmp_path, python):
    (tmp_path / "c:olon").mkdir()
    (model.checkout / "build").symlink_to(tmp_path / "c:olon")
    return python, {}, "run-example.sh"


def a_file_in_the_way(model, tmp_path, python):
    (tmp_path / "file").write_text("")
    return python, {"VORL_BUILD_DIR": str(tmp_path / "file" / "tree")}, "run-tests.sh"


def old_pip(model, tmp_path, python):
    return hand_made_env(tmp_path / "env", "21.3.1"), {}, "run-example.sh"


def cmake_saying(text, floor=None):
    def prepare(model, tmp_path, python):
        model.tool("cmake", f"#!/bin/sh\n{text}\n")
        if floor:
            (model.checkout / "CMakeLists.txt").write_text(
                STAND_IN_CMAKE.replace("VERSION 3.24", f"VERSION {floor}"))
        return python, {}, "run-example.sh"
    return prepare


CHARACTERS = [(in_folder(f"a{c}b"), f"holds {c}, which the build cannot take in a path: move or rename it to a path"
                                    f" without any of {REFUSED}") for c in REFUSED]


@pytest.mark.parametrize("prepare, said", CHARACTERS + [
    (in_folder("ta\tb"), "the checkout's folder {checkout_escaped} holds '\\t', which"),
    (in_folder("new\nline"), "the checkout's folder {checkout_escaped} holds '\\n', which"),
    (with_variables(VORL_BUILD_DIR="build/wh?t"), "the build tree {checkout}/build/wh?t holds ?, which the build cannot"
                                                  " take in a path: set VORL_BUILD_DIR to a path without any of"),
    (with_variables(VORL_BUILD_DIR="build/x:y"), "holds :, which the build cannot take in a path: set VORL_BUILD_DIR"),
    (build_linked_into_a_colon, "the build tree {tmp}/c:olon/example holds :, which the build cannot take in a path:"
                                " move or rename it"),
    (with_variables(VORL_BUILD_DIR="/dev/null"), "the build tree /dev/null cannot be made: /dev/null is a file: set"
                                                 " VORL_BUILD_DIR to a folder"),
    (a_file_in_the_way, "the build tree {tmp}/file/tree cannot be made: {tmp}/file is a file: set VORL_BUILD_DIR"),
    (with_variables(CMAKE_BUILD_PARALLEL_LEVEL="0"), "CMAKE_BUILD_PARALLEL_LEVEL=0 is no number of jobs: set it to"
                                                     " a whole number above 0, or unset it"),
    (with_variables("run-example.sh", CMAKE_BUILD_PARALLEL_LEVEL="abc"), "CMAKE_BUILD_PARALLEL_LEVEL=abc is no number"),
    (cmake_saying('echo "cmake version 3.22.1"'), "CMake 3.22.1 on PATH, and vorl needs CMake 3.24 or newer: install"
                                                  " a newer one"),
    (cmake_saying('echo "cmake version 3.25.1"', floor="3.26...3.31"), "CMake 3.25.1 on PATH, and vorl needs CMake"
                                                                       " 3.26 or newer"),
    (cmake_saying('echo "cmake: cannot open its modules" >&2; exit 3'),
     "cmake: cannot open its modules\ncmake failed with exit status 3 (said above)"),
    (old_pip, "PYTHON={tmp}/env/bin/python has pip 21.3.1, and the build needs pip 22.1 or newer: run '"),
], ids=[f"the character {c!r}" for c in REFUSED] + [
    "a tab", "a newline", "in the build tree", "a colon in VORL_BUILD_DIR", "a build folder linked into a colon's",
    "a tree that is a file", "a tree under a file", "no jobs", "jobs that are no number", "CMake 3.22",
    "a CMake floor given as a range", "a CMake that fails", "pip 21.3"])
def test_refused_before_anything_is_made(tmp_path, with_pip, prepare, said):
    model = Machine(tmp_path)
    python, variables, script = prepare(model, tmp_path, with_pip / "bin" / "python")
    before = snapshot(python.parents[1])
    proc = model.run(script, python=python, **variables)
    assert (proc.returncode, proc.stdout) == (1, ""), proc.stdout + proc.stderr
    escaped = str(model.checkout).replace("\t", "\\t").replace("\n", "\\n")
    said = said.replace("{checkout}", str(model.checkout)).replace("{tmp}", str(tmp_path)).replace(
        "{checkout_escaped}", escaped)
    (*above, line), (*said_above, said) = proc.stderr.splitlines(), said.split("\n")
    assert above == said_above and said in line, proc.stderr
    assert not (model.checkout / ".venv").exists() and not (tmp_path / "c:olon" / "example").exists()
    assert not (model.checkout / "build").exists() or (model.checkout / "build").is_symlink()
    assert snapshot(python.parents[1]) == before


# The NumPy checked is the one an import finds, whatever its metadata says
# and wherever it lies; one that does not meet vorl's requirement as pip
# judges it (a pre- or development release of the floor is older) stops the
# run in one line naming its version, its folder and the requirement, before
# pip installs anything and before a build tree is made.  A prepare returns
# PYTHON, the variables, the NumPy's folder and the requirement, where it is
# not pyproject.toml's.
def in_env(version):
    def prepare(tmp_path):
        python = hand_made_env(tmp_path / "env")
        return python, {}, hand_made_numpy(site_of(tmp_path / "env"), version)
    return prepare


def requiring(requirement):
    def prepare(tmp_path):
        return (*in_env("1.22.4")(tmp_path), requirement)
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


def talking(tmp_path):
    """A sitecustomize that prints as Python starts and as it ends."""
    python, variables, folder = in_env("1.22.4")(tmp_path)
    (folder / "sitecustomize.py").write_text("import atexit\nprint('NumPy 2.1.0 in /elsewhere')\nprint()\n"
                                             "atexit.register(print, 'goodbye')\n")
    # Run before, as it would have been: its bytecode is there.
    subprocess.run([python, "-c", "pass"], check=True, capture_output=True,
                   env={k: v for k, v in os.environ.items() if k != "PYTHONDONTWRITEBYTECODE"})
    return python, variables, folder


def built_for_another_python(tmp_path):
    """As NumPy fails where its compiled part is missing: advice first, and
    the error it was raised in."""
    python, variables, folder = on_pythonpath(tmp_path)
    (folder / "numpy" / "__init__.py").write_text(
        "try:\n    import numpy._multiarray_umath\nexcept ImportError:\n"
        "    raise ImportError('\\n\\nIMPORTANT: PLEASE READ THIS FOR ADVICE\\n')\n")
    return python, variables, folder


def a_part_missing(tmp_path):
    python, variables, folder = on_pythonpath(tmp_path)
    (folder / "numpy" / "__init__.py").write_text("import numpy._core._multiarray_umath\n")
    return python, variables, folder


def left_by_an_uninstall(tmp_path):
    """A folder with no package in it: a namespace package, of no version."""
    python, variables, folder = in_env("1.22.4")(tmp_path)
    (folder / "numpy" / "__init__.py").unlink()
    shutil.rmtree(folder / "numpy-1.22.4.dist-info")
    return python, variables, folder


DOES_NOT_MEET = "NumPy {version} in {folder} does not meet vorl's requirement {requirement}; the scripts keep it"


@pytest.mark.parametrize("prepare, said", [
    (in_env("1.22.4"), DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy>=1.23")),
    (in_env("1.23.0rc1"), DOES_NOT_MEET.format(version="1.23.0rc1", folder="{folder}", requirement="numpy>=1.23")),
    (in_env("1.23.0.dev0"), DOES_NOT_MEET.format(version="1.23.0.dev0", folder="{folder}", requirement="numpy>=1.23")),
    (on_pythonpath, DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy>=1.23")),
    (in_user_site, DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy>=1.23")),
    (editable, DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy>=1.23")),
    (talking, DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy>=1.23")),
    (requiring('[\n    "numpy<3,>=1.23",  # the floor\n]'),
     DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy<3,>=1.23")),
    (requiring('["numpy~=1.23"]'), DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy~=1.23")),
    (requiring('["numpy (>=1.23)"]'),
     DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy>=1.23")),
    (requiring('["numpy>1.22.9"]'), DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy>1.22.9")),
    (requiring('["numpy==1.26.*"]'),
     DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy==1.26.*")),
    (requiring('["numpy>=1.23.0rc1"]'),
     DOES_NOT_MEET.format(version="1.22.4", folder="{folder}", requirement="numpy>=1.23.0rc1")),
    (built_for_another_python, "the NumPy in {folder} does not import with {python} (No module named"
                               " 'numpy._multiarray_umath')"),
    (a_part_missing, "the NumPy in {folder} does not import with {python} (No module named 'numpy._core')"),
    (left_by_an_uninstall, "the numpy in {folder} is no NumPy, having no version: remove it"),
], ids=["in the environment", "a pre-release of the floor", "a development release of the floor",
        "on PYTHONPATH, before the environment's own", "in the user's site, before a venv's", "editable",
        "a sitecustomize that prints as Python starts and ends", "dependencies over several lines",
        "a compatible release", "in parentheses", "greater than", "a wildcard", "a pre-release floor",
        "one that does not import", "a part of it missing", "a folder an uninstall left"])
def test_a_numpy_vorl_cannot_take_is_refused(tmp_path, prepare, said):
    model = Machine(tmp_path)
    python, variables, folder, *requirement = prepare(tmp_path)
    if requirement:
        pyproject = model.checkout / "pyproject.toml"
        pyproject.write_text(pyproject.read_text().replace('["numpy>=1.23"]', requirement[0]))
    before = snapshot(tmp_path / "env")
    proc = model.run("run-tests.sh", python=python, **variables)
    assert proc.returncode == 1 and "NumPy 2.1.0" not in proc.stderr, proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert said.replace("{folder}", str(folder)).replace("{python}", str(python)) in line, line
    assert snapshot(tmp_path / "env") == before and not (model.checkout / "build").exists()


def test_a_cmake_floor_given_as_a_range_is_met(tmp_path):
    model = Machine(tmp_path)
    (model.checkout / "CMakeLists.txt").write_text(STAND_IN_CMAKE.replace("VERSION 3.24", "VERSION 3.24...3.31"))
    python = hand_made_env(tmp_path / "env")
    hand_made_numpy(site_of(tmp_path / "env"), "1.22.4")
    assert stopped_at_the_numpy(model.run("run-tests.sh", python=python), site_of(tmp_path / "env"))


def test_ctrl_c_ends_the_run_without_a_traceback(tmp_path, with_pip):
    model = Machine(tmp_path)
    model.tool("cmake", f'#!/bin/sh\nPATH=/usr/bin:/bin\ntouch "{tmp_path}/asked"\nexec sleep 600\n')
    # Ctrl-C as from a terminal, even where these tests run with it ignored (a shell's background job).
    run = subprocess.Popen(**model.command("run-example.sh", python=with_pip / "bin" / "python"),
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True,
                           preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    while not (tmp_path / "asked").exists() and run.poll() is None:
        time.sleep(0.05)
    os.killpg(run.pid, signal.SIGINT)
    out, err = run.communicate(timeout=3600)
    assert run.returncode == 130 and "Traceback" not in err and "KeyboardInterrupt" not in err, out + err


def other_user():
    """A command that runs another as a user other than the tests', where
    the tests run as root (else none: permissions bind the tests' user), and
    a Python 3.10 or newer that user may run."""
    pythons = sorted(Path("/usr/bin").glob("python3.1[0-9]"))
    if not pythons:
        pytest.skip("no Python 3.10 or newer in /usr/bin, which another user may run")
    if os.geteuid() != 0:
        return [], pythons[-1]
    if not shutil.which("setpriv"):
        pytest.skip("no setpriv to run the set-up as another user")
    return [shutil.which("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups"], pythons[-1]


def locked(path, mode):
    """`path` left with `mode`, and, where the tests run as root, root's,
    as all else is the other user's."""
    if os.geteuid() == 0:
        os.chown(path, 0, 0, follow_symlinks=False)
    path.chmod(mode)


# Where the user cannot write what the run must write (the checkout, the
# tree, .venv, its mark), one line names it and what to do.
@pytest.mark.parametrize("what, said", [
    ("checkout", "{checkout}: Permission denied: run as a user who may use it, such as its owner"),
    ("tree", "{root}/locked: Permission denied: run as a user who may use it, such as its owner"),
    ("a tree another user made", "{root}/locked/tree: Permission denied: run as a user who may use it, such as"
                                 " its owner"),
    (".venv", "{checkout}/.venv/bin: Permission denied: run as a user who may use it, such as its owner"),
    ("mark", "{checkout}/.venv/" + MARK + ": Permission denied: run as a user who may use it, such as its owner"),
])
def test_what_this_user_may_not_write_is_said_in_one_line(what, said):
    user, python = other_user()
    root = Path(tempfile.mkdtemp(prefix="vorl-set-up-"))
    try:
        root.chmod(0o755)
        model = Machine(root / "machine")
        (root / "locked").mkdir()
        folder = model.checkout / ".venv"
        if what == "a tree another user made":
            (root / "locked" / "tree" / "build-requirements").mkdir(parents=True)
            (root / "locked" / "tree" / "build-requirements" / ".made-for").write_text("another's")
        if what in (".venv", "mark"):
            dangling(folder, mark=True) if what == ".venv" else made_by(folder, python, mark=True)
        if os.geteuid() == 0:
            subprocess.run(["chown", "-R", "65534:65534", root / "machine"], check=True)
        locked({"checkout": model.checkout, "tree": root / "locked", "a tree another user made": root / "locked" / "tree",
                ".venv": folder / "bin", "mark": folder / MARK}[what], 0o600 if what == "mark" else 0o555)
        proc = model.run("run-tests.sh" if "tree" in what else "run-example.sh", python=python, user=user,
                         HOME=str(root), VORL_BUILD_DIR=str(root / "locked" / "tree"))
        assert proc.returncode == 1, proc.stdout + proc.stderr
        assert proc.stderr.splitlines()[-1] == said.format(checkout=model.checkout, root=root), proc.stderr
        assert "Traceback" not in proc.stderr, proc.stderr
        # Where the tree cannot be written, before anything is made.
        assert what in (".venv", "mark") or not (model.checkout / ".venv").exists()
    finally:
        subprocess.run(["chmod", "-R", "u+rwX", root])
        shutil.rmtree(root)
