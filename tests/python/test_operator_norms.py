"""The README's operator norms ("For solvers"), measured again with the
README's own power iteration: the table's 1-d and 2-d columns (the 3-d one
takes too long here) and the claims around it."""
import numpy as np
import pytest

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W
from readme_text import example, section, tables

SECTION = section("For solvers: operator norms")
ROWS = tables(SECTION)[0]
operator_norm = example("denoise").operator_norm
SHAPES = {1: (1024,), 2: (128, 128)}
COLUMNS = [(1, 1), (1, 3), (1, 5), (2, 1), (2, 3)]  # (rank, level) of the table's columns
ORTHOGONAL = [W.Daubechies1, W.Daubechies4, W.Daubechies10, W.Symlet4, W.Symlet5, W.Symlet6,
              W.Coiflet2, W.Coiflet3]


def forward_and_adjoint(transform, w, bc, level, shape):
    if transform == "dwt":
        return (lambda x: vorl.dwt(w, x, bc=bc, level=level),
                lambda c: vorl.dwt_adj(w, c, shape, bc=bc, level=level))
    if transform == "dwt_per":
        return (lambda x: vorl.dwt_per(w, x, level=level),
                lambda c: vorl.dwt_per_adj(w, c, level=level))
    return (lambda x: vorl.lwt(w, x, bc=bc, level=level),
            lambda c: vorl.lwt_adj(w, c, bc=bc, level=level))


def agrees(measured, shown):
    """`measured` rounds to the three significant digits shown."""
    return float(f"{measured:.3g}") == float(shown)


@pytest.mark.parametrize("row", ROWS, ids=lambda r: "-".join(r[:3]))
def test_table_row(row):
    transform, wavelet, mode, *cells = row
    w = getattr(W, wavelet)
    bc = None if mode == "—" else getattr(BC, mode)
    for (rank, level), shown in zip(COLUMNS, cells):
        shape = SHAPES[rank]
        measured = operator_norm(*forward_and_adjoint(transform, w, bc, level, shape), shape)
        assert agrees(measured, shown), (rank, level, measured, shown)


@pytest.mark.parametrize("w", ORTHOGONAL, ids=repr)
def test_orthogonal_wavelets_have_norm_one(w):
    x = np.random.default_rng(0).standard_normal((48, 40))
    for transform, bc in (("dwt_per", None), ("lwt", BC.Periodic), ("dwt", BC.Zero)):
        forward, adjoint = forward_and_adjoint(transform, w, bc, 3, x.shape)
        assert abs(operator_norm(forward, adjoint, x.shape, iterations=30) - 1) < 1e-12
        # and the adjoint is the inverse
        np.testing.assert_allclose(adjoint(forward(x)), x, atol=1e-12)


def test_inverse_norms_in_the_text():
    text = " ".join(SECTION.split())
    assert "13 at 1 level, 2.9e4 at 5 levels in 1-d and 3.6e5 at 3 levels in 2-d" in text
    s6, sym = W.Symlet6, BC.Symmetric
    for level, shape, shown in ((1, (1024,), 13), (5, (1024,), 2.9e4), (3, (128, 128), 3.6e5)):
        measured = operator_norm(lambda c: vorl.ilwt(s6, c, bc=sym, level=level),
                                 lambda x: vorl.ilwt_adj(s6, x, bc=sym, level=level), shape)
        assert float(f"{measured:.2g}") == shown
    d4 = W.Daubechies4
    for bc in (BC.Symmetric, BC.Zero):
        packed = vorl.get_dwt_shape(d4, (128, 128), level=3)
        measured = operator_norm(lambda c: vorl.idwt(d4, c, (128, 128), bc=bc, level=3),
                                 lambda x: vorl.idwt_adj(d4, x, bc=bc, level=3), packed)
        assert abs(measured - 1) < 1e-9
