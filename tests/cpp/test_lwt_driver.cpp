// The multilevel lifting drivers, with the test operations of
// driver_test_util.hpp in place of wavelet kernels.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "driver_test_util.hpp"
#include "lwt/driver/driver.hpp"

using namespace driver_test;
using vorl::NdView;
using vorl::lwt::driver::WaveletTransform;
using Axes = std::vector<std::uint64_t>;

namespace {

constexpr std::uint64_t HUGE_LEVEL = std::numeric_limits<std::uint64_t>::max();

template <class T> WaveletTransform<T> mixing_record(BC bc = BC::Symmetric) {
  return {lift_forward<T>, lift_inverse<T>, lift_adjoint_forward<T>, lift_adjoint_inverse<T>, 2, bc};
}
template <class T> WaveletTransform<T> packing_record() {
  return {lift_identity<T>, lift_identity<T>, lift_identity<T>, lift_identity<T>, 2, BC::Symmetric};
}

enum class Method { Lwt, IlwtAdj, Ilwt, LwtAdj };

// Runs one record method from `x` laid out as `in_layout` into an output
// laid out as `out_layout` and prefilled with a stale value; checks that the
// input is left as it was.
template <class T>
Dense<T> run(const WaveletTransform<T>& r, Method m, const Dense<T>& x, const Axes& axes, std::uint64_t level,
             const Layout& in_layout = c_order(), const Layout& out_layout = c_order()) {
  auto in = strided_copy(x, in_layout, value_of<T>(5));
  const auto before = in.storage;
  auto out = make_array<T>(x.shape, out_layout, value_of<T>(99));
  const NdView<const T> input = in.view.as_const();
  const auto where = std::source_location::current();
  switch (m) {
    case Method::Lwt: r.par_forward_ndarray_multilevel(input, out.view, x.shape, axes, level, where); break;
    case Method::IlwtAdj: r.par_adj_inverse_ndarray_multilevel(input, out.view, x.shape, axes, level, where); break;
    case Method::Ilwt: r.par_inverse_ndarray_multilevel(input, out.view, x.shape, axes, level, where); break;
    case Method::LwtAdj: r.par_adj_forward_ndarray_multilevel(input, out.view, x.shape, axes, level, where); break;
  }
  EXPECT_EQ(in.storage, before) << "the input was written";
  return to_dense(out.view);
}

template <class T> class LiftingDriver : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double, vorl::c64, vorl::c128>;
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
    const auto y = run(packing_record<T>(), Method::Lwt, x, {0}, c.level);
    std::vector<T> want;
    for (auto j : c.order) want.push_back(value_of<T>(j));
    EXPECT_EQ(y.v, want) << "n " << c.n << " level " << c.level;
    EXPECT_EQ(run(packing_record<T>(), Method::Ilwt, y, {0}, c.level), x) << "n " << c.n;
  }
}

// Shape (2, 8) on both axes at level 2: axis 0 is never transformed, yet its
// block shrinks to 1, so level 2 only repacks the leading 4 samples of row 0.
TYPED_TEST(LiftingDriver, UntransformedAxisStillShrinks) {
  using T = TypeParam;
  Dense<T> x({2, 8});
  for (std::uint64_t r = 0; r < 2; ++r)
    for (std::uint64_t c = 0; c < 8; ++c) x[{r, c}] = value_of<T>(10 * r + c);
  const auto y = run(packing_record<T>(), Method::Lwt, x, {0, 1}, 2);
  const std::vector<std::uint64_t> want = {0, 4, 2, 6, 1, 3, 5, 7, 10, 12, 14, 16, 11, 13, 15, 17};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(y.v[k], value_of<T>(want[k])) << k;
  EXPECT_EQ(run(packing_record<T>(), Method::Ilwt, y, {0, 1}, 2), x);
}

// Both analysis methods agree with the plain reference in every memory
// order, for any axes and levels (beyond the maximum too); both synthesis
// methods undo them exactly.
TYPED_TEST(LiftingDriver, MatchesReferenceAndRoundTripsInEveryLayout) {
  using T = TypeParam;
  const auto record = mixing_record<T>();
  const std::vector<Shape> shapes = {{13}, {9, 10}, {5, 6, 7}, {3, 33}, {4, 150}};
  const std::vector<std::uint64_t> levels = {0, 1, 2, 3, 9, HUGE_LEVEL};
  for (const auto& shape : shapes) {
    const auto x = sample<T>(shape, shape.size());
    const auto layouts = driver_layouts(shape.size());
    for (std::size_t li = 0; li < layouts.size(); ++li) {
      const Layout& in_layout = layouts[li];
      const Layout& out_layout = layouts[(li + 1) % layouts.size()];
      for (const auto& axes : axis_lists(shape.size())) {
        for (auto level : levels) {
          const std::string what = in_layout.name + " -> " + out_layout.name + " rank " +
                                   std::to_string(shape.size()) + " level " + std::to_string(level) +
                                   " axes " + std::to_string(axes.size());
          const auto fwd = run(record, Method::Lwt, x, axes, level, in_layout, out_layout);
          EXPECT_EQ(fwd, reference_analysis(x, shape, axes, level, {Family::Lifting},
                                            lifting_lane<T>(lift_forward<T>, BC::Symmetric)))
              << what;
          EXPECT_EQ(run(record, Method::Ilwt, fwd, axes, level, out_layout, in_layout), x) << what;
          const auto adj = run(record, Method::IlwtAdj, x, axes, level, in_layout, out_layout);
          EXPECT_EQ(adj, reference_analysis(x, shape, axes, level, {Family::Lifting},
                                            lifting_lane<T>(lift_adjoint_inverse<T>, BC::Symmetric)))
              << what;
          EXPECT_EQ(run(record, Method::LwtAdj, adj, axes, level, out_layout, in_layout), x) << what;
        }
      }
    }
  }
}

// The synthesis-direction methods are the transposes of the analysis ones:
// <lwt x, y> = <x, lwt_adj y> and <ilwt x, y> = <x, ilwt_adj y>, exactly
// for small integers.
TYPED_TEST(LiftingDriver, AdjointMethodsAreTransposes) {
  using T = TypeParam;
  const auto record = mixing_record<T>();
  for (const Shape& shape : {Shape{11}, Shape{6, 9}, Shape{5, 4, 7}}) {
    const auto x = sample<T>(shape, 1), y = sample<T>(shape, 2);
    for (const auto& axes : axis_lists(shape.size())) {
      for (std::uint64_t level : {1, 2, 5}) {
        EXPECT_EQ(dot(run(record, Method::Lwt, x, axes, level), y),
                  dot(x, run(record, Method::LwtAdj, y, axes, level)));
        EXPECT_EQ(dot(run(record, Method::Ilwt, x, axes, level), y),
                  dot(x, run(record, Method::IlwtAdj, y, axes, level)));
      }
    }
  }
}

// One operation call per lane of every pass: chunks and single lanes
// together cover each lane of the block once.
TYPED_TEST(LiftingDriver, OneOperationCallPerLaneOfEachPass) {
  using T = TypeParam;
  struct C { Shape shape; Axes axes; std::uint64_t level, calls; };
  const std::vector<C> cases = {
      {{2, 8}, {0, 1}, 2, 2 + 1},
      {{9, 10}, {0, 1}, 2, (10 + 9) + (5 + 5)},
      {{5, 20}, {0}, 1, 20},  // float32: two chunks and 4 single lanes
      {{5, 3}, {0}, 1, 3},    // complex128: one chunk and one single lane
      {{40, 50, 20}, {2, 0}, 1, 50 * 20 + 40 * 50},
      {{12}, {0}, HUGE_LEVEL, 3},  // blocks 12, 6, 3
  };
  for (const auto& c : cases) {
    const auto x = sample<T>(c.shape, 3);
    for (auto m : {Method::Lwt, Method::Ilwt}) {
      op_calls = 0;
      run(mixing_record<T>(), m, x, c.axes, c.level);
      EXPECT_EQ(op_calls.load(), c.calls) << c.shape.size() << " " << c.level;
    }
  }
}

// Nothing to transform (level 0, no axes, or every axis of length 2 or
// less): the output becomes a copy of the input, whatever it held.
TYPED_TEST(LiftingDriver, CopiesWhenNoAxisIsTransformed) {
  using T = TypeParam;
  struct C { Shape shape; Axes axes; std::uint64_t level; };
  const std::vector<C> cases = {
      {{9, 10}, {0, 1}, 0}, {{9, 10}, {}, 0}, {{9, 10}, {}, 3}, {{2, 1, 2}, {0, 1, 2}, 5}, {{7}, {0}, 0},
  };
  for (const auto& c : cases) {
    const auto x = sample<T>(c.shape, 4);
    for (auto m : {Method::Lwt, Method::IlwtAdj, Method::Ilwt, Method::LwtAdj}) {
      op_calls = 0;
      EXPECT_EQ(run(mixing_record<T>(), m, x, c.axes, c.level, f_order(c.shape.size())), x);
      EXPECT_EQ(op_calls.load(), 0u);
    }
  }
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
    EXPECT_EQ(to_dense(out.view), run(record, Method::Lwt, dense, axes, 2));
  }
  const auto big = sample<T>({64, 48, 24}, 6);
  const auto fwd = run(record, Method::Lwt, big, {0, 1, 2}, 3, f_order(3), c_order());
  EXPECT_EQ(fwd, reference_analysis(big, big.shape, {0, 1, 2}, 3, {Family::Lifting},
                                    lifting_lane<T>(lift_forward<T>, BC::Symmetric)));
  EXPECT_EQ(run(record, Method::Ilwt, fwd, {0, 1, 2}, 3, c_order(), f_order(3)), big);
}

TYPED_TEST(LiftingDriver, PassesTheRecordsBoundaryCondition) {
  using T = TypeParam;
  const auto x = sample<T>({9}, 7);
  for (BC bc : {BC::Reflect, BC::Zero}) {
    last_bc = -1;
    run(mixing_record<T>(bc), Method::Lwt, x, {0}, 1);
    EXPECT_EQ(last_bc.load(), static_cast<int>(bc));
    last_bc = -1;
    run(mixing_record<T>(bc), Method::Ilwt, x, {0}, 1);
    EXPECT_EQ(last_bc.load(), static_cast<int>(bc));
  }
}

// Arrays without elements and rank-0 arrays stop with the lane machinery's
// internal errors, at every level.
TYPED_TEST(LiftingDriver, EmptyAndRankZeroArraysStop) {
  using T = TypeParam;
  const std::string empty = "Cannot create a lane iterator from an empty ndarray.";
  struct C { Shape shape; Axes axes; std::string message; };
  const std::vector<C> cases = {
      {{0}, {0}, empty}, {{3, 0}, {0, 1}, empty}, {{0, 8}, {1}, empty}, {{}, {}, "axis: 0 is out of bounds for dimension size of 0"},
  };
  for (const auto& c : cases) {
    std::vector<T> in(1), out(1);
    const NdView<const T> input{in.data(), c.shape, vorl::c_strides(c.shape)};
    const NdView<T> output{out.data(), c.shape, vorl::c_strides(c.shape)};
    for (std::uint64_t level : {0, 1, 3}) {
      for (auto m : {Method::Lwt, Method::Ilwt}) {
        const auto r = mixing_record<T>();
        EXPECT_EQ(panic_message([&] {
                    const auto where = std::source_location::current();
                    if (m == Method::Lwt) r.par_forward_ndarray_multilevel(input, output, c.shape, c.axes, level, where);
                    else r.par_inverse_ndarray_multilevel(input, output, c.shape, c.axes, level, where);
                  }),
                  c.message)
            << c.shape.size() << " level " << level;
      }
    }
  }
}

}  // namespace
