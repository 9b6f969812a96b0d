#include "engine.hpp"

#include <string>

#include "../panic.hpp"

namespace vorl::lwt {

void lifting_not_built(std::size_t wavelet) {
  panic("lifting kernels for " + std::string(WAVELET_NAMES[wavelet]) + " are not built");
}

void incompatible_lengths(const std::source_location& where) {
  panic("detail and scaling coefficient arrays must have compatible lengths", where);
}

void path_not_available(simd::SimdLevel path) {
  panic("instruction-set level " + std::to_string(static_cast<int>(path)) +
        " is not available on this processor");
}

}  // namespace vorl::lwt
