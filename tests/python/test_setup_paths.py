"""The characters a checkout's path may hold: those said to work, through
CMake's configure of the project's own CMakeLists.txt with the C++ tests on
(no compile).  Those refused, some of which only some CMake, Ninja or
scikit-build-core cannot take, the driver refuses before anything is made:
its tests try every one."""
import shutil
import subprocess
import sys

import pytest

from setup_model import REPO, clean_env, module

pytestmark = pytest.mark.setup

driver = module("setup_driver", REPO / "tools" / "setup_driver.py")

# As docs/set-up.md says, with spaces and non-ASCII letters.
WORKING = "!%+,=@~ é"


def configure(tmp_path, character):
    """CMake's configure of the sources in a folder whose name holds `character`."""
    source = tmp_path / f"a{character}b" / "vorl"
    (source / "tests").mkdir(parents=True)
    shutil.copy(REPO / "CMakeLists.txt", source)
    for folder in ("vorl", "vorl-python", "tests/cpp"):
        shutil.copytree(REPO / folder, source / folder, ignore=shutil.ignore_patterns("__pycache__"))
    include = subprocess.run([sys.executable, "-c", "import numpy; print(numpy.get_include())"], capture_output=True,
                             text=True, check=True).stdout.strip()
    return subprocess.run(["cmake", "-S", source, "-B", source / "build" / "dev", "-G", "Ninja", "-DVORL_BUILD_TESTS=ON",
                           "-DVORL_BUILD_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}",
                           f"-DVORL_NUMPY_INCLUDE={include}"], capture_output=True, text=True, env=clean_env())


@pytest.mark.parametrize("character", WORKING)
def test_a_character_said_to_work_configures(tmp_path, character):
    assert character not in driver.REFUSED
    proc = configure(tmp_path, character)
    assert proc.returncode == 0, proc.stdout[-2000:] + proc.stderr[-2000:]
