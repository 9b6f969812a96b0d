// The lifting drivers for double elements.
#include "lwt/driver/driver_impl.hpp"

namespace vorl::lwt::driver {
template struct WaveletTransform<double>;
}  // namespace vorl::lwt::driver
