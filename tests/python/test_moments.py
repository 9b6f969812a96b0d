"""The README's table of vanishing moments, row by row, against fresh
measurements of one level's details of the powers of t."""
import numpy as np
import pytest

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W
from readme_text import section, tables

WAVELET_ROWS, MOMENT_ROWS, _ = tables(section("Names next to PyWavelets"))
N = 256


def moments(forward, j):
    """How many of the powers t**0, t**1, ... coefficient j of `forward`
    cancels (to 1e-9) before the first it leaves, with t centred on the
    samples that coefficient reads and scaled to [-1, 1] over them, so that
    a power it leaves shows against the signal it reads."""
    reads = np.flatnonzero(forward(np.eye(N))[:, j])  # row i: the response to sample i
    centre, radius = (reads[0] + reads[-1]) / 2, max((reads[-1] - reads[0]) / 2, 0.5)
    t = (np.arange(N) - centre) / radius
    for p in range(2 * N):
        if abs(forward(t ** p)[j]) > 1e-9:
            return p
    raise AssertionError("no power is left: the coefficient reads nothing")


def test_table_names_every_member_once_in_the_name_table_order():
    assert [row[0] for row in MOMENT_ROWS] == [row[0] for row in WAVELET_ROWS]


@pytest.mark.parametrize("row", MOMENT_ROWS, ids=lambda row: row[0])
def test_moment_row(row):
    member, lifting, filters = row
    w = getattr(W, member)
    # A level's details are the second half of its output; the middle one
    # reads no sample near the edges.
    middle = N // 2 + N // 4
    half = vorl.get_dwt_shape(w, (N,), level=1)[0] // 2
    assert moments(lambda x: vorl.lwt(w, x, bc=BC.Periodic, axes=-1, level=1), middle) \
        == int(lifting)
    assert moments(lambda x: vorl.dwt_per(w, x, axes=-1, level=1), middle) == int(filters)
    assert moments(lambda x: vorl.dwt(w, x, bc=BC.Zero, axes=-1, level=1), half + half // 2) \
        == int(filters)
