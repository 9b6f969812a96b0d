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


def per_call_us(fn, seconds):
    """Median over rounds of the mean time of one call, in microseconds."""
    for _ in range(200):
        fn()
    calls = 2000
    rounds = []
    end = time.perf_counter() + seconds
    while len(rounds) < 5 or (time.perf_counter() < end and len(rounds) < 25):
        t0 = time.perf_counter_ns()
        for _ in range(calls):
            fn()
        rounds.append((time.perf_counter_ns() - t0) / calls / 1e3)
    return statistics.median(rounds)


def run_small(seconds):
    rows = {}
    for dtype in DTYPES:
        for name, new, into in small_calls(dtype):
            rows[(name, dtype)] = (per_call_us(new, seconds), per_call_us(into, seconds))
    print("\nper call, 4 x 4, microseconds (new output / out=)")
    print(f"{'call':<8}" + "".join(f"{d:>20}" for d in DTYPES))
    misses = []
    for name in dict.fromkeys(n for n, _ in rows):
        cells = []
        base = rows[(name, "float32")]
        for dtype in DTYPES:
            new, into = rows[(name, dtype)]
            cells.append(f"{new:9.2f} /{into:8.2f}")
            for kind, value, ref in (("new", new, base[0]), ("out=", into, base[1])):
                if value > 1.3 * ref:
                    misses.append(f"{name} {dtype} {kind}: {value / ref:.2f}x float32")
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


def run_threads(counts, seconds):
    print("\nPython threads, 64 x 64 dwt_per + idwt_per with out=, pairs per second")
    print(f"{'threads':>8} {'float64':>12} {'x 1 thread':>11} {'mixed dtypes':>13}")
    base = None
    results = {}
    for t in counts:
        f64 = statistics.median(throughput(t, seconds, per_thread_arrays(["float64"])) for _ in range(3))
        mixed = statistics.median(throughput(t, seconds, per_thread_arrays(DTYPES)) for _ in range(3))
        base = base or (f64 if t == 1 else None)
        results[t] = (f64, mixed)
        scale = f"{f64 / base:11.2f}" if base else f"{'-':>11}"
        print(f"{t:>8} {f64:12.0f} {scale} {mixed:13.0f}")
    misses = []
    if not free_threaded():
        print("(the interpreter holds a GIL: the scaling goals apply to free-threaded CPython)")
        return misses
    if 1 in results and 8 in results and results[8][0] < 6 * results[1][0]:
        misses.append(f"8 threads reach {results[8][0] / results[1][0]:.2f}x one thread (goal 6x)")
    if 16 in results and 64 in results and results[64][1] < results[16][1]:
        misses.append(f"64 threads, mixed dtypes: {results[64][1] / results[16][1]:.2f}x of 16 threads")
    return misses


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    parser.add_argument("--part", choices=("all", "small", "threads"), default="all",
                        help="which measurements to run")
    parser.add_argument("--threads", default="1,2,4,8,16,64",
                        help="comma-separated Python thread counts")
    parser.add_argument("--seconds", type=float, default=0.5,
                        help="time per measurement")
    args = parser.parse_args()
    print(f"Python {platform.python_version()}{' free-threaded' if free_threaded() else ''}, "
          f"numpy {np.__version__}, VORL_NUM_THREADS={os.environ['VORL_NUM_THREADS']}, "
          f"{os.cpu_count()} hardware threads")
    misses = []
    if args.part in ("all", "small"):
        misses += run_small(args.seconds)
    if args.part in ("all", "threads"):
        misses += run_threads([int(t) for t in args.threads.split(",")], args.seconds)
    print("\ngoals: " + ("all met" if not misses else "missed"))
    for m in misses:
        print("  " + m)


if __name__ == "__main__":
    main()
