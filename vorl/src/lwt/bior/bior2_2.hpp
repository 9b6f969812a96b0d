#pragma once
// Lifting definition of Bior2_2.
// Every coefficient is a power of two, so every tap product is exact.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior2_2> {
  static constexpr auto steps = std::tuple{
      predict({{-0.5, 0}, {-0.5, 1}}),
      update({{0.25, -1}, {0.25, 0}}),
  };
  // 1.4142135623730951, 0.7071067811865475 (1/Ks rounded, not the double nearest 1/sqrt(2))
  static constexpr ScalePair scale{bits(0x3FF6A09E667F3BCD), bits(0x3FE6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
