// The periodic multilevel discrete drivers, with the Haar-like test
// operations of driver_test_util.hpp in place of filters.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "driver_test_util.hpp"
#include "dwt/driver/driver.hpp"

using namespace driver_test;
using vorl::NdView;
using vorl::dwt::driver::WaveletTransformPer;
using Axes = std::vector<std::uint64_t>;

namespace {

constexpr std::uint64_t HUGE_LEVEL = std::numeric_limits<std::uint64_t>::max();

template <class T> WaveletTransformPer<T> haar_record() {
  return {analysis_body<T, 0>, synthesis_body<T, 0>, analysis_transpose<T, 0>, synthesis_transpose<T, 0>, 2};
}

enum class Method { DwtPer, IdwtPerAdj, IdwtPer, DwtPerAdj };

template <class T>
Dense<T> run(const WaveletTransformPer<T>& r, Method m, const Dense<T>& x, const Axes& axes, std::uint64_t level,
             const Layout& in_layout = c_order(), const Layout& out_layout = c_order()) {
  auto in = strided_copy(x, in_layout, value_of<T>(5));
  const auto before = in.storage;
  auto out = make_array<T>(x.shape, out_layout, value_of<T>(99));
  const NdView<const T> input = in.view.as_const();
  switch (m) {
    case Method::DwtPer: r.par_forward_ndarray_multilevel(input, out.view, x.shape, axes, level); break;
    case Method::IdwtPerAdj: r.par_adj_inverse_ndarray_multilevel(input, out.view, x.shape, axes, level); break;
    case Method::IdwtPer: r.par_inverse_ndarray_multilevel(input, out.view, x.shape, axes, level); break;
    case Method::DwtPerAdj: r.par_adj_forward_ndarray_multilevel(input, out.view, x.shape, axes, level); break;
  }
  EXPECT_EQ(in.storage, before) << "the input was written";
  return to_dense(out.view);
}


template <class T> class PeriodicDriver : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double, vorl::c64, vorl::c128>;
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
    const auto y = run(haar_record<T>(), Method::DwtPer, x, {0}, c.level);
    EXPECT_EQ(y.v, c.want) << c.n << " " << c.level;
    EXPECT_EQ(run(haar_record<T>(), Method::IdwtPer, y, {0}, c.level), x);
  }
}

// Both analysis methods agree with the plain reference in every memory
// order, for any axes and levels; both synthesis methods undo them exactly.
TYPED_TEST(PeriodicDriver, MatchesReferenceAndRoundTripsInEveryLayout) {
  using T = TypeParam;
  const auto record = haar_record<T>();
  const Rule rule{Family::Periodic};
  const std::vector<Shape> shapes = {{13}, {8, 2}, {7, 5}, {6, 6}, {5, 6, 7}, {3, 33}, {4, 150}};
  for (const auto& shape : shapes) {
    const auto x = sample<T>(shape, shape.size());
    const auto layouts = driver_layouts(shape.size());
    for (std::size_t li = 0; li < layouts.size(); ++li) {
      const Layout& a = layouts[li];
      const Layout& b = layouts[(li + 1) % layouts.size()];
      for (const auto& axes : axis_lists(shape.size())) {
        for (std::uint64_t level : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{4}, HUGE_LEVEL}) {
          const std::string what = a.name + " rank " + std::to_string(shape.size()) + " level " +
                                   std::to_string(level) + " axes " + std::to_string(axes.size());
          const auto fwd = run(record, Method::DwtPer, x, axes, level, a, b);
          EXPECT_EQ(fwd, reference_analysis(x, shape, axes, level, rule,
                                            discrete_lane<T>(analysis_body<T, 0>, rule)))
              << what;
          EXPECT_EQ(run(record, Method::IdwtPer, fwd, axes, level, b, a), x) << what;
          const auto adj = run(record, Method::IdwtPerAdj, x, axes, level, a, b);
          EXPECT_EQ(adj, reference_analysis(x, shape, axes, level, rule,
                                            discrete_lane<T>(synthesis_transpose<T, 0>, rule)))
              << what;
          EXPECT_EQ(run(record, Method::DwtPerAdj, adj, axes, level, b, a), x) << what;
        }
      }
    }
  }
}

TYPED_TEST(PeriodicDriver, AdjointMethodsAreTransposes) {
  using T = TypeParam;
  const auto record = haar_record<T>();
  for (const Shape& shape : {Shape{11}, Shape{6, 9}, Shape{5, 4, 7}}) {
    const auto x = sample<T>(shape, 1), y = sample<T>(shape, 2);
    for (const auto& axes : axis_lists(shape.size())) {
      for (std::uint64_t level : {1, 2, 5}) {
        EXPECT_EQ(dot(run(record, Method::DwtPer, x, axes, level), y),
                  dot(x, run(record, Method::DwtPerAdj, y, axes, level)));
        EXPECT_EQ(dot(run(record, Method::IdwtPer, x, axes, level), y),
                  dot(x, run(record, Method::IdwtPerAdj, y, axes, level)));
      }
    }
  }
}

// One operation call per lane of every pass.
TYPED_TEST(PeriodicDriver, OneOperationCallPerLaneOfEachPass) {
  using T = TypeParam;
  struct C { Shape shape; Axes axes; std::uint64_t level, calls; };
  const std::vector<C> cases = {
      {{7, 5}, {0, 1}, 2, (5 + 7) + (3 + 4)},  // blocks (7, 5) then (4, 3)
      {{8, 2}, {0, 1}, 1, 2},                  // axis 1 is left alone
      {{8, 2}, {0, 1}, 3, 2 + 2},              // blocks 8, 4, then 2: skipped
      {{3, 12}, {0}, 1, 12},
      {{3, 8}, {0}, 1, 8},
  };
  for (const auto& c : cases) {
    const auto x = sample<T>(c.shape, 3);
    for (auto m : {Method::DwtPer, Method::IdwtPer}) {
      op_calls = 0;
      run(haar_record<T>(), m, x, c.axes, c.level);
      EXPECT_EQ(op_calls.load(), c.calls);
    }
  }
}

TYPED_TEST(PeriodicDriver, CopiesWhenNoAxisIsTransformed) {
  using T = TypeParam;
  struct C { Shape shape; Axes axes; std::uint64_t level; };
  const std::vector<C> cases = {{{9, 10}, {0, 1}, 0}, {{9, 10}, {}, 4}, {{2, 1, 2}, {0, 1, 2}, 3}};
  for (const auto& c : cases) {
    const auto x = sample<T>(c.shape, 4);
    for (auto m : {Method::DwtPer, Method::IdwtPerAdj, Method::IdwtPer, Method::DwtPerAdj}) {
      op_calls = 0;
      EXPECT_EQ(run(haar_record<T>(), m, x, c.axes, c.level, f_order(c.shape.size())), x);
      EXPECT_EQ(op_calls.load(), 0u);
    }
  }
}

TYPED_TEST(PeriodicDriver, EmptyAndRankZeroArraysStop) {
  using T = TypeParam;
  const std::string empty = "Cannot create a lane iterator from an empty ndarray.";
  struct C { Shape shape; Axes axes; std::string message; };
  const std::vector<C> cases = {
      {{0}, {0}, empty}, {{0, 8}, {1}, empty}, {{}, {}, "axis: 0 is out of bounds for dimension size of 0"},
  };
  const auto record = haar_record<T>();
  for (const auto& c : cases) {
    std::vector<T> in(1), out(1);
    const NdView<const T> input{in.data(), c.shape, vorl::c_strides(c.shape)};
    const NdView<T> output{out.data(), c.shape, vorl::c_strides(c.shape)};
    for (std::uint64_t level : {0, 1}) {
      EXPECT_EQ(panic_message([&] { record.par_forward_ndarray_multilevel(input, output, c.shape, c.axes, level); }),
                c.message);
      EXPECT_EQ(panic_message([&] { record.par_inverse_ndarray_multilevel(input, output, c.shape, c.axes, level); }),
                c.message);
    }
  }
}

}  // namespace
