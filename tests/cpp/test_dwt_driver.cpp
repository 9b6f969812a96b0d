// The non-periodic multilevel discrete drivers (packed layout), with the
// Haar-like test operations of driver_test_util.hpp in place of filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "driver_test_util.hpp"
#include "dwt/driver/driver.hpp"
#include "dwt/driver/shape.hpp"
#include "element_types.hpp"

using namespace driver_test;
using vorl::NdView;
using vorl::dwt::driver::get_transform_shape;
using vorl::dwt::driver::LevelSpec;
using vorl::dwt::driver::WaveletTransform;
using Axes = std::vector<std::uint64_t>;

namespace {

template <class T, std::uint64_t W> WaveletTransform<T> haar_record(BC bc = BC::Symmetric) {
  return {dwt_forward<T, W>, dwt_inverse<T, W>, dwt_adjoint_forward<T, W>, dwt_adjoint_inverse<T, W>, W, bc};
}

// An analysis writing ones into every coefficient: the zeros of its result
// are the gaps of the packed layout.
template <class T, std::uint64_t W> void ones(std::span<const T> x, std::span<T> s, std::span<T> d, const BC&) {
  check_lengths<W>(x.size(), s.size(), d.size());
  std::fill(s.begin(), s.end(), T(1));
  std::fill(d.begin(), d.end(), T(1));
}

// Analysis direction (dwt, or idwt_adj with `adjoint`): x to its packed
// coefficients, into an output prefilled with a stale value.
template <class T>
Dense<T> analyse(const WaveletTransform<T>& r, const Dense<T>& x, const Axes& axes, std::uint64_t level,
                 bool adjoint = false, const Layout& in_layout = c_order(), const Layout& out_layout = c_order()) {
  const auto packed = get_transform_shape(x.shape, axes, level, r.width, false);
  auto in = strided_copy(x, in_layout, value_of<T>(5));
  const auto before = in.storage;
  auto out = make_array<T>(packed, out_layout, value_of<T>(99));
  const LevelSpec spec{axes, level, r.width};
  if (adjoint) r.par_adj_inverse_ndarray_multilevel(in.view.as_const(), out.view, x.shape, packed, spec);
  else r.par_forward_ndarray_multilevel(in.view.as_const(), out.view, x.shape, packed, spec);
  EXPECT_EQ(in.storage, before) << "the input was written";
  return to_dense(out.view);
}

// Synthesis direction (idwt, or dwt_adj with `adjoint`): packed
// coefficients back to a signal of `shape`.
template <class T>
Dense<T> synthesise(const WaveletTransform<T>& r, const Dense<T>& coeffs, const Shape& shape, const Axes& axes,
                    std::uint64_t level, bool adjoint = false, const Layout& in_layout = c_order(),
                    const Layout& out_layout = c_order()) {
  const auto packed = get_transform_shape(shape, axes, level, r.width, false);
  EXPECT_EQ(packed, coeffs.shape);
  auto work = strided_copy(coeffs, in_layout, value_of<T>(5));
  auto out = make_array<T>(shape, out_layout, value_of<T>(99));
  const LevelSpec spec{axes, level, r.width};
  if (adjoint) r.par_adj_forward_ndarray_multilevel(work.view, out.view, packed, shape, spec);
  else r.par_inverse_ndarray_multilevel(work.view, out.view, packed, shape, spec);
  return to_dense(out.view);
}

template <class T> Dense<T> ramp(std::uint64_t n) {
  Dense<T> x({n});
  for (std::uint64_t j = 0; j < n; ++j) x.v[j] = value_of<T>(j + 1);
  return x;
}

template <class T> class PackedDriver : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(PackedDriver, ElementTypes);

// One dimension, pairs (x[2i], x[2i+1]) -> (sum, difference).
TYPED_TEST(PackedDriver, WorkedLayouts) {
  using T = TypeParam;
  const auto real = [](const Dense<T>& d) {
    Dense<T> r = d;
    for (auto& e : r.v) e = T(std::real(e));
    return r;
  };
  const auto x8 = real(ramp<T>(8));
  // Width 4: level 1 is [A1 (6) | D1 (6)]; level 2 rewrites the leading 10
  // from the first 6 as [A2 (5) | D2 (5)] and keeps D1.
  EXPECT_EQ(analyse(haar_record<T, 4>(), x8, {0}, 1).v, values<T>({3, 7, 11, 15, 0, 0, -1, -1, -1, -1, 0, 0}));
  EXPECT_EQ(analyse(haar_record<T, 4>(), x8, {0}, 2).v,
            values<T>({10, 26, 0, 0, 0, -4, -4, 0, 0, 0, -1, -1, -1, -1, 0, 0}));
  // Width 2 at level 3: the third level meets a block of 2 and is skipped,
  // positions 0 and 1 keep A2.
  EXPECT_EQ(analyse(haar_record<T, 2>(), x8, {0}, 3).v, values<T>({10, 26, -4, -4, -1, -1, -1, -1}));
  // Width 2, length 4, level 3: the packed extent 5 holds [A1 | 0 | D1].
  const auto x4 = real(ramp<T>(4));
  EXPECT_EQ(analyse(haar_record<T, 2>(), x4, {0}, 3).v, values<T>({3, 7, 0, -1, -1}));
  for (std::uint64_t level : {1, 2, 3})
    EXPECT_EQ(synthesise(haar_record<T, 2>(), analyse(haar_record<T, 2>(), x4, {0}, level), {4}, {0}, level), x4);
  // Width 4, output length 10, level 2: workspace 7 + 2 x 5 = 17, one lane
  // per level.
  const auto x10 = real(ramp<T>(10));
  const auto c10 = analyse(haar_record<T, 4>(), x10, {0}, 2);
  EXPECT_EQ(c10.shape, Shape{17});
  op_calls = 0;
  EXPECT_EQ(synthesise(haar_record<T, 4>(), c10, {10}, {0}, 2), x10);
  EXPECT_EQ(op_calls.load(), 2u);
}

// Mends: with no axis transformed at level 1 the input is copied into the
// output's leading block, and positions no level writes are zero, whatever
// the output held before.
TYPED_TEST(PackedDriver, EveryOutputElementIsWritten) {
  using T = TypeParam;
  const auto x2 = ramp<T>(2);  // Daubechies1 at its maximum level 1: nothing to transform
  EXPECT_EQ(analyse(haar_record<T, 2>(), x2, {0}, 1), x2);
  EXPECT_EQ(synthesise(haar_record<T, 2>(), x2, {2}, {0}, 1), x2);
  const auto x = sample<T>({3, 4}, 1);
  EXPECT_EQ(analyse(haar_record<T, 4>(), x, {}, 3), x);
  // Shape (1, 8) on both axes: the packed shape is (2, 8) and row 1 lies
  // outside the input along an axis that is never transformed.
  const auto y = sample<T>({1, 8}, 2);
  const auto c = analyse(haar_record<T, 2>(), y, {0, 1}, 1);
  ASSERT_EQ(c.shape, (Shape{2, 8}));
  for (std::uint64_t j = 0; j < 8; ++j) EXPECT_EQ((c[{1, j}]), T{}) << j;
  EXPECT_EQ(synthesise(haar_record<T, 2>(), c, {1, 8}, {0, 1}, 1), y);
}

// Both analysis methods against the plain reference, and both synthesis
// methods undoing them, in every memory order (each layout read, the next
// one written).
template <class T, std::uint64_t W>
void expect_reference_in_every_layout(const Dense<T>& x, const Axes& axes, std::uint64_t level) {
  const auto record = haar_record<T, W>();
  const Rule rule{Family::Packed, W};
  const auto packed = get_transform_shape(x.shape, axes, level, W, false);
  const auto layouts = driver_layouts(x.shape.size());
  for (std::size_t li = 0; li < layouts.size(); ++li) {
    const Layout& a = layouts[li];
    const Layout& b = layouts[(li + 1) % layouts.size()];
    const std::string what = "W " + std::to_string(W) + " " + a.name + " rank " + std::to_string(x.shape.size()) +
                             " level " + std::to_string(level) + " axes " + std::to_string(axes.size());
    const auto fwd = analyse(record, x, axes, level, false, a, b);
    EXPECT_EQ(fwd, reference_analysis(x, packed, axes, level, rule, discrete_lane<T>(analysis_body<T, W>, rule)))
        << what;
    EXPECT_EQ(synthesise(record, fwd, x.shape, axes, level, false, b, a), x) << what;
    const auto adj = analyse(record, x, axes, level, true, a, b);
    EXPECT_EQ(adj, reference_analysis(x, packed, axes, level, rule,
                                      discrete_lane<T>(synthesis_transpose<T, W>, rule)))
        << what;
    EXPECT_EQ(synthesise(record, adj, x.shape, axes, level, true, b, a), x) << what;
  }
}

// For widths 2, 4 and 6, any axes and levels beyond the maximum.
TYPED_TEST(PackedDriver, MatchesReferenceAndRoundTripsInEveryLayout) {
  using T = TypeParam;
  const std::vector<Shape> shapes = {{13}, {9, 10}, {2, 7, 3}, {1, 8}, {3, 33}, {4, 150}};
  const auto check = [&]<std::uint64_t W>() {
    for (const auto& shape : shapes) {
      const auto x = sample<T>(shape, shape.size() + W);
      for (const auto& axes : axis_lists(shape.size()))
        for (std::uint64_t level : {0, 1, 2, 3, 6}) expect_reference_in_every_layout<T, W>(x, axes, level);
    }
  };
  check.template operator()<2>();
  check.template operator()<4>();
  check.template operator()<6>();
}

// Far beyond the maximum level a level's region is mostly gaps and the
// level runs on a compact copy; the output starts out stale.
TYPED_TEST(PackedDriver, LevelsFarBeyondTheMaximum) {
  using T = TypeParam;
  struct C { Shape shape; Axes axes; std::uint64_t level; };
  const std::vector<C> cases = {{{13}, {0}, 40}, {{5, 7}, {0, 1}, 16}, {{3, 6, 2}, {1}, 30}, {{4, 5, 3}, {2, 0}, 12}};
  for (const auto& c : cases) {
    expect_reference_in_every_layout<T, 4>(sample<T>(c.shape, 4), c.axes, c.level);
    expect_reference_in_every_layout<T, 6>(sample<T>(c.shape, 6), c.axes, c.level);
  }
  // Width 2 has no fixed block, but an axis of length 2 is never transformed
  // and its packed extent still grows with the level.
  expect_reference_in_every_layout<T, 2>(sample<T>({2, 9}, 2), {0, 1}, 100);
}

// <dwt x, y> = <x, dwt_adj y> and <idwt z, w> = <z, idwt_adj w>.
TYPED_TEST(PackedDriver, AdjointMethodsAreTransposes) {
  using T = TypeParam;
  const auto record = haar_record<T, 4>();
  const auto record2 = haar_record<T, 2>();
  for (const Shape& shape : {Shape{11}, Shape{6, 9}, Shape{5, 2, 7}}) {
    for (const auto& axes : axis_lists(shape.size())) {
      for (std::uint64_t level : {1, 2, 4}) {
        for (const auto* r : {&record, &record2}) {
          const auto packed = get_transform_shape(shape, axes, level, r->width, false);
          const auto x = sample<T>(shape, 1), w = sample<T>(shape, 2);
          const auto y = sample<T>(packed, 3), z = sample<T>(packed, 4);
          EXPECT_EQ(dot(analyse(*r, x, axes, level), y), dot(x, synthesise(*r, y, shape, axes, level, true)));
          EXPECT_EQ(dot(synthesise(*r, z, shape, axes, level), w), dot(z, analyse(*r, w, axes, level, true)));
        }
      }
    }
  }
}

// The synthesis never reads the zero gaps of the packed layout.
TYPED_TEST(PackedDriver, SynthesisIgnoresTheGaps) {
  using T = TypeParam;
  const WaveletTransform<T> marker{ones<T, 4>, dwt_inverse<T, 4>, dwt_adjoint_forward<T, 4>,
                                   dwt_adjoint_inverse<T, 4>, 4, BC::Symmetric};
  const auto record = haar_record<T, 4>();
  const Shape shape = {6, 6};
  const auto x = sample<T>(shape, 5);
  const auto gaps = analyse(marker, x, {0, 1}, 2);
  auto c = analyse(record, x, {0, 1}, 2);
  ASSERT_EQ(c.shape, (Shape{13, 13}));
  std::size_t count = 0;
  for (std::size_t k = 0; k < c.v.size(); ++k)
    if (gaps.v[k] == T{}) {
      EXPECT_EQ(c.v[k], T{});
      c.v[k] = value_of<T>(1000 + k);
      ++count;
    }
  EXPECT_GT(count, 0u);
  EXPECT_EQ(synthesise(record, c, shape, {0, 1}, 2), x);
}

// One operation call per lane of every pass.
TYPED_TEST(PackedDriver, OneOperationCallPerLaneOfEachPass) {
  using T = TypeParam;
  struct C { Shape shape; Axes axes; std::uint64_t level, calls; };
  const std::vector<C> cases = {
      {{8, 8}, {0}, 2, 8 + 8},
      {{6, 6}, {0, 1}, 2, (6 + 13) + (5 + 8)},  // regions (13, 6) then (8, 5), (8, 8)
      {{5, 12}, {0}, 1, 12},                      // float32: one chunk and 4 single lanes
  };
  for (const auto& c : cases) {
    const auto record = haar_record<T, 4>();
    const auto x = sample<T>(c.shape, 6);
    op_calls = 0;
    const auto coeffs = analyse(record, x, c.axes, c.level);
    EXPECT_EQ(op_calls.load(), c.calls);
    op_calls = 0;
    synthesise(record, coeffs, c.shape, c.axes, c.level);
    EXPECT_EQ(op_calls.load(), c.calls);
  }
}

// The analysis and the adjoint synthesis pass the record's boundary
// condition; the other two take none.
TYPED_TEST(PackedDriver, PassesTheRecordsBoundaryCondition) {
  using T = TypeParam;
  const auto record = haar_record<T, 4>(BC::Antireflect);
  const auto x = sample<T>({9}, 7);
  last_bc = -1;
  const auto c = analyse(record, x, {0}, 1);
  EXPECT_EQ(last_bc.load(), static_cast<int>(BC::Antireflect));
  last_bc = -1;
  synthesise(record, c, {9}, {0}, 1, true);
  EXPECT_EQ(last_bc.load(), static_cast<int>(BC::Antireflect));
}

// A large array cut into several stretches, in Fortran order.
TYPED_TEST(PackedDriver, LargeArrays) {
  using T = TypeParam;
  const auto record = haar_record<T, 6>();
  const Rule rule{Family::Packed, 6};
  const auto x = sample<T>({64, 40, 24}, 8);
  const Axes axes = {2, 0, 1};
  const auto c = analyse(record, x, axes, 2, false, f_order(3), c_order());
  EXPECT_EQ(c, reference_analysis(x, get_transform_shape(x.shape, axes, 2, 6, false), axes, 2, rule,
                                  discrete_lane<T>(analysis_body<T, 6>, rule)));
  EXPECT_EQ(synthesise(record, c, x.shape, axes, 2, false, c_order(), f_order(3)), x);
}

// Empty arrays stop with the lane machinery's message, at any level, and a
// rank-0 array at level 0 with the axis message.
TYPED_TEST(PackedDriver, EmptyAndRankZeroArraysStop) {
  using T = TypeParam;
  const std::string empty = "Cannot create a lane iterator from an empty ndarray.";
  const auto record = haar_record<T, 4>();
  struct C { Shape shape; Axes axes; std::uint64_t level; std::string message; };
  const std::vector<C> cases = {
      {{0}, {0}, 0, empty}, {{0}, {0}, 1, empty}, {{3, 0}, {0}, 2, empty}, {{0, 8}, {1}, 1, empty},
      {{}, {}, 0, "axis: 0 is out of bounds for dimension size of 0"},
  };
  for (const auto& c : cases) {
    const auto packed = get_transform_shape(c.shape, c.axes, c.level, 4, false);
    std::vector<T> a(64), b(64);
    const NdView<T> signal{a.data(), c.shape, vorl::c_strides(c.shape)};
    const NdView<T> coeffs{b.data(), packed, vorl::c_strides(packed)};
    const LevelSpec spec{c.axes, c.level, 4};
    EXPECT_EQ(panic_message([&] {
                record.par_forward_ndarray_multilevel(signal.as_const(), coeffs, c.shape, packed, spec);
              }),
              c.message);
    EXPECT_EQ(panic_message([&] { record.par_inverse_ndarray_multilevel(coeffs, signal, packed, c.shape, spec); }),
              c.message);
  }
}

}  // namespace
