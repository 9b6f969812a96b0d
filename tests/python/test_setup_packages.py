"""The set-up scripts work out every Debian package they lack before
installing any, install them with one apt-get update and one apt-get
install, tell a user without sudo the whole list at once, and name the
compiler or CMake too old to build with.

On the model Debian, python3 is Debian's 3.13 as apt brings it: externally
managed, with venv's pip bootstrap and the C headers in packages of their
own; it answers the scripts' questions from the model's list of packages."""
import shutil

import pytest

from debian_model import BUILD_TOOLS, REPO, Debian, sourced

# What a script does before it checks its build tools.
WORK_OUT_AND_INSTALL = sourced("""need_packages g++ cmake ninja-build libtbb-dev
need_python_packages
install_needed
echo "set-up done"
""")
PYTHON3 = """#!/bin/sh
PATH=/usr/bin:/bin
venv=no headers=no
grep -qx -e python3-venv -e python3.13-venv "{state}/installed" && venv=yes
grep -qx -e python3-dev -e python3.13-dev "{state}/installed" && headers=yes
printf '%s\\n' "version 3.13" "why_venv managed" "pip -" "can_venv $venv" "headers $headers" \\
  "base /usr" "exe /usr/bin/python3.13"
"""
FOR_ROOT = "as root, run 'apt-get update && apt-get install {}', then run this again"
APT_SAID_WHY = ("installing the Debian packages failed: apt-get said why above; "
                "once that is mended, run this again")


def debian(tmp_path, uid, sudo=None, installed=()):
    model = Debian(tmp_path, uid=uid, sudo=sudo)
    model.command_of("python3", PYTHON3)
    model.own("/usr/bin/python3.13")
    model.install(installed)
    return model


def test_a_user_without_sudo_makes_one_trip_to_root(tmp_path):
    model = debian(tmp_path, uid=1000)
    first = model.run(*WORK_OUT_AND_INSTALL)
    assert first.returncode == 1 and first.stdout == "", first.stdout + first.stderr
    [line] = first.stderr.splitlines()
    prefix, suffix = ("missing Debian packages, and no sudo to install them: " + FOR_ROOT).split("{}")
    assert line.startswith(prefix) and line.endswith(suffix), line
    packages = line[len(prefix):-len(suffix)].split()
    assert packages == BUILD_TOOLS + ["python3", "python3-venv", "python3-dev"]
    assert model.calls() == []

    model.install(packages)
    second = model.run(*WORK_OUT_AND_INSTALL)
    assert (second.returncode, second.stdout, second.stderr) == (0, "set-up done\n", "")
    assert model.calls() == []


ROOT_FRESH = dict(uid=0, sudo=None, installed=[],
                  missing=BUILD_TOOLS + ["python3", "python3-venv", "python3-dev"])
# Debian's python3 there, without the venv and headers packages: asked of it,
# it names its own versioned packages.
SUDO_PYTHON_THERE = dict(uid=1000, sudo="allowed", installed=["g++", "cmake", "python3"],
                         missing=["ninja-build", "libtbb-dev", "python3.13-venv", "python3.13-dev"])


@pytest.mark.parametrize("case", [ROOT_FRESH, SUDO_PYTHON_THERE], ids=["root, fresh", "sudo, python3 there"])
def test_one_line_one_update_one_install(tmp_path, case):
    model = debian(tmp_path, uid=case["uid"], sudo=case["sudo"], installed=case["installed"])
    proc = model.run(*WORK_OUT_AND_INSTALL)
    assert proc.returncode == 0, proc.stdout + proc.stderr
    listed = " ".join(case["missing"])
    how = "sudo apt-get" if case["sudo"] else "apt-get"
    said, done = proc.stdout.splitlines()
    assert said.startswith(f"installing the Debian packages {listed} with {how} ") and done == "set-up done"
    sudo = ["sudo env DEBIAN_FRONTEND=noninteractive sh -c "
            f"apt-get update -qq && apt-get install -y -qq \"$@\" >/dev/null || exit 97 sh {listed}"
            ] if case["sudo"] else []
    assert model.calls() == sudo + ["apt-get update -qq", f"apt-get install -y -qq {listed}"]
    # Installed, so asked for no more.
    assert model.run(*WORK_OUT_AND_INSTALL).stdout == "set-up done\n"


# Root is told what to run only when it was sudo that failed; when apt-get
# fails, as root or through sudo, its own message says why.
@pytest.mark.parametrize("uid, sudo, apt_fails, last_line", [
    (1000, "refused", False, "installing the Debian packages failed: " + FOR_ROOT.format(" ".join(BUILD_TOOLS))),
    (0, None, True, APT_SAID_WHY),
    (1000, "allowed", True, APT_SAID_WHY),
], ids=["sudo refused", "apt-get fails as root", "apt-get fails through sudo"])
def test_a_failed_install_says_who_can_mend_it(tmp_path, uid, sudo, apt_fails, last_line):
    model = debian(tmp_path, uid=uid, sudo=sudo, installed=["python3", "python3-venv", "python3-dev"])
    if apt_fails:
        model.apt_fails()
    proc = model.run(*WORK_OUT_AND_INSTALL)
    assert proc.returncode == 1
    assert proc.stderr.splitlines()[-1] == last_line
    assert ("Could not get lock" in proc.stderr) == apt_fails


NEEDS = "vorl needs g++ 12 or Clang 16, and CMake 3.24, or newer (Debian 12 and 13 and Ubuntu 24.04 have them)"


# What CMake will find after the install, checked before the build: c++ and
# cmake on PATH.
@pytest.mark.parametrize("cxx, cmake, said", [
    (("g++", 12), "3.24.0", None),
    (("clang", 16), "4.1.2", None),
    (("g++", 11), "3.25.1", f"the C++ compiler c++ is g++ 11: {NEEDS}"),
    (("clang", 15), "3.22.1", f"the C++ compiler c++ is Clang 15 and cmake is 3.22.1: {NEEDS}"),
], ids=["g++ 12, CMake 3.24", "Clang 16, CMake 4", "g++ 11", "Clang 15 and CMake 3.22"])
def test_build_tools_too_old_are_named_before_the_build(tmp_path, cxx, cmake, said):
    model = Debian(tmp_path, cxx=cxx, cmake=cmake)
    proc = model.run(*sourced("check_build_tools\necho checked\n"))
    if said is None:
        assert (proc.returncode, proc.stdout, proc.stderr) == (0, "checked\n", "")
    else:
        assert (proc.returncode, proc.stdout, proc.stderr) == (1, "", said + "\n")


# A script run through a link finds its checkout: here it gets as far as
# refusing the interpreter.
@pytest.mark.parametrize("script", ["run-example.sh", "run-tests.sh", "run-sanitizers.sh"])
def test_scripts_run_through_a_symbolic_link(tmp_path, script):
    model = Debian(tmp_path, installed=BUILD_TOOLS + ["libgtest-dev"])
    link = tmp_path / "vorl-script"
    link.symlink_to(REPO / "tools" / script)
    proc = model.run(shutil.which("bash"), str(link), python="/bin/false")
    assert proc.returncode == 1 and proc.stderr.startswith("PYTHON=/bin/false is not a Python 3 interpreter")
