"""PyWavelets' multilevel transform at any level."""
import warnings


def wavedecn(pywt, data, wavelet, mode, level):
    """pywt.wavedecn at `level`.  The comparisons go above PyWavelets' own
    maximum level on purpose, where it warns that the level is too high; that
    warning alone is silenced, here only."""
    with warnings.catch_warnings():
        warnings.filterwarnings("ignore", message=r"Level value of \d+ is too high", category=UserWarning)
        return pywt.wavedecn(data, wavelet, mode=mode, level=level)
