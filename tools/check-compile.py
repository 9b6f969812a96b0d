#!/usr/bin/env python3
"""Checks that the compiler's front end accepts every unit of a build tree.

Runs each line of the tree's compile_commands.json with -fsyntax-only in
place of its output (so templates are instantiated and every front-end
diagnostic of the line is issued, but no code is generated) and any extra
flags appended, and prints each unit that fails with its diagnostics.  What
only code generation rejects, such as an always-inline intrinsic called in a
unit built without its instruction set, passes.  CI uses it to keep the tree
building with compilers and C++ libraries other than the one it links with,
cheaply:

    CXX=clang++-16 CXXFLAGS=-stdlib=libc++ cmake -S . -B build/libcxx -G Ninja \\
        -DVORL_BUILD_TESTS=ON -DVORL_BUILD_PYTHON=ON -DVORL_WERROR=ON \\
        -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
    python3 tools/check-compile.py build/libcxx -D_LIBCPP_REMOVE_TRANSITIVE_INCLUDES

Precompiled headers should be off in that tree: a header every test unit
starts from would hide the standard headers a test forgot to include.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def syntax_only(entry, extra):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = args.index("-o")
    del args[out:out + 2]
    if "-c" in args:
        args.remove("-c")
    proc = subprocess.run([*args, "-fsyntax-only", *extra], cwd=entry["directory"],
                          capture_output=True, text=True)
    return entry["file"], proc.returncode, proc.stderr


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build_dir")
    ap.add_argument("flags", nargs="*", help="extra compiler flags for every unit")
    ap.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0)))
    opts, unknown = ap.parse_known_args()
    extra = opts.flags + unknown
    with open(os.path.join(opts.build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        results = list(pool.map(lambda e: syntax_only(e, extra), entries))
    failed = [r for r in results if r[1] != 0]
    for file, _, stderr in failed:
        print(f"== {file}\n{stderr}", file=sys.stderr)
    print(f"{len(results) - len(failed)} of {len(results)} units compile"
          + (f" with {' '.join(extra)}" if extra else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
