#pragma once
// Lifting definition of Bior1_5.
// Its update taps are those of the lifting factorisation, not the discrete
// filter bank of the same name; both scale factors are exact bit patterns:
// Ks is the double nearest sqrt(2) and Kd the double nearest 1/Ks.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior1_5> {
  static constexpr auto steps = std::tuple{
      predict({{-1.0, 0}}),
      update({{0.01171875, -2}, {-0.0859375, -1}, {0.5, 0}, {0.0859375, 1}, {-0.01171875, 2}}),
  };
  // 1.4142135623730951, 0.7071067811865475
  static constexpr ScalePair scale{bits(0x3FF6A09E667F3BCD), bits(0x3FE6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
