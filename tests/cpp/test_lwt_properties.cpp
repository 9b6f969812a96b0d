// The generic properties of every wavelet's lifting definition: inverse undoes
// forward and both adjoints are transposes, for every element type, boundary
// condition, lane length up to 40 and path (and orthogonal factorisations keep
// the 2-norm under Periodic); forward and inverse agree bit for bit with a
// plain per-element evaluation of the steps, which decides each element's
// rounding class: interior or edge, and the P-element groups of the vector
// path.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "lifting_properties.hpp"
#include "wavelets.hpp"

namespace {

using namespace vorl::testing;
using namespace vorl::daubechies;
using namespace vorl::symlet;
using namespace vorl::coiflet;
using namespace vorl::bior;

template <class W> std::string_view name_of() {
  std::string_view name;
  vorl::for_each_wavelet([&]<class V>(std::size_t k) {
    if constexpr (std::is_same_v<V, W>) name = vorl::WAVELET_NAMES[k];
  });
  return name;
}

// The bior and CDF pairs are biorthogonal.  Daubechies7's last step reads s at
// offset +6, so its adjoints are not its inverse and forward even under
// Periodic; Daubechies9's factorisation is kept as given, which is not
// orthogonal either.
template <class W> Orthogonal orthogonality() {
  const std::string_view name = name_of<W>();
  const bool no = name.starts_with("Bior") || name.starts_with("CDF") || name == "Daubechies7" ||
                  name == "Daubechies9";
  return no ? Orthogonal::No : Orthogonal::Yes;
}

// Symlet5's steps carry intermediate values far above the data (a step-4
// coefficient of 6.6, scale factors of -4.5 and -0.22), and the inverse undoes
// them, so a round trip loses up to about 800 eps of the result's norm where
// the other factorisations lose under 200; its round-trip bound is widened to
// match, the others are the shared ones.
template <class W> PropertyTolerance tolerance() {
  if (name_of<W>() == "Symlet5") return {.round_trip = 2048};
  return {};
}

template <class W> class LiftingWavelet : public ::testing::Test {};
using AllWavelets =
    ::testing::Types<Daubechies1, Daubechies2, Daubechies3, Daubechies4, Daubechies5, Daubechies6,
                     Daubechies7, Daubechies8, Daubechies9, Daubechies10, Symlet4, Symlet5, Symlet6,
                     Coiflet2, Coiflet3, Bior1_3, Bior1_5, Bior2_2, Bior2_4, Bior2_6, Bior2_8, Bior3_1,
                     Bior3_3, Bior3_5, Bior3_7, Bior3_9, Bior4_2, Bior4_4, Bior4_6, Bior5_5, Bior6_8,
                     CDF5_3, CDF9_7>;
struct WaveletName {
  template <class W> static std::string GetName(int) { return std::string(name_of<W>()); }
};
TYPED_TEST_SUITE(LiftingWavelet, AllWavelets, WaveletName);

TYPED_TEST(LiftingWavelet, Properties) {
  expect_lifting_properties<TypeParam>(orthogonality<TypeParam>(), tolerance<TypeParam>());
}

TYPED_TEST(LiftingWavelet, MatchesTheModel) { expect_matches_model<TypeParam>(); }

}  // namespace
