"""The README's "Names next to PyWavelets" tables, row by row, against
PyWavelets: every claim a row makes is computed here."""
import numpy as np
import pytest

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W
from peer_levels import wavedecn
from readme_text import section, tables

pywt = pytest.importorskip("pywt")

# The vanishing moments between them are test_moments.py's.
WAVELET_ROWS, _, MODE_ROWS = tables(section("Names next to PyWavelets"))
MODE_OF = {bc: mode for bc, mode in MODE_ROWS if hasattr(BC, bc)}
MEMBERS = [n for n in dir(W) if not n.startswith("_") and n != "width"]
# Of the largest coefficient; "last digits" is the bound the README states.
TOLERANCE = {"equal": 1e-12, "last digits": 1e-10}


def peer(x, name, mode, level, reversed_filters=False, negate_details=False):
    """PyWavelets' wavedecn in our packed layout; with reversed filters, that
    of the input reversed along every axis with each band reversed back."""
    coeffs = wavedecn(pywt, np.flip(x) if reversed_filters else x, name, mode, level)

    def band(c, key):
        c = np.flip(c) if reversed_filters else c
        return -c if negate_details and key.count("d") % 2 else c

    coeffs = [band(coeffs[0], "")] + [{k: band(v, k) for k, v in d.items()} for d in coeffs[1:]]
    return pywt.coeffs_to_array(coeffs)[0]


def close(a, b, tol):
    return a.shape == b.shape and np.max(np.abs(a - b)) <= tol * max(1.0, np.max(np.abs(b)))


def analysis_filters(wavelet):
    """Our analysis lowpass and highpass as correlation taps, read from the
    responses of one periodic level to impulses."""
    n = 4 * wavelet.width()
    rows = np.array([vorl.dwt_per(wavelet, np.eye(n)[j], level=1) for j in range(n)]).T
    return [np.trim_zeros(rows[k]) for k in (n // 4, n // 2 + n // 4)]


def test_tables_name_every_member_once():
    assert sorted(row[0] for row in WAVELET_ROWS) == sorted(MEMBERS)
    for row in WAVELET_ROWS:
        assert int(row[1]) == getattr(W, row[0]).width(), row
    assert sorted(MODE_OF) == sorted(n for n in dir(BC) if not n.startswith("_"))


@pytest.mark.parametrize("row", WAVELET_ROWS, ids=lambda row: row[0])
def test_wavelet_row(row):
    member, width, name, taps, per, packed, lifting = row
    w = getattr(W, member)
    rng = np.random.default_rng(int(w))
    x1, x2 = rng.standard_normal(64), rng.standard_normal((32, 48))
    if name == "—":
        # No counterpart; where PyWavelets has the name, it is another pair.
        assert per == packed == lifting == "—"
        same_name = "bior" + member[4:].replace("_", ".")
        if same_name in pywt.wavelist():
            c = vorl.dwt_per(w, x1, level=1)
            for rev in (False, True):
                assert not close(c, peer(x1, same_name, "periodization", 1, rev, rev), 1e-6)
        return
    tol = TOLERANCE[taps]
    reversed_filters = per == "reversed"
    assert per in ("same", "reversed")

    # taps: ours against PyWavelets' read as correlation taps
    lo, hi = analysis_filters(w)
    dec_lo, dec_hi = (np.trim_zeros(np.array(f)) for f in pywt.Wavelet(name).filter_bank[:2])
    want_lo, want_hi = (dec_lo, -dec_hi) if reversed_filters else (dec_lo[::-1], dec_hi[::-1])
    gap = max(np.max(np.abs(lo - want_lo)), np.max(np.abs(hi - want_hi)))
    if taps == "equal":
        assert gap <= 1e-15
    else:
        assert 1e-14 < gap <= 2e-12

    # dwt_per against periodization
    for x, level in ((x1, 3), (x2, 2)):
        c = vorl.dwt_per(w, x, level=level)
        assert close(c, peer(x, name, "periodization", level, reversed_filters, reversed_filters), tol)
        if reversed_filters:
            assert not close(c, peer(x, name, "periodization", level), 1e-6)

    # dwt against wavedecn under every mode
    for bc, mode in MODE_OF.items():
        for x, level in ((rng.standard_normal(37), 2), (x1, 3), (rng.standard_normal((19, 26)), 2)):
            c = vorl.dwt(w, x, bc=getattr(BC, bc), level=level)
            theirs = peer(x, name, mode, level)
            if packed == "same":
                assert close(c, theirs, tol), (bc, x.shape)
            else:
                assert packed in ("other phase", "—")
                assert not close(c, theirs, 1e-6)
    if packed == "other phase":
        assert (w.width() // 2) % 2 == 0
        n = 64
        assert vorl.get_dwt_shape(w, (n,), level=1) == (2 * ((n + w.width()) // 2),)
        assert pywt.dwt_coeff_len(n, w.width(), "symmetric") == (n + w.width() - 1) // 2

    # lwt with Periodic against periodization
    for x, level in ((x1, 3), (x2, 2)):
        c = vorl.lwt(w, x, bc=BC.Periodic, level=level)
        negated = peer(x, name, "periodization", level, negate_details=True)
        if lifting == "details negated":
            assert close(c, negated, tol)
        else:
            assert lifting == "—"
            assert not close(c, negated, 1e-6)
            assert not close(c, peer(x, name, "periodization", level), 1e-6)


@pytest.mark.parametrize("row", MODE_ROWS, ids=lambda row: row[0])
def test_mode_row(row):
    ours, mode = row
    rng = np.random.default_rng(len(mode))
    for member, name in (("Daubechies3", "db3"), ("CDF5_3", "rbio2.2")):
        w = getattr(W, member)
        for shape, level in (((31,), 2), ((40,), 3), ((13, 20), 2)):
            x = rng.standard_normal(shape)
            if ours.startswith("dwt_per"):
                even = np.pad(x, [(0, (-n) % 2 ** level) for n in shape])
                c = vorl.dwt_per(w, even, level=level)
                np.testing.assert_allclose(c, peer(even, name, mode, level), atol=1e-12)
            else:
                c = vorl.dwt(w, x, bc=getattr(BC, ours), level=level)
                np.testing.assert_allclose(c, peer(x, name, mode, level), atol=1e-12)
