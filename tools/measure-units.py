#!/usr/bin/env python3
"""Compile cost per unit: CPU seconds and peak memory of every compile line.

Runs each line of a build tree's compile_commands.json under /usr/bin/time -v
(objects go to a temporary folder, the tree is left alone) and prints the
units heaviest first.

    cmake -S . -B build/measure -G Ninja -DVORL_BUILD_TESTS=ON \
          -DVORL_BUILD_PYTHON=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    python3 tools/measure-units.py build/measure -j 4 --top 10
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile


def measure(entry, scratch):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = args.index("-o")
    args[out + 1] = os.path.join(scratch, f"{abs(hash(entry['file']))}.o")
    proc = subprocess.run(["/usr/bin/time", "-v", *args], cwd=entry["directory"],
                          capture_output=True, text=True)
    report = proc.stderr
    def field(name):
        m = re.search(rf"{re.escape(name)}: ([0-9.:]+)", report)
        return m.group(1) if m else "0"
    cpu = float(field("User time (seconds)")) + float(field("System time (seconds)"))
    rss_mb = int(field("Maximum resident set size (kbytes)")) / 1024
    return entry["file"], cpu, rss_mb, proc.returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build_dir")
    ap.add_argument("-j", "--jobs", type=int, default=2)
    ap.add_argument("--top", type=int, default=0, help="print only the N heaviest units")
    ap.add_argument("--filter", default="", help="only files whose path contains this")
    ap.add_argument("--json", help="also write the results here")
    opts = ap.parse_args()
    with open(os.path.join(opts.build_dir, "compile_commands.json")) as f:
        entries = [e for e in json.load(f) if opts.filter in e["file"]]
    root = os.path.commonpath([e["file"] for e in entries]) if len(entries) > 1 else ""
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        results = list(pool.map(lambda e: measure(e, scratch), entries))
    results.sort(key=lambda r: -r[1])
    failed = [r for r in results if r[3] != 0]
    shown = results[: opts.top] if opts.top else results
    print(f"{'cpu s':>8} {'peak MB':>8}  unit")
    for file, cpu, rss, _ in shown:
        print(f"{cpu:8.1f} {rss:8.0f}  {os.path.relpath(file, root) if root else file}")
    print(f"{sum(r[1] for r in results):8.1f} {'':>8}  total CPU over {len(results)} units"
          f" (heaviest memory {max(r[2] for r in results):.0f} MB)")
    if opts.json:
        with open(opts.json, "w") as f:
            json.dump([{"file": r[0], "cpu_s": r[1], "peak_mb": r[2]} for r in results], f, indent=1)
    if failed:
        print("failed:", *[r[0] for r in failed], sep="\n  ", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
