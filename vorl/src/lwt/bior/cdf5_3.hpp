#pragma once
// Lifting definition of CDF5_3 (the LeGall 5/3 pair): the even half is
// updated first, then the odd half predicted from it.  The coefficients are
// powers of two, so every product is exact unless it is subnormal.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::bior::CDF5_3> {
  static constexpr auto steps = std::tuple{
      update({{0.5, -1}, {0.5, 0}}),
      predict({{-0.25, 0}, {-0.25, 1}}),
  };
  // Ks is sqrt(2)/2 correctly rounded (0.7071067811865476); Kd is 1/Ks
  // rounded (1.414213562373095), one ulp below the rounded sqrt(2).
  static constexpr ScalePair scale{bits(0x3FE6A09E667F3BCD), bits(0x3FF6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
