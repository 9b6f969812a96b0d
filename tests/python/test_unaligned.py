"""Arrays whose data is not aligned to their element type (a buffer at an odd
offset, a field of a packed record) give the bits of the aligned call, as
input and as output, and the input stays as it was."""
import tracemalloc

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
    half-element offset, which keeps only the alignment of one component, and
    4, which keeps only a float's: a complex128 there is no double's."""
    size = np.dtype(dtype).itemsize
    return sorted({1, 4, size // 2}) if np.dtype(dtype).kind == "c" else [1]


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


# Fields of records that cannot be used as they are: misaligned, one byte into
# a 16-byte record (a stride of two whole elements) and one byte into a 9-byte
# packed record (a stride of no whole number of elements); and complex fields
# of packed records, aligned for their components but at a stride of one and
# a half elements.
RECORDS = {
    "16-byte record": [("flag", "u1"), ("value", "f8"), ("pad", "u1", 7)],
    "9-byte record": [("flag", "u1"), ("value", "f8")],
    "complex64 in a 12-byte record": [("value", "c8"), ("flag", "f4")],
    "complex128 in a 24-byte record": [("value", "c16"), ("flag", "f8")],
}


@pytest.mark.parametrize("fields", list(RECORDS.values()), ids=list(RECORDS))
@pytest.mark.parametrize("name, with_shape, packed_input", TRANSFORMS)
def test_fields_of_records(name, with_shape, packed_input, fields):
    x = signal(np.dtype(fields)["value"])
    if packed_input:
        x = vorl.dwt(WAVELET, x, level=2, bc=BC.Smooth)
    want = call(name, with_shape, x)

    def field_of(values):
        records = np.zeros(values.shape, dtype=fields)
        records["flag"] = 0xAB  # the bytes between elements, never to be written
        records["value"] = values
        return records, records["value"]

    records, field = field_of(x)
    assert not field.flags.aligned or field.strides[-1] % field.itemsize
    before = records.tobytes()
    assert call(name, with_shape, field).tobytes() == want.tobytes()
    assert records.tobytes() == before

    out_records, out = field_of(np.full(want.shape, 7.0))
    assert call(name, with_shape, field, out=out) is out
    assert out.tobytes() == want.tobytes()
    assert np.all(out_records["flag"] == 0xAB)


def numpy_bytes_allocated(call):
    """The peak of NumPy's allocations (tracemalloc sees them) during call()."""
    tracemalloc.start()
    try:
        call()
        return tracemalloc.get_traced_memory()[1]
    finally:
        tracemalloc.stop()


def test_arrays_at_whole_element_strides_take_no_copy():
    base = np.random.default_rng(4).standard_normal((256, 512))
    layouts = {
        "C order": base[:, :256].copy(),
        "F order": np.asfortranarray(base[:, :256]),
        "every other column": base[:, ::2],
        "reversed rows": base[::-1, :256],
    }
    def field():
        return np.zeros((256, 256), dtype=[("flag", "u1"), ("value", "f8")])["value"]

    cases = [(label, x, np.empty_like(x), False) for label, x in layouts.items()]
    cases.append(("packed fields", field(), field(), True))
    for label, x, out, copied in cases:
        vorl.dwt_per(WAVELET, x, out=out)  # the pool and its scratch are made
        grown = numpy_bytes_allocated(lambda: vorl.dwt_per(WAVELET, x, out=out))
        if copied:
            assert grown >= x.size * x.itemsize, "the measurement misses copies"
        else:
            assert grown < 4096, f"{label}: {grown} bytes of NumPy arrays made"


def test_unaligned_output_keeps_the_borrow_rules():
    x = at_offset(signal(np.float64), 1)
    with pytest.raises(vorl.PanicException, match="already in use"):
        vorl.lwt(WAVELET, x, out=x)
