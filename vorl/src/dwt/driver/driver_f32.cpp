// The discrete drivers for float elements.
#include "dwt/driver/driver_impl.hpp"

namespace vorl::dwt::driver {
template struct WaveletTransform<float>;
template struct WaveletTransformPer<float>;
}  // namespace vorl::dwt::driver
