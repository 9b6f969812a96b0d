#pragma once
// Lifting definition of Bior3_1.
// Its detail coefficients have two taps where the discrete filter bank has
// four; Ks * Kd is not exactly 1 in double precision, so the inverse must use
// the pair swapped, never reciprocals.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior3_1> {
  static constexpr auto steps = std::tuple{
      predict({{bits(0xBFD5555555555555), 1}}),  // -1/3 = -0.3333333333333333
      update({{-0.375, -1}, {1.125, 0}}),
  };
  // 0.9428090415820634, 1.0606601717798212
  static constexpr ScalePair scale{bits(0x3FEE2B7DDDFEFA66), bits(0x3FF0F876CCDF6CD9)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
