"""What the set-up commands do before the driver: the interpreter they are
given, and the Debian packages they lack, installed in one apt-get round
(as root, or through one sudo), or named in one line for root.

The model's python3 is Debian's as far as the scripts can tell: dpkg owns
it, it is externally managed, and it has no ensurepip until python3.X-venv
is installed.  Each run that gets past the packages ends at the first thing
the driver refuses: the user's broken .venv."""
import os
import re

import pytest

from setup_model import BUILD_TOOLS, PYTHON_PACKAGES, REPO, TEST_TOOLS, Machine, hand_made_env, hand_made_numpy
from setup_model import site_of, venv

pytestmark = pytest.mark.setup


def machine(tmp_path, python3="installed", **options):
    """The model, with Debian's python3 (or none, for apt-get to bring), and
    a .venv of the user's that does not run."""
    model = Machine(tmp_path, **options)
    if python3:
        model.python3 = model.debian_python3(installed=python3 == "installed")
    (model.checkout / ".venv" / "bin").mkdir(parents=True)
    (model.checkout / ".venv" / "bin" / "python").symlink_to(tmp_path / "gone")
    return model


def reached_the_driver(proc):
    lines = proc.stderr.splitlines()
    return proc.returncode == 1 and lines and "/.venv cannot be used: its bin/python does not run" in lines[-1]


def talking(model):
    """A sitecustomize that prints as Python starts and as it ends, and a
    CMake that is a Python script, as pip installs it."""
    (model.root / "site").mkdir()
    (model.root / "site" / "sitecustomize.py").write_text(
        "import atexit\nprint('hello')\nprint('python3.11-dbg')\natexit.register(print, 'goodbye')\n")
    model.tool("cmake", f"#!{model.python3}\nprint('cmake version 3.25.1')\n")
    return {"PYTHONPATH": str(model.root / "site")}


def half_installed(model):
    model.install(["libtbb-dev"], state="half-installed")
    model.install(["libgtest-dev"], state="config-files")
    return {}


def copies_of_debian_python3(model):
    """A virtual environment of copies, without pip: its packages are its base's."""
    return {"PYTHON": str(venv(model.root / "copies", "--copies", "--without-pip", python=model.python3))}


def clang_in_the_archive(model):
    (model.state / "archive").write_text("clang-14\nclang-17\nclang-18\nclang-19\nclang-format-17\n")
    return {}


ALL = TEST_TOOLS + ["python3", "python3-venv", "python3-dev"]
SOME = TEST_TOOLS[2:] + PYTHON_PACKAGES


@pytest.mark.parametrize("case", [
    dict(id="root, no python3", installed=[], python3="brought", apt=ALL),
    dict(id="root, the example", installed=["g++"], python3="brought", script="run-example.sh",
         apt=BUILD_TOOLS[1:] + ["python3", "python3-venv", "python3-dev"]),
    dict(id="sudo, Debian's python3 without its packages", uid=1000, sudo="allowed", installed=["g++", "cmake"],
         apt=SOME),
    dict(id="the same, with a sitecustomize that prints as Python starts and ends", uid=1000, sudo="allowed",
         installed=["g++", "cmake"], apt=SOME, prepare=talking),
    dict(id="packages dpkg has not installed whole", installed=BUILD_TOOLS[:3] + PYTHON_PACKAGES,
         apt=["libtbb-dev", "libgtest-dev"], prepare=half_installed),
    dict(id="a virtual environment of copies of Debian's python3", installed=TEST_TOOLS, apt=PYTHON_PACKAGES,
         prepare=copies_of_debian_python3),
    dict(id="CI: the oldest Clang 16 or newer the archive has", installed=TEST_TOOLS + PYTHON_PACKAGES,
         script="bootstrap.sh", arguments=["ci"], apt=["clang-17", "libc++-17-dev", "libc++abi-17-dev"],
         prepare=clang_in_the_archive),
], ids=lambda case: case["id"])
def test_one_apt_get_round_installs_what_is_missing(tmp_path, case):
    model = machine(tmp_path, python3=case.get("python3", "installed"), uid=case.get("uid", 0),
                    sudo=case.get("sudo"), installed=case["installed"])
    variables = case.get("prepare", lambda model: {})(model)
    script, arguments = case.get("script", "run-tests.sh"), case.get("arguments", [])
    proc = model.run(script, *arguments, **variables)
    assert reached_the_driver(proc), proc.stdout + proc.stderr
    through = ["sudo env"] if case.get("sudo") else []
    assert model.calls() == through + ["apt-get update -qq", f"apt-get install -y -qq {' '.join(case['apt'])}"]
    assert model.frontends() == ["DEBIAN_FRONTEND=noninteractive"] * 2
    said = [line for line in proc.stdout.splitlines() if line.startswith("installing")]
    assert said[0].startswith(f"installing the Debian packages {' '.join(case['apt'])} with "), proc.stdout
    # Installed, so not asked for again.
    again = model.run(script, *arguments, **variables)
    assert reached_the_driver(again) and len(model.calls()) == len(through) + 2, again.stdout + again.stderr


def test_a_user_without_sudo_makes_one_trip_to_root(tmp_path):
    model = machine(tmp_path, python3="brought", uid=1000, installed=[])
    first = model.run("run-tests.sh")
    assert first.returncode == 1 and first.stdout == "", first.stdout + first.stderr
    [line] = first.stderr.splitlines()
    assert "no sudo" in line and "as root" in line and model.calls() == [], line
    named = re.search(r"apt-get install ([^']*)'", line)[1].split()
    assert named == ALL

    model.install(named)
    second = model.run("run-tests.sh")
    assert reached_the_driver(second) and model.calls() == [], second.stdout + second.stderr


# Root is told what to run, as the line that ends the run says, whether it
# was sudo or apt-get that failed; apt-get's own message comes first.
@pytest.mark.parametrize("uid, sudo, apt_fails", [(1000, "refused", False), (0, None, True), (1000, "allowed", True)],
                         ids=["sudo refused", "apt-get fails as root", "apt-get fails through sudo"])
def test_a_failed_install_says_who_can_mend_it(tmp_path, uid, sudo, apt_fails):
    model = machine(tmp_path, uid=uid, sudo=sudo, installed=PYTHON_PACKAGES)
    if apt_fails:
        model.apt_fails()
    proc = model.run("run-tests.sh")
    last = proc.stderr.splitlines()[-1]
    assert proc.returncode == 1 and "failed" in last and f"apt-get install {' '.join(TEST_TOOLS)}'" in last, last
    assert ("Could not get lock" in proc.stderr) == apt_fails


OLD_PYTHON = "#!/bin/sh\necho {version}\n"


# Each ends in one line that names what is wrong, before anything is installed.
@pytest.mark.parametrize("script, arguments, python, said", [
    ("run-example.sh", [], "python3.99", "PYTHON=python3.99 names no program"),
    ("run-example.sh", [], "/no/such\npython", "PYTHON=$'/no/such\\npython' names no program"),
    ("run-example.sh", [], "/bin/false", "PYTHON=/bin/false is not Python 3.10 or newer: set PYTHON"),
    ("run-example.sh", [], "{bin}/old", "is not Python 3.10 or newer (it is Python 3.9)"),
    ("run-example.sh", [], "{bin}/two", "is not Python 3.10 or newer (it is Python 2.7)"),
    ("bootstrap.sh", ["ci"], None, "CI needs Clang 16 or newer, and apt knows of none: as root, run 'apt-get update'"),
], ids=["names nothing", "a newline in its name", "not a Python", "Python 3.9", "Python 2", "CI: no Clang 16 or newer"])
def test_refused_before_anything_is_installed(tmp_path, script, arguments, python, said):
    model = machine(tmp_path, installed=[])
    model.tool("old", OLD_PYTHON.format(version="3.9"))
    model.tool("two", OLD_PYTHON.format(version="2.7"))
    (model.state / "archive").write_text("clang-14\nclang-15\n")
    proc = model.run(script, *arguments, python=python and python.format(bin=model.bin))
    assert (proc.returncode, proc.stdout) == (1, ""), proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert said in line and model.calls() == [], line


# As a link, from elsewhere, and with sh as well as bash.
@pytest.mark.parametrize("script, shell", [("run-example.sh", "bash"), ("run-tests.sh", "sh"),
                                           ("run-sanitizers.sh", "bash"), ("run-sanitizers.sh", "sh")])
def test_scripts_run_through_a_symbolic_link(tmp_path, script, shell):
    model = machine(tmp_path)
    link = tmp_path / "vorl-script"
    link.symlink_to(model.checkout / "tools" / script)
    proc = model.run(link, cwd=tmp_path, shell=shell)
    assert reached_the_driver(proc), proc.stdout + proc.stderr


def test_the_commands_the_docs_give_run_as_they_are_given():
    for script in (".ci/run", "tools/run-example.sh", "tools/run-tests.sh", "tools/run-sanitizers.sh"):
        assert os.access(REPO / script, os.X_OK), script


def test_a_relative_python_is_taken_from_the_checkout(tmp_path):
    """As VORL_BUILD_DIR is, wherever the script is run from: the run gets as
    far as that interpreter's NumPy."""
    model = machine(tmp_path)
    hand_made_env(model.checkout / "env")
    hand_made_numpy(site_of(model.checkout / "env"), "1.22.4")
    proc = model.run("run-example.sh", python="env/bin/python", cwd=tmp_path)
    assert proc.returncode == 1 and f"NumPy 1.22.4 in {site_of(model.checkout / 'env')}" in proc.stderr, proc.stderr
