#pragma once
// Lifting definition of Daubechies5: six steps, the first an update, and a
// scale pair.  Under Periodic on an even lane it is the orthonormal
// Daubechies5 analysis.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies5> {
  static constexpr auto steps = std::tuple{
      update({{bits(0x400E2C1243B38765), 0}}),                // 3.771519211689269
      predict({{bits(0x3FB1E3EFDE144844), -1},                // 0.06988429233413834
               {bits(0xBFCFB597EA53B20E), 0}}),               // -0.24772929136032967
      update({{bits(0xC01E63EBF13147BA), 1},                  // -7.597579735405754
              {bits(0x400844FF2740979D), 2}}),                // 3.033689791353892
      predict({{bits(0x3F902DB2AC4A3F5D), -3},                // 0.015799323812245237
               {bits(0xBFA9CD8CFC9BB841), -2}}),              // -0.05039635261151477
      update({{bits(0xBFF1A67CC3A97B68), 3},                  // -1.103146328263131
              {bits(0x3FC616DB854CDFC0), 4}}),                // 0.17257255562594587
      predict({{bits(0xBF6498F6106AEC00), -4}}),              // -0.00251434382820781
  };
  // Ks = 0.3473890401932267, Kd = 2.8786170094594072: each is the other's
  // rounded reciprocal.
  static constexpr ScalePair scale{bits(0x3FD63B9F3DA79968), bits(0x400707685ACAB327)};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
