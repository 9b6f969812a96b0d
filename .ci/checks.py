"""CI's checks besides the README's test command, run by the set-up's driver
(`bash tools/bootstrap.sh ci`) in its environment: the Python tests at the
lowest versions pyproject.toml accepts, each pinned to its bound, under the
oldest CPython here that it accepts; a build and import under every CPython
3.13 or newer here, where the free-threading module slot exists; and Clang's
front end over every unit with libc++, the C++ library of macOS
(-fsyntax-only: templates instantiated and every front-end diagnostic, but
no code generated).  The builds share the test command's tree, so only the
binding is compiled again for each interpreter."""
import glob
import os
import re
import shutil
import sys
import tempfile
from pathlib import Path


def venv_with_vorl(driver, tree, python, *packages):
    """A fresh virtual environment of `python` with `packages` from wheels,
    and vorl built in `tree` as `pip install .` builds it: in isolation,
    against the NumPy of its own build environment."""
    folder = Path(tempfile.mkdtemp())
    pip = [folder / "bin" / "python", "-m", "pip", "install", *driver.QUIET]
    driver.run(python, "-m", "venv", folder)
    driver.run(*pip, "--upgrade", "pip")
    if packages:
        driver.run(*pip, "--only-binary=:all:", *packages)
    driver.run(*pip, ".", "-C", f"build-dir={tree}", "-C", "cmake.define.VORL_NUMPY_INCLUDE=",
               "-C", "cmake.define.VORL_BUILD_TESTS=ON", "-C", "cmake.define.VORL_WERROR=ON")
    return folder


def pythons(driver, requires_python):
    """The CPythons here that `requires_python` accepts, by version."""
    floor, found = driver.floor_of([f"python{requires_python}"], "python"), {}
    for python in sorted(glob.glob(os.path.expanduser("~/.pyenv/versions/3.*/bin/python3")) +
                         glob.glob("/usr/bin/python3.1[0-9]") + glob.glob("/usr/local/bin/python3.1[0-9]")):
        said = driver.answer(python, "-I", "-c", "import sys; print('%d.%d' % sys.version_info[:2])").strip()
        if re.fullmatch(r"\d+\.\d+", said) and driver.at_least(said, floor):
            found.setdefault(tuple(map(int, said.split("."))), python)
    return found


def run(driver, tree, include, project):
    found = pythons(driver, project["project"]["requires-python"])
    if not found:
        sys.exit(f"no CPython {project['project']['requires-python']} here for the tests at the lower bounds")
    pins = []
    for text in project["project"]["dependencies"] + project["project"]["optional-dependencies"]["test"]:
        name = driver.REQUIREMENT.match(text)[1]
        pins.append(f"{name}=={driver.floor_of([text], name)}")
    oldest = found[min(found)]
    print(f"== the tests at the lower bounds: {oldest}, {' '.join(pins)}")
    folder = venv_with_vorl(driver, tree, oldest, *pins)
    driver.run(folder / "bin" / "python", "-m", "pytest", "-q", "-W", "error", "-p", "no:cacheprovider", "python",
               cwd=driver.CHECKOUT / "tests")
    shutil.rmtree(folder)

    for version in sorted(v for v in found if v >= (3, 13)):
        print(f"== build and import with {found[version]}")
        folder = venv_with_vorl(driver, tree, found[version])
        driver.run(folder / "bin" / "python", "-c", "import vorl; print('imported vorl with', len(vorl.__all__),"
                   " 'names')", cwd=tempfile.gettempdir())
        shutil.rmtree(folder)

    # Every unit, as shipped and with libc++'s strict mode (no standard header
    # reached through another), warnings as errors; no precompiled headers,
    # so that each test unit has to include what it uses.
    print("== every unit through Clang 16's front end with libc++")
    os.environ.update(CXX="clang++-16", CXXFLAGS="-stdlib=libc++")
    libcxx = driver.CHECKOUT / "build" / "libcxx"
    driver.build("cmake", "-S", driver.CHECKOUT, "-B", libcxx, "-G", "Ninja", "-DVORL_BUILD_TESTS=ON",
                 "-DVORL_BUILD_PYTHON=ON", "-DVORL_WERROR=ON", "-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON",
                 f"-DPython_EXECUTABLE={sys.executable}", f"-DVORL_NUMPY_INCLUDE={include}")
    check = [sys.executable, driver.CHECKOUT / "tools" / "check-compile.py", libcxx]
    driver.run(*check)
    driver.run(*check, "-D_LIBCPP_REMOVE_TRANSITIVE_INCLUDES")
    print("== done")
