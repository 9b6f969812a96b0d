"""A short tour: queries now, transforms as they are built."""
import numpy as np

import vorl
from vorl import BoundaryCondition, Wavelet

x = np.random.default_rng(0).standard_normal((64, 48))
print("max level of CDF9_7 on", x.shape, "=", vorl.max_level_nd(Wavelet.CDF9_7, x.shape))
print("packed dwt shape:", vorl.get_dwt_shape(Wavelet.CDF9_7, x.shape))

if hasattr(vorl, "lwt"):
    c = vorl.lwt(Wavelet.Daubechies2, x, bc=BoundaryCondition.Periodic, level=2)
    y = vorl.ilwt(Wavelet.Daubechies2, c, bc=BoundaryCondition.Periodic, level=2)
    print("lwt round trip error:", np.max(np.abs(x - y)))
if hasattr(vorl, "dwt"):
    c = vorl.dwt(Wavelet.CDF9_7, x)
    y = vorl.idwt(Wavelet.CDF9_7, c, x.shape)
    print("dwt round trip error:", np.max(np.abs(x - y)))
