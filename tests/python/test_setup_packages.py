"""The set-up scripts work out every Debian package they lack before
installing any, install them with one apt-get update and one apt-get
install, tell a user without sudo the whole list at once, and name the
compiler or CMake too old to build with; they compare versions as pip does,
and take a build tree however it is spelt.

On the model Debian, python3 is Debian's 3.13 as apt brings it: externally
managed, with venv's pip bootstrap and the C headers in packages of their
own; it answers the scripts' questions from the model's list of packages."""
import itertools
import shutil
import subprocess
import sys

import pytest
from packaging.specifiers import SpecifierSet

from debian_model import BUILD_TOOLS, REPO, Debian, sourced, venv_with_old_numpy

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
    (("g++", 12), "3.24.0-rc1", f"cmake is 3.24.0-rc1: {NEEDS}"),
    (("g++", 11), None, f"the C++ compiler c++ is g++ 11 and cmake does not run: {NEEDS}"),
], ids=["g++ 12, CMake 3.24", "Clang 16, CMake 4", "g++ 11", "Clang 15 and CMake 3.22", "a pre-release of CMake 3.24",
        "g++ 11, and no cmake"])
def test_build_tools_too_old_are_named_before_the_build(tmp_path, cxx, cmake, said):
    model = Debian(tmp_path, cxx=cxx, cmake=cmake or "")
    if cmake is None:
        (model.bin / "cmake").unlink()
    proc = model.run(*sourced("check_build_tools\necho checked\n"))
    if said is None:
        assert (proc.returncode, proc.stdout, proc.stderr) == (0, "checked\n", "")
    else:
        assert (proc.returncode, proc.stdout, proc.stderr) == (1, "", said + "\n")


# A script run through a link finds its checkout: here it gets as far as
# refusing the interpreter, or, for the sanitizers' Python tests in a
# checkout whose path holds a ':', the checkout.
@pytest.mark.parametrize("script", ["run-example.sh", "run-tests.sh", "run-sanitizers.sh"])
def test_scripts_run_through_a_symbolic_link(tmp_path, script):
    model = Debian(tmp_path, installed=BUILD_TOOLS + ["libgtest-dev"])
    link = tmp_path / "vorl-script"
    link.symlink_to(REPO / "tools" / script)
    proc = model.run(shutil.which("bash"), str(link), python="/bin/false")
    refused = (f"the checkout's folder {REPO} holds a ':'" if script == "run-sanitizers.sh" and ":" in str(REPO)
               else "PYTHON=/bin/false is not a Python 3 interpreter")
    assert proc.returncode == 1 and proc.stderr.startswith(refused), proc.stderr


def users_dangling_venv(model):
    (model.checkout / ".venv" / "bin").mkdir(parents=True)
    (model.checkout / ".venv" / "bin" / "python").symlink_to("/usr/bin/python3.13")


# With no python3, the .venv that Debian's will need is checked before
# apt-get runs, as far as it can be without it; so is the checkout's path.
@pytest.mark.parametrize("prepare, said", [
    (lambda model: model.move_checkout("c:olon"),
     "/c:olon holds a ':', which would split the PATH that a virtual environment's activate script sets: there is"
     " no python3, and Debian's, which the scripts install, is externally managed, so vorl would go into a virtual"
     " environment in .venv there, which the scripts would make; move or rename the checkout"),
    (lambda model: model.move_checkout("ba\\ck"), "/ba\\ck holds a '\\', which CMake reads as a '/'"),
    (users_dangling_venv, "/.venv cannot be used: its bin/python does not run (a dangling link, or the Python it was"
     " made from is gone); these scripts did not make it, so they leave it as it is"),
    (lambda model: venv_with_old_numpy(model.checkout),
     "/.venv/lib/python%d.%d/site-packages is older than vorl accepts (NumPy 1.23 or newer)" % sys.version_info[:2]),
], ids=["a colon in the checkout's path", "a backslash in the checkout's path", "a .venv of the user's, dangling",
        "a .venv of the user's, with too old a NumPy"])
def test_without_python3_what_can_be_checked_is_checked_before_the_install(tmp_path, prepare, said):
    model = debian(tmp_path, uid=0)
    prepare(model)
    proc = model.run(*sourced('set_up_build build/example g++ cmake ninja-build libtbb-dev\necho "set-up done"\n'))
    assert proc.returncode == 1 and proc.stdout == "", proc.stdout + proc.stderr
    [line] = proc.stderr.splitlines()
    assert said in line, line
    assert model.calls() == []


# Each spelling of a tree names one folder, as the scripts then spell it.
@pytest.mark.parametrize("spelling, spelt", [
    ("build/dev", "build/dev"),
    ("build//dev", "build/dev"),
    ("./build/./dev/", "build/dev"),
    ("{checkout}//build/dd", "build/dd"),
    ("{link}/build/dd", "build/dd"),
    ("build/../build/dd", "build/dd"),
    (".", "."),
    ("{outside}//tree/", "{outside}/tree"),
])
def test_a_build_tree_has_one_spelling(tmp_path, spelling, spelt):
    model = Debian(tmp_path)
    (tmp_path / "link").symlink_to(model.checkout)
    names = dict(checkout=model.checkout, link=tmp_path / "link", outside=tmp_path / "elsewhere")
    proc = model.run(*sourced(f'tree_path "$TREE"'), env={"TREE": spelling.format(**names)})
    assert (proc.returncode, proc.stdout, proc.stderr) == (0, spelt.format(**names) + "\n", "")


# Versions as pip orders them; a bound never carries a local label.
VERSIONS = ["1.23", "1.23.0", "1.23.0.0.1", "1.23.0rc1", "1.23.0.dev0", "1.23rc1.dev2", "1.23.0a1", "1.23b2", "1.23c1",
            "1.23.post1", "1.23-1", "1.23.0.post1.dev3", "1.22.4", "1.24", "1.23.0+local", "1.23.1+abc.5", "v1.23",
            "1!0.1", "1.23.0-RC1", "1.23.0.ALPHA.1", "1.23_pre2", "1.23rev3", "1.23a", "1.23.dev", "1.023", "10",
            "1.23a10", "1.23a9", "1.23.preview4", "3.30.20240605"]


def test_versions_compare_as_pip_compares_them():
    pairs = [(a, b) for a, b in itertools.product(VERSIONS, VERSIONS) if "+" not in b]
    script = "".join(f"at_least '{a}' '{b}' && echo yes || echo no\n" for a, b in pairs)
    proc = subprocess.run(sourced(script), capture_output=True, text=True)
    assert proc.stderr == ""
    wrong = [(a, b, said) for (a, b), said in zip(pairs, proc.stdout.split())
             if (said == "yes") != SpecifierSet(">=" + b).contains(a, prereleases=True)]
    assert wrong == []


# What pip could not read counts by its leading release, as a CMake built
# from git or a Ninja of Kitware's spells its version; nothing at all
# counts as older than any version.
@pytest.mark.parametrize("version, bound, newer", [
    ("3.30.20240605-gdeadbee", "3.24", True),
    ("1.13.2.git.kitware.jobserver-pipe-1", "1.13", True),
    ("1.11.1.git.kitware.jobserver-1", "1.13", False),
    ("-", "22.1", False),
    ("", "3.10", False),
])
def test_versions_pip_cannot_read(version, bound, newer):
    proc = subprocess.run(sourced(f"at_least '{version}' '{bound}' && echo yes || echo no"), capture_output=True,
                          text=True)
    assert proc.stdout == ("yes\n" if newer else "no\n"), proc.stderr


# A Ninja that splits a path of the build at one of its characters compiles
# every unit on every run: the line that starts the build says so.
@pytest.mark.parametrize("folder, ninja, said", [
    ("q'uote", "1.11.1", "Ninja 1.11.1 splits the paths in the compiler's dependency files at the ' that the path"
     " holds (Ninja 1.13 and newer do not at ' or &)"),
    ("a&b", "1.11.1", "at the & that the path holds"),
    ("q'uote", "1.13.2.git.kitware.jobserver-pipe-1", None),
    ("c^aret", "1.13.2.git.kitware.jobserver-pipe-1", "at the ^ that the path holds"),
    ("q'u&ote", "1.12.1", "at the ' and & that the path holds"),
    ("plain", "1.11.1", None),
])
def test_a_ninja_that_splits_the_paths_is_named_where_the_build_starts(tmp_path, folder, ninja, said):
    model = Debian(tmp_path)
    model.move_checkout(folder + "/vorl")
    model.tool("ninja", f"#!/bin/sh\necho '{ninja}'\n")
    script = 'say_building build/dev vorl "about 3 minutes"\nmkdir -p build/dev\n: >build/dev/CMakeCache.txt\n'
    proc = model.run(*sourced(script + 'say_building build/dev vorl "about 3 minutes"'))
    first, again = proc.stdout.splitlines()
    if said is None:
        assert (first, again) == ("building vorl from source in build/dev: about 3 minutes ...",
                                  "building vorl in build/dev: only what changed since the last run ...")
    else:
        assert first.startswith("building vorl from source in build/dev: about 3 minutes; every later run compiles"
                                " all of it again: Ninja ") and said in first, first
        assert again.startswith("building vorl in build/dev: all of it again, as on every run: Ninja ") and (
            said in again), again


# A tree configured for another checkout (this one was moved or copied) is
# configured and built anew, and the line that starts the build says so.
@pytest.mark.parametrize("configured_for, said", [
    ("/elsewhere/vorl", "building vorl from source in build/dev, which was configured for /elsewhere/vorl (the"
     " checkout was moved or copied since): about 3 minutes ..."),
    ("{checkout}", "building vorl in build/dev: only what changed since the last run ..."),
], ids=["another checkout", "this one"])
def test_a_tree_configured_for_another_checkout_is_built_anew(tmp_path, configured_for, said):
    model = Debian(tmp_path)
    cache = model.checkout / "build" / "dev" / "CMakeCache.txt"
    cache.parent.mkdir(parents=True)
    cache.write_text(f"CMAKE_HOME_DIRECTORY:INTERNAL={configured_for.format(checkout=model.checkout)}\n")
    proc = model.run(*sourced('say_building build/dev vorl "about 3 minutes"'))
    assert (proc.returncode, proc.stdout, proc.stderr) == (0, said + "\n", "")
