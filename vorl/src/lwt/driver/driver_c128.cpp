// The lifting drivers for c128 elements.
#include "lwt/driver/driver_impl.hpp"

namespace vorl::lwt::driver {
template struct WaveletTransform<c128>;
}  // namespace vorl::lwt::driver
