// The lifting drivers for float elements.
#include "lwt/driver/driver_impl.hpp"

namespace vorl::lwt::driver {
template struct WaveletTransform<float>;
}  // namespace vorl::lwt::driver
