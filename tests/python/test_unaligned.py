"""Arrays whose data is not aligned to their element type (a buffer at an odd
offset, a field of a packed record) give the bits of the aligned call, as
input and as output, and the input stays as it was."""
import numpy as np
import pytest

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W

DTYPES = [np.float32, np.float64, np.complex64, np.complex128]
WAVELET = W.Daubechies3
# name, whether it takes the signal's shape as its third argument, whether its
# input is the packed array
TRANSFORMS = [
    ("lwt", False, False), ("ilwt", False, False), ("lwt_adj", False, False),
    ("ilwt_adj", False, False), ("dwt", False, False), ("idwt", True, True),
    ("dwt_adj", True, True), ("idwt_adj", False, False), ("dwt_per", False, False),
    ("idwt_per", False, False), ("dwt_per_adj", False, False), ("idwt_per_adj", False, False),
]
SHAPE = (13, 10)


def offsets(dtype):
    """Byte offsets that break the alignment (1), and for complex types the
    half-element offset, which keeps only the alignment of one component."""
    size = np.dtype(dtype).itemsize
    return [1, size // 2] if np.dtype(dtype).kind == "c" else [1]


def at_offset(a, offset, transposed=False):
    """A copy of `a` whose data starts `offset` bytes into a byte buffer;
    transposed: a Fortran-order copy, seen with the shape of `a`."""
    buf = np.zeros(a.nbytes + offset, np.uint8)
    source = a.T if transposed else a
    view = buf[offset:].view(a.dtype).reshape(source.shape)
    view[...] = source
    view = view.T if transposed else view
    assert view.shape == a.shape
    return view


def signal(dtype):
    rng = np.random.default_rng(7)
    x = rng.standard_normal(SHAPE)
    if np.dtype(dtype).kind == "c":
        x = x + 1j * rng.standard_normal(SHAPE)
    return x.astype(dtype)


def call(name, with_shape, x, **kwargs):
    fn = getattr(vorl, name)
    kwargs.setdefault("level", 2)
    if "per" not in name:
        kwargs.setdefault("bc", BC.Smooth)
    if with_shape:
        out = kwargs.pop("out", SHAPE)
        return fn(WAVELET, x, out, **kwargs)
    return fn(WAVELET, x, **kwargs)


@pytest.mark.parametrize("dtype", DTYPES)
@pytest.mark.parametrize("name, with_shape, packed_input", TRANSFORMS)
def test_unaligned_arrays_give_the_aligned_bits(name, with_shape, packed_input, dtype):
    x = signal(dtype)
    if packed_input:
        x = vorl.dwt(WAVELET, x, level=2, bc=BC.Smooth)
    want = call(name, with_shape, x)
    for offset in offsets(dtype):
        for transposed in (False, True):
            label = f"offset {offset}, {'F' if transposed else 'C'} order"
            ux = at_offset(x, offset, transposed)
            before = ux.tobytes()
            got = call(name, with_shape, ux)
            assert got.tobytes() == want.tobytes(), "input at " + label
            assert ux.tobytes() == before, "input changed at " + label

            out = at_offset(np.full(want.shape, 7, dtype), offset, transposed)
            assert call(name, with_shape, x, out=out) is out
            assert out.tobytes() == want.tobytes(), "output at " + label

            out[...] = 7
            call(name, with_shape, ux, out=out)
            assert out.tobytes() == want.tobytes(), "input and output at " + label


def test_field_of_a_packed_record():
    # The float64 field one byte into a 16-byte record: misaligned, with a
    # stride of two whole elements.
    records = np.zeros(24, dtype=[("flag", "u1"), ("value", "f8"), ("pad", "u1", 7)])
    records["value"] = np.random.default_rng(3).standard_normal(24)
    field = records["value"]
    assert not field.flags.aligned
    np.testing.assert_array_equal(vorl.dwt_per(WAVELET, field), vorl.dwt_per(WAVELET, field.copy()))
    want = vorl.dwt(WAVELET, field.copy())
    out = np.zeros(len(want), dtype=records.dtype)["value"]
    vorl.dwt(WAVELET, field, out=out)
    assert out.tobytes() == want.tobytes()
    # A field whose stride is no whole number of elements stays refused.
    packed = np.zeros(16, dtype=[("flag", "u1"), ("value", "f8")])
    with pytest.raises(vorl.PanicException, match="whole multiples of its element size"):
        vorl.dwt_per(WAVELET, packed["value"])


def test_unaligned_output_keeps_the_borrow_rules():
    x = at_offset(signal(np.float64), 1)
    with pytest.raises(vorl.PanicException, match="already in use"):
        vorl.lwt(WAVELET, x, out=x)
