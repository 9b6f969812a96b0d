/*
 * Asks the processor about AVX2 once and keeps the answer for dispatch.
 */
#include "engine.hpp"

namespace vorl::dwt::engine {

bool has_vec256() {
#if defined(__x86_64__)
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
#else
  return false;
#endif
}

}  // namespace vorl::dwt::engine
