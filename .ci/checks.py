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
import sys
import tempfile
from pathlib import Path

from pip._vendor.packaging.requirements import Requirement
from pip._vendor.packaging.specifiers import SpecifierSet
from pip._vendor.packaging.version import Version

# The CPythons CI looks for: pyenv's, and Debian's or a local build's.
CANDIDATES = ["~/.pyenv/versions/3.*/bin/python3", "/usr/bin/python3.1[0-9]", "/usr/local/bin/python3.1[0-9]"]


def venv_with_vorl(driver, folder, tree, python, *packages):
    """A fresh virtual environment of `python` in `folder` with `packages`
    from wheels, and vorl built in `tree` as `pip install .` builds it: in
    isolation, against the NumPy of its own build environment."""
    pip = [folder / "bin" / "python", "-m", "pip", "install", *driver.QUIET]
    driver.run(python, "-m", "venv", folder)
    driver.run(*pip, "--upgrade", "pip")
    if packages:
        driver.run(*pip, "--only-binary=:all:", *packages)
    driver.run(*pip, ".", "-C", f"build-dir={tree}", "-C", "cmake.define.VORL_NUMPY_INCLUDE=",
               "-C", "cmake.define.VORL_BUILD_TESTS=ON", "-C", "cmake.define.VORL_WERROR=ON")
    return folder / "bin" / "python"


def pythons(driver, requires_python, candidates):
    """The CPythons among `candidates` whose versions `requires_python`
    contains, one for each minor version, by version."""
    found = {}
    for python in sorted(candidates):
        version = driver.ask([python, "-I"], "answer('%d.%d.%d' % sys.version_info[:3])")
        if SpecifierSet(requires_python).contains(version, prereleases=True):
            found.setdefault(Version(version).release[:2], python)
    return dict(sorted(found.items()))


def pinned(driver, text):
    """The requirement `text` pinned to the lower bound its specifiers name,
    its extras and markers kept; without one, CI cannot pin it."""
    requirement = Requirement(text)
    bounds = [Version(s.version.removesuffix(".*")) for s in requirement.specifier if s.operator in (">=", "~=", "==")]
    if not bounds:
        driver.refuse(f"CI tests each requirement at its lower bound, and {text!r} in pyproject.toml names none:"
                      " give it a >=, ~= or ==")
    requirement.specifier = SpecifierSet(f"=={max(bounds)}")
    return str(requirement)


def run(driver, tree, include, project):
    requires = project["project"]["requires-python"]
    found = pythons(driver, requires, [p for pattern in CANDIDATES for p in glob.glob(os.path.expanduser(pattern))])
    if not found:
        driver.refuse(f"no CPython {requires} here for the tests at the lower bounds")
    pins = [pinned(driver, text) for text in
            project["project"]["dependencies"] + project["project"]["optional-dependencies"]["test"]]
    oldest = found[min(found)]
    print(f"== the tests at the lower bounds: {oldest}, {' '.join(pins)}")
    # Each environment goes however its step ends.
    with tempfile.TemporaryDirectory() as folder:
        python = venv_with_vorl(driver, Path(folder), tree, oldest, *pins)
        driver.run(python, "-m", "pytest", "-q", "-W", "error", "-p", "no:cacheprovider", "python",
                   cwd=driver.CHECKOUT / "tests")

    for version in (v for v in found if v >= (3, 13)):
        print(f"== build and import with {found[version]}")
        with tempfile.TemporaryDirectory() as folder:
            python = venv_with_vorl(driver, Path(folder), tree, found[version])
            driver.run(python, "-c", "import vorl; print('imported vorl with', len(vorl.__all__), 'names')",
                       cwd=folder)

    # Every unit, as shipped and with libc++'s strict mode (no standard header
    # reached through another), warnings as errors; no precompiled headers,
    # so that each test unit has to include what it uses.  The Clang is the
    # one the bootstrap installed.
    clang = os.environ["VORL_CI_CLANG"]
    print(f"== every unit through Clang {clang}'s front end with libc++")
    os.environ.update(CXX=f"clang++-{clang}", CXXFLAGS="-stdlib=libc++")
    libcxx = driver.CHECKOUT / "build" / "libcxx"
    driver.build("cmake", "-S", driver.CHECKOUT, "-B", libcxx, "-G", "Ninja", "-DVORL_BUILD_TESTS=ON",
                 "-DVORL_BUILD_PYTHON=ON", "-DVORL_WERROR=ON", "-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON",
                 f"-DPython_EXECUTABLE={sys.executable}", f"-DVORL_NUMPY_INCLUDE={include}")
    check = [sys.executable, driver.CHECKOUT / "tools" / "check-compile.py", libcxx]
    driver.run(*check)
    driver.run(*check, "-D_LIBCPP_REMOVE_TRANSITIVE_INCLUDES")
    print("== done")
