#pragma once
// Lifting definition of Bior2_4.
// All coefficients are exact in both precisions (multiples of 1/64).
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior2_4> {
  static constexpr auto steps = std::tuple{
      predict({{-0.5, 0}, {-0.5, 1}}),
      update({{-0.046875, -2}, {0.296875, -1}, {0.296875, 0}, {-0.046875, 1}}),
  };
  // 1.4142135623730951, 0.7071067811865475 (1/Ks rounded, not the double nearest 1/sqrt(2))
  static constexpr ScalePair scale{bits(0x3FF6A09E667F3BCD), bits(0x3FE6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
