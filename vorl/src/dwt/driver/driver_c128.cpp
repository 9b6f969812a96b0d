// The discrete drivers for c128 elements.
#include "dwt/driver/driver_impl.hpp"

namespace vorl::dwt::driver {
template struct WaveletTransform<c128>;
template struct WaveletTransformPer<c128>;
}  // namespace vorl::dwt::driver
