#!/usr/bin/env python3
"""vorl benchmarks against PyWavelets and the memory-bandwidth floor.

    python bench/run.py [--quick | --full | --smoke] [--json OUT.json] [--only FIELD=V1,V2 ...]

Every case is timed forward and inverse (median of several runs after a
warm-up) with all worker threads and with VORL_NUM_THREADS=1, each thread
setting in a process of its own.  See bench/README.md for the columns.
"""
from __future__ import annotations

import argparse
import datetime
import importlib.metadata
import json
import os
import platform
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cases as cs  # noqa: E402
import report  # noqa: E402


def parse_args(argv=None):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    which = p.add_mutually_exclusive_group()
    which.add_argument("--quick", dest="set", action="store_const", const="quick",
                       help="a few minutes: the core cases in float32 and float64")
    which.add_argument("--full", dest="set", action="store_const", const="full",
                       help="the whole product of every parameter (hours)")
    which.add_argument("--smoke", dest="set", action="store_const", const="smoke",
                       help="one tiny case: checks that the suite runs")
    p.set_defaults(set="standard")
    p.add_argument("--only", action="append", default=[], metavar="FIELD=V1,V2",
                   help="keep cases whose FIELD is one of the values; fields: "
                        "dims dtype layout op wavelet bc level threads (repeatable)")
    p.add_argument("--sizes", choices=sorted(cs.SHAPES), default=None,
                   help="array sizes (default: full; tiny with --smoke)")
    p.add_argument("--json", metavar="PATH", default=None,
                   help="where to write the results (default bench/results/<time>.json)")
    p.add_argument("--no-peer", action="store_true", help="skip PyWavelets")
    p.add_argument("--reps", type=int, nargs=2, metavar=("MIN", "MAX"), default=None,
                   help="timed runs per measurement (default 3 9; 1 1 with --smoke)")
    p.add_argument("--budget", type=float, default=1.0,
                   help="seconds of timed runs after which a measurement stops once it has MIN runs")
    p.add_argument("--markdown", action="store_true", help="also print the headline table as Markdown")
    return p.parse_args(argv)


def parse_filters(items):
    fields = {f for f in cs.Case.__dataclass_fields__}
    filters = {}
    for item in items:
        name, _, values = item.partition("=")
        if name not in fields or not values:
            raise SystemExit(f"--only {item}: expected FIELD=V1,V2 with FIELD one of {sorted(fields)}")
        filters.setdefault(name, set()).update(values.split(","))
    return filters


def machine_info():
    model = platform.processor() or "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    info = {
        "processor": model,
        "logical_cpus": os.cpu_count(),
        "usable_cpus": len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count(),
        "platform": platform.platform(),
        "python": platform.python_version(),
    }
    try:
        with open("/proc/meminfo") as f:
            info["memory_bytes"] = int(f.readline().split()[1]) * 1024
    except (OSError, ValueError, IndexError):
        pass
    return info


def versions():
    # From the installed distributions' metadata: a module's own __version__
    # can lag its release (PyWavelets 1.9 and 1.10 report 1.8.0).
    out = {}
    for key, distribution in (("vorl", "vorl"), ("numpy", "numpy"), ("pywt", "PyWavelets")):
        try:
            out[key] = importlib.metadata.version(distribution)
        except importlib.metadata.PackageNotFoundError:
            out[key] = None
    try:
        out["vorl_commit"] = subprocess.run(["git", "-C", HERE, "rev-parse", "--short", "HEAD"],
                                            capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        pass
    return out


def level_count(case, sizes):
    import vorl

    if case.level == "1":
        return 1
    return vorl.max_level_nd(getattr(vorl.Wavelet, case.wavelet), cs.SHAPES[sizes][case.dims])


def plan_tasks(selected, sizes, peer, reps, usable):
    """The task list of each worker: floors, cases, and (in the one-thread
    worker, since PyWavelets runs on one thread) the peers."""
    import numpy as np

    tasks = {"all": [], "1": []}
    sizes_of = {}
    peers = {}
    for c in selected:
        tasks[c.threads].append({"kind": "vorl", "case": c.as_dict(), "sizes": sizes, "reps": reps})
        shape = cs.SHAPES[sizes][c.dims]
        sizes_of[c.threads, int(np.prod(shape)) * np.dtype(c.dtype).itemsize] = True
        if peer:
            key = report.peer_key(c, level_count(c, sizes))
            if key not in peers:
                peers[key] = {"kind": "peer", "case": c.as_dict(), "level": level_count(c, sizes),
                              "sizes": sizes, "reps": reps}
    tasks["1"].extend(peers.values())
    for threads, nbytes in sizes_of:
        n = usable if threads == "all" else 1
        tasks[threads].append({"kind": "floor", "nbytes": nbytes, "threads": n, "reps": reps})
    order = {"floor": 0, "vorl": 1, "peer": 1}
    for t in tasks.values():
        t.sort(key=lambda k: (order[k["kind"]], tuple(cs.Case(**k["case"]).key()) if "case" in k else ()))
    return tasks


def run_worker(threads, tasks, progress):
    env = dict(os.environ)
    for var in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
        env[var] = "1"  # idle BLAS threads would only add noise
    if threads == "1":
        env["VORL_NUM_THREADS"] = "1"
    else:
        env.pop("VORL_NUM_THREADS", None)
    proc = subprocess.Popen([sys.executable, os.path.join(HERE, "worker.py")], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True, env=env)
    proc.stdin.write(json.dumps(tasks))
    proc.stdin.close()
    results = []
    for line in proc.stdout:
        if not line.startswith("RESULT "):
            sys.stdout.write(line)
            continue
        r = json.loads(line[len("RESULT "):])
        results.append(r)
        progress(threads, r)
    if proc.wait() != 0:
        raise SystemExit(f"benchmark worker (threads={threads}) failed with status {proc.returncode}")
    return results


def main(argv=None):
    args = parse_args(argv)
    sizes = args.sizes or ("tiny" if args.set == "smoke" else "full")
    reps = args.reps or ((1, 1) if args.set == "smoke" else (3, 9))
    reps = {"min": reps[0], "max": max(reps), "budget": args.budget}
    selected = cs.select(cs.SETS[args.set](), parse_filters(args.only))
    if not selected:
        raise SystemExit("no case matches")
    usable = machine_info()["usable_cpus"]
    tasks = plan_tasks(selected, sizes, not args.no_peer, reps, usable)
    total = sum(len(t) for t in tasks.values())
    print(f"{len(selected)} cases ({args.set}, {sizes} sizes), {total} measurements, "
          f"{usable} threads against 1", flush=True)

    done = [0]
    started = time.time()

    def progress(threads, r):
        done[0] += 1
        print(f"[{done[0]:4}/{total}] {time.time() - started:7.0f}s  {report.progress_line(r)}", flush=True)

    info = {"machine": machine_info(), "versions": versions(), "set": args.set, "sizes": sizes,
            "shapes": {k: list(v) for k, v in cs.SHAPES[sizes].items()}, "reps": reps,
            "started": datetime.datetime.now().isoformat(timespec="seconds"),
            "loadavg_start": os.getloadavg()}
    raw = []
    for threads in ("all", "1"):
        if tasks[threads]:
            raw += run_worker(threads, tasks[threads], progress)
    info["loadavg_end"] = os.getloadavg()
    info["seconds"] = round(time.time() - started, 1)

    rows = report.combine(raw)
    doc = {**info, "goals": report.goals(rows), "rows": rows, "raw": raw}
    print()
    print(report.table(rows))
    print()
    print(report.goals_text(doc["goals"]))
    if args.markdown:
        print()
        print(report.headline_markdown(rows, info))
    path = args.json or os.path.join(HERE, "results",
                                      datetime.datetime.now().strftime("%Y%m%d-%H%M%S") + ".json")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
    print(f"\nwrote {path}")
    errors = [r for r in raw if "error" in r]
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
