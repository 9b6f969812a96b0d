#pragma once
// Lifting definition of Daubechies1 (Haar): the odd sample becomes the
// difference, the even one the mean.  Its products (by -1 and 0.5) are exact,
// so both kernel paths agree bit for bit unless a product is subnormal.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies1> {
  static constexpr std::source_location where = std::source_location::current();
  static constexpr auto steps = std::tuple{
      predict({{bits(0xBFF0000000000000), 0}}),  // -1.0
      update({{bits(0x3FE0000000000000), 0}}),   // 0.5
  };
  // Ks is sqrt(2) correctly rounded (1.4142135623730951); Kd is 1/Ks rounded
  // (0.7071067811865475), one ulp below the rounded 1/sqrt(2).
  static constexpr ScalePair scale{bits(0x3FF6A09E667F3BCD), bits(0x3FE6A09E667F3BCC)};
};

}  // namespace vorl::lwt
