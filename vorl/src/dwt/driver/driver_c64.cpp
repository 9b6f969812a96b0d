// The discrete drivers for c64 elements.
#include "dwt/driver/driver_impl.hpp"

namespace vorl::dwt::driver {
template struct WaveletTransform<c64>;
template struct WaveletTransformPer<c64>;
}  // namespace vorl::dwt::driver
