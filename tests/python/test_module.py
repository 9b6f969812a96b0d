import copy
import multiprocessing as mp
import pickle

import numpy as np
import pytest

import vorl
from vorl import _vorl_ext as ext
from vorl import BoundaryCondition as BC, Wavelet as W

ALL = [
    "Wavelet", "BoundaryCondition", "max_level", "max_level_nd", "get_dwt_shape",
    "lwt", "ilwt", "lwt_adj", "ilwt_adj", "dwt", "idwt", "dwt_adj", "idwt_adj",
    "dwt_per", "idwt_per", "dwt_per_adj", "idwt_per_adj",
]


def test_all_lists_names_in_order():
    built = [n for n in ALL if hasattr(ext, n)]
    assert ext.__all__ == built
    assert vorl.__all__ == built + ["PanicException"]
    for name in built:
        assert getattr(vorl, name) is getattr(ext, name)


def test_module_docstring():
    assert ext.__doc__ == (
        "N-dimensional wavelet transforms for NumPy arrays.\n\n"
        "See the ``vorl`` package docstring for a full overview."
    )


def test_functions_belong_to_module():
    for name in ext.__all__[2:]:
        fn = getattr(ext, name)
        assert fn.__self__ is ext
        assert fn.__module__ == ext.__name__
        assert fn.__text_signature__.startswith("(")


WIDTHS = [2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 8, 10, 12, 12, 18, 6, 10, 6, 10, 14, 18, 4, 8,
          12, 16, 20, 8, 12, 16, 14, 22, 6, 10]
WAVELET_NAMES = [
    "Daubechies1", "Daubechies2", "Daubechies3", "Daubechies4", "Daubechies5", "Daubechies6",
    "Daubechies7", "Daubechies8", "Daubechies9", "Daubechies10", "Symlet4", "Symlet5",
    "Symlet6", "Coiflet2", "Coiflet3", "Bior1_3", "Bior1_5", "Bior2_2", "Bior2_4", "Bior2_6",
    "Bior2_8", "Bior3_1", "Bior3_3", "Bior3_5", "Bior3_7", "Bior3_9", "Bior4_2", "Bior4_4",
    "Bior4_6", "Bior5_5", "Bior6_8", "CDF5_3", "CDF9_7"]
BC_NAMES = ["Zero", "Periodic", "Constant", "Symmetric", "Reflect", "Antisymmetric", "Smooth",
            "Antireflect"]


def test_members_values_widths_reprs():
    for value, (name, width) in enumerate(zip(WAVELET_NAMES, WIDTHS)):
        member = getattr(W, name)
        assert member is getattr(W, name)
        assert int(member) == value
        assert member.width() == width
        assert repr(member) == str(member) == f"Wavelet.{name}"
    for value, name in enumerate(BC_NAMES):
        member = getattr(BC, name)
        assert int(member) == value
        assert repr(member) == f"BoundaryCondition.{name}"


def test_identity_semantics():
    assert BC.Symmetric != 3
    assert BC.Zero != W.Daubechies1
    assert {W.CDF9_7: 1}[W.CDF9_7] == 1
    with pytest.raises(TypeError):
        W.Daubechies1 < W.Daubechies2


def test_classes_are_closed():
    for cls in (W, BC):
        assert cls.__module__ == "builtins"
        with pytest.raises(TypeError):
            cls()
        with pytest.raises(TypeError):
            cls(0)
        with pytest.raises(TypeError):
            type("Sub", (cls,), {})
        with pytest.raises((TypeError, AttributeError)):
            cls.Extra = 1
    assert W.__doc__.startswith("Wavelets supported for transformations.")
    assert BC.__doc__.startswith("Boundary extension mode used by non-periodic wavelet transforms.")
    assert W.width.__text_signature__ == "($self)"
    assert W.width.__doc__.startswith("Number of filter coefficients for this wavelet.")


MEMBERS = [getattr(W, n) for n in WAVELET_NAMES] + [getattr(BC, n) for n in BC_NAMES]


def test_members_survive_copy_and_pickle():
    for member in MEMBERS:
        assert copy.copy(member) is member
        assert copy.deepcopy(member) is member
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
            assert pickle.loads(pickle.dumps(member, protocol)) is member
    config = {"wavelet": W.Symlet5, "modes": [BC.Zero, BC.Smooth]}
    clone = copy.deepcopy(config)
    assert clone == config and clone["modes"][1] is BC.Smooth


def transform_with(wavelet, bc, x):
    return wavelet, bc, vorl.dwt(wavelet, x, bc=bc)


def test_members_cross_a_spawned_process_pool():
    x = np.arange(32.0)
    jobs = [(W.Daubechies3, BC.Periodic, x), (W.CDF9_7, BC.Antireflect, x)]
    with mp.get_context("spawn").Pool(2) as pool:
        results = pool.starmap_async(transform_with, jobs).get(timeout=120)
    for (wavelet, bc, _), (got_wavelet, got_bc, got) in zip(jobs, results):
        assert got_wavelet is wavelet and got_bc is bc
        np.testing.assert_array_equal(got, vorl.dwt(wavelet, x, bc=bc))
