"""Runs measurements in a process of its own and reports each as one line
`RESULT <json>` on stdout.  The driver (run.py) starts one worker per thread
setting, because vorl's worker pool takes its size from VORL_NUM_THREADS once,
on first use.

Tasks arrive as one JSON list on stdin:
  {"kind": "vorl", "case": {...}, "sizes": "full"}   one case, both directions
  {"kind": "peer", "case": {...}, "level": L, "sizes": ...}  PyWavelets on it
  {"kind": "floor", "nbytes": B, "threads": T}       a T-thread copy of B bytes
"""
from __future__ import annotations

import gc
import importlib.metadata
import json
import os
import statistics
import sys
import time
import warnings
from concurrent.futures import ThreadPoolExecutor

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases as cs  # noqa: E402

REPS = {"min": 3, "max": 9, "budget": 1.0}


# --- Timing and memory -------------------------------------------------------------

def timed(fn):
    """Median seconds of fn() over several runs after one warm-up run: at least
    REPS["min"] runs, more while they take under REPS["budget"] seconds in all."""
    fn()
    times = []
    while len(times) < REPS["max"]:
        t0 = time.perf_counter()
        result = fn()
        times.append(time.perf_counter() - t0)
        del result
        if len(times) >= REPS["min"] and sum(times) >= REPS["budget"]:
            break
    return statistics.median(times), len(times)


def _status_kb(field):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    return None


def _reset_peak():
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


def nbytes(obj):
    if isinstance(obj, np.ndarray):
        return obj.nbytes
    if isinstance(obj, dict):
        return sum(nbytes(v) for v in obj.values())
    if isinstance(obj, (list, tuple)):
        return sum(nbytes(v) for v in obj)
    return 0


def peak_extra(fn):
    """Bytes the process's resident set grew to during fn() beyond what it held
    before and the result fn returns; None where Linux cannot tell."""
    gc.collect()
    if not _reset_peak():
        return None
    base = _status_kb("VmRSS")
    result = fn()
    peak = _status_kb("VmHWM")
    if base is None or peak is None:
        return None
    return max(0, peak - base - nbytes(result))


# --- Inputs ----------------------------------------------------------------------

_input_cache: dict = {}


def make_input(case, sizes):
    key = (case.dims, case.dtype, case.layout, sizes)
    if key not in _input_cache:
        _input_cache.clear()
        gc.collect()
        shape = cs.SHAPES[sizes][case.dims]
        rng = np.random.default_rng(7)
        if case.dtype.startswith("complex"):
            x = (rng.standard_normal(shape) + 1j * rng.standard_normal(shape)).astype(case.dtype)
        else:
            x = rng.standard_normal(shape).astype(case.dtype)
        if case.layout == "F":
            x = np.asfortranarray(x)
        _input_cache[key] = x
    return _input_cache[key]


# --- Measurements ------------------------------------------------------------------

def vorl_pair(case, x):
    """(forward, inverse of a given coefficient array, level count)."""
    import vorl

    w = getattr(vorl.Wavelet, case.wavelet)
    level = 1 if case.level == "1" else vorl.max_level_nd(w, x.shape)
    if case.op == "dwt":
        bc = getattr(vorl.BoundaryCondition, case.bc)
        return (lambda: vorl.dwt(w, x, bc=bc, level=level),
                lambda c: vorl.idwt(w, c, x.shape, bc=bc, level=level), level)
    if case.op == "dwt_per":
        return (lambda: vorl.dwt_per(w, x, level=level),
                lambda c: vorl.idwt_per(w, c, level=level), level)
    bc = getattr(vorl.BoundaryCondition, case.bc)
    return (lambda: vorl.lwt(w, x, bc=bc, level=level),
            lambda c: vorl.ilwt(w, c, bc=bc, level=level), level)


def measure_vorl(case, sizes):
    import vorl

    x = make_input(case, sizes)
    forward, inverse, level = vorl_pair(case, x)
    coeffs = forward()
    back = inverse(coeffs)
    scale = float(np.max(np.abs(x))) or 1.0
    error = float(np.max(np.abs(back - x))) / scale
    del back
    t_fwd, reps_fwd = timed(forward)
    t_inv, reps_inv = timed(lambda: inverse(coeffs))
    mem_inv = peak_extra(lambda: inverse(coeffs))
    del coeffs
    mem_fwd = peak_extra(forward)
    width = getattr(vorl.Wavelet, case.wavelet).width()
    return {
        "case": case.as_dict(), "shape": list(x.shape), "nbytes": x.nbytes, "levels": level,
        "passes": cs.passes(case, x.shape, width, level), "t_fwd": t_fwd, "t_inv": t_inv,
        "reps": [reps_fwd, reps_inv], "mem_fwd": mem_fwd, "mem_inv": mem_inv,
        "roundtrip_error": error,
    }


def measure_peer(case, level, sizes):
    try:
        import pywt
    except ImportError:
        return {"case": case.as_dict(), "error": "PyWavelets is not installed"}
    x = make_input(case, sizes)
    w, mode = cs.PYWT_WAVELET[case.wavelet], case.peer_mode()
    warnings.simplefilter("ignore")  # levels beyond PyWavelets' own maximum are fine
    if level == 1:
        forward = lambda: pywt.dwtn(x, w, mode=mode)  # noqa: E731
        inverse = lambda c: pywt.idwtn(c, w, mode=mode)  # noqa: E731
    else:
        forward = lambda: pywt.wavedecn(x, w, mode=mode, level=level)  # noqa: E731
        inverse = lambda c: pywt.waverecn(c, w, mode=mode)  # noqa: E731
    coeffs = forward()
    t_fwd, reps_fwd = timed(forward)
    t_inv, reps_inv = timed(lambda: inverse(coeffs))
    mem_inv = peak_extra(lambda: inverse(coeffs))
    del coeffs
    mem_fwd = peak_extra(forward)
    return {"case": case.as_dict(), "mode": mode, "pywt_wavelet": w, "levels": level,
            "version": importlib.metadata.version("PyWavelets"), "t_fwd": t_fwd, "t_inv": t_inv,
            "reps": [reps_fwd, reps_inv], "mem_fwd": mem_fwd, "mem_inv": mem_inv}


def measure_floor(nbytes_, threads):
    """Median seconds of one copy of nbytes between two resident arrays, cut
    into `threads` contiguous parts copied at once (numpy leaves the
    interpreter while it copies)."""
    src = np.ones(max(1, nbytes_ // 8))
    dst = np.zeros_like(src)
    bounds = np.linspace(0, src.size, threads + 1).astype(int)
    parts = [(src[a:b], dst[a:b]) for a, b in zip(bounds[:-1], bounds[1:])]
    if threads == 1:
        t, reps = timed(lambda: np.copyto(dst, src))
    else:
        with ThreadPoolExecutor(threads) as pool:
            t, reps = timed(lambda: list(pool.map(lambda p: np.copyto(p[1], p[0]), parts)))
    return {"nbytes": nbytes_, "threads": threads, "t_copy": t, "reps": reps}


def main():
    tasks = json.load(sys.stdin)
    for task in tasks:
        REPS.update(task.get("reps", {}))
        kind = task["kind"]
        try:
            if kind == "floor":
                out = measure_floor(task["nbytes"], task["threads"])
            else:
                case = cs.Case(**task["case"])
                if kind == "vorl":
                    out = measure_vorl(case, task["sizes"])
                else:
                    out = measure_peer(case, task["level"], task["sizes"])
        except Exception as e:  # report and go on with the next task
            out = {"error": f"{type(e).__name__}: {e}", **{k: v for k, v in task.items() if k != "reps"}}
        out["kind"] = kind
        print("RESULT " + json.dumps(out), flush=True)


if __name__ == "__main__":
    main()
