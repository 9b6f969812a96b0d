#pragma once
// Lifting definition of CDF9_7: the standard four-step factorization of the
// Cohen-Daubechies-Feauveau 9/7 pair, two predict and two update steps.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::bior::CDF9_7> {
  static constexpr double a = bits(0xBFF960CE67635B8B);  // -1.5861343420599237
  static constexpr double b = bits(0xBFAB2035C937D837);  // -0.052980118572961414
  static constexpr double g = bits(0x3FEC40CEBA55CF36);  //  0.8829110755309333
  static constexpr double e = bits(0x3FDC626A90452B49);  //  0.44350685204397117

  static constexpr auto steps = std::tuple{
      predict({{a, 0}, {a, 1}}),
      update({{b, -1}, {b, 0}}),
      predict({{g, 0}, {g, 1}}),
      update({{e, -1}, {e, 0}}),
  };
  // Ks = 1.1496043988602411, Kd = 0.8698644516247813; each is the other's
  // rounded reciprocal.
  static constexpr ScalePair scale{bits(0x3FF264C795071461), bits(0x3FEBD5EDF975CE1C)};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
