"""N-dimensional wavelet transforms for NumPy arrays."""
from . import _vorl_ext
from ._vorl_ext import *  # noqa: F401,F403

__all__ = list(_vorl_ext.__all__) if hasattr(_vorl_ext, "__all__") else []
