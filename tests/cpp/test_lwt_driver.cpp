// The multilevel lifting drivers, with the test operations of
// driver_test_util.hpp in place of wavelet kernels.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "driver_record_checks.hpp"
#include "driver_test_util.hpp"
#include "element_types.hpp"
#include "lwt/driver/driver.hpp"

using namespace driver_test;
using vorl::NdView;
using vorl::lwt::driver::WaveletTransform;

namespace {

template <class T> WaveletTransform<T> mixing_record(BC bc = BC::Symmetric) {
  return {lift_forward<T>, lift_inverse<T>, lift_adjoint_forward<T>, lift_adjoint_inverse<T>, 2, bc};
}
template <class T> WaveletTransform<T> packing_record() {
  return {lift_identity<T>, lift_identity<T>, lift_identity<T>, lift_identity<T>, 2, BC::Symmetric};
}

template <class T> class LiftingDriver : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(LiftingDriver, ElementTypes);

// With operations that leave the halves alone the drivers only pack: each
// level moves the evens of the leading block to its front.  A block of 2 or
// fewer samples is not transformed.
TYPED_TEST(LiftingDriver, PacksEvensBeforeOddsLevelByLevel) {
  using T = TypeParam;
  struct C { std::uint64_t n, level; std::vector<std::uint64_t> order; };
  const std::vector<C> cases = {
      {8, 3, {0, 4, 2, 6, 1, 3, 5, 7}},  // the third level meets a block of 2
      {8, 2, {0, 4, 2, 6, 1, 3, 5, 7}},
      {3, 1, {0, 2, 1}},
      {3, 5, {0, 2, 1}},
      {5, 2, {0, 4, 2, 1, 3}},
      {9, 3, {0, 8, 4, 2, 6, 1, 3, 5, 7}},  // blocks 9, 5, 3
      {9, HUGE_LEVEL, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
      {7, 1, {0, 2, 4, 6, 1, 3, 5}},
      {6, 1, {0, 2, 4, 1, 3, 5}},
      {2, 4, {0, 1}},
      {1, 4, {0}},
  };
  for (const auto& c : cases) {
    Dense<T> x({c.n});
    for (std::uint64_t j = 0; j < c.n; ++j) x.v[j] = value_of<T>(j);
    const auto y = run(packing_record<T>(), Method::Forward, x, {0}, c.level);
    std::vector<T> want;
    for (auto j : c.order) want.push_back(value_of<T>(j));
    EXPECT_EQ(y.v, want) << "n " << c.n << " level " << c.level;
    EXPECT_EQ(run(packing_record<T>(), Method::Inverse, y, {0}, c.level), x) << "n " << c.n;
  }
}

// Shape (2, 8) on both axes at level 2: axis 0 is never transformed, yet its
// block shrinks to 1, so level 2 only repacks the leading 4 samples of row 0.
TYPED_TEST(LiftingDriver, UntransformedAxisStillShrinks) {
  using T = TypeParam;
  Dense<T> x({2, 8});
  for (std::uint64_t r = 0; r < 2; ++r)
    for (std::uint64_t c = 0; c < 8; ++c) x[{r, c}] = value_of<T>(10 * r + c);
  const auto y = run(packing_record<T>(), Method::Forward, x, {0, 1}, 2);
  const std::vector<std::uint64_t> want = {0, 4, 2, 6, 1, 3, 5, 7, 10, 12, 14, 16, 11, 13, 15, 17};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(y.v[k], value_of<T>(want[k])) << k;
  EXPECT_EQ(run(packing_record<T>(), Method::Inverse, y, {0, 1}, 2), x);
}

// Both analysis methods agree with the plain reference in every memory
// order, for any axes and levels (beyond the maximum too); both synthesis
// methods undo them exactly.
TYPED_TEST(LiftingDriver, MatchesReferenceAndRoundTripsInEveryLayout) {
  using T = TypeParam;
  expect_matches_reference_and_round_trips(mixing_record<T>(), {{13}, {9, 10}, {5, 6, 7}, {3, 33}, {4, 150}},
                                           {0, 1, 2, 3, 9, HUGE_LEVEL}, {Family::Lifting},
                                           lifting_lane<T>(lift_forward<T>, BC::Symmetric),
                                           lifting_lane<T>(lift_adjoint_inverse<T>, BC::Symmetric));
}

// The synthesis-direction methods are the transposes of the analysis ones:
// <lwt x, y> = <x, lwt_adj y> and <ilwt x, y> = <x, ilwt_adj y>, exactly
// for small integers.
TYPED_TEST(LiftingDriver, AdjointMethodsAreTransposes) {
  expect_adjoint_methods_are_transposes(mixing_record<TypeParam>());
}

// One operation call per lane of every pass: chunks and single lanes
// together cover each lane of the block once.
TYPED_TEST(LiftingDriver, OneOperationCallPerLaneOfEachPass) {
  expect_call_counts(mixing_record<TypeParam>(), {
      {{2, 8}, {0, 1}, 2, 2 + 1},
      {{9, 10}, {0, 1}, 2, (10 + 9) + (5 + 5)},
      {{5, 20}, {0}, 1, 20},  // float32: two chunks and 4 single lanes
      {{5, 3}, {0}, 1, 3},    // complex128: one chunk and one single lane
      {{40, 50, 20}, {2, 0}, 1, 50 * 20 + 40 * 50},
      {{12}, {0}, HUGE_LEVEL, 3},  // blocks 12, 6, 3
  });
}

// Nothing to transform (level 0, no axes, or every axis of length 2 or
// less): the output becomes a copy of the input, whatever it held.
TYPED_TEST(LiftingDriver, CopiesWhenNoAxisIsTransformed) {
  expect_copies_when_nothing_is_transformed(
      mixing_record<TypeParam>(),
      {{{9, 10}, {0, 1}, 0}, {{9, 10}, {}, 0}, {{9, 10}, {}, 3}, {{2, 1, 2}, {0, 1, 2}, 5}, {{7}, {0}, 0}});
}

// A broadcast input (stride 0) and a large array cut into several stretches
// give the results of their contiguous copies.
TYPED_TEST(LiftingDriver, BroadcastAndLargeInputs) {
  using T = TypeParam;
  const auto record = mixing_record<T>();
  const auto base = sample<T>({40, 30}, 5);
  const NdView<const T> broadcast{base.v.data(), {40, 37, 30}, {30, 0, 1}};
  const auto dense = to_dense(broadcast);
  for (const Axes& axes : {Axes{0, 1, 2}, Axes{1}}) {
    auto out = make_array<T>(dense.shape, c_order());
    record.par_forward_ndarray_multilevel(broadcast, out.view, dense.shape, axes, 2,
                                          std::source_location::current());
    EXPECT_EQ(to_dense(out.view), run(record, Method::Forward, dense, axes, 2));
  }
  const auto big = sample<T>({64, 48, 24}, 6);
  const auto fwd = run(record, Method::Forward, big, {0, 1, 2}, 3, f_order(3), c_order());
  EXPECT_EQ(fwd, reference_analysis(big, big.shape, {0, 1, 2}, 3, {Family::Lifting},
                                    lifting_lane<T>(lift_forward<T>, BC::Symmetric)));
  EXPECT_EQ(run(record, Method::Inverse, fwd, {0, 1, 2}, 3, c_order(), f_order(3)), big);
}

TYPED_TEST(LiftingDriver, PassesTheRecordsBoundaryCondition) {
  using T = TypeParam;
  const auto x = sample<T>({9}, 7);
  for (BC bc : {BC::Reflect, BC::Zero}) {
    last_bc = -1;
    run(mixing_record<T>(bc), Method::Forward, x, {0}, 1);
    EXPECT_EQ(last_bc.load(), static_cast<int>(bc));
    last_bc = -1;
    run(mixing_record<T>(bc), Method::Inverse, x, {0}, 1);
    EXPECT_EQ(last_bc.load(), static_cast<int>(bc));
  }
}

// Arrays without elements and rank-0 arrays stop with the lane machinery's
// internal errors, at every level.
TYPED_TEST(LiftingDriver, EmptyAndRankZeroArraysStop) {
  const std::string empty = "Cannot create a lane iterator from an empty ndarray.";
  expect_stops(mixing_record<TypeParam>(),
               {{{0}, {0}, empty},
                {{3, 0}, {0, 1}, empty},
                {{0, 8}, {1}, empty},
                {{}, {}, "axis: 0 is out of bounds for dimension size of 0"}},
               {0, 1, 3});
}

}  // namespace
