"""Turns the workers' measurements into result rows, the goal check and the
printed tables."""
from __future__ import annotations

import cases as cs

GOALS = {
    "one_thread_vs_pywt": "1 thread, 2-d and 3-d: at least 5x faster than PyWavelets",
    "all_threads_vs_floor": "all threads: within 2x the memory-bandwidth floor",
    "float32_vs_float64": "float32 at least 1.6x faster than float64 on the same case",
    "fortran_vs_c": "Fortran-order input at most 1.3x the time of the C-order one",
}


def peer_key(case, levels):
    return (case.dims, case.dtype, case.layout, cs.PYWT_WAVELET[case.wavelet], case.peer_mode(), levels)


def _ms(t):
    return "-" if t is None else f"{t * 1e3:.1f}"


def progress_line(r):
    if "error" in r:
        return f"{r['kind']} {r.get('case', '')}: ERROR {r['error']}"
    if r["kind"] == "floor":
        gbs = 2 * r["nbytes"] / r["t_copy"] / 1e9
        return f"floor: copy of {r['nbytes'] / 2**20:.0f} MiB on {r['threads']} thread(s): " \
               f"{_ms(r['t_copy'])} ms ({gbs:.1f} GB/s read+write)"
    label = cs.Case(**r["case"]).label()
    if r["kind"] == "peer":
        label = f"PyWavelets {r['pywt_wavelet']} {r['mode']} L{r['levels']} for {label}"
    return f"{label}: fwd {_ms(r['t_fwd'])} ms, inv {_ms(r['t_inv'])} ms"


def _extra(r):
    vals = [v for v in (r.get("mem_fwd"), r.get("mem_inv")) if v is not None]
    return max(vals) if vals else None


def combine(raw):
    floors = {}
    for r in raw:
        if r["kind"] == "floor" and "error" not in r:
            floors[r["nbytes"], "1" if r["threads"] == 1 else "all"] = r
    peers = {}
    for r in raw:
        if r["kind"] == "peer" and "error" not in r:
            peers[peer_key(cs.Case(**r["case"]), r["levels"])] = r
    rows = []
    for r in raw:
        if r["kind"] != "vorl" or "error" in r:
            continue
        case = cs.Case(**r["case"])
        t = r["t_fwd"] + r["t_inv"]
        row = {**r["case"], "shape": r["shape"], "levels": r["levels"], "nbytes": r["nbytes"],
               "t_fwd": r["t_fwd"], "t_inv": r["t_inv"], "t": t, "mem_extra": _extra(r),
               "roundtrip_error": r["roundtrip_error"], "passes": r["passes"]}
        row["mem_extra_ratio"] = None if row["mem_extra"] is None else row["mem_extra"] / r["nbytes"]
        peer = peers.get(peer_key(case, r["levels"]))
        if peer:
            tp = peer["t_fwd"] + peer["t_inv"]
            row.update(pywt_mode=peer["mode"], pywt_t=tp, pywt_mem_extra=_extra(peer), speedup=tp / t)
        else:
            row.update(pywt_mode=None, pywt_t=None, pywt_mem_extra=None, speedup=None)
        floor = floors.get((r["nbytes"], case.threads))
        if floor:
            # Forward and inverse each stream their passes once.
            row["floor_t"] = 2 * r["passes"] * floor["t_copy"]
            row["floor_ratio"] = t / row["floor_t"]
        else:
            row["floor_t"] = row["floor_ratio"] = None
        rows.append(row)
    rows.sort(key=lambda x: cs.Case(**{k: x[k] for k in cs.Case.__dataclass_fields__}).key())
    return rows


def _case(row):
    return cs.Case(**{k: row[k] for k in cs.Case.__dataclass_fields__})


def _pairs(rows, field, a, b):
    """(row with field == a, row with field == b) for cases equal otherwise."""
    index = {}
    for r in rows:
        key = tuple((k, r[k]) for k in cs.Case.__dataclass_fields__ if k != field)
        index.setdefault(key, {})[r[field]] = r
    return [(v[a], v[b]) for v in index.values() if a in v and b in v]


def goals(rows):
    out = {}
    checks = []
    for r in rows:
        if r["threads"] == "1" and r["dims"] != "1d" and r["speedup"] is not None:
            checks.append(("one_thread_vs_pywt", r, r["speedup"], r["speedup"] >= 5))
        if r["threads"] == "all" and r["floor_ratio"] is not None:
            checks.append(("all_threads_vs_floor", r, r["floor_ratio"], r["floor_ratio"] <= 2))
    for f32, f64 in _pairs(rows, "dtype", "float32", "float64"):
        ratio = f64["t"] / f32["t"]
        checks.append(("float32_vs_float64", f32, ratio, ratio >= 1.6))
    for f, c in _pairs(rows, "layout", "F", "C"):
        ratio = f["t"] / c["t"]
        checks.append(("fortran_vs_c", f, ratio, ratio <= 1.3))
    for name, text in GOALS.items():
        mine = [c for c in checks if c[0] == name]
        misses = sorted((c for c in mine if not c[3]), key=lambda c: c[2],
                        reverse=name in ("all_threads_vs_floor", "fortran_vs_c"))
        out[name] = {
            "goal": text, "checked": len(mine), "met": len(mine) - len(misses),
            "misses": [{"case": _case(c[1]).label(), "value": round(c[2], 3)} for c in misses],
        }
    return out


def goals_text(g):
    lines = ["Goals:"]
    for item in g.values():
        lines.append(f"  {item['goal']}: {item['met']}/{item['checked']} met")
        for m in item["misses"][:12]:
            lines.append(f"      miss {m['value']:7.2f}  {m['case']}")
        if len(item["misses"]) > 12:
            lines.append(f"      ... and {len(item['misses']) - 12} more")
    return "\n".join(lines)


def _num(v, fmt):
    return "-" if v is None else format(v, fmt)


def table(rows):
    head = (f"{'case':<58} {'fwd ms':>8} {'inv ms':>8} {'total ms':>9} {'pywt ms':>9} {'x pywt':>7} "
            f"{'floor ms':>9} {'/floor':>7} {'extra MiB':>10} {'x in':>5}")
    lines = [head, "-" * len(head)]
    for r in rows:
        extra = None if r["mem_extra"] is None else r["mem_extra"] / 2**20
        lines.append(
            f"{_case(r).label():<58} {_ms(r['t_fwd']):>8} {_ms(r['t_inv']):>8} {_ms(r['t']):>9} "
            f"{_ms(r['pywt_t']):>9} {_num(r['speedup'], '.1f'):>7} {_ms(r['floor_t']):>9} "
            f"{_num(r['floor_ratio'], '.2f'):>7} {_num(extra, '.0f'):>10} "
            f"{_num(r['mem_extra_ratio'], '.2f'):>5}")
    return "\n".join(lines)


def headline_markdown(rows, info):
    """The base cases (Daubechies4, Symmetric, all levels, C order), forward +
    inverse, one row per rank, element type and transform."""
    index = {}
    for r in rows:
        if (r["wavelet"], r["bc"] if r["op"] != "dwt_per" else "Symmetric", r["level"], r["layout"]) == (
                cs.BASE["wavelet"], cs.BASE["bc"], cs.BASE["level"], cs.BASE["layout"]):
            index[r["dims"], r["dtype"], r["op"], r["threads"]] = r
    m = info["machine"]
    out = [f"Machine: {m['processor']}, {m['usable_cpus']} threads. Forward + inverse, "
           f"{cs.BASE['wavelet']}, {cs.BASE['bc']} (dwt_per: periodic), all levels, C order.",
           "",
           "| array | dtype | transform | all threads ms | / floor | x PyWavelets | 1 thread ms | x PyWavelets |",
           "|---|---|---|---:|---:|---:|---:|---:|"]
    shapes = info["shapes"]
    for dims in cs.DIMS:
        for dtype in cs.DTYPES:
            for op in cs.OPS:
                a, one = index.get((dims, dtype, op, "all")), index.get((dims, dtype, op, "1"))
                if not a and not one:
                    continue
                shape = "x".join(str(e) for e in shapes[dims])
                cells = [shape, dtype, op]
                for r, with_floor in ((a, True), (one, False)):
                    if r is None:
                        cells += ["-", "-", "-"] if with_floor else ["-", "-"]
                        continue
                    cells.append(_ms(r["t"]))
                    if with_floor:
                        cells.append(_num(r["floor_ratio"], ".2f"))
                    cells.append(_num(r["speedup"], ".1f"))
                out.append("| " + " | ".join(cells) + " |")
    return "\n".join(out)
