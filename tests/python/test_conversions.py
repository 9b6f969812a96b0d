"""The tagged-union conversions of x, out and axes, in their trial order."""
import numpy as np
import pytest

import vorl
from vorl import Wavelet as W


class Sub(np.ndarray):
    pass


@pytest.mark.parametrize("dtype", [np.float32, np.float64, np.complex64, np.complex128])
@pytest.mark.parametrize("make", [
    lambda d: np.ones(8, d), lambda d: np.ones((4, 6), d)[:, ::2], lambda d: np.ones(8, d)[::-1],
    lambda d: np.ones(8, d).view(Sub),
])
def test_read_array_accepts_the_four_element_types(dtype, make):
    assert vorl.lwt(W.Daubechies1, make(dtype)).dtype == dtype


@pytest.mark.parametrize("obj", [
    np.ones(8, np.int64), np.ones(8, np.float16), np.ones(8, bool), [1.0, 2.0], np.float64(1.0),
    np.ones(8, ">f8"),
])
def test_read_array_refusals(obj):
    with pytest.raises(TypeError) as e:
        vorl.lwt(W.Daubechies1, obj)
    first = str(e.value).split("\n")[0]
    assert first == ("argument 'x': failed to extract enum ReadArray "
                     "('Float32 | Float64 | Complex32 | Complex64')")
    assert isinstance(e.value.__cause__, TypeError)


@pytest.mark.parametrize("out", [[8, 8], (8, 8), np.array([8, 8])])
def test_shape_or_out_takes_integer_sequences_as_shapes(out):
    c = vorl.dwt(W.Daubechies1, np.ones((8, 8)), level=1)
    assert vorl.idwt(W.Daubechies1, c, out, level=1).shape == (8, 8)


def test_shape_or_out_takes_other_arrays_as_outputs():
    c = vorl.dwt(W.Daubechies1, np.ones((8, 8)), level=1)
    y = np.zeros((8, 8))
    assert vorl.idwt(W.Daubechies1, c, y, level=1) is y
    with pytest.raises(TypeError) as e:
        vorl.idwt(W.Daubechies1, c, [8, -1])
    lines = str(e.value).split("\n")
    assert lines[0] == ("argument 'out': failed to extract enum ShapeOrOutArray "
                        "('Shape | Float32 | Float64 | Complex32 | Complex64')")
    assert lines[1].startswith("- variant Shape (Shape): TypeError: failed to extract field "
                               "ShapeOrOutArray::Shape.0, caused by OverflowError")
    assert len(lines) == 6


@pytest.mark.parametrize("axes, transformed", [
    (1, [1]), (True, [1]), (np.int32(1), [1]), ([0, 1], [0, 1]), ((0, 1), [0, 1]),
    (range(2), [0, 1]), (np.array([1]), [1]), ([], []),
])
def test_val_or_vec_accepts_integers_and_sequences(axes, transformed):
    x = np.random.default_rng(0).standard_normal((4, 6))
    want = x
    for a in transformed:
        want = vorl.lwt(W.Daubechies1, want, axes=a, level=1)
    np.testing.assert_array_equal(vorl.lwt(W.Daubechies1, x, axes=axes, level=1), want)


@pytest.mark.parametrize("axes", ["0", 1.0, {0}, 2**63, [0, 1.5]])
def test_val_or_vec_refusals_are_type_errors(axes):
    with pytest.raises(TypeError) as e:
        vorl.lwt(W.Daubechies1, np.ones((4, 6)), axes=axes)
    assert str(e.value).startswith(
        "argument 'axes': failed to extract enum ValOrVec ('Val | Vector')")
