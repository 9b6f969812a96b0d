"""Where each sub-band of a coefficient array sits, and level-dependent
thresholding with it.

    python subbands.py [--size N]

`subband_slices` is the function the README's "Coefficient layout" section
shows; copy it into your own code (it needs only vorl).  Run as a script, this
file prints the layout of a small 2-d transform and denoises a noisy
piecewise-smooth signal by thresholding every level's details with a
threshold of its own.
"""
import argparse
import itertools

import numpy as np

import vorl
from vorl import Wavelet


def subband_slices(transform, wavelet, shape, *, axes=None, level=0):
    """Slices of every sub-band in the output of `transform` ("dwt",
    "dwt_per" or "lwt") of an array of `shape`, called with the same
    `wavelet`, `axes` and `level`; the inverse and the adjoints use the same
    layout.  Returns [approximation, details of the coarsest level, ...,
    details of level 1], in pywt.wavedecn's order: the approximation is a
    tuple of slices, the details of a level a dict from keys such as "ad"
    (one letter per transformed axis, ascending: "a" approximation, "d"
    detail along that axis) to tuples of slices.  Levels that change nothing
    are left out, and so are the samples `lwt` leaves behind: at a level that
    transforms other axes, it halves a block of 2 without lifting it.  The
    block's second sample, where it is the approximation along every other
    axis too, is no detail and no later level reaches it: it is in no band.
    That level's bands take both samples as the approximation along that axis.
    """
    if transform not in ("dwt", "dwt_per", "lwt"):
        raise ValueError(f"unknown transform {transform!r}")
    ndim = len(shape)
    axes = sorted({a % ndim for a in (range(ndim) if axes is None else np.atleast_1d(axes))})
    if level == 0:
        level = vorl.max_level_nd(wavelet, shape, axes=axes)
    w = wavelet.width()
    k = w - 1 if (w // 2) % 2 else w
    cur = list(shape)  # the block each axis splits at the next level
    end = list(vorl.get_dwt_shape(wavelet, shape, axes=axes, level=level)
               if transform == "dwt" else shape)  # where that level's coefficients end
    levels = []
    for _ in range(level):
        parts = {}
        for a in axes:
            if transform == "dwt":
                first = second = (cur[a] + k) // 2
                parts[a] = (first, second, first >= 2)
            else:
                parts[a] = (cur[a] - cur[a] // 2, cur[a] // 2, cur[a] >= 3)
        if not any(transformed for _, _, transformed in parts.values()):
            break  # this level and every later one change nothing
        choices = []
        for a in axes:
            first, second, transformed = parts[a]
            if transformed:
                choices.append([("a", slice(0, first)), ("d", slice(end[a] - second, end[a]))])
                cur[a], end[a] = first, end[a] - second
            else:
                choices.append([("a", slice(0, cur[a]))])
                if transform == "lwt" and cur[a] == 2:
                    # Its second sample is a raw approximation, no detail,
                    # and the next level's block leaves it out.
                    cur[a], end[a] = 1, 1
        details = {}
        for combo in itertools.product(*choices):
            key = "".join(letter for letter, _ in combo)
            if "d" in key:
                index = [slice(None)] * ndim
                for a, (_, part) in zip(axes, combo):
                    index[a] = part
                details[key] = tuple(index)
        levels.append(details)
    approx = [slice(None)] * ndim
    for a in axes:
        approx[a] = slice(0, cur[a])
    return [tuple(approx)] + levels[::-1]


def soft(c, t):
    """Soft thresholding; complex values keep their phase."""
    magnitude = np.abs(c)
    return c * np.maximum(1 - t / np.maximum(magnitude, np.finfo(float).tiny), 0)


def describe(transform, wavelet, shape, level):
    bands = subband_slices(transform, wavelet, shape, level=level)

    def span(index):
        return " x ".join(f"{s.start}:{s.stop}" for s in index)

    print(f"{transform}({wavelet!r}, shape {shape}, level={level}):")
    print(f"  approximation          {span(bands[0])}")
    for depth, details in enumerate(bands[1:]):
        for key, index in details.items():
            print(f"  level {len(bands) - 1 - depth} detail {key:<8} {span(index)}")


def piecewise_smooth_signal(n):
    t = np.linspace(0, 1, n, endpoint=False)
    return np.where(t < 0.3, np.sin(6 * t), 0.4) + np.where(t > 0.7, t ** 2, 0.0)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    parser.add_argument("--size", type=int, default=4096, help="signal length")
    args = parser.parse_args(argv)
    if args.size < 1:
        parser.error("--size must be at least 1")

    describe("dwt", Wavelet.Daubechies3, (12, 20), 2)
    describe("dwt_per", Wavelet.Daubechies3, (12, 20), 2)

    rng = np.random.default_rng(0)
    clean = piecewise_smooth_signal(args.size)
    sigma = 0.05
    noisy = clean + sigma * rng.standard_normal(args.size)
    w = Wavelet.Daubechies4
    print(f"\nlevel-dependent soft thresholds, {w!r}, {args.size} samples, noise {sigma}:")
    print(f"  noisy input: error {np.linalg.norm(noisy - clean) / np.sqrt(args.size):.4f}")
    if vorl.max_level(w, args.size) == 0:
        print(f"  no level fits in {args.size} samples: nothing to threshold")
        return
    # The lifting transform runs with periodic extension: under the other
    # modes its inverse can amplify what thresholding changes (see the
    # README's operator norms).
    periodic = vorl.BoundaryCondition.Periodic
    for transform, forward, inverse in (
            ("dwt", lambda x: vorl.dwt(w, x), lambda c: vorl.idwt(w, c, noisy.shape)),
            ("dwt_per", lambda x: vorl.dwt_per(w, x), lambda c: vorl.idwt_per(w, c)),
            ("lwt", lambda x: vorl.lwt(w, x, bc=periodic), lambda c: vorl.ilwt(w, c, bc=periodic))):
        c = forward(noisy)
        bands = subband_slices(transform, w, noisy.shape)
        # The noise level from the finest details; each level is thresholded
        # at the universal threshold of its own coefficient count.
        finest = next(iter(bands[-1].values()))
        noise = np.median(np.abs(c[finest])) / 0.6745
        for details in bands[1:]:
            count = sum(c[index].size for index in details.values())
            for index in details.values():
                c[index] = soft(c[index], noise * np.sqrt(2 * np.log(count)))
        denoised = inverse(c)
        error = np.linalg.norm(denoised - clean) / np.sqrt(args.size)
        print(f"  {transform:<8} {len(bands) - 1} levels: error {error:.4f}")


if __name__ == "__main__":
    main()
