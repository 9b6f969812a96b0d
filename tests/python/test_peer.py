"""Cross-check of the periodic transform against PyWavelets' periodization
mode for the orthogonal wavelets, on even lengths."""
import numpy as np
import pytest

import vorl
from vorl import Wavelet as W

pywt = pytest.importorskip("pywt")

# PyWavelets names, and whether our filter is its time reverse: then our
# coefficients are PyWavelets' on the reversed signal, reversed back, with the
# detail sign flipped.
PEERS = [(f"Daubechies{k}", f"db{k}", False) for k in range(1, 11)] + [
    ("Symlet4", "sym4", True), ("Symlet5", "sym5", False), ("Symlet6", "sym6", True),
    ("Coiflet2", "coif2", False), ("Coiflet3", "coif3", False)]


def peer_dwt(x, name, reversed_filter):
    if not reversed_filter:
        return pywt.dwt(x, name, mode="periodization")
    a, d = pywt.dwt(x[::-1], name, mode="periodization")
    return a[::-1], -d[::-1]


@pytest.mark.parametrize("ours, theirs, reversed_filter", PEERS)
@pytest.mark.parametrize("n", [4, 16, 38, 64])
def test_dwt_per_matches_periodization(ours, theirs, reversed_filter, n):
    x = np.random.default_rng(n).standard_normal(n)
    c = vorl.dwt_per(getattr(W, ours), x, level=1)
    a, d = peer_dwt(x, theirs, reversed_filter)
    # The Symlet filters here and in PyWavelets differ in their last digits.
    np.testing.assert_allclose(c[: n // 2], a, rtol=0, atol=1e-10)
    np.testing.assert_allclose(c[n // 2:], d, rtol=0, atol=1e-10)
    np.testing.assert_allclose(vorl.idwt_per(getattr(W, ours), c, level=1), x, atol=1e-12)


def test_dwt_per_2d_matches_dwtn():
    x = np.random.default_rng(0).standard_normal((24, 40))
    c = vorl.dwt_per(W.Daubechies4, x, level=1)
    peer = pywt.dwtn(x, "db4", mode="periodization")
    np.testing.assert_allclose(c[:12, :20], peer["aa"], atol=1e-12)
    np.testing.assert_allclose(c[12:, :20], peer["da"], atol=1e-12)
    np.testing.assert_allclose(c[:12, 20:], peer["ad"], atol=1e-12)
    np.testing.assert_allclose(c[12:, 20:], peer["dd"], atol=1e-12)
