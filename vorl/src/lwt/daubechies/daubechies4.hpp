#pragma once
// Lifting definition of Daubechies4: five steps and a scale pair.  Under
// Periodic on an even lane it is the orthonormal Daubechies4 analysis.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies4> {
  static constexpr auto steps = std::tuple{
      predict({{-3.102931485830326, 0}}),
      update({{0.29195312600347534, 0}, {-0.07630008657308227, 1}}),
      predict({{-1.662528352909184, -2}, {5.199491573072546, -1}}),
      update({{0.03789274812795148, 2}, {-0.0067223726330793735, 3}}),
      predict({{0.3141064933959557, -3}}),
  };
  // Each factor is the other's rounded reciprocal, in double and in float.
  static constexpr ScalePair scale{2.613118369777005, 0.3826845395011083};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
