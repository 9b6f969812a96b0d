#pragma once
// Lifting definition of Symlet5: six steps, then the scale pair (both
// factors negative).
//
// The step-4 coefficient at offset -2 is the one value that makes these steps
// reproduce the sym5 analysis filters of the discrete transform.  Fitted by
// least squares over all twenty filter taps in 60-digit arithmetic, it lies
// 0.22 ulp (against the stored filter) or 0.34 ulp (against sym5 rebuilt from
// its zeros) below the double 0x401A4038FD0717F5, so it rounds to that double
// either way; its float rounding is 0x40D201C8.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::symlet::Symlet5> {
  static constexpr auto steps = std::tuple{
      update({{bits(0xBFF147A5878772FC), 0}}),                                       // -1.079991845522442
      predict({{bits(0x3FFE245126CB7B22), -1}, {bits(0x3FDFE7CDC923D307), 0}}),     // 1.8838664546416983, 0.49852318422863146
      update({{bits(0xBFE006368848BD15), 1}, {bits(0xBFC2F35BA7A29E1C), 2}}),      // -0.5007584249305262, -0.14805169759095882
      predict({{bits(0x401A4038FD0717F5), -2}, {bits(0x3FEDC377E582C404), -1}}),   // 6.562717393453558, 0.9301108820565109
      update({{bits(0xBFD9039A83F22394), 2}, {bits(0x3FFF363AA92AF78E), 3}}),      // -0.3908449448140854, 1.9507395370596643
      predict({{bits(0xBFB166B951473B09), -4}, {bits(0xBFE0676ED98C11CD), -3}}),   // -0.06797369226772444, -0.5126260994880397
  };
  static constexpr ScalePair scale{bits(0xBFCC3723D9D0A331), bits(0xC01225686DCEEE28)};  // -0.22043274055001796, -4.536531177287124
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
