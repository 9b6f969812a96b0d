#pragma once
// Lifting definition of Bior2_8.
// All coefficients are exact in both precisions (multiples of 1/16384).
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior2_8> {
  static constexpr auto steps = std::tuple{
      predict({{-0.5, 0}, {-0.5, 1}}),
      update({{-0.00213623046875, -4}, {0.02044677734375, -3}, {-0.09539794921875, -2},
              {0.32708740234375, -1}, {0.32708740234375, 0}, {-0.09539794921875, 1},
              {0.02044677734375, 2}, {-0.00213623046875, 3}}),
  };
  // 1.4142135623730951, 0.7071067811865475 (1/Ks rounded, not the double nearest 1/sqrt(2))
  static constexpr ScalePair scale{bits(0x3FF6A09E667F3BCD), bits(0x3FE6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
