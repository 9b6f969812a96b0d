#pragma once
// Lifting definition of Bior4_6.
// Shares the first two steps of Bior4_2; all coefficients are exact
// (multiples of 1/4096).
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior4_6> {
  static constexpr auto steps = std::tuple{
      update({{-0.25, -1}, {-0.25, 0}}),
      predict({{-1.0, 0}, {-1.0, 1}}),
      update({{0.008544921875, -3}, {-0.064697265625, -2}, {0.24365234375, -1},
              {0.24365234375, 0}, {-0.064697265625, 1}, {0.008544921875, 2}}),
  };
  // 2.8284271247461903 (2*sqrt(2)), 0.35355339059327373 (1/Ks rounded, one ulp below
  // the double nearest 1/(2*sqrt(2)))
  static constexpr ScalePair scale{bits(0x4006A09E667F3BCD), bits(0x3FD6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
