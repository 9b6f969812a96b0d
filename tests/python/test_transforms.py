"""Numerical properties of the transforms from Python: reconstruction,
adjoint identities, N-d axes and levels, memory layouts, threads."""
import threading
import time

import numpy as np
import pytest

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W

ALL_WAVELETS = [getattr(W, n) for n in dir(W) if not n.startswith("_") and n != "width"]
ALL_BCS = [getattr(BC, n) for n in ("Zero", "Periodic", "Constant", "Symmetric", "Reflect",
                                    "Antisymmetric", "Smooth", "Antireflect")]
DTYPES = [np.float32, np.float64, np.complex64, np.complex128]


def rand(shape, dtype, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.standard_normal(shape)
    if np.issubdtype(dtype, np.complexfloating):
        x = x + 1j * rng.standard_normal(shape)
    return x.astype(dtype)


def tol(dtype):
    return 2e-3 if dtype in (np.float32, np.complex64) else 1e-9


def inner(a, b):
    return np.vdot(b, a)  # sum(a * conj(b))


def assert_close(a, b, dtype, scale=1.0):
    np.testing.assert_allclose(a, b, rtol=0, atol=tol(dtype) * max(1.0, scale))


SINGLE = {np.float32: np.float64, np.complex64: np.complex128}


def roundtrip_error(fwd, inv, x, call):
    return float(np.max(np.abs(inv(fwd(x, call), call) - x), initial=0.0))


def assert_reconstructs(fwd, inv, x, dtype, call):
    """Single precision is held to what double precision shows of the
    conditioning of the same case: some factorizations amplify rounding on
    short multilevel blocks by many orders of magnitude."""
    c = fwd(x, call)
    scale = float(np.max(np.abs(c), initial=1.0))
    atol = tol(dtype) * max(1.0, scale)
    if dtype in SINGLE:
        err64 = roundtrip_error(fwd, inv, x.astype(SINGLE[dtype]), call)
        atol = max(atol, err64 * 1e10)  # about 20 times the ratio of the epsilons
    np.testing.assert_allclose(inv(c, call), x, rtol=0, atol=atol)


# forward, inverse, adjoint of forward, adjoint of inverse, and how to call each
FAMILIES = {
    "lwt": ("lwt", "ilwt", "lwt_adj", "ilwt_adj"),
    "dwt_per": ("dwt_per", "idwt_per", "dwt_per_adj", "idwt_per_adj"),
}


@pytest.mark.parametrize("family", ["lwt", "dwt_per"])
@pytest.mark.parametrize("wavelet", ALL_WAVELETS, ids=repr)
def test_same_shape_families(family, wavelet):
    fwd, inv, fwd_adj, inv_adj = (getattr(vorl, n) for n in FAMILIES[family])
    bcs = ALL_BCS if family == "lwt" else [None]
    for dtype in DTYPES:
        for shape, axes, level in [((37,), None, 0), ((12, 9), None, 2), ((6, 5, 8), [0, 2], 0),
                                   ((16, 10), -1, 5)]:
            x, y = rand(shape, dtype, 1), rand(shape, dtype, 2)
            for bc in bcs:
                kw = {"axes": axes, "level": level} | ({"bc": bc} if bc is not None else {})
                c = fwd(wavelet, x, **kw)
                assert_reconstructs(lambda v, k: fwd(wavelet, v, **k),
                                    lambda v, k: inv(wavelet, v, **k), x, dtype, kw)
                # <F x, y> == <x, F* y> and <I x, y> == <x, I* y>
                lhs, rhs = inner(c, y), inner(x, fwd_adj(wavelet, y, **kw))
                assert abs(lhs - rhs) <= tol(dtype) * 10 * np.linalg.norm(c) * np.linalg.norm(y)
                ix = inv(wavelet, x, **kw)
                lhs, rhs = inner(ix, y), inner(x, inv_adj(wavelet, y, **kw))
                assert abs(lhs - rhs) <= tol(dtype) * 10 * np.linalg.norm(ix) * np.linalg.norm(y)


@pytest.mark.parametrize("wavelet", ALL_WAVELETS, ids=repr)
def test_dwt_family(wavelet):
    for dtype in DTYPES:
        for shape, axes, level in [((37,), None, 0), ((12, 9), None, 2), ((6, 5, 8), [0, 2], 0),
                                   ((3,), None, 1), ((16, 10), -1, 4)]:
            x = rand(shape, dtype, 1)
            for bc in ALL_BCS:
                kw = {"bc": bc, "axes": axes, "level": level}
                c = vorl.dwt(wavelet, x, **kw)
                assert c.shape == vorl.get_dwt_shape(wavelet, shape, axes=axes, level=level)
                assert_reconstructs(lambda v, k: vorl.dwt(wavelet, v, **k),
                                    lambda v, k: vorl.idwt(wavelet, v, shape, **k),
                                    x, dtype, kw)
                y = rand(c.shape, dtype, 3)
                a = vorl.dwt_adj(wavelet, y, shape, bc=bc, axes=axes, level=level)
                assert abs(inner(c, y) - inner(x, a)) <= \
                    tol(dtype) * 10 * np.linalg.norm(c) * np.linalg.norm(y)
            y = rand(shape, dtype, 4)
            ia = vorl.idwt_adj(wavelet, y, axes=axes, level=level)
            z = rand(ia.shape, dtype, 5)
            iz = vorl.idwt(wavelet, z, shape, axes=axes, level=level)
            assert abs(inner(iz, y) - inner(z, ia)) <= \
                tol(dtype) * 10 * np.linalg.norm(iz) * np.linalg.norm(y)


LAYOUTS = {
    "c": lambda a: a,
    "fortran": lambda a: np.asfortranarray(a),
    "reversed": lambda a: a[::-1, ::-1].copy()[::-1, ::-1],
    "sliced": lambda a: np.pad(a, ((3, 2), (1, 4)))[3:-2, 1:-4],
    "strided": lambda a: np.repeat(np.repeat(a, 2, 0), 3, 1)[::2, ::3],
}


@pytest.mark.parametrize("name", ["lwt", "ilwt_adj", "dwt", "dwt_per", "idwt_adj", "dwt_per_adj"])
@pytest.mark.parametrize("layout", LAYOUTS)
def test_memory_layouts_give_identical_bits(name, layout):
    fn = getattr(vorl, name)
    for dtype in DTYPES:
        x = rand((19, 23), dtype)
        want = fn(W.Daubechies3, x, level=2)
        got = fn(W.Daubechies3, LAYOUTS[layout](x), level=2)
        np.testing.assert_array_equal(got, want)
        out = np.zeros(want.shape[::-1], dtype).T
        np.testing.assert_array_equal(fn(W.Daubechies3, x, level=2, out=out), want)


def strided_copy(a):
    """The same values with every element two apart."""
    b = np.zeros(a.shape[:-1] + (2 * a.shape[-1],), a.dtype)[..., ::2]
    b[...] = a
    return b


# Lanes long enough that the pool splits their copies and kernels; a
# contiguous lane is read and written in place, a strided one through scratch.
LONG = 300_001
LONG_LANE_CALLS = {  # name: (input made from a signal x, call)
    "lwt": (None, lambda v, out: vorl.lwt(W.Daubechies4, v, out=out)),
    "ilwt": (None, lambda v, out: vorl.ilwt(W.Daubechies4, v, out=out)),
    "dwt": (None, lambda v, out: vorl.dwt(W.Daubechies4, v, out=out)),
    "idwt": (lambda x: vorl.dwt(W.Daubechies4, x),
             lambda v, out: vorl.idwt(W.Daubechies4, v, (LONG,) if out is None else out)),
    "idwt_adj": (None, lambda v, out: vorl.idwt_adj(W.Daubechies4, v, out=out)),
    "dwt_per": (None, lambda v, out: vorl.dwt_per(W.Daubechies4, v, out=out)),
    "idwt_per": (None, lambda v, out: vorl.idwt_per(W.Daubechies4, v, out=out)),
}


@pytest.mark.parametrize("name", LONG_LANE_CALLS)
def test_long_contiguous_lanes_match_strided_ones(name):
    make, call = LONG_LANE_CALLS[name]
    for dtype in (np.float64, np.complex64):
        x = rand((LONG,), dtype)
        v = make(x) if make else x
        want = call(v, None)
        got = call(strided_copy(v), strided_copy(np.zeros_like(want)))
        np.testing.assert_array_equal(got, want)


def test_broadcast_input_equals_its_copy():
    row = rand((1, 40), np.float64)
    x = np.broadcast_to(row, (9, 40))
    for name in ("lwt", "dwt", "dwt_per"):
        fn = getattr(vorl, name)
        np.testing.assert_array_equal(fn(W.Daubechies2, x), fn(W.Daubechies2, x.copy()))


def test_chunked_and_single_lanes_agree():
    # 11 lanes of float64: two chunks of four and three single lanes.
    x = rand((40, 11), np.float64)
    full = vorl.lwt(W.Daubechies3, x, axes=0)
    for j in range(11):
        np.testing.assert_array_equal(full[:, j], vorl.lwt(W.Daubechies3, x[:, j].copy()))
    c = vorl.dwt(W.Daubechies3, x, axes=0)
    for j in range(11):
        np.testing.assert_array_equal(c[:, j], vorl.dwt(W.Daubechies3, x[:, j].copy()))


def test_levels_beyond_maximum_and_huge():
    x = rand((16, 12), np.float64)
    top = vorl.lwt(W.Daubechies1, x, level=50)
    np.testing.assert_array_equal(vorl.lwt(W.Daubechies1, x, level=2**62), top)
    np.testing.assert_allclose(vorl.ilwt(W.Daubechies1, top, level=2**62), x, atol=1e-12)
    p = vorl.dwt_per(W.Daubechies2, x, level=2**62)
    np.testing.assert_allclose(vorl.idwt_per(W.Daubechies2, p, level=2**62), x, atol=1e-9)


def test_no_axis_transformed_copies_input():
    x = np.array([1.0, 2.0])
    for name in ("lwt", "dwt", "dwt_per"):
        np.testing.assert_array_equal(getattr(vorl, name)(W.Daubechies1, x, axes=[]), x)
    # The coarsest level of this default call transforms nothing; data must survive.
    c = vorl.dwt(W.Daubechies1, np.array([1.0, 2.0]))
    np.testing.assert_allclose(vorl.idwt(W.Daubechies1, c, [2]), [1.0, 2.0])


def test_given_out_is_fully_overwritten():
    x = rand((10,), np.float64)
    want = vorl.dwt(W.Daubechies2, x, level=2)
    out = np.full(want.shape, np.nan)
    np.testing.assert_array_equal(vorl.dwt(W.Daubechies2, x, level=2, out=out), want)


def test_periodic_orthogonal_preserves_norm():
    x = rand((64, 32), np.float64)
    for w in (W.Daubechies1, W.Daubechies2, W.Daubechies3):
        c = vorl.lwt(w, x, bc=BC.Periodic)
        assert np.isclose(np.linalg.norm(c), np.linalg.norm(x), rtol=1e-12)
        c = vorl.dwt_per(w, x)
        assert np.isclose(np.linalg.norm(c), np.linalg.norm(x), rtol=1e-12)


def test_threads_agree_with_sequential_calls():
    shared = rand((64, 48), np.float64)
    inputs = [rand((64, 48), np.float64, s) for s in range(8)]
    want = [vorl.dwt(W.CDF9_7, x) for x in inputs] + [vorl.lwt(W.Daubechies3, shared)]
    got = [None] * 9

    def work(k):
        for _ in range(5):
            got[k] = vorl.dwt(W.CDF9_7, inputs[k]) if k < 8 else vorl.lwt(W.Daubechies3, shared)
            vorl.lwt(W.Daubechies3, shared)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(9)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for g, w in zip(got, want):
        np.testing.assert_array_equal(g, w)


def test_threads_write_channels_of_one_buffer():
    """The usual split of work on channels: each thread writes its own channel
    of one shared output, an interleaved view, while the others write theirs."""
    inputs = [rand((40, 24), np.float64, s) for s in range(8)]
    transforms = [vorl.lwt, vorl.dwt_per]
    want = [transforms[c % 2](W.Daubechies3, x) for c, x in enumerate(inputs)]
    buf = np.zeros((40, 24, 8))
    failures = []

    def work(c):
        try:
            for _ in range(100):
                transforms[c % 2](W.Daubechies3, inputs[c], out=buf[..., c])
                np.testing.assert_array_equal(buf[..., c], want[c])
        except BaseException as e:  # noqa: BLE001 - the internal error derives from BaseException
            failures.append((c, e))

    threads = [threading.Thread(target=work, args=(c,)) for c in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []


def test_packed_levels_cost_follows_the_output():
    """Far beyond the maximum level a small signal's packed output grows by a
    few coefficients per level; so must the time.  Sixty-four times the
    levels may take up to four times that much longer, far from the
    thousandfold of a cost that grows with the square of the level."""
    x = np.ones(16)

    def best_time(level, runs):
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            c = vorl.dwt(W.Daubechies2, x, level=level)
            vorl.idwt(W.Daubechies2, c, x.shape, level=level)
            times.append(time.perf_counter() - start)
        return min(times)

    ratio = best_time(64000, 2) / best_time(1000, 5)
    assert ratio < 4 * 64, ratio
