"""A short tour: the three transform families, each with its inverse and the
adjoints of both.

    python quickstart.py [--size N]

For every family it prints the round-trip error |inverse(forward(x)) - x| and
the adjoint identities <F x, v> = <x, F* v> (forward) and <I c, u> = <c, I* u>
(inverse), as the relative gap between the two sides.
"""
import argparse

import numpy as np

import vorl
from vorl import BoundaryCondition, Wavelet


def relative_gap(a, b):
    return abs(a - b) / max(abs(a), abs(b), np.finfo(float).tiny)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    parser.add_argument("--size", type=int, default=256,
                        help="rows of the test array (its columns: size * 3 // 4)")
    args = parser.parse_args(argv)
    if args.size < 2:
        parser.error("--size must be at least 2, for at least one column")

    rng = np.random.default_rng(0)
    shape = (args.size, args.size * 3 // 4)
    x = rng.standard_normal(shape)
    w, bc = Wavelet.CDF9_7, BoundaryCondition.Symmetric
    level = vorl.max_level_nd(w, shape)
    print(f"array {shape}, {w!r}, {bc!r}: level=0 runs {level} levels")
    print(f"packed dwt shape: {vorl.get_dwt_shape(w, shape)}")

    # Each family: forward, inverse, adjoint of the forward, adjoint of the
    # inverse, all with the same wavelet, axes and level.
    families = {
        "lwt": (lambda v: vorl.lwt(w, v, bc=bc),
                lambda c: vorl.ilwt(w, c, bc=bc),
                lambda c: vorl.lwt_adj(w, c, bc=bc),
                lambda v: vorl.ilwt_adj(w, v, bc=bc)),
        # The packed output is larger than x; idwt and dwt_adj take the
        # signal's shape (or an output array) as their third argument.
        "dwt": (lambda v: vorl.dwt(w, v, bc=bc),
                lambda c: vorl.idwt(w, c, shape, bc=bc),
                lambda c: vorl.dwt_adj(w, c, shape, bc=bc),
                lambda v: vorl.idwt_adj(w, v, bc=bc)),
        # Always periodic: no bc argument.
        "dwt_per": (lambda v: vorl.dwt_per(w, v),
                    lambda c: vorl.idwt_per(w, c),
                    lambda c: vorl.dwt_per_adj(w, c),
                    lambda v: vorl.idwt_per_adj(w, v)),
    }
    print(f"{'family':<8} {'coefficients':>13} {'round trip':>11} {'<Fx,v>=<x,F*v>':>15} "
          f"{'<Ic,u>=<c,I*u>':>15}")
    for name, (forward, inverse, forward_adj, inverse_adj) in families.items():
        c = forward(x)
        error = np.max(np.abs(inverse(c) - x))
        v = rng.standard_normal(c.shape)
        forward_gap = relative_gap(np.vdot(v, c), np.vdot(forward_adj(v), x))
        u = rng.standard_normal(shape)
        inverse_gap = relative_gap(np.vdot(u, inverse(v)), np.vdot(inverse_adj(u), v))
        print(f"{name:<8} {str(c.shape):>13} {error:>11.1e} {forward_gap:>15.1e} "
              f"{inverse_gap:>15.1e}")

    # In a loop, write into arrays made once: same bits, no new output.
    out = np.empty(shape)
    coeffs = vorl.dwt_per(w, x, out=out)
    assert coeffs is out
    np.testing.assert_array_equal(out, vorl.dwt_per(w, x))
    print("dwt_per(..., out=out) wrote the same values into out")


if __name__ == "__main__":
    main()
