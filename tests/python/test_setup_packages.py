"""The set-up scripts work out every Debian package they lack before
installing any, install them with one apt-get update and one apt-get
install, and tell a user without sudo the whole list at once.

The machine is a model: dpkg-query, id, sudo, apt-get and python3 are
stand-ins on PATH that answer from a list of installed packages.  Its
python3 is Debian's 3.13: externally managed, with venv's pip bootstrap and
the C headers in packages of their own."""
import shutil
import subprocess
from pathlib import Path

import pytest

SETUP_ENV = Path(__file__).resolve().parents[2] / "tools" / "setup-env.sh"
BUILD_TOOLS = ["g++", "cmake", "ninja-build", "libtbb-dev"]

# What tools/run-example.sh does before it picks its interpreter.
WORK_OUT_AND_INSTALL = """set -euo pipefail
source "$1"
install_missing_packages g++ cmake ninja-build libtbb-dev
echo "set-up done"
"""

# PATH holds the stand-ins alone, so that nothing reaches the real apt-get;
# those that need grep name where it is.
DPKG_QUERY = """#!/bin/sh
PATH=/usr/bin:/bin
for package; do :; done
if grep -qx -- "$package" "{state}/installed"; then echo installed; exit 0; fi
echo "dpkg-query: no packages found matching $package" >&2
exit 1
"""
PYTHON3 = """#!/bin/sh
PATH=/usr/bin:/bin
venv=no headers=no
grep -qx -e python3-venv -e python3.13-venv "{state}/installed" && venv=yes
grep -qx -e python3-dev -e python3.13-dev "{state}/installed" && headers=yes
echo "3.13 debian managed $venv $headers"
"""
LOGGED = """#!/bin/sh
echo "${0##*/} $*" >> "{state}/calls"
{then}
"""


class Debian:
    def __init__(self, root, uid, sudo=None):
        self.state = root / "state"
        self.bin = root / "bin"
        self.state.mkdir(parents=True)
        self.bin.mkdir()
        (self.state / "installed").write_text("")
        (self.state / "calls").write_text("")
        self.tool("dpkg-query", DPKG_QUERY)
        self.tool("id", f"#!/bin/sh\necho {uid}\n")
        self.tool("apt-get", LOGGED.replace("{then}", ""))
        if sudo == "allowed":
            self.tool("sudo", LOGGED.replace("{then}", 'exec "$@"'))
        elif sudo == "refused":
            self.tool("sudo", LOGGED.replace(
                "{then}", 'echo "user is not in the sudoers file." >&2; exit 1'))
        for name in ("env", "sh"):
            (self.bin / name).symlink_to(shutil.which(name))

    def tool(self, name, text):
        path = self.bin / name
        path.write_text(text.replace("{state}", str(self.state)))
        path.chmod(0o755)

    def install(self, packages):
        with open(self.state / "installed", "a") as f:
            f.writelines(p + "\n" for p in packages)
        if "python3" in packages:
            self.tool("python3", PYTHON3)

    def calls(self):
        return (self.state / "calls").read_text().splitlines()

    def run(self, python=None):
        env = {"PATH": str(self.bin)}
        if python:
            env["PYTHON"] = python
        return subprocess.run([shutil.which("bash"), "-c", WORK_OUT_AND_INSTALL, "bash", str(SETUP_ENV)],
                              cwd=self.state, env=env, capture_output=True, text=True, timeout=60)


def test_a_user_without_sudo_makes_one_trip_to_root(tmp_path):
    debian = Debian(tmp_path, uid=1000)
    first = debian.run()
    assert first.returncode == 1 and first.stdout == "", first.stdout + first.stderr
    [line] = first.stderr.splitlines()
    prefix = "missing Debian packages, and no sudo to install them: as root, run 'apt-get update && apt-get install "
    assert line.startswith(prefix) and line.endswith("', then run this again"), line
    packages = line[len(prefix):-len("', then run this again")].split()
    assert packages == BUILD_TOOLS + ["python3", "python3-venv", "python3-dev"]
    assert debian.calls() == []

    debian.install(packages)
    second = debian.run()
    assert (second.returncode, second.stdout, second.stderr) == (0, "set-up done\n", "")
    assert debian.calls() == []


ROOT_FRESH = dict(uid=0, sudo=None, installed=[],
                  missing=BUILD_TOOLS + ["python3", "python3-venv", "python3-dev"])
# Debian's python3 there, without the venv and headers packages: asked of it,
# it names its own versioned packages.
SUDO_PYTHON_THERE = dict(uid=1000, sudo="allowed", installed=["g++", "cmake", "python3"],
                         missing=["ninja-build", "libtbb-dev", "python3.13-venv", "python3.13-dev"])


@pytest.mark.parametrize("case", [ROOT_FRESH, SUDO_PYTHON_THERE], ids=["root, fresh", "sudo, python3 there"])
def test_one_line_one_update_one_install(tmp_path, case):
    debian = Debian(tmp_path, uid=case["uid"], sudo=case["sudo"])
    debian.install(case["installed"])
    proc = debian.run()
    assert proc.returncode == 0, proc.stdout + proc.stderr
    listed = " ".join(case["missing"])
    how = "sudo apt-get" if case["sudo"] else "apt-get"
    said, done = proc.stdout.splitlines()
    assert said.startswith(f"installing the Debian packages {listed} with {how} ") and done == "set-up done"
    sudo = ["sudo env DEBIAN_FRONTEND=noninteractive sh -c "
            f"apt-get update -qq && apt-get install -y -qq \"$@\" >/dev/null sh {listed}"] if case["sudo"] else []
    assert debian.calls() == sudo + ["apt-get update -qq", f"apt-get install -y -qq {listed}"]


def test_refusals_come_before_any_install(tmp_path):
    # As root with everything missing: a PYTHON that names nothing stops the
    # script before apt runs.
    debian = Debian(tmp_path / "python", uid=0)
    proc = debian.run(python="python3.99")
    assert proc.returncode == 1 and proc.stderr == "no Python interpreter 'python3.99' (set PYTHON to one)\n"
    assert debian.calls() == []

    # sudo there but refused: the user still learns what root should run.
    debian = Debian(tmp_path / "sudo", uid=1000, sudo="refused")
    debian.install(["python3", "python3-venv", "python3-dev"])
    proc = debian.run()
    assert proc.returncode == 1
    assert proc.stderr.splitlines()[-1] == ("installing the Debian packages failed: as root, run "
                                            f"'apt-get update && apt-get install {' '.join(BUILD_TOOLS)}', "
                                            "then run this again")
