"""Argument handling shared by the twelve transforms: binding, conversion
order, output checks, axis checks and the borrow registry."""
import subprocess
import sys

import numpy as np
import pytest

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W

AXIS_ERROR = "request axis is beyond the dimensionality of shape."
SAME_SHAPE = ["lwt", "ilwt", "lwt_adj", "ilwt_adj", "dwt_per", "idwt_per", "dwt_per_adj",
              "idwt_per_adj"]
WITH_BC = ["lwt", "ilwt", "lwt_adj", "ilwt_adj", "dwt", "idwt_adj"]
PERIODIC = ["dwt_per", "idwt_per", "dwt_per_adj", "idwt_per_adj"]
DTYPES = [np.float32, np.float64, np.complex64, np.complex128]


PANIC = vorl.PanicException


@pytest.mark.parametrize("call", [
    lambda x: vorl.lwt(W.Daubechies1, x, out=x),
    lambda x: vorl.dwt_per(W.Daubechies1, x[:0]),
], ids=["input-as-out", "empty-input"])
def test_internal_errors_are_caught_by_name(call):
    try:
        call(np.zeros(4))
    except vorl.PanicException as e:
        assert type(e) is vorl.PanicException
    else:
        raise AssertionError("the call must fail")


def test_internal_error_is_not_an_exception():
    assert issubclass(PANIC, BaseException) and not issubclass(PANIC, Exception)


@pytest.mark.parametrize("name", SAME_SHAPE)
@pytest.mark.parametrize("dtype", DTYPES)
def test_output_is_new_or_given(name, dtype):
    fn = getattr(vorl, name)
    x = np.arange(24, dtype=dtype).reshape(4, 6)
    y = fn(W.Daubechies2, x)
    assert y.dtype == dtype and y.shape == x.shape and y.flags.c_contiguous
    out = np.empty((6, 4), dtype=dtype).T  # non-contiguous, right shape
    assert fn(W.Daubechies2, x, out=out) is out
    np.testing.assert_array_equal(out, y)


@pytest.mark.parametrize("name", SAME_SHAPE)
def test_same_shape_errors(name):
    fn = getattr(vorl, name)
    x = np.zeros((4, 5))
    with pytest.raises(ValueError) as e:
        fn(W.Daubechies1, x, out=np.zeros((4, 6)))
    assert str(e.value) == "Output shape: [4, 6], is not equal to input shape: [4, 5]"
    with pytest.raises(ValueError) as e:
        fn(W.Daubechies1, x, out=np.zeros(20))
    assert str(e.value) == "Output shape: [20], is not equal to input shape: [4, 5]"
    # The axis check comes before the shape check.
    for axes in (2, [0, 2], [-3, 5]):
        with pytest.raises(ValueError, match=AXIS_ERROR):
            fn(W.Daubechies1, x, axes=axes, out=np.zeros(3))
    with pytest.raises(ValueError, match="must be the same type"):
        fn(W.Daubechies1, x.astype(np.float32), out=np.zeros(3), axes=7)
    with pytest.raises(ValueError, match=AXIS_ERROR):
        fn(W.Daubechies1, np.array(1.0), axes=-1)


# A negative axis counts from the end and wraps around again below -ndim.
WRAPPED_AXES = [
    (2, -3, 1), (2, -4, 0), (3, -4, 2), (3, -7, 2), (1, -5, 0),
    (3, (-1, -2, -3), (2, 1, 0)), (2, (-1, -2, -3), (1, 0, 1)), (3, [0, -6], [0, 0]),
]


@pytest.mark.parametrize("ndim, axes, same_as", WRAPPED_AXES)
@pytest.mark.parametrize("name", SAME_SHAPE + ["dwt", "idwt_adj", "idwt", "dwt_adj"])
def test_negative_axes_wrap(name, ndim, axes, same_as):
    fn = getattr(vorl, name)
    shape = (8, 10, 12)[:ndim]
    x = np.random.default_rng(ndim).standard_normal(shape)
    if name in ("idwt", "dwt_adj"):
        c = vorl.dwt(W.Daubechies2, x, axes=same_as, level=2)
        got = fn(W.Daubechies2, c, shape, axes=axes, level=2)
        want = fn(W.Daubechies2, c, shape, axes=same_as, level=2)
    else:
        got = fn(W.Daubechies2, x, axes=axes, level=2)
        want = fn(W.Daubechies2, x, axes=same_as, level=2)
    assert got.shape == want.shape and got.tobytes() == want.tobytes()


@pytest.mark.parametrize("ndim, axes, same_as", WRAPPED_AXES)
def test_queries_wrap_negative_axes(ndim, axes, same_as):
    shape = (64, 40, 24)[:ndim]
    for query in (vorl.max_level_nd, vorl.get_dwt_shape):
        assert query(W.Daubechies2, shape, axes=axes) == query(W.Daubechies2, shape, axes=same_as)


@pytest.mark.parametrize("name", WITH_BC)
def test_conversion_errors_name_the_parameter(name):
    fn = getattr(vorl, name)
    x = np.zeros(8)
    cases = [
        (lambda: fn(0, x), TypeError, "wavelet"),
        (lambda: fn(W.Daubechies1, [1.0, 2.0]), TypeError, "x"),
        (lambda: fn(W.Daubechies1, x.astype(np.int64)), TypeError, "x"),
        (lambda: fn(W.Daubechies1, x.astype(np.float16)), TypeError, "x"),
        (lambda: fn(W.Daubechies1, x, bc=None), TypeError, "bc"),
        (lambda: fn(W.Daubechies1, x, bc=3), TypeError, "bc"),
        (lambda: fn(W.Daubechies1, x, axes="0"), TypeError, "axes"),
        (lambda: fn(W.Daubechies1, x, level=None), TypeError, "level"),
        (lambda: fn(W.Daubechies1, x, level=-1), OverflowError, None),
        (lambda: fn(W.Daubechies1, x, out=[0.0] * 8), TypeError, "out"),
        (lambda: fn(W.Daubechies1, x, BC.Zero), TypeError, None),
        (lambda: fn(W.Daubechies1, x, nope=1), TypeError, None),
        (lambda: fn(W.Daubechies1), TypeError, None),
    ]
    for call, exc, param in cases:
        with pytest.raises(exc) as e:
            call()
        if param is not None:
            assert str(e.value).startswith(f"argument '{param}': ")
        else:
            assert not str(e.value).startswith("argument")


def test_read_array_failure_lists_variants():
    with pytest.raises(TypeError) as e:
        vorl.lwt(W.Daubechies1, np.zeros(4, dtype=np.int64))
    lines = str(e.value).split("\n")
    assert lines[0] == ("argument 'x': failed to extract enum ReadArray "
                        "('Float32 | Float64 | Complex32 | Complex64')")
    assert [ln.split(":")[0] for ln in lines[1:]] == [
        "- variant Float32 (Float32)", "- variant Float64 (Float64)",
        "- variant Complex32 (Complex32)", "- variant Complex64 (Complex64)"]
    assert "ReadArray::Complex64.0, caused by TypeError: " in lines[4]


def test_keyword_and_default_forms_agree():
    x = np.random.default_rng(1).standard_normal((6, 10))
    a = vorl.lwt(W.Daubechies2, x)
    b = vorl.lwt(wavelet=W.Daubechies2, x=x, bc=BC.Symmetric, axes=None, level=0, out=None)
    np.testing.assert_array_equal(a, b)
    with pytest.raises(TypeError, match="unexpected keyword argument 'bc'"):
        vorl.dwt_per(W.Daubechies2, x, bc=BC.Zero)


def test_form_b_out_variants():
    c = vorl.dwt(W.Daubechies2, np.arange(8.0))
    assert c.shape == (12,)
    for out in [(8,), [8], np.array([8])]:
        assert vorl.idwt(W.Daubechies2, c, out).shape == (8,)
    y = np.zeros(8)
    assert vorl.idwt(W.Daubechies2, c, out=y) is y
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'out'"):
        vorl.idwt(W.Daubechies2, c)
    with pytest.raises(TypeError) as e:
        vorl.idwt(W.Daubechies2, c, [8, -1])
    assert "ShapeOrOutArray ('Shape | Float32 | Float64 | Complex32 | Complex64')" in str(e.value)
    # An empty float array is taken as the empty shape (rank 0, so axis 0 is
    # beyond it); as an output array it would have failed the shape check.
    with pytest.raises(ValueError, match=AXIS_ERROR):
        vorl.idwt(W.Daubechies2, c, np.zeros(0))


def test_discrete_shape_messages():
    x = np.zeros(8)
    for name in ("dwt", "idwt_adj"):
        with pytest.raises(ValueError) as e:
            getattr(vorl, name)(W.Daubechies2, x, out=np.zeros(10))
        assert str(e.value) == ("Expected an output shape: [12], from transformed input shape: "
                                "[8], got [10]")
    for name in ("idwt", "dwt_adj"):
        with pytest.raises(ValueError) as e:
            getattr(vorl, name)(W.Daubechies2, np.zeros(10), [8])
        assert str(e.value) == ("Expected an input shape: [12], from transformed output shape: "
                                "[8], got [10]")
    with pytest.raises(ValueError, match=AXIS_ERROR):
        vorl.idwt(W.Daubechies2, np.zeros((12, 8)), [8])
    with pytest.raises(ValueError) as e:
        vorl.idwt(W.Daubechies2, np.zeros((12, 8)), [8], axes=0)
    assert str(e.value) == ("Expected an input shape: [12], from transformed output shape: [8], "
                            "got [12, 8]")
    assert vorl.dwt(W.Daubechies2, x, level=3).shape == (19,)
    assert vorl.dwt(W.Daubechies4, np.zeros((8, 100))).shape == (8, 100)
    assert vorl.dwt(W.Daubechies2, np.zeros((8, 6)), axes=[0, 0]).shape == (12, 6)
    assert vorl.dwt(W.Daubechies2, np.zeros((8, 6)), axes=[]).shape == (8, 6)
    # A 0-d input passes the entry; the lane machinery then refuses it.
    with pytest.raises(PANIC):
        vorl.dwt(W.Daubechies2, np.array(2.0))


def test_registry_refusals_and_release():
    x = np.arange(16.0)
    with pytest.raises(PANIC):
        vorl.lwt(W.Daubechies1, x, out=x)
    with pytest.raises(PANIC):
        vorl.lwt(W.Daubechies1, x, out=x[::2])  # overlapping view
    ro = np.zeros(16)
    ro.flags.writeable = False
    with pytest.raises(PANIC):
        vorl.lwt(W.Daubechies1, x, out=ro)
    with pytest.raises(PANIC):
        vorl.lwt(W.Daubechies1, x, out=np.broadcast_to(np.zeros(1), (16,)))
    # After every failure both arrays are free again.
    with pytest.raises(TypeError):
        vorl.lwt(W.Daubechies1, x, bc=None)
    out = np.zeros(16)
    vorl.lwt(W.Daubechies1, out, out=x)
    vorl.lwt(W.Daubechies1, x, out=out)


def views_of_one_buffer():
    """Pairs of same-shape views of one buffer, as (x, out)."""
    buf = np.arange(4 * 8 * 3, dtype=np.float64).reshape(4, 8, 3)
    flat = buf.reshape(-1)
    strided = np.lib.stride_tricks.as_strided
    pairs = {
        "even and odd columns": (buf[:, 0::2], buf[:, 1::2]),
        "channels": (buf[..., 0], buf[..., 1]),
        "even and odd rows": (buf[0::2], buf[1::2]),
        "left and right halves": (buf[:, :4], buf[:, 4:]),
        "reversed odd rows, even rows": (buf[::-1][0::2], buf[0::2]),
        "interleaved blocks": (strided(flat, (2, 2), (24, 16)), strided(flat[4:], (2, 2), (24, 16))),
        "interleaved blocks one apart": (strided(flat, (2, 2), (24, 16)), strided(flat[1:], (2, 2), (24, 16))),
        "transposed": (buf[:, :4, 0], buf[:4, :, 0].T[:4].T),
        "columns 0, 2, 4 and 0, 3, 6": (buf[:, 0:6:2], buf[:, 0:9:3]),
        "every third, every other": (flat[0:12:3], flat[1:9:2]),
        "the same view": (buf[:, 1], buf[:, 1]),
        "one element apart": (flat[0:40], flat[1:41]),
    }
    return [pytest.param(x, out, id=name) for name, (x, out) in pairs.items()]


@pytest.mark.parametrize("x, out", views_of_one_buffer())
def test_views_are_refused_only_when_they_share_elements(x, out):
    want = vorl.lwt(W.Daubechies2, x.copy(), axes=0)
    if np.shares_memory(x, out, max_work=None):
        keep = out.copy()
        with pytest.raises(PANIC, match="cannot write to the output array: its memory is already in use"):
            vorl.lwt(W.Daubechies2, x, axes=0, out=out)
        np.testing.assert_array_equal(out, keep)
    else:
        assert vorl.lwt(W.Daubechies2, x, axes=0, out=out) is out
        np.testing.assert_array_equal(out, want)


def test_outputs_are_refused_only_when_they_write_an_element_twice():
    strided = np.lib.stride_tricks.as_strided
    flat = np.zeros(64)
    # (shape, byte strides, element offsets overlap)
    cases = [((2, 2), (24, 16), False),   # offsets 0, 2, 3, 5
             ((3, 3), (24, 16), False),   # 0, 2, 4, 3, 5, 7, 6, 8, 10
             ((2, 3), (40, 16), False),   # 0, 2, 4, 5, 7, 9
             ((2, 3), (16, 8), True),     # 0, 1, 2, 2, 3, 4
             ((3, 2), (8, 16), True),     # 0, 2, 1, 3, 2, 4
             ((4,), (0,), True),          # one element four times
             ((2, 3), (8, 0), True)]
    for shape, strides, overlapping in cases:
        out = strided(flat, shape, strides)
        x = np.ones(shape)
        if overlapping:
            with pytest.raises(PANIC, match="output array has overlapping elements"):
                vorl.lwt(W.Daubechies1, x, out=out)
        else:
            np.testing.assert_array_equal(vorl.lwt(W.Daubechies1, x, out=out), vorl.lwt(W.Daubechies1, x))


def test_inputs_are_never_written():
    rng = np.random.default_rng(2)
    c = vorl.dwt(W.Daubechies3, rng.standard_normal(32))
    keep = c.copy()
    vorl.idwt(W.Daubechies3, c, [32])
    vorl.dwt_adj(W.Daubechies3, c, [32])
    np.testing.assert_array_equal(c, keep)


def test_odd_and_empty_shapes_pass_entries():
    assert vorl.dwt_per(W.Daubechies2, np.arange(5.0)).shape == (5,)
    assert vorl.dwt_per(W.Daubechies2, np.zeros((8, 6)), level=10).shape == (8, 6)
    np.testing.assert_array_equal(vorl.lwt(W.Daubechies1, np.arange(4.0), axes=[]), np.arange(4.0))


def numpy_makes_arrays_of(ndim):
    try:
        np.zeros((1,) * ndim)
    except ValueError:  # NumPy 1.x stops at 32 dimensions
        return False
    return True


@pytest.mark.parametrize("name", ["lwt", "dwt", "dwt_per", "idwt_adj"])
@pytest.mark.parametrize("shape, message", [
    pytest.param((1,) * 33, "more than 32 dimensions", id="33-d",
                 marks=pytest.mark.skipif(not numpy_makes_arrays_of(33),
                                          reason="this NumPy makes no array of 33 dimensions")),
    pytest.param((4, 0), "empty ndarray", id="empty"),
])
def test_arrays_the_lane_machinery_refuses(name, shape, message):
    with pytest.raises(PANIC, match=message):
        getattr(vorl, name)(W.Daubechies1, np.zeros(shape))


@pytest.mark.parametrize("name", ["lwt", "dwt", "dwt_per", "idwt_adj", "idwt"])
def test_32_dimensions_are_taken(name):
    """The most the lane machinery takes: a transform of the last two axes of
    a 32-d array is that of the 2-d array it holds."""
    fn = getattr(vorl, name)
    x = np.random.default_rng(32).standard_normal((8, 6))
    if name == "idwt":
        x = vorl.dwt(W.Daubechies2, x, level=1)
        want = fn(W.Daubechies2, x, (8, 6), level=1)
        got = fn(W.Daubechies2, x.reshape((1,) * 30 + x.shape), (1,) * 30 + (8, 6), axes=(30, 31), level=1)
    else:
        want = fn(W.Daubechies2, x, level=1)
        got = fn(W.Daubechies2, x.reshape((1,) * 30 + x.shape), axes=(30, 31), level=1)
    assert got.shape == (1,) * 30 + want.shape
    assert got.tobytes() == want.tobytes()


ALL_TRANSFORMS = ["lwt", "ilwt", "lwt_adj", "ilwt_adj", "dwt", "idwt", "dwt_adj", "idwt_adj", "dwt_per",
                  "idwt_per", "dwt_per_adj", "idwt_per_adj"]


@pytest.mark.parametrize("name", ALL_TRANSFORMS)
def test_huge_levels_on_an_empty_extent_stop_at_once(name):
    """The call's cost follows the levels that do something: none here, so a
    level count of 2**40 must not be walked before the empty array's error."""
    fn = getattr(vorl, name)
    signal = (0, 2**40)
    level = 2**40
    if name in ("idwt", "dwt_adj"):
        coeffs = np.empty(vorl.get_dwt_shape(W.Daubechies2, signal, axes=1, level=level))
        call = lambda: fn(W.Daubechies2, coeffs, signal, axes=1, level=level)  # noqa: E731
    else:
        call = lambda: fn(W.Daubechies2, np.empty(signal), axes=1, level=level)  # noqa: E731
    with pytest.raises(PANIC, match="empty ndarray"):
        call()


# A call that fails allocates nothing first, neither an output of the packed
# size (which grows by a segment per level) nor a workspace.  Each call runs
# in a fresh process, whose peak memory tells.
EARLY_FAILURES = [
    "vorl.dwt(W.Daubechies2, np.empty((0, 8)), level=3000)",  # an output of 850 MB, before
    "vorl.idwt_adj(W.Daubechies2, np.empty((0, 8)), level=3000)",
    "vorl.idwt(W.Daubechies2, np.zeros((4, 12)), (0, 8), level=1)",  # an empty output
    "vorl.dwt_adj(W.Daubechies2, np.zeros((4, 12)), (0, 8), level=1)",
]
PEAK_MEMORY = """
import resource
import numpy as np
import vorl
from vorl import Wavelet as W
start = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
try:
    {call}
except BaseException as e:
    print(str(e).splitlines()[0])
print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - start)
"""


@pytest.mark.parametrize("call", EARLY_FAILURES)
def test_failing_calls_allocate_nothing_first(call):
    proc = subprocess.run([sys.executable, "-c", PEAK_MEMORY.format(call=call)],
                          capture_output=True, text=True, timeout=120)
    assert proc.returncode == 0, proc.stderr
    message, grown_kib = proc.stdout.splitlines()
    assert message == "Cannot create a lane iterator from an empty ndarray."
    assert int(grown_kib) < 64 * 1024, f"peak memory grew by {int(grown_kib) // 1024} MB"


@pytest.mark.parametrize("name", ["dwt", "idwt_adj"])
def test_packed_shapes_no_array_can_have_overflow(name):
    fn = getattr(vorl, name)
    # The packed length fits in 64 unsigned bits, but not in NumPy's index
    # type; an empty input too is refused for it, before the lane checks.
    for x in (np.ones(1), np.ones((0, 1))):
        with pytest.raises(OverflowError, match=r"^packed shape \[.*\] is too large for an array$"):
            fn(W.Daubechies2, x, axes=-1, level=2**62)
    with pytest.raises(OverflowError, match="does not fit in 64 bits"):
        fn(W.Daubechies2, np.ones(1), level=2**64 - 1)


@pytest.mark.parametrize("name", ["idwt", "dwt_adj"])
def test_a_workspace_that_cannot_be_had_is_a_memory_error(name):
    """The contracting entries copy x into a workspace of their own.  A
    broadcast x of one element takes no memory, whatever its shape; the
    workspace for this one would take 2.4 PB, past the address space Linux
    gives a process on x86-64 or AArch64 (128 or 256 TiB), so the request
    fails at once, whatever the machine's memory or overcommit setting.  The
    workspace is mapped from the kernel, not taken from AddressSanitizer's
    allocator, so the sanitizer build fails the same way."""
    level = 10**14
    signal = (1,)
    x = np.broadcast_to(np.zeros(1), vorl.get_dwt_shape(W.Daubechies2, signal, level=level))
    assert x.size * x.itemsize > 2**48
    with pytest.raises(MemoryError):
        getattr(vorl, name)(W.Daubechies2, x, signal, level=level)
