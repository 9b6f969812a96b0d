/*
 * Checks the lane geometry layer on small arrays whose answers can be worked out by hand. A view
 * and an axis are split into a data pointer and an ArrayInfo, a LaneWalk turns a range of lane
 * numbers into StridedSlice values, and those copy to and from contiguous buffers. Walks are
 * judged by pointer offsets from the start of the buffer, so those tests don't depend on what the
 * elements hold. Argument errors are compared by exact message text, which makes the wording part
 * of the contract.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "iter/array_info.hpp"
#include "iter/strided_slice.hpp"
#include "iter_test_util.hpp"
#include "panic.hpp"

using vorl::NdView;
using vorl::Panic;
using vorl::iter::ArrayInfo;
using vorl::iter::lane_parts_from_ndarray;
using vorl::iter::LaneWalk;
using vorl::iter::StridedSlice;
using vorl::iter::unravel;
using iter_test::panic_message;
using iter_test::Shape;

namespace {

// Element offsets of every lane a walk yields.
template <class E> std::vector<std::int64_t> walk_offsets(LaneWalk<E> walk, const std::remove_const_t<E>* base) {
  // The walk is taken by value, so draining it here doesn't advance a walk the caller still holds.
  std::vector<std::int64_t> out;
  while (auto lane = walk.next()) out.push_back(lane->ptr - base);
  return out;
}

TEST(Unravel, Table) {
  struct C { std::uint64_t flat; Shape shape; std::vector<std::uint64_t> want; };
  // Flat 4 in shape {2, 3} is 1 * 3 + 1, hence {1, 1}. An index equal to the element count is
  // accepted, since a walk may start at its own end. The empty shape has one element, so it takes
  // 0 and 1.
  const std::vector<C> cases = {
      {0, {2, 3}, {0, 0}}, {4, {2, 3}, {1, 1}}, {5, {2, 3}, {1, 2}},
      {6, {2, 3}, {1, 3}},  // one past the end: no carry
      {0, {}, {}}, {1, {}, {}}, {23, {2, 3, 4}, {1, 2, 3}}, {5, {5}, {5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unravel(c.flat, c.shape), c.want) << c.flat;
  }
  // The first rejected index is count + 1: 7 for the six elements of {2, 3}, and 2 for the single
  // element of rank 0.
  EXPECT_EQ(panic_message([] { unravel(7, {2, 3}); }), "Flat index is beyond the end of the array.");
  EXPECT_EQ(panic_message([] { unravel(2, {}); }), "Flat index is beyond the end of the array.");
}

TEST(LaneParts, ChecksInOrderAndNamesTheCaller) {
  std::vector<double> buf(64);
  struct C { Shape arr; Shape block; std::size_t axis; std::string want; };
  // The second row breaks the emptiness, axis and rank rules at once and must report emptiness,
  // which pins that check as the first. A rank 0 array counts as one element, so it gets past that
  // check and fails on the axis instead.
  const std::vector<C> cases = {
      {{3, 0}, {3, 0}, 0, "Cannot create a lane iterator from an empty ndarray."},
      {{3, 0}, {1}, 9, "Cannot create a lane iterator from an empty ndarray."},
      {{}, {}, 0, "axis: 0 is out of bounds for dimension size of 0"},
      {{4, 4}, {4, 4}, 2, "axis: 2 is out of bounds for dimension size of 2"},
      {{2, 2, 2}, {2, 2}, 0, "shape.len(), 2, is not equal to arr.ndim(), 3"},
      {{4, 4}, {5, 4}, 1, "requested shape, [5, 4] must all be <= arr.shape(), [4, 4]."},
  };
  for (const auto& c : cases) {
    NdView<double> v{buf.data(), c.arr, vorl::c_strides(c.arr)};
    try {
      lane_parts_from_ndarray(v, c.block, c.axis);
      ADD_FAILURE() << "no panic for " << c.want;
    } catch (const Panic& p) {
      EXPECT_EQ(p.message(), c.want);
      // The panic has to carry the location of the call in this test, not one inside the library.
      // Comparing just the file name keeps the check independent of line shifts.
      EXPECT_EQ(std::string(p.where().file_name()), std::string(__FILE__));
    }
  }
}

TEST(ArrayInfo, GuardsItsArguments) {
  EXPECT_EQ(panic_message([] { ArrayInfo::make({2, 3}, {3, 1}, 2); }),
            "Specified axis exceeds shape dimensions");
  EXPECT_EQ(panic_message([] { ArrayInfo::make({2, 3}, {1}, 0); }),
            "Shape and stride should have the same length.");
}

TEST(LaneParts, GeometryOfAMiddleAxis) {
  std::vector<double> buf(24);
  NdView<double> v{buf.data(), {2, 3, 4}, {12, 4, 1}};
  auto [data, info] = lane_parts_from_ndarray(v, {2, 3, 4}, 1);
  EXPECT_EQ(data, buf.data());
  // Dropping axis 1 leaves extents {2, 4} with strides {12, 1}, which is 2 * 4 = 8 lanes; the
  // dropped axis supplies the lane length 3 and lane stride 4.
  EXPECT_EQ(info.shape, (Shape{2, 4}));
  EXPECT_EQ(info.strides, (std::vector<std::int64_t>{12, 1}));
  EXPECT_EQ(info.lane_len, 3u);
  EXPECT_EQ(info.lane_stride, 4);
  EXPECT_EQ(info.num_lanes(), 8u);

  // Lane 5 of {2, 4} has index {1, 1}, so it starts at 12 + 1 = 13 and then steps by 4 to 17 and
  // 21. The range [5, 6) holds that one lane, so the second call to next() must give nothing.
  LaneWalk<double> walk(data, info, 5, 6);
  auto lane = walk.next();
  ASSERT_TRUE(lane);
  EXPECT_EQ(lane->ptr - buf.data(), 13);
  EXPECT_EQ(&(*lane)[1] - buf.data(), 17);
  EXPECT_EQ(&(*lane)[2] - buf.data(), 21);
  EXPECT_FALSE(walk.next());

  // A smaller block shortens lanes along the axis and drops lanes elsewhere,
  // keeping the array's strides.
  auto small = lane_parts_from_ndarray(v, {1, 2, 3}, 1).info;
  EXPECT_EQ(small.lane_len, 2u);
  EXPECT_EQ(small.shape, (Shape{1, 3}));
  EXPECT_EQ(walk_offsets(LaneWalk<double>(buf.data(), small, 0, 3), buf.data()),
            (std::vector<std::int64_t>{0, 1, 2}));

  // Rank 1: one lane, empty lane shape.
  NdView<double> v1{buf.data(), {7}, {3}};
  auto one = lane_parts_from_ndarray(v1, {7}, 0).info;
  EXPECT_TRUE(one.shape.empty());
  // The product over no extents is 1, so a rank 1 array still has its single lane.
  EXPECT_EQ(one.num_lanes(), 1u);
  EXPECT_EQ(walk_offsets(LaneWalk<double>(buf.data(), one, 0, 1), buf.data()),
            (std::vector<std::int64_t>{0}));
}

TEST(LaneWalk, AnyStartMatchesTheDotProduct) {
  // Lane shape 3 x 3 x 2 with mixed-sign strides; every stretch [s, e) yields
  // lane k at offset <unravel(k), strides>, stepping across carries.
  const ArrayInfo info{{3, 3, 2}, {-40, 7, 2}, 5, -1};
  std::vector<double> buf(1);
  const double* base = buf.data();
  const std::uint64_t lanes = info.num_lanes();
  // The 18 lanes give 190 ranges, counting the empty ones where s equals e. Lane 5 is {0, 2, 1} at
  // 14 + 2 = 16 and lane 6 is {1, 0, 0} at -40, so a walk across them carries over two axes in one
  // step.
  for (std::uint64_t s = 0; s <= lanes; ++s) {
    for (std::uint64_t e = s; e <= lanes; ++e) {
      std::vector<std::int64_t> want;
      for (std::uint64_t k = s; k < e; ++k) {
        auto idx = unravel(k, info.shape);
        std::int64_t off = 0;
        for (std::size_t a = 0; a < idx.size(); ++a) off += static_cast<std::int64_t>(idx[a]) * info.strides[a];
        want.push_back(off);
      }
      EXPECT_EQ(walk_offsets(LaneWalk<const double>(base, info, s, e), base), want) << s << ".." << e;
    }
  }
}

TEST(StridedSlice, CopyIntoFollowsStrideOfAnySign) {
  const std::vector<double> data = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct C { std::int64_t start; std::int64_t stride; std::vector<double> want; };
  const std::vector<C> cases = {
      {0, 1, {0, 1, 2}}, {1, 3, {1, 4, 7}}, {9, -2, {9, 7, 5}}, {4, 0, {4, 4, 4}},
  };
  for (const auto& c : cases) {
    // The lane has four positions but the buffer takes three, so the fourth must not be read. The
    // {1, 3} case relies on this, because its fourth position would be index 10 of ten elements.
    StridedSlice<const double> lane{data.data() + c.start, 4, c.stride};
    std::vector<double> out(3, -1);
    lane.copy_into(out);
    EXPECT_EQ(out, c.want) << "stride " << c.stride;
  }
}

TEST(StridedSlice, CopyFromClearsTheTail) {
  for (std::int64_t stride : {1, 2, -2}) {
    std::vector<double> data(11, -1);
    // A lane with negative stride starts at its highest address: from index 10 with stride -2 it
    // covers 10, 8, 6, 4 and 2.
    double* base = stride < 0 ? data.data() + 10 : data.data();
    StridedSlice<double> lane{base, 5, stride};
    const std::vector<double> in = {7, 8, 9};
    lane.copy_from(in);
    for (std::uint64_t j = 0; j < 5; ++j) EXPECT_EQ(lane[j], j < 3 ? in[j] : 0.0) << stride;
    // Elements between the lane's positions are untouched.
    if (stride != 1) {
      // Index 9 lies between positions 10 and 8, and index 1 between 0 and 2. With stride 1 the
      // lane has no gaps to look at.
      EXPECT_EQ(data[stride < 0 ? 9 : 1], -1.0);
    }
  }
}

TEST(StridedSlice, BufferLongerThanLaneIsAnInternalError) {
  std::vector<double> data(5);
  StridedSlice<double> lane{data.data(), 5, 1};
  std::vector<double> buf(6);
  const std::string want = "Output slice with length 6 too long for strided slice with length 5.";
  EXPECT_EQ(panic_message([&] { lane.copy_from(buf); }), want);
  EXPECT_EQ(panic_message([&] { lane.as_const().copy_into(buf); }), want);
}

TEST(FoldLanes, PairsStopAtTheShorterWalk) {
  std::vector<double> in(12), out(12);
  const ArrayInfo info{{4}, {3}, 3, 1};
  // The walks hold four and three lanes. They pair by order of arrival, not by lane number, so
  // input lane 0 at offset 0 meets output lane 1 at offset 3, and input lane 3 is left without a
  // partner.
  LaneWalk<const double> a(in.data(), info, 0, 4);
  LaneWalk<double> b(out.data(), info, 1, 4);
  int scratch = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> seen;
  auto job = [&](int& s, StridedSlice<const double> x, StridedSlice<double> y) {
    ++s;
    seen.push_back({x.ptr - in.data(), y.ptr - out.data()});
  };
  vorl::iter::strided_slice::fold_lane_pairs(a, b, job, scratch);
  // The scratch reaches the job by reference, so its count survives from one pair to the next.
  EXPECT_EQ(scratch, 3);
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 3}, {3, 6}, {6, 9}}));

  // An empty range at the end (start = end = L) yields nothing.
  LaneWalk<double> empty(out.data(), info, 4, 4);
  int calls = 0;
  auto count = [&](int&, StridedSlice<double>) { ++calls; };
  vorl::iter::strided_slice::fold_lanes(empty, count, scratch);
  EXPECT_EQ(calls, 0);
}

}  // namespace
