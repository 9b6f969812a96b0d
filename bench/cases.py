"""The benchmark matrix: what a case is, which sets of cases exist, and the
work a case must do at the least (its passes over memory)."""
from __future__ import annotations

import itertools
from dataclasses import asdict, dataclass

SHAPES = {
    "full": {"1d": (1 << 24,), "2d": (4096, 4096), "3d": (256, 256, 256)},
    # For smoke tests of the suite itself: the same code paths in milliseconds.
    "tiny": {"1d": (1 << 12,), "2d": (64, 64), "3d": (16, 16, 16)},
}
DIMS = ("1d", "2d", "3d")
DTYPES = ("float32", "float64", "complex128")
WAVELETS = ("Daubechies1", "Daubechies4", "Symlet6", "CDF9_7", "Bior4_4")
BCS = ("Symmetric", "Periodic")
LEVELS = ("1", "max")
LAYOUTS = ("C", "F")
OPS = ("dwt", "dwt_per", "lwt")
THREADS = ("all", "1")

# The PyWavelets name of each wavelet.  PyWavelets' bior4.4 is the CDF 9/7
# pair, so both CDF9_7 and Bior4_4 meet it.
PYWT_WAVELET = {
    "Daubechies1": "db1",
    "Daubechies4": "db4",
    "Symlet6": "sym6",
    "CDF9_7": "bior4.4",
    "Bior4_4": "bior4.4",
}

BASE = {"wavelet": "Daubechies4", "bc": "Symmetric", "level": "max", "layout": "C"}


@dataclass(frozen=True, order=True)
class Case:
    dims: str
    dtype: str
    layout: str
    op: str
    wavelet: str
    bc: str  # "-" for dwt_per, whose extension is always periodic
    level: str  # "1" or "max"
    threads: str  # "all" or "1"

    def label(self) -> str:
        return " ".join((self.dims, self.dtype, self.op, self.wavelet, self.bc, "L" + self.level,
                         self.layout, "T" + self.threads))

    def key(self) -> tuple:
        return (self.dims, self.dtype, self.layout, self.op, self.wavelet, self.bc, self.level,
                self.threads)

    def peer_mode(self) -> str:
        """The PyWavelets mode that extends the signal the way this case does."""
        if self.op == "dwt_per":
            return "periodization"
        if self.bc == "Symmetric":
            return "symmetric"
        # Periodic extension: PyWavelets' `periodic` mode is the same packed
        # transform; the lifting transform keeps the signal's length, like
        # `periodization`.
        return "periodic" if self.op == "dwt" else "periodization"

    def as_dict(self) -> dict:
        return asdict(self)


def make(dims, dtype, op, wavelet=BASE["wavelet"], bc=BASE["bc"], level=BASE["level"],
         layout=BASE["layout"], threads="all") -> Case:
    return Case(dims=dims, dtype=dtype, layout=layout, op=op, wavelet=wavelet,
                bc="-" if op == "dwt_per" else bc, level=level, threads=threads)


def _grid(dims=DIMS, dtypes=DTYPES, ops=OPS, wavelets=(BASE["wavelet"],), bcs=(BASE["bc"],),
          levels=(BASE["level"],), layouts=(BASE["layout"],), threads=THREADS):
    out = set()
    for d, t, o, w, b, lv, ly, th in itertools.product(dims, dtypes, ops, wavelets, bcs, levels,
                                                       layouts, threads):
        if ly == "F" and d == "1d":
            continue  # a 1-d array has one layout
        out.add(make(d, t, o, w, b, lv, ly, th))
    return out


def full_set():
    """Every combination the issue lists (1-d arrays have no second layout)."""
    return _grid(wavelets=WAVELETS, bcs=BCS, levels=LEVELS, layouts=LAYOUTS)


def standard_set():
    """The default run: every value of every parameter, each varied around a
    base case (Daubechies4, Symmetric, maximum level, C order) on every array
    rank, with and without threads, instead of the whole product."""
    s = set()
    s |= _grid()  # the core: ranks x element types x transforms
    s |= _grid(dtypes=("float64",), wavelets=WAVELETS)
    s |= _grid(dtypes=("float32", "float64"), levels=("1",))
    s |= _grid(dims=("2d", "3d"), layouts=("F",))
    s |= _grid(dtypes=("float64",), ops=("dwt", "lwt"), bcs=("Periodic",))
    return s


def quick_set():
    """A few minutes: the core in float32 and float64, and a transposed 2-d input."""
    s = _grid(dtypes=("float32", "float64"))
    s |= _grid(dims=("2d",), dtypes=("float64",), layouts=("F",))
    return s


def smoke_set():
    """One tiny case, with and without threads: checks that the suite runs."""
    return _grid(dims=("2d",), dtypes=("float64",), ops=("dwt",))


SETS = {"standard": standard_set, "quick": quick_set, "full": full_set, "smoke": smoke_set}


def select(cases, filters: dict[str, set[str]]):
    """Cases whose every filtered field has one of the given values."""
    return sorted(c for c in cases if all(getattr(c, k) in v for k, v in filters.items()))


# --- The floor -------------------------------------------------------------------

def coeff_len(n: int, width: int) -> int:
    return (n + width - 1) // 2 if (width // 2) % 2 == 1 else (n + width) // 2


def passes(case: Case, shape: tuple, width: int, levels: int) -> float:
    """Elements one direction of the transform must read and write, as a
    multiple of one copy of the signal (a read and a write of every element):
    each level and axis pass streams its block once."""
    size = 1
    for e in shape:
        size *= e
    cur = list(shape)
    total = 0
    for _ in range(levels):
        region = list(cur)  # grows axis by axis to the level's output extents
        nxt = list(cur)
        for axis in range(len(cur)):
            n = cur[axis]
            if case.op == "dwt":
                first = coeff_len(n, width)
                if first < 2:
                    continue
                out_n = 2 * first
            else:
                if n < 3:
                    continue
                first, out_n = (n + 1) // 2, n
            block = 1
            for e in region:
                block *= e
            total += block + block // n * out_n
            region[axis] = out_n
            nxt[axis] = first
        if nxt == cur:
            break
        cur = nxt
    return total / (2 * size)
