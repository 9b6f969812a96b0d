"""Small calls: what a call costs beyond its arithmetic, and how calls from
many Python threads scale.

    python bench/calls.py              # both parts, about a minute
    python bench/calls.py --part small
    python bench/calls.py --part threads --threads 1,8,16,64

Runs with one worker per call (VORL_NUM_THREADS=1, unless the environment
sets it), so what is measured is the binding and the interpreter, not the
pool.  On a free-threaded CPython the Python threads run calls truly at
once; on a CPython with the GIL they take turns outside the detached part.

- small: microseconds per call on 4 x 4 arrays, for every dtype, with a new
  output and into `out=` (the third argument for idwt).  Goal: every dtype
  within 1.3x float32 on the same call.
- threads: calls per second of T Python threads each running 64 x 64 float64
  `dwt_per` + `idwt_per` in a loop, and of T threads running the four
  dtypes in turn.  Goals (free-threaded CPython only): 8 threads reach 6x
  one thread's throughput, and 64 threads with mixed dtypes are no slower
  than 16.
"""
from __future__ import annotations

import argparse
import importlib.metadata
import math
import os
import platform
import statistics
import sys
import sysconfig
import threading
import time

os.environ.setdefault("VORL_NUM_THREADS", "1")
# NumPy's BLAS threads spin for a while after start-up and would take cores
# from the threads measured here; nothing below uses BLAS.
for _blas in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_blas, "1")

import numpy as np  # noqa: E402

import vorl  # noqa: E402
from vorl import Wavelet  # noqa: E402

DTYPES = ("float32", "float64", "complex64", "complex128")
W = Wavelet.Daubechies2


def free_threaded() -> bool:
    return bool(sysconfig.get_config_var("Py_GIL_DISABLED")) and not getattr(
        sys, "_is_gil_enabled", lambda: True)()


def array(shape, dtype, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.standard_normal(shape)
    if np.dtype(dtype).kind == "c":
        x = x + 1j * rng.standard_normal(shape)
    return x.astype(dtype)


def small_calls(dtype):
    """(name, new-output call, out= call) for the transforms of each family."""
    x = array((4, 4), dtype)
    packed = vorl.dwt(W, x)
    out_same = np.empty_like(x)
    out_packed = np.empty_like(packed)
    return [
        ("lwt", lambda: vorl.lwt(W, x), lambda: vorl.lwt(W, x, out=out_same)),
        ("dwt_per", lambda: vorl.dwt_per(W, x), lambda: vorl.dwt_per(W, x, out=out_same)),
        ("dwt", lambda: vorl.dwt(W, x), lambda: vorl.dwt(W, x, out=out_packed)),
        ("idwt", lambda: vorl.idwt(W, packed, x.shape), lambda: vorl.idwt(W, packed, out_same)),
    ]


def batch_us(fn, calls=2000):
    """The mean time of one call over a batch, in microseconds."""
    t0 = time.perf_counter_ns()
    for _ in range(calls):
        fn()
    return (time.perf_counter_ns() - t0) / calls / 1e3


def run_small(rounds=15):
    """Each round times every call once, and the ratios to float32 are taken
    within a round, for the reason given in run_threads."""
    calls = {}
    for dtype in DTYPES:
        for name, new, into in small_calls(dtype):
            calls[(name, dtype, "new")] = new
            calls[(name, dtype, "out=")] = into
    for fn in calls.values():
        for _ in range(200):
            fn()
    times = {key: [] for key in calls}
    for _ in range(rounds):
        for key, fn in calls.items():
            times[key].append(batch_us(fn))

    def ratio(name, dtype, kind):
        return statistics.median(a / b for a, b in zip(times[(name, dtype, kind)], times[(name, "float32", kind)]))

    print("\nper call, 4 x 4, microseconds (new output / out=); medians of", rounds, "rounds")
    print(f"{'call':<8}" + "".join(f"{d:>20}" for d in DTYPES))
    misses = []
    for name in dict.fromkeys(n for n, _, _ in calls):
        cells = []
        for dtype in DTYPES:
            new, into = (statistics.median(times[(name, dtype, kind)]) for kind in ("new", "out="))
            cells.append(f"{new:9.2f} /{into:8.2f}")
            for kind in ("new", "out="):
                r = ratio(name, dtype, kind)
                if r > 1.3:
                    misses.append(f"{name} {dtype} {kind}: {r:.2f}x float32")
        print(f"{name:<8}" + "".join(f"{c:>20}" for c in cells))
    return misses


def throughput(threads, seconds, work):
    """Calls per second of `threads` Python threads, each running the step
    that work(k) makes, with its own k, over one window of `seconds` that
    starts once every thread is likely to have been made.  No barrier or
    shared flag: on a free-threaded CPython, many threads waking from one
    lock, or reading one shared object, would set the pace rather than the
    calls measured.  Each thread counts the steps it starts in the window."""
    counts = [0] * threads
    go = time.perf_counter() + 0.1 + 0.005 * threads
    end = go + seconds

    # The window's ends are arguments: a closure's variable is a shared cell,
    # and every read of one locks it.
    def loop(k, go=go, end=end, clock=time.perf_counter, sleep=time.sleep):
        step = work(k)
        sleep(max(0.0, go - clock()))
        n = 0
        while clock() < end:
            step()
            n += 1
        counts[k] = n

    pool = [threading.Thread(target=loop, args=(k,)) for k in range(threads)]
    for t in pool:
        t.start()
    for t in pool:
        t.join()
    return sum(counts) / seconds


def per_thread_arrays(dtypes):
    def work(k):
        dtype = dtypes[k % len(dtypes)]
        x = array((64, 64), dtype, seed=k)
        c = np.empty_like(x)
        y = np.empty_like(x)

        # Everything the step uses is a local of its own: no shared
        # globals to look up.
        def step(forward=vorl.dwt_per, inverse=vorl.idwt_per, w=W, x=x, c=c, y=y):
            forward(w, x, out=c)
            inverse(w, c, out=y)

        return step
    return work


def run_threads(counts, seconds, rounds=5):
    """Each round measures every thread count in turn, and a ratio is taken
    within a round: a shared machine's speed drifts over a run, and ratios of
    measurements minutes apart would show the drift."""
    print("\nPython threads, 64 x 64 dwt_per + idwt_per with out=, pairs per second")
    f64 = {t: [] for t in counts}
    mixed = {t: [] for t in counts}
    for _ in range(rounds):
        for t in counts:
            f64[t].append(throughput(t, seconds, per_thread_arrays(["float64"])))
            mixed[t].append(throughput(t, seconds, per_thread_arrays(DTYPES)))

    def ratio(table, t, ref):
        """The median of the ratios within a round, over the rounds in which
        the reference counted a call: a window shorter than a call, or one
        that a late thread wakes after, counts none.  NaN where none did."""
        ratios = [a / b for a, b in zip(table[t], table[ref]) if b > 0]
        return statistics.median(ratios) if ratios else math.nan

    print(f"(medians of {rounds} rounds; ratios are medians of the ratios within a round)")
    print(f"{'threads':>8} {'float64':>12} {'x 1 thread':>11} {'mixed dtypes':>13} {'x 16 threads':>13}")
    for t in counts:
        scale = f"{ratio(f64, t, 1):11.2f}" if 1 in counts else f"{'-':>11}"
        vs16 = f"{ratio(mixed, t, 16):13.2f}" if 16 in counts else f"{'-':>13}"
        print(f"{t:>8} {statistics.median(f64[t]):12.0f} {scale} {statistics.median(mixed[t]):13.0f} {vs16}")
    misses = []
    if not free_threaded():
        print("(the interpreter holds a GIL: the scaling goals apply to free-threaded CPython)")
        return misses
    # A goal whose ratio could not be taken (NaN) is missed too: nothing shows it met.
    if 1 in counts and 8 in counts and not ratio(f64, 8, 1) >= 6:
        misses.append(f"8 threads reach {ratio(f64, 8, 1):.2f}x one thread (goal 6x)")
    if 16 in counts and 64 in counts and not ratio(mixed, 64, 16) >= 1:
        misses.append(f"64 threads, mixed dtypes: {ratio(mixed, 64, 16):.2f}x of 16 threads")
    return misses


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    parser.add_argument("--part", choices=("all", "small", "threads"), default="all",
                        help="which measurements to run")
    parser.add_argument("--threads", default="1,2,4,8,16,64",
                        help="comma-separated Python thread counts")
    parser.add_argument("--seconds", type=float, default=0.5,
                        help="time per threads measurement")
    parser.add_argument("--rounds", type=int, default=5,
                        help="rounds over the thread counts")
    args = parser.parse_args()
    print(f"Python {platform.python_version()}{' free-threaded' if free_threaded() else ''}, "
          f"numpy {importlib.metadata.version('numpy')}, VORL_NUM_THREADS={os.environ['VORL_NUM_THREADS']}, "
          f"{os.cpu_count()} hardware threads")
    misses = []
    if args.part in ("all", "small"):
        misses += run_small()
    if args.part in ("all", "threads"):
        misses += run_threads([int(t) for t in args.threads.split(",")], args.seconds, args.rounds)
    print("\ngoals: " + ("all met" if not misses else "missed"))
    for m in misses:
        print("  " + m)


if __name__ == "__main__":
    main()
