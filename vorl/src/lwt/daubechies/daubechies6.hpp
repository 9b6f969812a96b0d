#pragma once
// Lifting definition of Daubechies6: seven steps, beginning and ending with
// a predict step, and a scale pair.  Taps reach five places past either end
// of a half, so short halves are reflected several times.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies6> {
  static constexpr auto steps = std::tuple{
      predict({{-4.434468298690675, 0}}),
      update({{0.2145934500030082, 0}, {-0.06331319254609402, 1}}),
      predict({{-4.493113168871018, -2}, {9.97001561279872, -1}}),
      update({{0.05741393684832996, 2}, {-0.023663493662426694, 3}}),
      predict({{-0.6787843461533779, -4}, {2.3564970219748287, -3}}),
      update({{0.007183563115833469, 4}, {-0.000991165530519446, 5}}),
      predict({{0.09410667404199763, -5}}),
  };
  // Each factor is the other's rounded reciprocal.
  static constexpr ScalePair scale{3.121464721105672, 0.32036242256352787};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
