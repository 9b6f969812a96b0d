#pragma once
// Lifting definition of Daubechies10: eleven steps, then the scale pair.
// Ks * Kd rounds to 0.9999999999999999, so the inverse relies on the pair
// being swapped, never on reciprocals.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies10> {
  static constexpr auto steps = std::tuple{
      predict({{-7.055732716417224, 0}}),
      update({{0.1389378752738825, 0}, {-0.04407238554739132, 1}}),
      predict({{-10.19440193244911, -2}, {18.914132749085173, -1}}),
      update({{0.058140088646310865, 2}, {-0.03456929077752746, 3}}),
      predict({{-5.701387112469237, -4}, {9.826670618490892, -3}}),
      update({{0.02589156679055362, 4}, {-0.013421460188166683, 5}}),
      predict({{-1.3980942189290029, -6}, {3.3130921707783862, -5}}),
      update({{0.005878582986396915, 6}, {-0.0018124237971251893, 7}}),
      predict({{-0.08455082915683826, -8}, {0.43427588308124526, -7}}),
      update({{0.00035313512038414176, 8}, {-3.214121090482601e-05, 9}}),
      predict({{0.007695769540244047, -9}}),
  };
  static constexpr ScalePair scale{3.9336655098798, 0.2542158191865573};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
