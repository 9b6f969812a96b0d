// The generic properties of every wavelet's lifting definition: inverse undoes
// forward and both adjoints are transposes, for every element type, boundary
// condition, lane length up to 40 and path (and orthogonal factorisations keep
// the 2-norm under Periodic); forward and inverse agree bit for bit with a
// plain per-element evaluation of the steps, which decides each element's
// rounding class: interior or edge, and the P-element groups of the vector
// path.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "lifting_properties.hpp"
#include "wavelets.hpp"

namespace {

using namespace vorl::testing;

// The bior and CDF pairs are biorthogonal.  Daubechies7's last step reads s at
// offset +6, so its adjoints are not its inverse and forward even under
// Periodic; Daubechies9's factorisation is kept as given, which is not
// orthogonal either.
Orthogonal orthogonality(std::string_view name) {
  const bool no = name.starts_with("Bior") || name.starts_with("CDF") || name == "Daubechies7" ||
                  name == "Daubechies9";
  return no ? Orthogonal::No : Orthogonal::Yes;
}

// Symlet5's steps carry intermediate values far above the data (a step-4
// coefficient of 6.6, scale factors of -4.5 and -0.22), and the inverse undoes
// them, so a round trip loses up to about 800 eps of the result's norm where
// the other factorisations lose under 200; its round-trip bound is widened to
// match, the others are the shared ones.
PropertyTolerance tolerance(std::string_view name) {
  if (name == "Symlet5") return {.round_trip = 2048};
  return {};
}

// Every wavelet, by its Wavelet value, named in the test names.
class LiftingWavelet : public ::testing::TestWithParam<std::size_t> {};
INSTANTIATE_TEST_SUITE_P(AllWavelets, LiftingWavelet, ::testing::Range<std::size_t>(0, vorl::WAVELET_COUNT),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(vorl::WAVELET_NAMES[info.param]);
                         });

TEST_P(LiftingWavelet, Properties) {
  const std::string_view name = vorl::WAVELET_NAMES[GetParam()];
  expect_lifting_properties(GetParam(), orthogonality(name), tolerance(name));
}

TEST_P(LiftingWavelet, MatchesTheModel) { expect_matches_model(GetParam()); }

}  // namespace
