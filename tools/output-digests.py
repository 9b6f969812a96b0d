#!/usr/bin/env python3
"""Digests of every transform's output, to compare builds bit for bit.

Runs all twelve transforms for every wavelet, element type and (where the
transform takes one) boundary mode on fixed inputs: a 2-d array, a strided
3-d view transformed along two of its axes, and a lane long enough to be
split over the worker pool.  Writes one SHA-256 of the output's bytes per
call as JSON.  Builds with other compilers, C++ libraries or processors must
give the same file: rounding is part of the results.

    python3 tools/output-digests.py > gcc.json
    PYTHONPATH=other-build/pkg python3 tools/output-digests.py > clang.json
    cmp gcc.json clang.json
"""
import argparse
import hashlib
import json
import sys

import numpy as np

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W

WITH_BC = ["lwt", "ilwt", "lwt_adj", "ilwt_adj", "dwt", "idwt", "dwt_adj", "idwt_adj"]
PERIODIC = ["dwt_per", "idwt_per", "dwt_per_adj", "idwt_per_adj"]
# Those whose input is the packed array of get_dwt_shape, and which take the
# signal's shape.
FROM_PACKED = ["idwt", "dwt_adj"]
DTYPES = [np.float32, np.float64, np.complex64, np.complex128]


def members(enum):
    return sorted((n for n in dir(enum) if not n.startswith("_") and n != "width"),
                  key=lambda n: int(getattr(enum, n)))


def inputs(dtype):
    rng = np.random.default_rng(20261217)

    def draw(shape):
        x = rng.standard_normal(shape)
        if np.dtype(dtype).kind == "c":
            x = x + 1j * rng.standard_normal(shape)
        return x.astype(dtype)

    strided = draw((20, 9, 33))[::2, :, 1:].transpose(2, 1, 0)  # (32, 9, 10), no stride contiguous
    return [("2d", draw((37, 24)), None), ("strided", strided, (0, 2)), ("long", draw(70001), None)]


def digest(a):
    return hashlib.sha256(np.ascontiguousarray(a).tobytes()).hexdigest()[:32]


def run(name, wavelet, x, axes, bc):
    fn = getattr(vorl, name)
    kw = {"axes": axes}
    if bc is not None:
        kw["bc"] = bc
    if name in FROM_PACKED:
        packed = np.resize(x.ravel(), vorl.get_dwt_shape(wavelet, x.shape, axes=axes))
        return fn(wavelet, packed, x.shape, **kw)
    return fn(wavelet, x, **kw)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.parse_args()
    out = {}
    for dtype in DTYPES:
        cases = inputs(dtype)
        for wname in members(W):
            wavelet = getattr(W, wname)
            for name in WITH_BC + PERIODIC:
                for bname in (members(BC) if name in WITH_BC else [None]):
                    bc = getattr(BC, bname) if bname else None
                    for label, x, axes in cases:
                        key = f"{np.dtype(dtype).name} {wname} {name} {bname or '-'} {label}"
                        out[key] = digest(run(name, wavelet, x, axes, bc))
    json.dump(out, sys.stdout, indent=0, sort_keys=True)
    print()
    print(f"{len(out)} outputs", file=sys.stderr)


if __name__ == "__main__":
    main()
