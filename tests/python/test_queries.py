import numpy as np
import pytest

from vorl import BoundaryCondition as BC, Wavelet as W, get_dwt_shape, max_level, max_level_nd

AXIS_ERROR = "request axis is beyond the dimensionality of shape."


@pytest.mark.parametrize("wavelet, n, level", [
    (W.Daubechies1, 0, 0), (W.Daubechies1, 1, 0), (W.Daubechies1, 2, 1), (W.Daubechies1, 3, 2),
    (W.Daubechies1, 4, 2), (W.Daubechies1, 5, 3), (W.Daubechies1, 8, 3), (W.Daubechies1, 1024, 10),
    (W.Daubechies2, 5, 0), (W.Daubechies2, 6, 1), (W.Daubechies2, 11, 2), (W.Daubechies2, 13, 2),
    (W.Daubechies2, 24, 3), (W.Daubechies2, 25, 3), (W.Bior6_8, 41, 0), (W.Bior6_8, 42, 1),
    (W.Bior6_8, 84, 2), (W.CDF5_3, 9, 0), (W.CDF5_3, 10, 1), (W.CDF5_3, 512, 6),
    (W.Daubechies1, 2**64 - 1, 64),
])
def test_max_level(wavelet, n, level):
    assert max_level(wavelet, n) == level
    assert max_level(wavelet=wavelet, n=n) == level


@pytest.mark.parametrize("kwargs, level", [
    ({}, 2), ({"axes": 0}, 3), ({"axes": -1}, 2), ({"axes": []}, 0), ({"axes": [0, 0]}, 3),
    ({"axes": np.int32(0)}, 3), ({"axes": True}, 2), ({"axes": range(1)}, 3),
])
def test_max_level_nd(kwargs, level):
    assert max_level_nd(W.Daubechies1, (8, 3), **kwargs) == level


@pytest.mark.parametrize("shape, kwargs, want", [
    ((16,), {}, (24,)), ((8, 3), {}, (8, 4)), ((100,), {"level": 3}, (125,)),
    ((8,), {"level": 5}, (10,)), ((5,), {}, (5,)), ((5,), {"level": 1}, (8,)),
    ((8, 3), {"axes": []}, (8, 3)), ((8, 3), {"axes": [], "level": 4}, (8, 3)), ((), {}, ()),
    ([16, 16], {"axes": -1}, (16, 24)), (np.array([16, 16]), {"axes": -1}, (16, 24)),
    ((8, 3), {"axes": [0, 0]}, (8, 3)),
])
def test_get_dwt_shape_daubechies(shape, kwargs, want):
    wavelet = W.Daubechies1 if tuple(shape) in ((8, 3), (8,)) else W.Daubechies2
    if tuple(shape) == (100,):
        wavelet = W.CDF9_7
    assert get_dwt_shape(wavelet, shape, **kwargs) == want


def test_get_dwt_shape_repeated_axis_equals_single():
    for level in range(0, 5):
        assert get_dwt_shape(W.Daubechies1, (8, 3), axes=[0, 0], level=level) == \
            get_dwt_shape(W.Daubechies1, (8, 3), axes=0, level=level)
    assert get_dwt_shape(W.CDF9_7, (64, 64)) == (80, 80)


def test_huge_levels_answer_at_once_or_overflow():
    # Lengths settle after a few levels; the rest is a closed form.
    assert get_dwt_shape(W.Daubechies2, (8,), level=10**15) == (6 + 5 + 4 + (10**15 - 3) * 4 + 4,)
    with pytest.raises(OverflowError, match="packed shape does not fit in 64 bits"):
        get_dwt_shape(W.Daubechies2, (8,), level=2**64 - 1)


@pytest.mark.parametrize("call", [
    lambda: max_level_nd(W.Daubechies1, (8, 3), axes=2),
    lambda: max_level_nd(W.Daubechies1, ()),  # fine: no axes at all
    lambda: max_level_nd(W.Daubechies1, (), axes=-1),
    lambda: max_level_nd(W.Daubechies1, (), axes=0),
    lambda: get_dwt_shape(W.Daubechies1, (8, 3), axes=[0, 5]),
])
def test_axis_errors(call):
    try:
        result = call()
    except ValueError as e:
        assert str(e) == AXIS_ERROR
    else:
        assert result == 0


@pytest.mark.parametrize("call, exc, names", [
    (lambda: max_level(W.Daubechies1, -1), OverflowError, None),
    (lambda: max_level(W.Daubechies1, 2**64), OverflowError, None),
    (lambda: max_level(W.Daubechies1, 1.0), TypeError, "n"),
    (lambda: max_level(0, 4), TypeError, "wavelet"),
    (lambda: max_level(BC.Zero, 4), TypeError, "wavelet"),
    (lambda: max_level(None, 4), TypeError, "wavelet"),
    (lambda: get_dwt_shape(W.Daubechies1, "16"), TypeError, "shape"),
    (lambda: get_dwt_shape(W.Daubechies1, ""), TypeError, "shape"),  # not the empty shape
    (lambda: get_dwt_shape(W.Daubechies1, 16), TypeError, "shape"),
    (lambda: get_dwt_shape(W.Daubechies1, [16, -1]), OverflowError, None),
    (lambda: get_dwt_shape(W.Daubechies1, [16], level=None), TypeError, "level"),
    (lambda: get_dwt_shape(W.Daubechies1, [16], level=-1), OverflowError, None),
    (lambda: get_dwt_shape(W.Daubechies1, [16], axes="0"), TypeError, "axes"),
    (lambda: get_dwt_shape(W.Daubechies1, [16], axes=2**63), TypeError, "axes"),
    (lambda: get_dwt_shape(W.Daubechies1, [16], axes={0}), TypeError, "axes"),
    # Conversion order: wavelet before shape before axes before level.
    (lambda: get_dwt_shape(0, "x", axes="y", level=None), TypeError, "wavelet"),
    (lambda: get_dwt_shape(W.Daubechies1, [4], axes="y", level=None), TypeError, "axes"),
    (lambda: get_dwt_shape(W.Daubechies1, [4], axes=9, level=None), TypeError, "level"),
])
def test_conversion_errors(call, exc, names):
    with pytest.raises(exc) as info:
        call()
    if names is None:
        assert not str(info.value).startswith("argument")
    else:
        assert str(info.value).startswith(f"argument '{names}': ")
        assert isinstance(info.value.__cause__, TypeError)


def test_wrong_member_messages():
    with pytest.raises(TypeError, match="'int' object is not an instance of 'Wavelet'"):
        max_level(3, 4)
    with pytest.raises(TypeError, match="'None' is not an instance of 'Wavelet'"):
        max_level(None, 4)


def test_union_failure_lists_every_variant():
    with pytest.raises(TypeError) as info:
        max_level_nd(W.Daubechies1, (4,), axes=2**63)
    lines = str(info.value).split("\n")
    assert lines[0] == "argument 'axes': failed to extract enum ValOrVec ('Val | Vector')"
    assert lines[1].startswith("- variant Val (Val): TypeError: failed to extract field "
                               "ValOrVec::Val.0, caused by OverflowError: ")
    assert lines[2].startswith("- variant Vector (Vector): TypeError: failed to extract field "
                               "ValOrVec::Vector.0, caused by TypeError: ")


@pytest.mark.parametrize("call, fragment", [
    (lambda: max_level(W.Daubechies1), "missing 1 required positional argument: 'n'"),
    (lambda: max_level(W.Daubechies1, 1, 2), "takes 2 positional arguments but 3 were given"),
    (lambda: max_level(W.Daubechies1, 1, m=2), "unexpected keyword argument 'm'"),
    (lambda: max_level(W.Daubechies1, 1, n=2), "multiple values for argument 'n'"),
    (lambda: max_level_nd(W.Daubechies1, (4,), 0), "takes 2 positional arguments"),
])
def test_binding_errors(call, fragment):
    with pytest.raises(TypeError, match=fragment):
        call()
