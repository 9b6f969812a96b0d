"""N-dimensional wavelet transforms for NumPy arrays.

Three families of transform, each with its inverse and the adjoint
(transpose) of both, so that iterative solvers can use them as linear
operators:

Lifting wavelet transform
    :func:`lwt`, :func:`ilwt`, :func:`lwt_adj`, :func:`ilwt_adj`.  Each
    wavelet is factored into predict and update steps applied to the even
    and odd samples of every lane; the boundary mode is applied at every
    step.  The output has the input's shape.
Discrete wavelet transform
    :func:`dwt`, :func:`idwt`, :func:`dwt_adj`, :func:`idwt_adj`.  A
    convolution with the wavelet's filter pair followed by downsampling,
    with one of eight boundary modes.  The coefficients of all levels are
    packed into one array larger than the input: along each transformed
    axis ``[approximation of the last level | detail of the last level |
    ... | detail of the first level]``.  :func:`get_dwt_shape` gives its
    shape; :func:`idwt` and :func:`dwt_adj` take the signal's shape (or an
    output array) as their third argument.
Periodic discrete wavelet transform
    :func:`dwt_per`, :func:`idwt_per`, :func:`dwt_per_adj`,
    :func:`idwt_per_adj`.  Circular extension; the output has the input's
    shape, ``[approximation | detail]`` along each axis and level.

Queries: :func:`max_level` (levels for one length), :func:`max_level_nd`
(the smallest over the transformed axes of a shape) and :func:`get_dwt_shape`.

Every transform accepts ``float32``, ``float64``, ``complex64`` and
``complex128`` arrays of any rank and strides, transforms the axes given by
``axes`` (``None``: all), runs ``level`` levels (``0``: the maximum), and
writes into ``out`` when given (its shape and dtype must match) or into a
new array.  Inputs are never modified.

:class:`Wavelet` names the 33 wavelets and :class:`BoundaryCondition` the 8
boundary modes (default ``BoundaryCondition.Symmetric``).

The work runs on a process-wide pool of worker threads with the interpreter
released; the environment variable ``VORL_NUM_THREADS`` sets the pool's size.
"""
import numpy as _np

from . import _vorl_ext
from ._vorl_ext import *  # noqa: F401,F403

__all__ = list(_vorl_ext.__all__) + ["PanicException"]


def _internal_error_class():
    """The class of the extension's internal errors.  The extension makes it
    only when first raising one and keeps it off its module, so a caller
    could not name it in an ``except`` clause; an empty array is refused with
    it before any work is done (and before the worker pool starts), which
    makes this probe cheap enough for every import."""
    try:
        _vorl_ext.lwt(Wavelet.Daubechies1, _np.zeros(0))  # noqa: F405
    except BaseException as error:  # noqa: BLE001
        return type(error)
    raise ImportError("vorl: an empty array was accepted, so the internal-error class is unknown")


PanicException = _internal_error_class()


def _member_by_name(class_name, member_name):
    """The ``Wavelet`` or ``BoundaryCondition`` member of these names: how
    pickle rebuilds one (the classes are not reachable through their module)."""
    cls = {"Wavelet": Wavelet, "BoundaryCondition": BoundaryCondition}[class_name]  # noqa: F405
    return getattr(cls, member_name)
