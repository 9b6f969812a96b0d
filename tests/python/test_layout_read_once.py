"""A call reads each array's layout once, when that argument is converted.
Python code that runs later in the conversion (the __index__ of `level` or
of an `axes` item, an item of idwt's output shape) may set the array's dtype
or shape; the call still computes the transform of the array as it was
converted, and never reads or writes outside it.  Each case runs in a
forked child, so that a crash fails its case instead of the test run."""
import multiprocessing as mp
import traceback
import warnings

import numpy as np
import pytest

import vorl
from vorl import BoundaryCondition as BC, Wavelet as W

WAVELET = W.Daubechies2
LEVEL = 2
# 512 KiB of float64, in a mapping of its own: reading eight times as many
# elements runs off it.
SHAPE = (256, 256)
GUARD = 4096  # elements either side of every array, which must stay as they were

# name, whether the third argument is the output (a shape or an array), whether
# the input is the packed array
TRANSFORMS = [
    ("lwt", False, False), ("ilwt", False, False), ("lwt_adj", False, False),
    ("ilwt_adj", False, False), ("dwt", False, False), ("idwt", True, True),
    ("dwt_adj", True, True), ("idwt_adj", False, False), ("dwt_per", False, False),
    ("idwt_per", False, False), ("dwt_per_adj", False, False), ("idwt_per_adj", False, False),
]
CHANGES = {
    "smaller dtype": lambda a: setattr(a, "dtype", np.int8),
    "larger dtype": lambda a: setattr(a, "dtype", np.complex128),
    "shape": lambda a: setattr(a, "shape", (a.size,)),
}


class Hook:
    """An integer whose first __index__ changes an array in place."""

    def __init__(self, value, change, array):
        self.value, self.change, self.array = value, change, array

    def __index__(self):
        if self.change is not None:
            change, self.change = self.change, None
            change(self.array)
        return self.value


def guarded(shape, fill):
    """An array of `shape` inside a buffer with GUARD elements either side."""
    n = int(np.prod(shape))
    buf = np.full(n + 2 * GUARD, fill)
    return buf, buf[GUARD:GUARD + n].reshape(shape)


def cases():
    # A list, not a generator: pytest 10 refuses an iterable that is not a collection.
    params = []
    for name, with_shape, packed_input in TRANSFORMS:
        positions = ["level", "axes item"] + (["output shape item"] if with_shape else [])
        # Only idwt's and dwt_adj's `out` is converted before `axes` and `level`.
        targets = ["x", "out"] if with_shape else ["x"]
        for target in targets:
            for position in positions:
                if target == "out" and position == "output shape item":
                    continue
                for change in CHANGES:
                    params.append(pytest.param(name, with_shape, packed_input, target, position, change,
                                               id=f"{name}-{target}-{position}-{change}"))
    return params


def run_case(name, with_shape, packed_input, target, position, change):
    fn = getattr(vorl, name)
    kwargs = {} if "per" in name else {"bc": BC.Smooth}
    signal = np.random.default_rng(5).standard_normal(SHAPE)
    source = vorl.dwt(WAVELET, signal, level=LEVEL, bc=BC.Smooth) if packed_input else signal
    args = [SHAPE] if with_shape else []
    want = fn(WAVELET, source, *args, level=LEVEL, **kwargs)

    x_buf, x = guarded(source.shape, np.nan)
    x[...] = source
    x_before = x_buf.copy()
    out_buf = out = None
    if target == "out":
        out_buf, out = guarded(want.shape, 7.0)
        args = [out]
        kept = out.view()  # out's bytes with the layout it was converted with
    victim = x if target == "x" else out

    level, axes = LEVEL, (0, 1)
    hook = Hook(None, CHANGES[change], victim)
    if position == "level":
        hook.value, level = LEVEL, hook
    elif position == "axes item":
        hook.value, axes = 1, (0, hook)
    else:
        hook.value, args = SHAPE[0], [(hook, SHAPE[1])]
    got = fn(WAVELET, x, *args, axes=axes, level=level, **kwargs)

    assert hook.change is None, "the hook never ran"
    assert np.array_equal(x_buf, x_before, equal_nan=True), "the input or its guards changed"
    if target == "out":
        assert got is out
        got = kept
        assert np.all(out_buf[:GUARD] == 7.0) and np.all(out_buf[-GUARD:] == 7.0), \
            "written outside out"
    assert got.dtype == want.dtype and got.shape == want.shape
    assert got.tobytes() == want.tobytes(), "not the transform of the array as converted"


def child(conn, fn, args):
    try:
        fn(*args)
        conn.send("ok")
    except BaseException:
        conn.send(traceback.format_exc())


def in_child(fn, *args):
    """Runs fn(*args) in a forked child; fails unless it returns normally."""
    ctx = mp.get_context("fork")
    receiver, sender = ctx.Pipe(duplex=False)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)  # forking with the pool's threads up
        proc = ctx.Process(target=child, args=(sender, fn, args))
        proc.start()
    sender.close()
    proc.join(120)
    if proc.is_alive():
        proc.kill()
        proc.join()
        pytest.fail("the call hung")
    try:
        message = receiver.recv()
    except EOFError:  # the child died before it could say anything
        message = None
    assert proc.exitcode == 0, f"the child ended with exit code {proc.exitcode} (a signal when negative)"
    assert message == "ok", message


@pytest.mark.parametrize("name, with_shape, packed_input, target, position, change", cases())
def test_array_changed_during_conversion(name, with_shape, packed_input, target, position, change):
    in_child(run_case, name, with_shape, packed_input, target, position, change)


def coefficients_fitting_the_changed_output(name):
    """idwt or dwt_adj given coefficients that fit `out` once its dtype is
    int8, and a level whose __index__ makes that change: the output's shape
    as converted does not fit them, so the call refuses and writes nothing."""
    fn = getattr(vorl, name)
    out_buf, out = guarded(SHAPE, 7.0)
    changed = (SHAPE[0], SHAPE[1] * 8)
    coeffs = np.ones(vorl.get_dwt_shape(WAVELET, changed, level=LEVEL))
    level = Hook(LEVEL, CHANGES["smaller dtype"], out)
    with pytest.raises(ValueError, match=r"from transformed output shape: \[256, 256\]"):
        fn(WAVELET, coeffs, out, level=level)
    assert out.dtype == np.int8
    assert np.all(out_buf == 7.0), "out or its guards were written"


@pytest.mark.parametrize("name", ["idwt", "dwt_adj"])
def test_output_changed_to_fit_the_input_is_refused(name):
    in_child(coefficients_fitting_the_changed_output, name)
