#pragma once
// Lifting definition of Bior4_4.
// Shares the first two steps of Bior4_2; all coefficients are exact.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior4_4> {
  static constexpr auto steps = std::tuple{
      update({{-0.25, -1}, {-0.25, 0}}),
      predict({{-1.0, 0}, {-1.0, 1}}),
      update({{-0.0390625, -2}, {0.2265625, -1}, {0.2265625, 0}, {-0.0390625, 1}}),
  };
  // 2.8284271247461903 (2*sqrt(2)), 0.35355339059327373 (1/Ks rounded, one ulp below
  // the double nearest 1/(2*sqrt(2)))
  static constexpr ScalePair scale{bits(0x4006A09E667F3BCD), bits(0x3FD6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
