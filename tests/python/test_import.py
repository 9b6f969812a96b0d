import vorl
from vorl import _vorl_ext


def test_module_docstring():
    assert _vorl_ext.__doc__ == (
        "N-dimensional wavelet transforms for NumPy arrays.\n\n"
        "See the ``vorl`` package docstring for a full overview."
    )
