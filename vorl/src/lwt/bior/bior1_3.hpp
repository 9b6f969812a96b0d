#pragma once
// Lifting definition of Bior1_3.  The signs of the update's outer taps are
// the other way round from the discrete transform's Bior1_3 filters, so lwt
// and dwt give different coefficients for this wavelet; callers rely on the
// lifting coefficients as they stand.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::bior::Bior1_3> {
  static constexpr auto steps = std::tuple{
      predict({{-1.0, 0}}),
      update({{-0.0625, -1}, {0.5, 0}, {0.0625, 1}}),
  };
  // Ks is sqrt(2) correctly rounded (1.4142135623730951); Kd is 1/Ks rounded
  // (0.7071067811865475), one ulp below the rounded 1/sqrt(2).
  static constexpr ScalePair scale{bits(0x3FF6A09E667F3BCD), bits(0x3FE6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
