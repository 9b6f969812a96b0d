/*
 * Asks the processor once which kernels it can run and keeps the answer in one process-wide
 * object.
 */
#include "simd.hpp"

namespace vorl::simd {

constinit ArchChoice ARCH;

SimdLevel detect_level() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return SimdLevel::Avx2;
  return SimdLevel::Scalar;
#elif defined(__aarch64__)
  return SimdLevel::Neon;
#else
  return SimdLevel::Scalar;
#endif
}

void ArchChoice::detect_once() const {
  std::call_once(once_, [this] {
    level_ = detect_level();
    // The release store pairs with the acquire load in level(), so a thread that sees true also
    // sees level_.
    done_.store(true, std::memory_order_release);
  });
}

bool available(SimdLevel level) {
  return level == SimdLevel::Scalar || level == ARCH.level();
}

}  // namespace vorl::simd
