// The discrete drivers for double elements.
#include "dwt/driver/driver_impl.hpp"

namespace vorl::dwt::driver {
template struct WaveletTransform<double>;
template struct WaveletTransformPer<double>;
}  // namespace vorl::dwt::driver
