// The periodic multilevel discrete drivers, with the Haar-like test
// operations of driver_test_util.hpp in place of filters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver_record_checks.hpp"
#include "driver_test_util.hpp"
#include "dwt/driver/driver.hpp"
#include "element_types.hpp"

using namespace driver_test;
using vorl::dwt::driver::WaveletTransformPer;

namespace {

template <class T> WaveletTransformPer<T> haar_record() {
  return {analysis_body<T, 0>, synthesis_body<T, 0>, analysis_transpose<T, 0>, synthesis_transpose<T, 0>, 2};
}

template <class T> class PeriodicDriver : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(PeriodicDriver, ElementTypes);

// One dimension, pairs (x[2i], x[2i+1]) -> (sum, difference), an odd last
// sample kept as the last approximation.  Blocks of 2 or fewer are left
// alone.
TYPED_TEST(PeriodicDriver, WorkedLayouts) {
  using T = TypeParam;
  struct C { std::uint64_t n, level; std::vector<T> want; };
  const std::vector<C> cases = {
      {8, 3, values<T>({10, 26, -4, -4, -1, -1, -1, -1})},
      {8, HUGE_LEVEL, values<T>({10, 26, -4, -4, -1, -1, -1, -1})},
      {5, 2, values<T>({10, 5, -4, -1, -1})},
      {3, 2, values<T>({3, 3, -1})},
      {2, 1, values<T>({1, 2})},
  };
  for (const auto& c : cases) {
    Dense<T> x({c.n});
    for (std::uint64_t j = 0; j < c.n; ++j) x.v[j] = static_cast<T>(static_cast<vorl::component_t<T>>(j + 1));
    const auto y = run(haar_record<T>(), Method::Forward, x, {0}, c.level);
    EXPECT_EQ(y.v, c.want) << c.n << " " << c.level;
    EXPECT_EQ(run(haar_record<T>(), Method::Inverse, y, {0}, c.level), x);
  }
}

// Both analysis methods agree with the plain reference in every memory
// order, for any axes and levels; both synthesis methods undo them exactly.
TYPED_TEST(PeriodicDriver, MatchesReferenceAndRoundTripsInEveryLayout) {
  using T = TypeParam;
  const Rule rule{Family::Periodic};
  expect_matches_reference_and_round_trips(haar_record<T>(), {{13}, {8, 2}, {7, 5}, {6, 6}, {5, 6, 7}, {3, 33}, {4, 150}},
                                           {0, 1, 2, 4, HUGE_LEVEL}, rule,
                                           discrete_lane<T>(analysis_body<T, 0>, rule),
                                           discrete_lane<T>(synthesis_transpose<T, 0>, rule));
}

TYPED_TEST(PeriodicDriver, AdjointMethodsAreTransposes) {
  expect_adjoint_methods_are_transposes(haar_record<TypeParam>());
}

// One operation call per lane of every pass.
TYPED_TEST(PeriodicDriver, OneOperationCallPerLaneOfEachPass) {
  expect_call_counts(haar_record<TypeParam>(), {
      {{7, 5}, {0, 1}, 2, (5 + 7) + (3 + 4)},  // blocks (7, 5) then (4, 3)
      {{8, 2}, {0, 1}, 1, 2},                  // axis 1 is left alone
      {{8, 2}, {0, 1}, 3, 2 + 2},              // blocks 8, 4, then 2: skipped
      {{3, 12}, {0}, 1, 12},
      {{3, 8}, {0}, 1, 8},
  });
}

TYPED_TEST(PeriodicDriver, CopiesWhenNoAxisIsTransformed) {
  expect_copies_when_nothing_is_transformed(haar_record<TypeParam>(),
                                            {{{9, 10}, {0, 1}, 0}, {{9, 10}, {}, 4}, {{2, 1, 2}, {0, 1, 2}, 3}});
}

TYPED_TEST(PeriodicDriver, EmptyAndRankZeroArraysStop) {
  const std::string empty = "Cannot create a lane iterator from an empty ndarray.";
  expect_stops(haar_record<TypeParam>(),
               {{{0}, {0}, empty}, {{0, 8}, {1}, empty}, {{}, {}, "axis: 0 is out of bounds for dimension size of 0"}},
               {0, 1});
}

}  // namespace
