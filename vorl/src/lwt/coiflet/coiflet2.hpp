/*
 * Supplies one wavelet's constants as compile-time data: alternating predict and update steps, a
 * scale pair and a source location. A predict adds weighted s samples to d and an update adds
 * weighted d samples to s, so each later step reads the half its predecessor just changed and the
 * order cannot be altered.
 */
#pragma once
// Lifting definition of Coiflet2: seven steps, then the scale pair.  Two
// updates reach back into d and two predicts reach ahead into s.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::coiflet::Coiflet2> {
  // A tap is {weight, offset}: at i = 0, offset -1 in the second step asks for d[-1], which
  // Periodic takes from d[n-1].
  static constexpr auto steps = std::tuple{
      predict({{bits(0xBFD94B1CBD2C4BFF), 0}}),                                     // -0.3952094886200825
      update({{bits(0xBFDF23AFB94954D4), -1}, {bits(0x3FD5E062954C97DA), 0}}),     // -0.486553126281547, 0.3418203790664599
      predict({{bits(0x3FBA34072D484021), 0}, {bits(0x3FDF9EB5785D9729), 1}}),      // 0.10235638480685384, 0.4940618205495065
      update({{bits(0x3FF7ACF8001073B4), -1}, {bits(0xBFC0C20D087E518C), 0}}),     // 1.4797286989698764, -0.13092196383207655
      predict({{bits(0xBFAAE2C447D50880), 0}, {bits(0xBFDB701530B14390), 1}}),     // -0.05251134278161462, -0.4287159896385271
      update({{bits(0x3FDEEBE0487BB948), 0}, {bits(0xBFC0DA93453AFE29), 1}}),       // 0.4831467349857985, -0.1316703880347501
      predict({{bits(0x3F8E036808C75EE8), -1}}),                                    // 0.014654934661776989
  };
  static constexpr ScalePair scale{bits(0x3FE279613091581B), bits(0x3FFBB6E409655E75)};  // 0.5773168514813308, 1.732151066496866
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
