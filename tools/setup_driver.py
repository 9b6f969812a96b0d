"""The set-up's driver, run by tools/bootstrap.sh, decides all that follows the
Debian packages, once each and in order: the paths, the environment vorl goes
into, its pip, the NumPy an import finds there, the build tree's own
requirements, vorl's dependencies, the build, and then what the command runs.
A refusal is one line; anything later is pip's, CMake's, the compiler's or
pytest's own output."""
import importlib.util
import os
import re
import shlex
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

CHECKOUT = Path.cwd().resolve()
VENV = CHECKOUT / ".venv"
# In a .venv the scripts made, naming the folder it was made as: only such a
# folder is theirs to make anew, and it works only where it was made.
MARK = VENV / ".made-by-vorl-setup"
# The first pip with --config-settings, which hands the build its tree.
PIP_FLOOR = "22.1"
# Found by trying: CMake, Ninja or scikit-build-core break at the first six,
# some Ninja compiles every unit again on each run at the next eight, and ':'
# splits the PATH and PYTHONPATH that reach .venv and the build's own
# requirements.
REFUSED = "\\;\"|{}'&*<>?^`:"
NAMED = f"PYTHON={os.environ['PYTHON']}" if os.environ.get("PYTHON") else "python3"
QUIET = ["--quiet", "--disable-pip-version-check", "--root-user-action=ignore"]
# What .venv must be made from: this interpreter's base and version.
ABOUT = "import sys; print('Python %d.%d in %s' % (sys.version_info[:2] + (sys.base_prefix,)))"
MADE_FROM = "Python %d.%d in %s" % (sys.version_info[:2] + (sys.base_prefix,))
# A requirement's name, its extras, and its specifiers before any marker.
REQUIREMENT = re.compile(r"\s*([A-Za-z0-9._-]+)\s*(?:\[[^]]*\])?([^;]*)")
COMMANDS = {"example": [[]], "tests": [[]], "ci": [[]], "sanitizers": [[], ["--cpp-only"]]}


def run(*command, **options):
    """Runs a command; its failure ends the run, after its own output."""
    status = subprocess.run(command, **options).returncode
    if status:
        sys.exit(status)


def build(*command, **options):
    """Runs a configure or a build, silent unless it fails, with a CMake as
    new as CMakeLists.txt asks for; a compiler older than it takes ends it in
    the one line CMake says of it."""
    need = re.search(r"cmake_minimum_required\(VERSION ([\d.]+)", (CHECKOUT / "CMakeLists.txt").read_text())[1]
    found = re.match(r"cmake version (\S+)", answer("cmake", "--version"))
    if not (found and at_least(found[1], need)):
        sys.exit(f"{'CMake ' + found[1] if found else 'no cmake'} on PATH, and vorl needs CMake {need} or newer:"
                 " install a newer one (Debian 12 and 13 have it)")
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
                          **options)
    if done.returncode:
        floor = [line.strip() for line in done.stdout.splitlines() if "vorl needs " in line]
        sys.stdout.write("" if floor else done.stdout)
        sys.exit(floor[0] if floor else done.returncode)


def answer(*command, timeout=300, env=None):
    """What `command` prints, or nothing where it does not run; a Python asked
    writes no bytecode into an environment that is not the scripts'."""
    try:
        return subprocess.run(command, capture_output=True, text=True, errors="replace", stdin=subprocess.DEVNULL,
                              timeout=timeout, env=dict(env or os.environ, PYTHONDONTWRITEBYTECODE="1")).stdout
    except (OSError, subprocess.TimeoutExpired):
        return ""


def at_least(version, floor):
    """Whether `version` is `floor` or newer by its release numbers; a pre- or
    development release of the floor counts below it, as for pip's >=."""
    found = re.match(r"\s*v?(?:(\d+)!)?(\d+(?:\.\d+)*)(.*)", version or "")
    if not found:
        return False
    release, bound = [int(found[1] or 0), *map(int, found[2].split("."))], [0, *map(int, floor.split("."))]
    pad = [0] * abs(len(release) - len(bound))
    release, bound = (release + pad, bound) if len(release) < len(bound) else (release, bound + pad)
    if release != bound:
        return release > bound
    return not re.match(r"[-_.]?(a|b|c|rc|alpha|beta|pre|preview|dev)", found[3], re.I)


def floor_of(requirements, name):
    """The version that the `>=` of the requirement of `name` names, among its
    specifiers in any order, or None."""
    for text in requirements:
        found = REQUIREMENT.match(text)
        if found and re.sub(r"[-_.]+", "-", found[1]).lower() == re.sub(r"[-_.]+", "-", name).lower():
            return next((s.strip()[2:].strip() for s in found[2].split(",") if s.strip().startswith(">=")), None)
    return None


def pip_version(python):
    """The version of the pip `python` runs, or None (one an interrupted install left imports, and runs nothing)."""
    found = re.search(r"^pip (\S+) from ", answer(python, "-m", "pip", "--version"), re.M)
    return found and found[1]


def has_ensurepip():
    try:
        return bool(importlib.import_module("ensurepip"))  # Debian's is in python3.X-venv.
    except ImportError:
        return False


def why_venv(pip):  # why this interpreter, whose pip is `pip`, cannot take vorl itself
    if sys.prefix == sys.base_prefix and Path(sysconfig.get_path("stdlib"), "EXTERNALLY-MANAGED").is_file():
        return "is externally managed"
    return None if pip else "has no pip that runs"


def venv_problem(theirs):
    """Why .venv cannot be used, or None."""
    python = VENV / "bin" / "python"
    made_from = answer(python, "-I", "-S", "-c", ABOUT, timeout=60).strip()
    if not made_from:
        return "its bin/python does not run"
    if made_from != MADE_FROM:
        return f"it was made from {made_from}, and {NAMED} is {MADE_FROM}"
    pip = pip_version(python)
    if not at_least(pip, PIP_FLOOR):
        return f"its pip is {pip}, and the build needs pip {PIP_FLOOR} or newer" if pip else "its pip does not run"
    if theirs and MARK.read_text().splitlines()[1:2] != [str(VENV)]:
        return "it was made in another folder, and works only there"
    return None


def enter_venv(why):
    """Uses .venv, makes it (anew, where it is the scripts' own) or refuses
    it, and runs the driver again there."""
    exists, real = os.path.lexists(VENV), VENV.is_dir() and not VENV.is_symlink()
    empty = real and not any(VENV.iterdir())
    theirs = real and (empty or MARK.is_file())
    problem = exists and ("it is empty" if empty else venv_problem(theirs))
    if exists and not problem:
        print(f"{NAMED} {why}: using the virtual environment {VENV}")
    elif exists and not theirs:
        sys.exit(f"{VENV} cannot be used: {problem}; the scripts did not make it, so they leave it as it is:"
                 " mend or remove it, or set PYTHON to an interpreter that takes packages")
    else:
        if not has_ensurepip():
            sys.exit(f"{NAMED} {why}, and cannot make a virtual environment (it has no ensurepip): set PYTHON to one")
        print(f"{VENV} cannot be used: {problem}; making it anew" if exists else
              f"{NAMED} {why}: making a virtual environment in {VENV}")
        # The mark stays, so that a run stopped on the way leaves a folder
        # the next one still knows as the scripts' own.
        for entry in VENV.iterdir() if exists else ():
            if entry != MARK:
                shutil.rmtree(entry) if entry.is_dir() and not entry.is_symlink() else entry.unlink()
        VENV.mkdir(exist_ok=True)
        MARK.write_text(f"made by vorl's set-up scripts, which may make this folder anew; made as\n{VENV}\n")
        subprocess.run([sys.executable, "-m", "venv", VENV])
        problem = venv_problem(True)
        if problem:
            sys.exit(f"{VENV}, just made, cannot be used: {problem}: set PYTHON to another interpreter")
    os.execv(VENV / "bin" / "python", [VENV / "bin" / "python", __file__, *sys.argv[1:]])


def debian_packages():
    """The Debian packages of this interpreter that a build needs: Debian's
    keeps venv's pip bootstrap and the C headers in packages of their own."""
    if not answer("dpkg-query", "-S", os.path.realpath(sys.executable)):
        return []
    name = "python%d.%d" % sys.version_info[:2]
    needs_venv = why_venv(pip_version(sys.executable)) and not has_ensurepip()
    return [f"{name}-dev"] + ([f"{name}-venv"] if needs_venv else [])


def check_paths(tree):
    for what, path in (("the checkout's folder", CHECKOUT), ("the build tree", tree)):
        held = sorted({c if c.isprintable() else repr(c) for c in str(path) if c in REFUSED or not c.isprintable()})
        if held:
            sys.exit(f"{what} {path} holds {' '.join(held)}, which the build cannot take in a path:"
                     f" move or rename it to a path without any of {REFUSED}")


def kept_numpy(need):
    """The NumPy an import finds here, which the run keeps: (version, folder), or None."""
    sys.dont_write_bytecode = True  # the environment may not be the scripts'.
    try:
        import numpy
    except Exception as error:
        if isinstance(error, ModuleNotFoundError) and error.name == "numpy":
            return None
        # NumPy's own message opens with advice; the error it was raised in says what failed.
        cause = error.__cause__ or error.__context__ or error
        said = next(filter(None, map(str.strip, str(cause).splitlines())), type(cause).__name__)
        spec = importlib.util.find_spec("numpy")
        where = Path(spec.submodule_search_locations[0]).parent if spec and spec.submodule_search_locations else "?"
        sys.exit(f"the NumPy in {where} does not import with {sys.executable} ({said}): mend it, or set PYTHON to"
                 " another interpreter")
    version, folder = getattr(numpy, "__version__", "of no version"), Path(numpy.__path__[0]).parent
    if not at_least(version, need):
        sys.exit(f"NumPy {version} in {folder} is older than NumPy {need}, the oldest vorl runs on; the scripts keep"
                 " the NumPy they find: upgrade it there, or set PYTHON to an interpreter that imports a newer one")
    return version, folder


def with_path(folder):  # the environment with `folder` first on Python's path
    return dict(os.environ, PYTHONPATH=os.pathsep.join([str(folder), *filter(None, [os.environ.get("PYTHONPATH")])]))


def build_requirements(tree, requires):
    """The build's own requirements, a NumPy 2 among them, installed in the
    tree: out of the environment, whose NumPy is kept, and in one place run
    after run, so that a build compiles only what changed."""
    folder = tree / "build-requirements"
    made_for, stamp = repr((sys.base_prefix, sysconfig.get_config_var("EXT_SUFFIX"), requires)), folder / ".made-for"
    if not stamp.is_file() or stamp.read_text() != made_for:
        shutil.rmtree(folder, ignore_errors=True)
        # pip's conflict check would weigh the environment's packages.
        run(sys.executable, "-m", "pip", "install", *QUIET, "--no-warn-conflicts", "--target", folder, *requires)
        stamp.write_text(made_for)
    env = with_path(folder)
    said = answer(sys.executable, "-c", "import numpy; print(numpy.__version__, numpy.get_include())", env=env)
    if not said.strip():
        sys.exit(f"the build's own NumPy in {folder} does not import: remove that folder to have it made anew")
    return (env, *said.splitlines()[-1].split(" ", 1))


def prepare(command, tree):
    """The environment, and what the run needs there: the build's environment, NumPy headers and pyproject.toml."""
    pip = pip_version(sys.executable)
    why = why_venv(pip)
    if why:
        enter_venv(why)
    if not at_least(pip, PIP_FLOOR):
        sys.exit(f"{NAMED} has pip {pip}, and the build needs pip {PIP_FLOOR} or newer: run"
                 f" '{shlex.quote(sys.executable)} -m pip install --upgrade pip', or set PYTHON to another interpreter")
    try:
        import tomllib
    except ModuleNotFoundError:  # Python 3.10: pip carries it.
        from pip._vendor import tomli as tomllib
    project = tomllib.loads((CHECKOUT / "pyproject.toml").read_text(encoding="utf-8"))
    wanted = list(project["project"]["dependencies"])
    kept = kept_numpy(floor_of(wanted, "numpy"))
    env, version, include = build_requirements(tree, project["build-system"]["requires"])
    wanted += project["project"]["optional-dependencies"]["test"] if command != "example" else []
    # pip fits the rest to the NumPy there, which stays.
    run(sys.executable, "-m", "pip", "install", *QUIET, *wanted, *([f"numpy=={kept[0]}"] if kept else []))
    if kept and kept[0] != version:
        print(f"NumPy {kept[0]} stays in {kept[1]}; vorl is built against NumPy {version}, which the build keeps to"
              f" itself in {tree / 'build-requirements'}")
    return env, include, project


def install_and_run(command, tree, env, include):
    """Builds vorl in the tree on its own requirements (an isolated build would have new paths each time,
    and compile again every unit that includes NumPy's headers), and runs the example or the tests."""
    werror = os.environ.get("VORL_WERROR", "ON")
    tests = [] if command == "example" else ["--config-settings", "cmake.define.VORL_BUILD_TESTS=ON",
                                             "--config-settings", f"cmake.define.VORL_WERROR={werror}"]
    print(f"building vorl in {tree} ...")
    build(sys.executable, "-m", "pip", "install", *QUIET, "--no-build-isolation", "--no-deps", "--no-warn-conflicts",
          ".", "--config-settings", f"build-dir={tree}", "--config-settings",
          f"cmake.define.VORL_NUMPY_INCLUDE={include}", *tests, env=env)
    if command == "example":
        return run(sys.executable, "quickstart.py", cwd=CHECKOUT / "examples")
    print("running the C++ tests ...")
    run("ctest", "--test-dir", tree, "--output-on-failure", "-j", os.environ["CMAKE_BUILD_PARALLEL_LEVEL"])
    print(f"running the Python tests with Python {sys.version.split()[0]} ...")
    # A warning is an error, as for packagers who run them so.
    run(sys.executable, "-m", "pytest", "-q", "-W", "error", "python", cwd=CHECKOUT / "tests")


def sanitizers(tree, env=None, include=None):
    """The core, the C++ tests and, given an environment, the extension, with
    AddressSanitizer and UndefinedBehaviorSanitizer at -O1 (enough for them,
    at a fraction of -O3's cost), and their tests under them."""
    jobs, cache = os.environ["CMAKE_BUILD_PARALLEL_LEVEL"], tree / "CMakeCache.txt"
    # CMake refuses a cache made for another source folder (a moved checkout).
    if cache.is_file() and f"CMAKE_HOME_DIRECTORY:INTERNAL={CHECKOUT}\n" not in cache.read_text(errors="replace"):
        cache.unlink()
        shutil.rmtree(tree / "CMakeFiles", ignore_errors=True)
    # Undefined behaviour is fatal; frame pointers and line tables make reports
    # readable.  Warnings are the regular build's: instrumented, GCC warns where
    # nothing is wrong.  Globals stay uninstrumented: GCC's descriptors point
    # into COMDAT sections of std::source_location constants the link may drop.
    flags = ("-fsanitize=address,undefined -fno-sanitize-recover=undefined --param=asan-globals=0"
             " -fno-omit-frame-pointer -g1")
    python = [f"-DPython_EXECUTABLE={sys.executable}", f"-DVORL_NUMPY_INCLUDE={include}"] if env else []
    print(f"building the core, the C++ tests{' and the extension' if env else ''} with AddressSanitizer and"
          f" UndefinedBehaviorSanitizer in {tree} ...")
    build("cmake", "-S", CHECKOUT, "-B", tree, "-G", "Ninja", "-DVORL_BUILD_TESTS=ON", "-DVORL_WERROR=OFF",
          f"-DVORL_BUILD_PYTHON={'ON' if env else 'OFF'}", "-DVORL_OPTIMIZE_DEFAULT=1", f"-DCMAKE_CXX_FLAGS={flags}",
          f"-DCMAKE_CXX_COMPILER_LAUNCHER={'ccache' if shutil.which('ccache') else ''}", *python)
    run("cmake", "--build", tree, "-j", jobs)
    os.environ["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    # Every allocation of the C++ tests is vorl's, or oneTBB's, which stays reachable: a leak is a finding.
    run("ctest", "--output-on-failure", "-j", jobs, cwd=tree)
    if not env:
        return
    shutil.rmtree(tree / "python", ignore_errors=True)
    shutil.copytree(CHECKOUT / "vorl-python" / "python" / "vorl", tree / "python" / "vorl",
                    ignore=shutil.ignore_patterns("__pycache__"))
    for file in (tree / "vorl-python").glob("*.so"):
        shutil.copy(file, tree / "python" / "vorl")
    # The interpreter is not instrumented: the sanitizer's runtime loads first,
    # and the C++ runtime with it, or the extension's first exception ends the
    # process unhooked.  CPython keeps objects alive until exit by design, so
    # leaks are no findings; pytest leaves the file descriptors to the reports.
    preload = [answer("g++", f"-print-file-name={library}").strip() for library in ("libasan.so", "libstdc++.so")]
    run(sys.executable, "-m", "pytest", "-q", "--capture=sys", "python", cwd=CHECKOUT / "tests",
        env=dict(with_path(tree / "python"), LD_PRELOAD=" ".join(preload), ASAN_OPTIONS="detect_leaks=0"))


def main():
    sys.stdout.reconfigure(line_buffering=True)  # its lines before its commands' output
    query = sys.argv[1:2] == ["debian-packages"]
    command, *options = sys.argv[1 + query:] or [""]
    if options not in COMMANDS.get(command, []):
        print("usage: bash tools/run-sanitizers.sh [--cpp-only]; tools/run-example.sh and tools/run-tests.sh take no"
              " arguments", file=sys.stderr)
        sys.exit(2)
    if query:
        return print(" ".join([] if options else debian_packages()))
    os.environ.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", str(len(os.sched_getaffinity(0))))
    os.environ["PIP_USER"] = "0"  # into the environment chosen: pip refuses --user in a venv, and with --target
    spelt = os.environ.get("VORL_BUILD_DIR") if command in ("tests", "ci") else None
    default = {"example": "build/example", "sanitizers": "build/sanitize"}.get(command, "build/dev")
    tree = Path(os.path.realpath(CHECKOUT / (spelt or default)))
    check_paths(tree)
    if options:
        return sanitizers(tree)
    env, include, project = prepare(command, tree)
    if command == "ci":  # CI's own checks, in this run's environment.
        sys.path.insert(0, str(CHECKOUT / ".ci"))
        return __import__("checks").run(sys.modules[__name__], tree, include, project)
    if command == "sanitizers":
        return sanitizers(tree, env, include)
    install_and_run(command, tree, env, include)
    if Path(sys.prefix).resolve() == VENV:
        print(f"\nvorl is installed in the virtual environment {VENV}: use it with\n"
              f"  {shlex.quote(str(VENV / 'bin' / 'python'))}\nor run\n"
              f"  source {shlex.quote(str(VENV / 'bin' / 'activate'))}\nfirst, and then python.")


if __name__ == "__main__":
    main()
