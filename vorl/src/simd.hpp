#pragma once
// The process-wide choice between the scalar kernels and the vector kernels,
// and the record a kernel instance receives.  The vector kernels are compiled
// for a wider instruction set than the rest of the library, so the choice is
// made once at run time from what the processor reports.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "boundarys.hpp"

namespace vorl::simd {

enum class SimdLevel : std::uint8_t {
  Scalar = 0,
  Neon = 1,  // AArch64
  Avx2 = 2,  // x86-64 with AVX2 and FMA
};

// Detected on first use under a run-once guard; afterwards one acquire load.
class ArchChoice {
 public:
  constexpr ArchChoice() = default;
  SimdLevel level() const {
    if (!done_.load(std::memory_order_acquire)) [[unlikely]] detect_once();
    return level_;
  }

 private:
  void detect_once() const;

  mutable std::once_flag once_;
  mutable std::atomic<bool> done_{false};
  mutable SimdLevel level_ = SimdLevel::Scalar;
};

extern ArchChoice ARCH;

// The vector level this processor can run (Scalar when it has none).
SimdLevel detect_level();

// Whether kernels of `level` can run on this processor.
bool available(SimdLevel level);

// The two halves of one lane and the boundary condition, as one dispatch
// receives them.
template <class T> struct KernelArgs {
  T* s;
  std::size_t ns;
  T* d;
  std::size_t nd;
  const boundarys::BoundaryCondition* bc;
};

// Runs kernel instance K on the body of `level`: K::scalar at Scalar, K::vector
// at any vector level.
template <class K> struct Dispatch {
  template <class T> static void dispatch_wvlt(SimdLevel level, const KernelArgs<T>& args) {
    if (level == SimdLevel::Scalar)
      K::scalar(args);
    else
      K::vector(args);
  }
};

}  // namespace vorl::simd
