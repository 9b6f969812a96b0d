// The discrete and lifting drivers with and without the strip forms of their
// operations:
// strided passes run on strips where the arrays allow it and on lanes
// otherwise, and both routes give every element the same bits, in every
// direction, memory order and level (the in-place levels of the packed
// layout included).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <source_location>
#include <vector>

#include "driver_test_util.hpp"
#include "dwt/driver/driver.hpp"
#include "dwt/driver/shape.hpp"
#include "dwt/op_tables.hpp"
#include "lwt/driver/driver.hpp"
#include "lwt/op_table.hpp"
#include "element_types.hpp"
#include "wavelets.hpp"

using namespace driver_test;
using vorl::dwt::driver::get_transform_shape;
using vorl::dwt::driver::LevelSpec;
using vorl::dwt::driver::WaveletTransform;
using vorl::dwt::driver::WaveletTransformPer;
using Axes = std::vector<std::uint64_t>;

namespace {

// The braces fill the record by position, so the operations must stay in the order forward,
// inverse, adjoint forward, adjoint inverse. The strip table below follows the same order.
template <class T> WaveletTransform<T> packed_record(std::size_t w, BC bc, bool strips) {
  const auto& g = vorl::dwt::DWT_OP_TABLE<T>;
  WaveletTransform<T> r{g.forward[w], g.inverse[w], g.adjoint_forward[w], g.adjoint_inverse[w],
                        vorl::WAVELET_WIDTHS[w], bc};
  // With strips false, r.strips keeps its default and the driver has only the lane operations to
  // run. This is the one difference between the two records a test compares.
  if (strips) {
    const auto& s = vorl::dwt::DWT_STRIP_OP_TABLE<T>;
    r.strips = {s.forward[w], s.inverse[w], s.adjoint_forward[w], s.adjoint_inverse[w]};
  }
  return r;
}

// Takes no boundary rule, unlike packed_record: the periodic operations have the rule built in, so
// the record ends with the width.
template <class T> WaveletTransformPer<T> periodic_record(std::size_t w, bool strips) {
  const auto& g = vorl::dwt::DWT_PER_OP_TABLE<T>;
  WaveletTransformPer<T> r{g.forward_per[w], g.inverse_per[w], g.adjoint_forward_per[w],
                           g.adjoint_inverse_per[w], vorl::WAVELET_WIDTHS[w]};
  if (strips) {
    const auto& s = vorl::dwt::DWT_PER_STRIP_OP_TABLE<T>;
    r.strips = {s.forward_per[w], s.inverse_per[w], s.adjoint_forward_per[w], s.adjoint_inverse_per[w]};
  }
  return r;
}

// The four directions of one record on input `x` (stale values in every
// output), results as dense arrays in call order.
template <class T>
std::vector<Dense<T>> run_packed(const WaveletTransform<T>& r, const Dense<T>& x, const Axes& axes,
                                 std::uint64_t level, const Layout& in_layout, const Layout& out_layout) {
  // The final false asks for the packed shape, which can be larger than x.shape. Axes, level and
  // width must match those in spec, since the drivers receive both and the output array is
  // allocated from this shape.
  const auto packed = get_transform_shape(x.shape, axes, level, r.width, false);
  const LevelSpec spec{axes, level, r.width};
  std::vector<Dense<T>> out;
  // Each pass goes from x to the packed shape and back. The adjoint of the inverse maps in the
  // same direction as forward, so it comes first in the adjoint pass. The results are therefore
  // forward, inverse, adjoint inverse, adjoint forward.
  for (const bool adjoint : {false, true}) {
    auto in = strided_copy(x, in_layout, value_of<T>(5));
    auto y = make_array<T>(packed, out_layout, value_of<T>(99));
    if (adjoint) r.par_adj_inverse_ndarray_multilevel(in.view.as_const(), y.view, x.shape, packed, spec);
    else r.par_forward_ndarray_multilevel(in.view.as_const(), y.view, x.shape, packed, spec);
    out.push_back(to_dense(y.view));
    // The way back works on a new copy of the packed result. Its view is passed as mutable, so the
    // driver may overwrite it, while the dense result already stored in out stays intact for the
    // comparison.
    auto work = strided_copy(out.back(), in_layout, value_of<T>(5));
    auto z = make_array<T>(x.shape, out_layout, value_of<T>(99));
    if (adjoint) r.par_adj_forward_ndarray_multilevel(work.view, z.view, packed, x.shape, spec);
    else r.par_inverse_ndarray_multilevel(work.view, z.view, packed, x.shape, spec);
    out.push_back(to_dense(z.view));
  }
  return out;
}

// Same positional order as packed_record, but the tables are objects read through get<T>() and the
// boundary rule is part of the record.
template <class T> vorl::lwt::driver::WaveletTransform<T> lifting_record(std::size_t w, BC bc, bool strips) {
  const auto& g = vorl::lwt::LIFTING_OP_TABLE.get<T>();
  vorl::lwt::driver::WaveletTransform<T> r{g.forward[w], g.inverse[w], g.adjoint_forward[w], g.adjoint_inverse[w],
                                           vorl::WAVELET_WIDTHS[w], bc};
  if (strips) {
    const auto& s = vorl::lwt::LIFTING_STRIP_OP_TABLE.get<T>();
    r.strips = {s.forward[w], s.inverse[w], s.adjoint_forward[w], s.adjoint_inverse[w]};
  }
  return r;
}

// The four operations of a same-shape record (periodic, or lifting with its
// call site as `extra`).
template <class T, class Record, class... Extra>
std::vector<Dense<T>> run_same_shape(const Record& r, const Dense<T>& x, const Axes& axes, std::uint64_t level,
                                     const Layout& in_layout, const Layout& out_layout, const Extra&... extra) {
  std::vector<Dense<T>> out;
  // Every operation starts again from x, which is possible because input and output have the same
  // shape. A difference in one operation therefore does not spread into the results of the next.
  for (int which = 0; which < 4; ++which) {
    auto in = strided_copy(x, in_layout, value_of<T>(5));
    auto y = make_array<T>(x.shape, out_layout, value_of<T>(99));
    const auto i = in.view.as_const();
    // The pack expands to nothing for the periodic record and to the source location for the
    // lifting one, so one body serves both signatures.
    if (which == 0) r.par_forward_ndarray_multilevel(i, y.view, x.shape, axes, level, extra...);
    if (which == 1) r.par_inverse_ndarray_multilevel(i, y.view, x.shape, axes, level, extra...);
    if (which == 2) r.par_adj_forward_ndarray_multilevel(i, y.view, x.shape, axes, level, extra...);
    if (which == 3) r.par_adj_inverse_ndarray_multilevel(i, y.view, x.shape, axes, level, extra...);
    out.push_back(to_dense(y.view));
  }
  return out;
}

// Compares bytes rather than values: 0.0 and -0.0 count as different, and equal NaN patterns count
// as the same. The shapes are tested first, so memcmp runs only on arrays of equal extents.
template <class T> bool same_bits(const std::vector<Dense<T>>& a, const std::vector<Dense<T>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].shape != b[k].shape || std::memcmp(a[k].v.data(), b[k].v.data(), a[k].v.size() * sizeof(T)) != 0)
      return false;
  return true;
}

// Wide enough along the last axis for strips of every element type, odd
// extents, extents that stop short of full levels.
const std::vector<Shape> SHAPES = {{37, 45}, {64, 18}, {7, 20, 33}, {20, 5, 17}, {3, 70}};
// Daubechies1, Daubechies4, CDF9_7 and a 22-tap wavelet (the widest).
std::vector<std::size_t> strip_wavelets() {
  // Starts from indices 0 and 3 and then takes the first two later matches in table order, either
  // 22 taps wide or 10 taps wide above index 3. The search ends once four are held, so reordering
  // the wavelet table can change which ones are tested.
  std::vector<std::size_t> out = {0, 3};
  for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w)
    if (vorl::WAVELET_WIDTHS[w] == 22 || (w > 3 && vorl::WAVELET_WIDTHS[w] == 10)) {
      out.push_back(w);
      if (out.size() == 4) break;
    }
  return out;
}

// Holds no state; it exists so that each test below is instantiated once per element type.
template <class T> class StripDriver : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(StripDriver, ElementTypes);

// Runs the same input through two records that differ only in their strip operations. Levels 1 and
// 3 cover a single step as well as levels that continue from the output of an earlier one.
TYPED_TEST(StripDriver, PackedDriversGiveTheLaneRoutesBits) {
  using T = TypeParam;
  for (const auto& shape : SHAPES) {
    const auto x = sample<T>(shape, shape.size() * 7 + shape[0]);
    for (const auto w : strip_wavelets())
      for (const BC bc : {BC::Symmetric, BC::Periodic, BC::Smooth})
        for (const auto& axes : axis_lists(shape.size()))
          for (const std::uint64_t level : {1, 3})
            for (const auto& in_layout : driver_layouts(shape.size())) {
              // For the "F" layout the output is in C order, so input and output strides differ
              // within one call; other layouts are used on both sides. Binding to a const
              // reference keeps the layout alive even if the conditional yields a temporary.
              const auto& out_layout = in_layout.name == "F" ? c_order() : in_layout;
              const auto lanes = run_packed(packed_record<T>(w, bc, false), x, axes, level, in_layout, out_layout);
              const auto strips = run_packed(packed_record<T>(w, bc, true), x, axes, level, in_layout, out_layout);
              ASSERT_TRUE(same_bits(lanes, strips)) << "wavelet " << w << " level " << level << " layout "
                                                    << in_layout.name << " rank " << shape.size();
            }
  }
}

// The same comparison for the shape-preserving periodic drivers. There is no loop over boundary
// rules because the record carries none.
TYPED_TEST(StripDriver, PeriodicDriversGiveTheLaneRoutesBits) {
  using T = TypeParam;
  for (const auto& shape : SHAPES) {
    const auto x = sample<T>(shape, shape.size() * 5 + shape[1]);
    for (const auto w : strip_wavelets())
      for (const auto& axes : axis_lists(shape.size()))
        for (const std::uint64_t level : {1, 4})
          for (const auto& in_layout : driver_layouts(shape.size())) {
            const auto& out_layout = in_layout.name == "F" ? c_order() : in_layout;
            // The element type is given explicitly and the record type deduced; no extra argument
            // is passed, so the pack is empty here.
            const auto lanes = run_same_shape<T>(periodic_record<T>(w, false), x, axes, level, in_layout, out_layout);
            const auto strips = run_same_shape<T>(periodic_record<T>(w, true), x, axes, level, in_layout, out_layout);
            ASSERT_TRUE(same_bits(lanes, strips))
                << "wavelet " << w << " level " << level << " layout " << in_layout.name << " rank " << shape.size();
          }
  }
}

// Periodic and Antireflect are the rules that read the far end of a lane, the two for which the
// wavefront is refused; Symmetric stands beside them as one that does not.
TYPED_TEST(StripDriver, LiftingDriversGiveTheLaneRoutesBits) {
  using T = TypeParam;
  // Taken once, outside the loops, so both routes receive the identical call site and it cannot be
  // a source of difference.
  const auto here = std::source_location::current();
  for (const auto& shape : SHAPES) {
    const auto x = sample<T>(shape, shape.size() * 3 + shape[1]);
    for (const auto w : strip_wavelets())
      for (const BC bc : {BC::Symmetric, BC::Periodic, BC::Antireflect})
        for (const auto& axes : axis_lists(shape.size()))
          for (const std::uint64_t level : {1, 4})
            for (const auto& in_layout : driver_layouts(shape.size())) {
              const auto& out_layout = in_layout.name == "F" ? c_order() : in_layout;
              const auto lanes =
                  run_same_shape<T>(lifting_record<T>(w, bc, false), x, axes, level, in_layout, out_layout, here);
              const auto strips =
                  run_same_shape<T>(lifting_record<T>(w, bc, true), x, axes, level, in_layout, out_layout, here);
              ASSERT_TRUE(same_bits(lanes, strips)) << "wavelet " << w << " level " << level << " layout "
                                                    << in_layout.name << " rank " << shape.size();
            }
  }
}

}  // namespace
