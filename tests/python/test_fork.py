"""A process that used the worker pool and then forks can still transform."""
import multiprocessing as mp

import numpy as np

import vorl
from vorl import Wavelet as W


def child_transform(x):
    return vorl.dwt(W.Daubechies3, x), vorl.lwt(W.Daubechies3, x)


def test_transforms_after_fork():
    x = np.random.default_rng(0).standard_normal((128, 96))
    want = child_transform(x)  # the parent's pool is up before the fork
    ctx = mp.get_context("fork")
    # The sanitizer build runs this too, and AddressSanitizer's runtime does
    # not take its allocator's locks around fork: a child would wait forever
    # on one that another thread held.  None can: the Pool forks its
    # processes before it starts its own threads, and vorl's worker threads
    # run its code only within a call, and none is running.
    with ctx.Pool(2) as pool:
        results = pool.map_async(child_transform, [x, x]).get(timeout=120)
    for got in results:
        for g, w in zip(got, want):
            np.testing.assert_array_equal(g, w)
