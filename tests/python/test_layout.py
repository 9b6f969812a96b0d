"""The README's "Coefficient layout" against what the transforms compute:
its length rules, its worked example, the sub-band slicing function of
examples/subbands.py on real outputs, and its thresholding snippet."""
import inspect
import re

import numpy as np
import pytest

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W
from peer_levels import wavedecn
from readme_text import EXAMPLES, code_blocks, example, section

subbands = example("subbands")
subband_slices = subbands.subband_slices
LAYOUT = section("Coefficient layout")
ALL_WAVELETS = [getattr(W, n) for n in dir(W) if not n.startswith("_") and n != "width"]

# Each transform with the mode under which its orthogonal wavelets are
# orthogonal, the inverse of a coefficient array, and its adjoint.
FAMILIES = {
    "dwt": (lambda w, x, **k: vorl.dwt(w, x, bc=BC.Symmetric, **k),
            lambda w, c, shape, **k: vorl.idwt(w, c, shape, bc=BC.Symmetric, **k),
            lambda w, c, shape, **k: vorl.dwt_adj(w, c, shape, bc=BC.Symmetric, **k)),
    "dwt_per": (lambda w, x, **k: vorl.dwt_per(w, x, **k),
                lambda w, c, shape, **k: vorl.idwt_per(w, c, **k),
                lambda w, c, shape, **k: vorl.dwt_per_adj(w, c, **k)),
    "lwt": (lambda w, x, **k: vorl.lwt(w, x, bc=BC.Periodic, **k),
            lambda w, c, shape, **k: vorl.ilwt(w, c, bc=BC.Periodic, **k),
            lambda w, c, shape, **k: vorl.lwt_adj(w, c, bc=BC.Periodic, **k)),
}


def readme_k(width):
    return width - 1 if (width // 2) % 2 else width


def bands_of(slices):
    """(key, index) of every band, the approximation first."""
    yield "approximation", slices[0]
    for depth, details in enumerate(slices[1:]):
        for key, index in details.items():
            yield f"level {len(slices) - 1 - depth} {key}", index


def test_readme_shows_the_example_functions():
    assert inspect.getsource(subband_slices) in code_blocks(LAYOUT)[0]
    norms = section("For solvers: operator norms")
    assert inspect.getsource(example("denoise").operator_norm) in code_blocks(norms)[0]


@pytest.mark.parametrize("wavelet", ALL_WAVELETS, ids=repr)
def test_packed_length_and_maximum_level_rules(wavelet):
    width, k = wavelet.width(), readme_k(wavelet.width())
    for n in list(range(1, 70)) + [1000, 4097]:
        b, packed = n, 0
        for level in range(1, 7):
            b = (b + k) // 2
            packed += b
            assert vorl.get_dwt_shape(wavelet, (n,), level=level) == (packed + b,)
        halvings, m = 0, n
        while m >= 2 * (width - 1):
            m, halvings = m - m // 2, halvings + 1
        assert vorl.max_level(wavelet, n) == halvings
    # Far beyond the maximum the blocks settle near K; each level adds one.
    b = 10**6
    for _ in range(60):
        b = (b + k) // 2
    assert b in (k - 1, k)
    lengths = [vorl.get_dwt_shape(wavelet, (100,), level=level)[0] for level in (60, 61, 62)]
    assert lengths[2] - lengths[1] == lengths[1] - lengths[0] == b


def test_maximum_level_is_pywavelets_or_one_more():
    pywt = pytest.importorskip("pywt")
    for wavelet in ALL_WAVELETS:
        for n in range(0, 600):
            gap = vorl.max_level(wavelet, n) - pywt.dwt_max_level(n, wavelet.width())
            assert gap in (0, 1), (wavelet, n)


@pytest.mark.parametrize("transform", FAMILIES)
def test_level_zero_is_the_maximum_level(transform):
    forward = FAMILIES[transform][0]
    x = np.random.default_rng(0).standard_normal((40, 23))
    for w in (W.Daubechies2, W.CDF9_7):
        level = vorl.max_level_nd(w, x.shape, axes=1)
        np.testing.assert_array_equal(forward(w, x, axes=1), forward(w, x, axes=1, level=level))


def test_worked_example():
    for transform in ("dwt", "dwt_per"):
        line = next(l for l in LAYOUT.splitlines() if re.match(rf"\s+{transform}\s+[Bb] = ", l))
        want = [(int(a), int(b)) for a, b in re.findall(r"\[(\d+):(\d+)\]", line)]
        slices = subband_slices(transform, W.CDF9_7, (100,), level=3)
        got = [(s[0].start, s[0].stop) for _, s in bands_of(slices)]
        assert got == want
        assert (len(vorl.dwt(W.CDF9_7, np.ones(100), level=3)) if transform == "dwt" else 100) \
            == want[-1][1]


# (wavelet, shape, axes, level): odd lengths, levels beyond the maximum, a
# short axis beside a long one, the Haar blocks of 2, a transformed subset.
CASES = [
    (W.Daubechies3, (12, 20), None, 2), (W.Daubechies3, (37,), None, 0),
    (W.CDF9_7, (100,), None, 3), (W.Symlet6, (31, 18, 9), None, 0),
    (W.Daubechies2, (5, 40), None, 4), (W.Daubechies1, (8,), None, 3),
    (W.Daubechies1, (2, 16), None, 3), (W.Daubechies1, (1, 6), None, 2),
    (W.Bior3_1, (4, 64), None, 5), (W.Coiflet2, (9, 30, 11), [0, 2], 2),
    (W.Daubechies4, (50, 7), -1, 9),
]


@pytest.mark.parametrize("transform", FAMILIES)
@pytest.mark.parametrize("wavelet, shape, axes, level", CASES)
def test_bands_tile_the_output(transform, wavelet, shape, axes, level):
    forward, inverse, adjoint = FAMILIES[transform]
    x = np.random.default_rng(1).standard_normal(shape)
    c = forward(wavelet, x, axes=axes, level=level)
    covered = np.zeros(c.shape, int)
    for _, index in bands_of(subband_slices(transform, wavelet, shape, axes=axes, level=level)):
        covered[index] += 1
    assert covered.max() == 1
    if transform == "dwt_per":
        assert covered.min() == 1
        return
    if transform == "lwt":
        # What no band holds is what lwt leaves behind in blocks of 2 it
        # does not lift: approximations, far from 0 for a constant.
        ones = forward(wavelet, np.ones(shape), axes=axes, level=level)
        assert np.all(np.abs(ones[covered == 0]) > 0.5)
        return
    # The packed array's other elements are the zeros between bands: dwt
    # writes them and nothing reads them.
    padding = covered == 0
    assert np.all(c[padding] == 0)
    junk = c.copy()
    junk[padding] = 1e300
    kw = {"axes": axes, "level": level}
    np.testing.assert_array_equal(inverse(wavelet, junk, shape, **kw), inverse(wavelet, c, shape, **kw))
    np.testing.assert_array_equal(adjoint(wavelet, junk, shape, **kw), adjoint(wavelet, c, shape, **kw))


@pytest.mark.parametrize("transform", FAMILIES)
def test_where_constants_and_one_axis_signals_go(transform):
    """A constant's coefficients are its coarsest approximation alone,
    2**(L*d/2) times the constant; a signal that varies along the second
    axis only has details with "a" along the first."""
    forward = FAMILIES[transform][0]
    w, level, shape = W.Daubechies2, 3, (40, 56)
    slices = subband_slices(transform, w, shape, level=level)
    c = forward(w, np.full(shape, 3.0), level=level)
    for name, index in bands_of(slices):
        want = 3.0 * 2.0 ** level if name == "approximation" else 0.0
        np.testing.assert_allclose(c[index], want, atol=1e-12, err_msg=name)
    ramp = np.broadcast_to(np.sin(np.arange(shape[1]) / 3.0), shape)
    c = forward(w, ramp, level=level)
    for details in slices[1:]:
        assert set(details) == {"ad", "da", "dd"}
        assert np.max(np.abs(c[details["ad"]])) > 1e-3
        for key in ("da", "dd"):
            np.testing.assert_allclose(c[details[key]], 0.0, atol=1e-12)


# Our transform and PyWavelets' that gives the same packed array.
PEER_CASES = [
    ("dwt", W.Daubechies3, "db3", "symmetric", (19, 26), 2),
    ("dwt", W.CDF5_3, "rbio2.2", "zero", (37,), 3),
    ("dwt_per", W.Daubechies4, "db4", "periodization", (32, 48), 3),
    ("lwt", W.CDF9_7, "bior4.4", "periodization", (16, 24, 8), 2),
]


@pytest.mark.parametrize("transform, wavelet, name, mode, shape, level", PEER_CASES)
def test_bands_are_pywavelets_bands(transform, wavelet, name, mode, shape, level):
    pywt = pytest.importorskip("pywt")
    array, theirs = pywt.coeffs_to_array(wavedecn(pywt, np.zeros(shape), name, mode, level))
    ours = subband_slices(transform, wavelet, shape, level=level)

    def spans(index):
        return [s.indices(n)[:2] for s, n in zip(index, array.shape)]

    assert len(ours) == len(theirs)
    assert spans(ours[0]) == spans(theirs[0])
    for mine, peer in zip(ours[1:], theirs[1:]):
        assert {k: spans(v) for k, v in mine.items()} == {k: spans(v) for k, v in peer.items()}


def test_thresholding_snippet_matches_pywavelets(monkeypatch):
    pywt = pytest.importorskip("pywt")
    monkeypatch.syspath_prepend(str(EXAMPLES))
    namespace = {}
    exec(code_blocks(LAYOUT)[1], namespace)
    x, level = namespace["x"], namespace["level"]
    coeffs = pywt.wavedecn(x, "db3", mode="symmetric", level=level)
    for t, details in zip([4.0, 2.0, 1.0, 0.5], coeffs[1:]):
        for key in details:
            details[key] = pywt.threshold(details[key], t, mode="soft")
    np.testing.assert_allclose(namespace["y"], pywt.waverecn(coeffs, "db3", mode="symmetric")[:x.size],
                               atol=1e-10)


@pytest.mark.parametrize("transform", FAMILIES)
def test_thresholds_then_inverse(transform):
    """Zero thresholds give the signal back; dropping every detail of one
    level changes the signal by exactly what that level's details rebuild."""
    forward, inverse, _ = FAMILIES[transform]
    w, shape, level = W.Daubechies2, (30, 44), 3
    x = np.random.default_rng(2).standard_normal(shape)
    c = forward(w, x, level=level)
    slices = subband_slices(transform, w, shape, level=level)
    same = c.copy()
    for _, index in bands_of(slices):
        same[index] = subbands.soft(same[index], 0.0)
    np.testing.assert_allclose(inverse(w, same, shape, level=level), x, atol=1e-12)
    for details in slices[1:]:
        kept, dropped = c.copy(), np.zeros_like(c)
        for index in details.values():
            kept[index], dropped[index] = 0.0, c[index]
        np.testing.assert_allclose(inverse(w, kept, shape, level=level)
                                   + inverse(w, dropped, shape, level=level), x, atol=1e-12)
        assert np.linalg.norm(inverse(w, dropped, shape, level=level)) > 1e-3


def test_odd_periodic_blocks_carry_their_last_sample():
    x = np.random.default_rng(3).standard_normal(100)
    w = W.Daubechies3
    assert vorl.dwt_per(w, x[:7], level=1)[3] == x[6]
    # n = 100 has the odd block 25 at level 3: its last sample, the last
    # approximation of level 2, is the last approximation of level 3.
    assert vorl.dwt_per(w, x, level=3)[12] == vorl.dwt_per(w, x, level=2)[24]
    pywt = pytest.importorskip("pywt")
    assert len(pywt.dwt(x[:7], "db3", mode="periodization")[1]) == 4


@pytest.mark.parametrize("transform", FAMILIES)
def test_blocks_of_two_are_left_alone(transform):
    forward = FAMILIES[transform][0]
    x = np.random.default_rng(4).standard_normal(8)
    # Daubechies1 on 8 samples: level 3 would split a block of 2.
    np.testing.assert_array_equal(forward(W.Daubechies1, x), forward(W.Daubechies1, x, level=2))
    assert vorl.max_level(W.Daubechies1, 8) == 3
    assert len(subband_slices(transform, W.Daubechies1, (8,))) == 3
    if transform != "dwt":
        # Blocks 50, 25, 13, 7, 4, 2: nothing changes after level 6.
        y = np.random.default_rng(5).standard_normal(100)
        w = W.Daubechies2
        np.testing.assert_array_equal(forward(w, y, level=6), forward(w, y, level=50))
        assert not np.array_equal(forward(w, y, level=5), forward(w, y, level=6))


def test_lifting_halves_a_block_of_two_beside_a_longer_axis():
    """Rows of (2, 16) are not lifted along the first axis, but the second
    row moves out of the block: it keeps its first level along the second
    axis, its details in the "ad" band of level 1 beside the first row's,
    its approximation, no detail, in no band."""
    x = np.random.default_rng(6).standard_normal((2, 16))
    c = vorl.lwt(W.Daubechies2, x, bc=BC.Periodic, level=2)
    slices = subband_slices("lwt", W.Daubechies2, x.shape, level=2)
    approx, level2, level1 = slices
    row = lambda r, level: vorl.lwt(W.Daubechies2, x[r], bc=BC.Periodic, level=level)
    assert set(level1) == set(level2) == {"ad"}
    np.testing.assert_array_equal(c[level1["ad"]], [row(0, 1)[8:], row(1, 1)[8:]])
    np.testing.assert_array_equal(c[1, :8], row(1, 1)[:8])
    covered = np.zeros(c.shape, int)
    for _, index in bands_of(slices):
        covered[index] += 1
    assert not covered[1, :8].any()
    np.testing.assert_array_equal(c[approx], row(0, 2)[None, :4])


# (wavelet, shape, level) where lwt meets blocks of 2 beside longer axes.
PARTIAL_LEVEL_CASES = [
    (W.Daubechies1, (64, 32), 5), (W.Daubechies2, (5, 40), 4),
    (W.Daubechies2, (2, 16), 2), (W.Daubechies1, (2, 2, 16), 3),
]


@pytest.mark.parametrize("wavelet, shape, level", PARTIAL_LEVEL_CASES)
def test_lifting_bands_hold_details_only(wavelet, shape, level):
    """An input constant along an axis has no details along it, in the
    levels where lwt halves a block of 2 too: that block's second sample is
    in no detail band."""
    slices = subband_slices("lwt", wavelet, shape, level=level)
    rng = np.random.default_rng(7)
    for axis in range(len(shape)):
        profile = rng.standard_normal(shape[:axis] + (1,) + shape[axis + 1:])
        c = vorl.lwt(wavelet, np.broadcast_to(profile, shape), bc=BC.Periodic, level=level)
        for name, index in bands_of(slices):
            if name != "approximation" and name.split()[-1][axis] == "d":
                np.testing.assert_allclose(c[index], 0.0, atol=1e-12, err_msg=f"{axis} {name}")
