// Daubechies10 lifting: its worked values on both paths and the order of the
// one-element adjoint updates.
#include <cstddef>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;
constexpr std::size_t W = wavelet_v<vorl::daubechies::Daubechies10>;

TEST(LiftingDaubechies10, WorkedValues) {
  check_worked(W, {
      {Fwd, ALL_MODES, F64, {1}, {}, {3.9336655098798}, {}},
      {Inv, ALL_MODES, F64, {1}, {}, {0.2542158191865573}, {}},
      {Inv, ALL_MODES, F32, {1}, {}, {0.2542158f}, {}},
      {Inv, {B::Zero}, F64, {1}, {1}, {-0.29231930879429574}, {1.8711385991794185}, Paths::Scalar},
      {Inv, {B::Zero}, F64, {1}, {1}, {-0.29231930879429574}, {1.8711385991794187}, Paths::Vector},
  });
}


// One-element halves: the adjoints apply their updates in the stated order,
// each product and sum rounded separately.
TEST(LiftingDaubechies10, OneSampleAdjointsFollowTheStatedOrder) {
  expect_one_sample_sequences(W, {
      {AdjF, {B::Zero}, 3.9336655098798, 0.2542158191865573,
       {{'d', 0.1389378752738825}, {'s', -7.055732716417224}},
       1, 1},
      {AdjI, {B::Zero}, 1, 1,
       {{'s', 7.055732716417224}, {'d', -0.1389378752738825}},
       0.2542158191865573, 3.9336655098798},
  });
}

}  // namespace
