// The lifting drivers for c64 elements.
#include "lwt/driver/driver_impl.hpp"

namespace vorl::lwt::driver {
template struct WaveletTransform<c64>;
}  // namespace vorl::lwt::driver
