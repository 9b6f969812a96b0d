"""Wavelet-sparse deblurring and denoising with FISTA, the wavelet transform
and its adjoint as the operator.

    python denoise.py [--size N] [--iterations K] [--transform dwt_per|dwt] [--png PATH]

The image is x = W* c for wavelet coefficients c, where W is `dwt_per` (or
the packed `dwt` under `Zero`) and W* its adjoint; the solver minimises

    1/2 |A W* c - y|^2 + lam |c|_1      (the coarsest approximation is free)

for a blur A and a blurred, noisy observation y of a piecewise-smooth test
image made here, so nothing is downloaded.  FISTA's step is 1 / |W|^2 (the
blur has norm 1), with |W| found by power iteration.  It prints the PSNR and
the time of every iteration, beside the same solver on PyWavelets when that
is installed (for `dwt_per` only: PyWavelets' periodization mode, whose
synthesis is the adjoint of its analysis for an orthogonal wavelet, on
sizes whose blocks are all even).  With SciPy it wraps A W* as a
scipy.sparse.linalg.LinearOperator, estimates its norm by power iteration
through it and runs the solver through it; with matplotlib it saves a PNG of
the observation, the recovery and the convergence.
"""
import argparse
import importlib
import sys
import time
from pathlib import Path

import numpy as np

import vorl
from vorl import BoundaryCondition, Wavelet

sys.path.insert(0, str(Path(__file__).resolve().parent))
from subbands import soft, subband_slices  # noqa: E402


def optional(name):
    """The module, or None where it is not installed."""
    try:
        return importlib.import_module(name)
    except ImportError:
        return None


def piecewise_smooth_image(n):
    """Smooth regions with sharp edges between them, values in [0, 1]."""
    y, x = np.mgrid[0:n, 0:n] / n
    img = 0.25 + 0.3 * x + 0.1 * np.sin(3 * np.pi * y) * x
    img = np.where((x - 0.35) ** 2 + (y - 0.4) ** 2 < 0.2 ** 2, 0.95 - 0.5 * y, img)
    img = np.where((np.abs(x - 0.72) < 0.15) & (np.abs(y - 0.7) < 0.2),
                   0.1 + 0.25 * np.cos(3 * np.pi * x) ** 2, img)
    return np.where(y > 1.05 - 0.4 * x, 0.6 + 0.3 * x * y, img)


def gaussian_blur(shape, width):
    """The real Fourier transform of a periodic Gaussian blur (its own adjoint)."""
    k0, k1 = np.fft.fftfreq(shape[0]), np.fft.rfftfreq(shape[1])
    return np.exp(-2 * (np.pi * width) ** 2 * (k0[:, None] ** 2 + k1[None, :] ** 2))


def apply_blur(kernel, x):
    return np.fft.irfft2(np.fft.rfft2(x) * kernel, s=x.shape)


def psnr(x, reference):
    return 10 * np.log10(1.0 / np.mean((x - reference) ** 2))


def operator_norm(forward, adjoint, shape, iterations=200, seed=0):
    """Largest singular value of `forward`, by power iteration on adjoint(forward(.))."""
    v = np.random.default_rng(seed).standard_normal(shape)
    for _ in range(iterations):
        v = adjoint(forward(v / np.sqrt(np.sum(np.abs(v) ** 2))))
    return float(np.sum(np.abs(v) ** 2) ** 0.25)  # the square root of |v|


class VorlWavelets:
    """W and W* with vorl, each writing into an array made once: a solver
    loop then allocates no transform outputs."""

    def __init__(self, transform, wavelet, shape, level):
        self.transform, self.wavelet, self.level = transform, wavelet, level
        self.bc = BoundaryCondition.Zero
        if transform == "dwt":
            self.coeff_shape = vorl.get_dwt_shape(wavelet, shape, level=level)
        else:
            self.coeff_shape = tuple(shape)
        self._coeffs = np.empty(self.coeff_shape)
        self._image = np.empty(shape)

    def analyze(self, x):
        if self.transform == "dwt":
            return vorl.dwt(self.wavelet, x, bc=self.bc, level=self.level, out=self._coeffs)
        return vorl.dwt_per(self.wavelet, x, level=self.level, out=self._coeffs)

    def synthesize(self, c):
        if self.transform == "dwt":
            return vorl.dwt_adj(self.wavelet, c, self._image, bc=self.bc, level=self.level)
        return vorl.dwt_per_adj(self.wavelet, c, level=self.level, out=self._image)

    def free_coefficients(self, shape):
        """Where the penalty does not apply: the coarsest approximation."""
        mask = np.zeros(self.coeff_shape, bool)
        mask[subband_slices(self.transform, self.wavelet, shape, level=self.level)[0]] = True
        return mask


class PywtWavelets:
    """The same W and W* for `dwt_per` with PyWavelets: periodization mode,
    coefficients flattened with coeffs_to_array."""

    def __init__(self, pywt, name, shape, level):
        self.pywt, self.name, self.level = pywt, name, level
        coeffs = pywt.wavedec2(np.zeros(shape), name, mode="periodization", level=level)
        array, self._slices = pywt.coeffs_to_array(coeffs)
        self.coeff_shape = array.shape

    def analyze(self, x):
        coeffs = self.pywt.wavedec2(x, self.name, mode="periodization", level=self.level)
        return self.pywt.coeffs_to_array(coeffs)[0]

    def synthesize(self, c):
        coeffs = self.pywt.array_to_coeffs(c, self._slices, output_format="wavedec2")
        return self.pywt.waverec2(coeffs, self.name, mode="periodization")

    def free_coefficients(self, shape):
        mask = np.zeros(self.coeff_shape, bool)
        mask[self._slices[0]] = True
        return mask


def fista(forward, adjoint, y, free, lam, step, iterations, on_iteration):
    """FISTA for 1/2 |forward(c) - y|^2 + lam |c|_1 over the coefficients
    that are not `free`.  Calls on_iteration(k, c) after each iteration."""
    c = np.zeros(free.shape)
    z = c.copy()
    t = 1.0
    threshold = np.where(free, 0.0, lam * step)
    for k in range(iterations):
        c_next = soft(z - step * adjoint(forward(z) - y), threshold)
        t_next = (1 + np.sqrt(1 + 4 * t * t)) / 2
        z = c_next + ((t - 1) / t_next) * (c_next - c)
        c, t = c_next, t_next
        on_iteration(k, c)
    return c


def solve(wavelets, kernel, y, clean, lam, iterations):
    """Runs FISTA with W* = wavelets.synthesize.  Returns the image, the PSNR
    and the seconds of each iteration, the seconds spent in W and W*, and |W|."""
    in_transforms = [0.0]

    def timed(fn, arg):
        t = time.perf_counter()
        result = fn(arg)
        in_transforms[0] += time.perf_counter() - t
        return result

    def forward(c):
        return apply_blur(kernel, timed(wavelets.synthesize, c))

    def adjoint(r):
        return timed(wavelets.analyze, apply_blur(kernel, r))

    shape = y.shape
    # |A| = 1 (a normalised blur), so |A W*|^2 <= |W|^2: a safe step.
    norm = operator_norm(wavelets.analyze, wavelets.synthesize, shape)
    psnrs, times = [], []
    start = [time.perf_counter()]

    def on_iteration(k, c):
        times.append(time.perf_counter() - start[0])
        psnrs.append(psnr(wavelets.synthesize(c), clean))
        start[0] = time.perf_counter()

    c = fista(forward, adjoint, y, wavelets.free_coefficients(shape), lam, 1 / norm ** 2,
              iterations, on_iteration)
    return wavelets.synthesize(c).copy(), psnrs, times, in_transforms[0], norm


def linear_operator_check(scipy_linalg, wavelets, kernel, y, lam, iterations, norm, recovered):
    """A W* as a LinearOperator: its norm by power iteration through it, and
    the solver run through it."""
    shape, coeff_shape = y.shape, wavelets.coeff_shape
    op = scipy_linalg.LinearOperator(
        (y.size, int(np.prod(coeff_shape))), dtype=np.float64,
        matvec=lambda c: apply_blur(kernel, wavelets.synthesize(c.reshape(coeff_shape))).ravel(),
        rmatvec=lambda r: wavelets.analyze(apply_blur(kernel, r.reshape(shape))).ravel().copy())
    # A few steps suffice to show the operator at work; svds would take
    # seconds to minutes here, its ARPACK iterations contending for BLAS
    # threads on a loaded machine.
    steps = 30
    estimate = operator_norm(op.matvec, op.rmatvec, op.shape[1], iterations=steps)
    print(f"LinearOperator {op.shape}: largest singular value at least {estimate:.4f} after "
          f"{steps} power-iteration steps through it (at most |A| |W| = {norm:.4f})")
    free = wavelets.free_coefficients(shape).ravel()
    c = fista(op.matvec, op.rmatvec, y.ravel(), free, lam, 1 / norm ** 2, iterations,
              lambda k, c: None)
    x = wavelets.synthesize(c.reshape(coeff_shape))
    print(f"FISTA through the LinearOperator: largest difference to the direct run "
          f"{np.max(np.abs(x - recovered)):.1e}")


def save_png(plt, path, y, recovered, clean, curves):
    fig, axes = plt.subplots(1, 3, figsize=(13, 4.4))
    for ax, img, title in ((axes[0], y, f"observed, PSNR {psnr(y, clean):.2f} dB"),
                           (axes[1], recovered, f"recovered, PSNR {psnr(recovered, clean):.2f} dB")):
        ax.imshow(img, cmap="gray", vmin=0, vmax=1)
        ax.set_title(title)
        ax.axis("off")
    for label, values in curves.items():
        axes[2].plot(np.arange(1, len(values) + 1), values, label=label)
    axes[2].set_xlabel("iteration")
    axes[2].set_ylabel("PSNR (dB)")
    axes[2].legend()
    axes[2].set_title("convergence")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)
    print(f"saved {path}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    parser.add_argument("--size", type=int, default=256, help="image side in pixels")
    parser.add_argument("--iterations", type=int, default=40, help="FISTA iterations")
    parser.add_argument("--transform", choices=("dwt_per", "dwt"), default="dwt_per",
                        help="W: the periodic transform, or the packed one under Zero")
    parser.add_argument("--png", default="denoise.png", help="where matplotlib saves the figure")
    args = parser.parse_args(argv)
    for name in ("size", "iterations"):
        if getattr(args, name) < 1:
            parser.error(f"--{name} must be at least 1")

    wavelet, name = Wavelet.Daubechies4, "db4"
    shape = (args.size, args.size)
    level = vorl.max_level_nd(wavelet, shape)
    clean = piecewise_smooth_image(args.size)
    kernel = gaussian_blur(shape, width=1.5)
    noise = 0.02
    y = apply_blur(kernel, clean) + noise * np.random.default_rng(0).standard_normal(shape)
    lam = 0.01
    print(f"{args.size} x {args.size} image, Gaussian blur of width 1.5, noise {noise}; "
          f"{args.transform} with {wavelet!r}, {level} levels, lambda {lam}")
    print(f"observed: PSNR {psnr(y, clean):.2f} dB")

    print(f"FISTA with vorl, {args.iterations} iterations...", flush=True)
    ours = VorlWavelets(args.transform, wavelet, shape, level)
    recovered, psnrs, times, in_transforms, norm = solve(ours, kernel, y, clean, lam,
                                                         args.iterations)
    print(f"|W| by power iteration: {norm:.4f}")
    columns = {"PSNR dB": psnrs, "ms": times}
    summary = [f"vorl {np.mean(times) * 1e3:.2f} ms ({in_transforms / len(times) * 1e3:.2f} "
               "in W and W*)"]

    pywt = optional("pywt")
    if pywt is None:
        print("PyWavelets is not installed: no comparison")
    elif args.transform != "dwt_per":
        print("PyWavelets has no adjoint of wavedec2 outside periodization: no comparison for dwt")
    elif args.size % 2 ** level:
        print(f"PyWavelets' periodization pads odd blocks where dwt_per does not: no comparison "
              f"unless the size is a multiple of 2**{level}")
    else:
        print("FISTA with PyWavelets...", flush=True)
        peer = PywtWavelets(pywt, name, shape, level)
        _, peer_psnrs, peer_times, peer_in_transforms, _ = solve(peer, kernel, y, clean, lam,
                                                                 args.iterations)
        columns.update({"PyWavelets PSNR dB": peer_psnrs, "PyWavelets ms": peer_times})
        summary.append(f"PyWavelets {np.mean(peer_times) * 1e3:.2f} ms "
                       f"({peer_in_transforms / len(peer_times) * 1e3:.2f} in W and W*)")

    print(f"{'iteration':>9}" + "".join(f" {title:>{max(9, len(title))}}" for title in columns))
    for k in range(args.iterations):
        cells = []
        for title, values in columns.items():
            value = values[k] * 1e3 if title.endswith("ms") else values[k]
            cells.append(f" {value:>{max(9, len(title))}.{2 if title.endswith('ms') else 3}f}")
        print(f"{k + 1:>9}" + "".join(cells))
    print("time per iteration: " + ", ".join(summary))

    scipy_linalg = optional("scipy.sparse.linalg")
    if scipy_linalg is not None:
        print("A W* as a LinearOperator: its norm, then FISTA through it...", flush=True)
        linear_operator_check(scipy_linalg, ours, kernel, y, lam, args.iterations, norm, recovered)
    else:
        print("SciPy is not installed: no LinearOperator")

    if optional("matplotlib") is not None:
        print("drawing the figure...", flush=True)
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        curves = {"vorl": psnrs}
        if "PyWavelets PSNR dB" in columns:
            curves["PyWavelets"] = columns["PyWavelets PSNR dB"]
        save_png(plt, args.png, y, recovered, clean, curves)
    else:
        print("matplotlib is not installed: no figure")


if __name__ == "__main__":
    main()
