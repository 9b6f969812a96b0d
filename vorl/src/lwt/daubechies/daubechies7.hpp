#pragma once
// Lifting definition of Daubechies7: eight steps and a scale pair.  The last
// step reads s at offset +6 (not -6) as callers have always had it; with it
// the transform is not orthogonal, so its adjoints differ from its inverse
// and forward even under Periodic.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies7> {
  static constexpr auto steps = std::tuple{
      update({{5.093498484303615, 0}}),
      predict({{0.05739872598094723, -1}, {-0.18904209207199213, 0}}),
      update({{-12.28544499673431, 1}, {5.959208762478029, 2}}),
      predict({{0.02913548321206041, -3}, {-0.060427863131742136, -2}}),
      update({{-3.9707106674995045, 3}, {1.5604402599632547, 4}}),
      predict({{0.003306573301142932, -5}, {-0.012691377389927726, -4}}),
      update({{-0.414198450444717, 5}, {0.050815883643338285, 6}}),
      predict({{-0.0004062144887675455, 6}}),
  };
  // Each factor is the other's rounded reciprocal.
  static constexpr ScalePair scale{0.2990107075852974, 3.3443618393322407};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
