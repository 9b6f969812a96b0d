"""What the set-up commands do before the driver: the interpreter they are
given, and the Debian packages they lack, installed in one apt-get round
(as root, or through one sudo), or named in one line for root.

The model's python3 is Debian's as far as the scripts can tell: dpkg owns
it, it cannot take packages itself, and its venv module lacks ensurepip
until python3.X-venv is installed.  Each run that gets past the packages
ends at the first thing the driver refuses: the user's broken .venv."""
import re

import pytest

from setup_model import BUILD_TOOLS, PYTHON_PACKAGES, TEST_TOOLS, Machine, hand_made_env, hand_made_numpy, site_of
from setup_model import without_pip as python_without_pip

pytestmark = pytest.mark.setup


@pytest.fixture(scope="module")
def without_pip(tmp_path_factory):
    return python_without_pip(tmp_path_factory.mktemp("python3"))


def machine(tmp_path, without_pip, python3="installed", **options):
    """The model, with Debian's python3 (or none, for apt-get to bring), and
    a .venv of the user's that does not run."""
    model = Machine(tmp_path, **options)
    if python3:
        model.debian_python3(*without_pip, installed=python3 == "installed")
    (model.checkout / ".venv" / "bin").mkdir(parents=True)
    (model.checkout / ".venv" / "bin" / "python").symlink_to(tmp_path / "gone")
    return model


def reached_the_driver(proc):
    lines = proc.stderr.splitlines()
    return proc.returncode == 1 and lines and "/.venv cannot be used: its bin/python does not run" in lines[-1]


ALL = TEST_TOOLS + ["python3", "python3-venv", "python3-dev"]


@pytest.mark.parametrize("case", [
    dict(id="root, no python3", uid=0, sudo=None, installed=[], python3="brought", apt=ALL),
    dict(id="root, the example", uid=0, sudo=None, installed=["g++"], python3="brought", script="run-example.sh",
         apt=BUILD_TOOLS[1:] + ["python3", "python3-venv", "python3-dev"]),
    dict(id="sudo, Debian's python3 without its packages", uid=1000, sudo="allowed", installed=["g++", "cmake"],
         python3="installed", apt=TEST_TOOLS[2:] + PYTHON_PACKAGES),
    dict(id="the same, with a sitecustomize that prints as Python starts", uid=1000, sudo="allowed",
         installed=["g++", "cmake"], python3="installed", apt=TEST_TOOLS[2:] + PYTHON_PACKAGES, talks=True),
], ids=lambda case: case["id"])
def test_one_apt_get_round_installs_what_is_missing(tmp_path, without_pip, case):
    model = machine(tmp_path, without_pip, python3=case["python3"], uid=case["uid"], sudo=case["sudo"],
                    installed=case["installed"])
    variables = {}
    if case.get("talks"):
        (tmp_path / "site").mkdir()
        (tmp_path / "site" / "sitecustomize.py").write_text("print('hello')\nprint('python3.11-dbg')\n")
        variables["PYTHONPATH"] = str(tmp_path / "site")
    proc = model.run(case.get("script", "run-tests.sh"), **variables)
    assert reached_the_driver(proc), proc.stdout + proc.stderr
    through = ["sudo env"] if case["sudo"] else []
    assert model.calls() == through + ["apt-get update -qq", f"apt-get install -y -qq {' '.join(case['apt'])}"]
    said = [line for line in proc.stdout.splitlines() if line.startswith("installing")]
    assert said[0].startswith(f"installing the Debian packages {' '.join(case['apt'])} with "), proc.stdout
    # Installed, so not asked for again.
    again = model.run(case.get("script", "run-tests.sh"), **variables)
    assert reached_the_driver(again) and len(model.calls()) == len(through) + 2, again.stdout + again.stderr


def test_a_user_without_sudo_makes_one_trip_to_root(tmp_path, without_pip):
    model = machine(tmp_path, without_pip, python3="brought", uid=1000, installed=[])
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
def test_a_failed_install_says_who_can_mend_it(tmp_path, without_pip, uid, sudo, apt_fails):
    model = machine(tmp_path, without_pip, uid=uid, sudo=sudo, installed=PYTHON_PACKAGES)
    if apt_fails:
        model.apt_fails()
    proc = model.run("run-tests.sh")
    last = proc.stderr.splitlines()[-1]
    assert proc.returncode == 1 and "failed" in last and f"apt-get install {' '.join(TEST_TOOLS)}'" in last, last
    assert ("Could not get lock" in proc.stderr) == apt_fails


OLD_PYTHON = "#!/bin/sh\necho {version}\n"


# PYTHON names it in the line, which comes before anything is installed.
@pytest.mark.parametrize("python, said", [
    ("python3.99", "PYTHON=python3.99 names no program"),
    ("/bin/false", "PYTHON=/bin/false is not Python 3.10 or newer: set PYTHON"),
    ("{bin}/old", "is not Python 3.10 or newer (it is Python 3.9)"),
    ("{bin}/two", "is not Python 3.10 or newer (it is Python 2.7)"),
], ids=["names nothing", "not a Python", "Python 3.9", "Python 2"])
def test_an_interpreter_the_driver_cannot_run_on_is_refused(tmp_path, without_pip, python, said):
    model = machine(tmp_path, without_pip, installed=[])
    model.tool("old", OLD_PYTHON.format(version="3.9"))
    model.tool("two", OLD_PYTHON.format(version="2.7"))
    proc = model.run("run-example.sh", python=python.format(bin=model.bin))
    assert (proc.returncode, proc.stdout) == (1, ""), proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert said in line and model.calls() == [], line


@pytest.mark.parametrize("script", ["run-example.sh", "run-tests.sh", "run-sanitizers.sh"])
def test_scripts_run_through_a_symbolic_link(tmp_path, without_pip, script):
    model = machine(tmp_path, without_pip)
    link = tmp_path / "vorl-script"
    link.symlink_to(model.checkout / "tools" / script)
    proc = model.run(link, cwd=tmp_path)
    assert reached_the_driver(proc), proc.stdout + proc.stderr


def test_a_relative_python_is_taken_from_the_checkout(tmp_path, without_pip):
    """As VORL_BUILD_DIR is, wherever the script is run from: the run gets as
    far as that interpreter's NumPy."""
    model = machine(tmp_path, without_pip)
    hand_made_env(model.checkout / "env")
    hand_made_numpy(site_of(model.checkout / "env"), "1.22.4")
    proc = model.run("run-example.sh", python="env/bin/python", cwd=tmp_path)
    assert proc.returncode == 1 and f"NumPy 1.22.4 in {site_of(model.checkout / 'env')}" in proc.stderr, proc.stderr
