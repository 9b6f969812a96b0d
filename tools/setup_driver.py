"""The set-up's driver, run by tools/bootstrap.sh, decides all that follows the
Debian packages, once each and in order: the paths, CMake, the environment vorl
goes into, its pip and NumPy, the tree's own requirements, vorl's dependencies,
the build, and what it runs.  A refusal is one line; the rest is pip's, CMake's,
the compiler's or pytest's."""
import ast
import errno
import importlib.util
import os
import re
import shlex
import shutil
import subprocess
import sys
import sysconfig
import tempfile
from pathlib import Path

CHECKOUT = Path.cwd().resolve()
VENV = CHECKOUT / ".venv"
# In a .venv the scripts made, naming the folder it was made as: only such a
# folder is theirs to make anew, and it works only where it was made.
MARK = VENV / ".made-by-vorl-setup"
# The first pip with --config-settings, which hands the build its tree.
PIP_FLOOR = "22.1"
# Found by trying every command that builds: CMake, its GoogleTest discovery,
# Ninja or scikit-build-core break at the first twelve, some Ninja compiles
# every unit again on each run at the next eight, and ':' splits PATH and PYTHONPATH.
REFUSED = "\\;\"|{}#[]$()'&*<>?^`:"
NAMED = f"PYTHON={shlex.quote(os.environ['PYTHON'])}" if os.environ.get("PYTHON") else "python3"
QUIET = ["--quiet", "--disable-pip-version-check", "--root-user-action=ignore"]
INSTALL = [sys.executable, "-m", "pip", "install", *QUIET]
# What .venv must be made from: this interpreter's base and version.
MADE = "'Python %d.%d in %s' % (sys.version_info[:2] + (sys.base_prefix,))"
MADE_FROM = eval(MADE)
# What an interpreter says it was made from, and its pip, judged by the
# packaging that pip carries (the driver's interpreter may have none).
ABOUT = f"""try:
    import pip, pip._internal
    from pip._vendor.packaging.version import Version
    pip = pip.__version__, Version(pip.__version__) >= Version({PIP_FLOOR!r})
except ImportError:
    pip = None
answer(({MADE}, pip))"""
NUMPY = """try:
    import numpy
    answer((numpy.__version__, numpy.get_include()))
except Exception as error:
    answer(repr(error))"""
COMMANDS = {"example": [[]], "tests": [[]], "ci": [[]], "sanitizers": [[], ["--cpp-only"]]}


def refuse(line, said=""):
    """Ends the run in one line, whatever its paths hold, after `said`."""
    sys.stderr.write(said)
    sys.exit("".join(c if c.isprintable() else repr(c)[1:-1] for c in line))


def run(*command, **options):
    """Runs a command; its failure ends the run, after its own output."""
    status = subprocess.run(command, **options).returncode
    if status:
        sys.exit(status)


def ask(python, code, env=None):
    """What `code`, run by `python` (a command), hands to answer(): through
    a file, which no output of Python's start-up or exit can reach."""
    with tempfile.TemporaryDirectory() as folder:
        answer = Path(folder, "answer")
        code = f"import sys\ndef answer(value): open({str(answer)!r}, 'w').write(repr(value))\n{code}"
        subprocess.run([*python, "-B", "-c", code], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       check=True, cwd=folder, env=env)
        return ast.literal_eval(answer.read_text())


def check_cmake():
    need = re.search(r"cmake_minimum_required\(\s*VERSION\s+(\d+(?:\.\d+)*)", (CHECKOUT / "CMakeLists.txt").read_text())[1]
    said = shutil.which("cmake") and subprocess.run(["cmake", "--version"], capture_output=True, text=True, check=True)
    found = said and re.search(r"^cmake version (\d+(?:\.\d+)*)", said.stdout, re.M)  # pip's is a Python script
    numbers = lambda v: [*map(int, v.split(".")), 0, 0, 0][:4]  # as CMake compares
    if not (found and numbers(found[1]) >= numbers(need)):
        refuse(f"{'CMake ' + found[1] if found else 'no CMake'} on PATH, and vorl needs CMake {need} or newer:"
               " install a newer one (Debian 12 and 13 have it)")


def build(*command, **options):
    """A configure or a build, silent unless it fails; a compiler too old ends it in CMake's line."""
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
                          **options)
    if done.returncode:
        floor = [line.strip() for line in done.stdout.splitlines() if "vorl needs " in line]
        sys.stdout.write("" if floor else done.stdout)
        sys.exit(floor[0] if floor else done.returncode)


def why_venv(pip):  # why this interpreter, with `pip`, cannot take vorl itself
    if sys.prefix == sys.base_prefix and Path(sysconfig.get_path("stdlib"), "EXTERNALLY-MANAGED").is_file():
        return "is externally managed"
    return None if pip else "has no pip that runs"


def venv_problem(theirs):
    """Why .venv cannot be used, or None; its own Python judges its pip."""
    try:
        made_from, pip = ask([VENV / "bin" / "python", "-I"], ABOUT)
    except OSError as error:
        return f"its bin/python does not run ({error.strerror})"
    if made_from != MADE_FROM:
        return f"it was made from {made_from}, and {NAMED} is {MADE_FROM}"
    if not (pip and pip[1]):
        return f"its pip is {pip[0]}, and the build needs pip {PIP_FLOOR} or newer" if pip else "its pip does not run"
    if theirs and MARK.read_text().splitlines()[1:2] != [str(VENV)]:
        return "it was made in another folder, and works only there"


def enter_venv(why):
    """Uses .venv, makes it (anew where it is the scripts' own) or refuses it; runs the driver there."""
    exists, real = os.path.lexists(VENV), VENV.is_dir() and not VENV.is_symlink()
    empty = real and not any(VENV.iterdir())
    theirs = real and (empty or MARK.is_file())
    problem = exists and ("it is empty" if empty else venv_problem(theirs))
    if exists and not problem:
        print(f"{NAMED} {why}: using the virtual environment {VENV}")
    elif exists and not theirs:
        refuse(f"{VENV} cannot be used: {problem}; the scripts did not make it, so they leave it as it is:"
               " mend or remove it, or set PYTHON to another interpreter")
    else:
        if not importlib.util.find_spec("ensurepip"):  # Debian's is in python3.X-venv
            refuse(f"{NAMED} {why}, and has no ensurepip to make a virtual environment with: install it, or set"
                   " PYTHON to an interpreter that takes packages")
        print(f"{VENV} cannot be used: {problem}; making it anew" if exists else
              f"{NAMED} {why}: making a virtual environment in {VENV}")
        # The mark stays, so that a run stopped on the way leaves a folder
        # the next one still knows as the scripts' own.
        for entry in VENV.iterdir() if exists else ():
            try:
                if entry != MARK:
                    shutil.rmtree(entry) if entry.is_dir() and not entry.is_symlink() else entry.unlink()
            except PermissionError as error:  # rmtree names the file without its folder
                raise PermissionError(error.errno, error.strerror, str(entry)) from None
        VENV.mkdir(exist_ok=True)
        MARK.write_text(f"made by vorl's set-up scripts, which may make this folder anew; made as\n{VENV}\n")
        run(sys.executable, "-m", "venv", VENV)
        problem = venv_problem(True)
        if problem:
            refuse(f"{VENV}, just made, cannot be used: {problem}: set PYTHON to another interpreter")
    os.execv(VENV / "bin" / "python", [VENV / "bin" / "python", __file__, *sys.argv[1:]])


def debian_packages():
    """This interpreter's Debian packages a build needs, asked of its base: a venv's may be a copy."""
    name = "python%d.%d" % sys.version_info[:2]
    base = os.path.realpath(Path(sys.base_prefix, "bin", name))
    if not shutil.which("dpkg-query") or subprocess.run(["dpkg-query", "-S", base], capture_output=True).returncode:
        return []
    needs_venv = why_venv(ask([sys.executable], ABOUT)[1]) and not importlib.util.find_spec("ensurepip")
    return [f"{name}-dev"] + ([f"{name}-venv"] if needs_venv else [])


def check_paths(tree, spelt):
    for what, path in (("the checkout's folder", CHECKOUT), ("the build tree", tree)):
        held = sorted({c if c.isprintable() else repr(c) for c in str(path) if c in REFUSED or not c.isprintable()})
        if held:
            refuse(f"{what} {path} holds {' '.join(held)}, which the build cannot take in a path: "
                   f"{'set VORL_BUILD_DIR' if spelt and path == tree else 'move or rename it'} to a path without any"
                   f" of {REFUSED}")
    made = next(folder for folder in (tree, *tree.parents) if folder.exists())
    if not made.is_dir():
        refuse(f"the build tree {tree} cannot be made: {made} is a file: "
               + ("set VORL_BUILD_DIR to a folder" if spelt else "move or rename it"))
    if not os.access(made, os.W_OK):  # else pip's build would end in a traceback
        raise PermissionError(errno.EACCES, os.strerror(errno.EACCES), str(made))


def kept_numpy(requirements):
    """The NumPy an import finds here, kept: (version, folder), or None; one
    not meeting `requirements`, as pip judges them, stops the run."""
    try:
        import numpy
    except Exception as error:
        if isinstance(error, ModuleNotFoundError) and error.name == "numpy":
            return None
        # NumPy's own message opens with advice; the error it was raised in says what failed.
        cause = error.__cause__ or error.__context__ or error
        said = next(filter(None, map(str.strip, str(cause).splitlines())), type(cause).__name__)
        spec = importlib.util.find_spec("numpy")
        where = Path(next(iter(spec.submodule_search_locations or [spec.origin]))).parent
        refuse(f"the NumPy in {where} does not import with {sys.executable} ({said}): mend it, or set PYTHON to"
               " another interpreter")
    version, folder = getattr(numpy, "__version__", None), Path(next(iter(numpy.__path__))).parent
    if version is None:  # a folder an uninstall left, say
        refuse(f"the numpy in {folder} is no NumPy, having no version: remove it, or set PYTHON to another interpreter")
    for requirement in (r for r in requirements if not r.specifier.contains(version, prereleases=True)):
        refuse(f"NumPy {version} in {folder} does not meet vorl's requirement {requirement}; the scripts keep it:"
               " install one that does there, or set PYTHON to another interpreter")
    return version, folder


def with_path(folder):
    return dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [str(folder), os.environ.get("PYTHONPATH")])))


def build_requirements(tree, requires):
    """The build's own requirements, a NumPy 2 among them, in the tree: out of the environment, whose
    NumPy is kept, and in one place, so that a build compiles only what changed.  A NumPy that is not
    that folder's own (half removed, or another on the path) makes it anew.  The user's PYTHONPATH stays
    out: CMake reads the build's Python from what it prints, which a site there may add to."""
    env = dict(os.environ, PYTHONPATH=str(folder := tree / "build-requirements"))
    made_for, stamp = repr((sys.base_prefix, sysconfig.get_config_var("EXT_SUFFIX"), requires)), folder / ".made-for"
    for anew in (not stamp.is_file() or stamp.read_text() != made_for, True):
        if anew:
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir(parents=True)
            # pip's conflict check would weigh the environment's packages.
            run(*INSTALL, "--no-warn-conflicts", "--target", folder, *requires)
            stamp.write_text(made_for)
        said = ask([sys.executable], NUMPY, env=env)
        if isinstance(said, tuple) and Path(said[1]).resolve().is_relative_to(folder.resolve()):
            return (env, *said)
        if anew:
            refuse(f"the build's own NumPy, just installed in {folder}, is not what its import finds: "
                   + (said if isinstance(said, str) else "NumPy %s with its headers in %s" % said))


def prepare(command, tree):
    """The environment, and the build's environment, NumPy headers and pyproject.toml there."""
    pip = ask([sys.executable], ABOUT)[1]
    why = why_venv(pip)
    if why:
        enter_venv(why)
    if not pip[1]:
        refuse(f"{NAMED} has pip {pip[0]}, and the build needs pip {PIP_FLOOR} or newer: run"
               f" '{shlex.quote(sys.executable)} -m pip install --upgrade pip', or set PYTHON to another one")
    # pip carries what reads requirements as it does, and TOML for Python 3.10.
    from pip._vendor.packaging.requirements import Requirement
    try:
        import tomllib
    except ModuleNotFoundError:
        from pip._vendor import tomli as tomllib
    project = tomllib.loads((CHECKOUT / "pyproject.toml").read_text(encoding="utf-8"))
    wanted = list(project["project"]["dependencies"])
    kept = kept_numpy([r for r in map(Requirement, wanted) if r.name.lower() == "numpy" and
                       (r.marker is None or r.marker.evaluate())])
    env, version, include = build_requirements(tree, project["build-system"]["requires"])
    wanted += project["project"]["optional-dependencies"]["test"] if command != "example" else []
    # pip fits the rest to the NumPy there, which stays.
    run(*INSTALL, *wanted, *([f"numpy=={kept[0]}"] if kept else []))
    if kept and kept[0] != version:
        print(f"NumPy {kept[0]} stays in {kept[1]}; vorl is built against NumPy {version}, which the build keeps to"
              f" itself in {tree / 'build-requirements'}")
    return env, include, project


def install_and_run(command, tree, env, include):
    """Builds vorl in the tree on its own requirements (an isolated build's new paths would compile
    anew every unit that includes NumPy's headers), and runs the example or the tests."""
    tests = {} if command == "example" else {"BUILD_TESTS": "ON", "WERROR": os.environ.get("VORL_WERROR", "ON")}
    print(f"building vorl in {tree} ...")
    build(*INSTALL, "--no-build-isolation", "--no-deps", "--no-warn-conflicts", ".",
          f"--config-settings=build-dir={tree}",
          *(f"--config-settings=cmake.define.VORL_{k}={v}" for k, v in dict(NUMPY_INCLUDE=include, **tests).items()),
          env=env)
    if command == "example":
        return run(sys.executable, "quickstart.py", cwd=CHECKOUT / "examples")
    print("running the C++ tests ...")
    run("ctest", "--test-dir", tree, "--output-on-failure", "-j", os.environ["CMAKE_BUILD_PARALLEL_LEVEL"])
    print(f"running the Python tests with Python {sys.version.split()[0]} ...")
    # A warning is an error, as for packagers who run them so.
    run(sys.executable, "-m", "pytest", "-q", "-W", "error", "python", cwd=CHECKOUT / "tests")


def sanitizers(tree, env=None, include=None):
    """The core, the C++ tests and, given an environment, the extension, with ASan and UBSan at -O1
    (enough for them, at a fraction of -O3's cost), and their tests."""
    jobs, cache = os.environ["CMAKE_BUILD_PARALLEL_LEVEL"], tree / "CMakeCache.txt"
    # CMake refuses a cache made for another source folder (a moved checkout).
    if cache.is_file() and f"CMAKE_HOME_DIRECTORY:INTERNAL={CHECKOUT}\n" not in cache.read_text(errors="replace"):
        cache.unlink()
        shutil.rmtree(tree / "CMakeFiles", ignore_errors=True)
    # Warnings are the regular build's: instrumented, GCC warns where nothing is
    # wrong.  Globals stay uninstrumented: GCC's descriptors point into COMDAT
    # sections of std::source_location constants the link may drop.
    flags = ("-fsanitize=address,undefined -fno-sanitize-recover=undefined --param=asan-globals=0"
             " -fno-omit-frame-pointer -g1")
    python = [f"-DPython_EXECUTABLE={sys.executable}", f"-DVORL_NUMPY_INCLUDE={include}"] if env else []
    print(f"building the core, the C++ tests{' and the extension' if env else ''} with the sanitizers in {tree} ...")
    build("cmake", "-S", CHECKOUT, "-B", tree, "-G", "Ninja", "-DVORL_BUILD_TESTS=ON", "-DVORL_WERROR=OFF",
          f"-DVORL_BUILD_PYTHON={'ON' if env else 'OFF'}", "-DVORL_OPTIMIZE_DEFAULT=1", f"-DCMAKE_CXX_FLAGS={flags}",
          f"-DCMAKE_CXX_COMPILER_LAUNCHER={shutil.which('ccache') or ''}", *python, env=env)
    run("cmake", "--build", tree, "-j", jobs, env=env)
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
    preload = [subprocess.run(["g++", f"-print-file-name={library}"], capture_output=True, text=True, check=True)
               .stdout.strip() for library in ("libasan.so", "libstdc++.so")]
    run(sys.executable, "-m", "pytest", "-q", "--capture=sys", "python", cwd=CHECKOUT / "tests",
        env=dict(with_path(tree / "python"), LD_PRELOAD=" ".join(preload), ASAN_OPTIONS="detect_leaks=0"))


def main():
    sys.stdout.reconfigure(line_buffering=True)  # its lines before its commands' output
    sys.dont_write_bytecode = True  # what it imports may lie in an environment not the scripts'.
    query = sys.argv[1:2] == ["debian-packages"]
    command, *options = sys.argv[1 + query:] or [""]
    if options not in COMMANDS.get(command, []):
        print("usage: bash tools/run-sanitizers.sh [--cpp-only]; tools/run-example.sh and tools/run-tests.sh take no"
              " arguments", file=sys.stderr)
        sys.exit(2)
    if query:  # the bootstrap's question
        return os.write(3, " ".join([] if options else debian_packages()).encode())
    jobs = os.environ.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", str(len(os.sched_getaffinity(0))))
    if not re.fullmatch(r"[1-9][0-9]*", jobs):
        refuse(f"CMAKE_BUILD_PARALLEL_LEVEL={shlex.quote(jobs)} is no number of jobs: set it to a whole number"
               " above 0, or unset it")
    os.environ["PIP_USER"] = "0"  # into the environment chosen: pip refuses --user in a venv, and with --target
    spelt = os.environ.get("VORL_BUILD_DIR") if command in ("tests", "ci") else None
    default = {"example": "build/example", "sanitizers": "build/sanitize"}.get(command, "build/dev")
    tree = Path(os.path.realpath(CHECKOUT / (spelt or default)))
    check_paths(tree, spelt)
    check_cmake()
    if options:
        return sanitizers(tree)
    env, include, project = prepare(command, tree)
    if command == "ci":  # CI's own checks, in this run's environment.
        sys.path.insert(0, str(CHECKOUT / ".ci"))
        return __import__("checks").run(sys.modules[__name__], tree, include, project)
    if command == "sanitizers":
        return sanitizers(tree, env, include)
    install_and_run(command, tree, env, include)
    if Path(sys.prefix).resolve() == VENV.resolve():
        print(f"\nvorl is installed in the virtual environment {VENV}: use it with\n"
              f"  {shlex.quote(str(VENV / 'bin' / 'python'))}\nor run\n"
              f"  source {shlex.quote(str(VENV / 'bin' / 'activate'))}\nfirst, and then python.")


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:  # Ctrl-C: what it stopped has said so
        sys.exit(130)
    except subprocess.CalledProcessError as error:  # a question not answered
        refuse(f"{error.cmd[0]} failed with exit status {error.returncode} (said above)", error.stderr or "")
    except OSError as error:
        refuse(f"{error.filename}: {error.strerror}"
               + (": run as a user who may use it, such as its owner" if isinstance(error, PermissionError) else ""))
