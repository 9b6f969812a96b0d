/*
 * Checks that copy_over writes the leading block of a source array into a destination, whatever
 * the memory layout of either, and leaves everything else alone. The typed test draws shapes and
 * layouts from a case table, numbers the source, fills the destination with a marker value and
 * then compares index by index. Two plain tests cover a source broadcast with stride 0 and the
 * panic messages for shapes that cannot be copied.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "element_types.hpp"
#include "iter/copy_over.hpp"
#include "iter_test_util.hpp"
#include "panic.hpp"

using vorl::NdView;
using vorl::iter::parallel::copy_over;
using namespace iter_test;

namespace {

template <class T> class CopyOver : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(CopyOver, ElementTypes);

struct Case {
  std::string name;
  // In the table below no extent of `block` exceeds that of either array, but the arrays may be
  // larger, as with a 9 x 12 source and a 5 x 7 block.
  Shape src_shape, dst_shape, block;
  Layout src, dst;
};

std::vector<Case> cases() {
  const Layout rev2{"reversed", {}, 3u, 1};
  const Layout sliced{"sliced", {}, 0, 2};
  const Layout perm3{"permuted", {2, 0, 1}, 5u, 1};
  return {
      {"C to C", {4, 6}, {4, 6}, {4, 6}, c_order(), c_order()},
      {"C to F", {4, 6}, {4, 6}, {4, 6}, c_order(), f_order(2)},
      {"F to C", {6, 4}, {6, 4}, {6, 4}, f_order(2), c_order()},
      {"17 lanes", {17, 5}, {17, 5}, {17, 5}, f_order(2), c_order()},
      {"one lane of a column", {3, 1}, {3, 1}, {3, 1}, c_order(), c_order()},
      {"reversed source", {5, 7}, {5, 7}, {5, 7}, rev2, c_order()},
      {"reversed destination", {5, 7}, {5, 7}, {5, 7}, c_order(), rev2},
      {"sliced both", {9, 10}, {9, 10}, {9, 10}, sliced, sliced},
      {"larger source", {9, 12}, {5, 7}, {5, 7}, c_order(), f_order(2)},
      {"larger destination", {5, 7}, {8, 9}, {5, 7}, rev2, sliced},
      {"rank 3 permuted", {3, 5, 9}, {3, 5, 9}, {3, 5, 9}, perm3, f_order(3)},
      {"rank 1", {11}, {11}, {11}, {"rev", {}, 1u, 1}, c_order()},
      {"rank 4", {2, 3, 4, 5}, {2, 3, 4, 5}, {2, 3, 4, 5}, f_order(4), {"r4", {}, 10u, 2}},
  };
}

TYPED_TEST(CopyOver, CopiesTheLeadingBlock) {
  using T = TypeParam;
  for (const auto& c : cases()) {
    auto src = make_array<T>(c.src_shape, c.src);
    for (std::size_t k = 0; k < src.storage.size(); ++k) src.storage[k] = value_of<T>(k + 1);
    const auto src_before = src.storage;
    const T outside = value_of<T>(999999);
    auto dst = make_array<T>(c.dst_shape, c.dst, outside);
    copy_over(src.view, dst.view, c.block);
    EXPECT_EQ(src.storage, src_before) << c.name;
    EXPECT_EQ(first_mismatch(c.dst_shape,
                             [&](const Index& i) {
                               // With a 5 x 7 block in an 8 x 9 destination, (4, 6) must hold the
                               // source's element and (5, 0) the marker. src.at(i) is evaluated
                               // only inside the block, since the source may have no such index
                               // outside it.
                               bool in = true;
                               for (std::size_t a = 0; a < i.size(); ++a) in = in && i[a] < c.block[a];
                               return dst.at(i) == (in ? src.at(i) : outside);
                             }),
              "")
        << c.name;
  }
}

TEST(CopyOver, BroadcastSourceFillsEachLane) {
  // Source broadcast along the destination's lane axis (stride 0).
  std::vector<double> row = {1, 2, 3, 4, 5};
  // All four rows read the same five elements, as a step along axis 0 does not move.
  NdView<const double> src{row.data(), {4, 5}, {0, 1}};
  std::vector<double> out(20);
  NdView<double> dst{out.data(), {4, 5}, {1, 4}};  // F order: lanes along axis 0
  copy_over(src, dst, {4, 5});
  // Element (2, 3) lies at 2 + 4 * 3 = 14 and must be row[3], which is 4.
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(out[i + 4 * j], row[j]);
}

TEST(CopyOver, RejectsEmptyRankZeroAndBadBlocks) {
  std::vector<double> buf(64);
  auto view = [&](Shape s) { return NdView<double>{buf.data(), s, vorl::c_strides(s)}; };
  struct C { Shape src, dst, block; std::string want; };
  const std::vector<C> cs = {
      {{4, 0}, {4, 0}, {4, 0}, "Cannot create a lane iterator from an empty ndarray."},
      {{}, {}, {}, "axis: 0 is out of bounds for dimension size of 0"},
      {{4, 4}, {4, 4}, {4}, "shape.len(), 1, is not equal to arr.ndim(), 2"},
      {{4, 4}, {3, 4}, {4, 4}, "requested shape, [4, 4] must all be <= arr.shape(), [3, 4]."},
      // Faults of both arrays: the source's is reported.
      {{2, 2}, {0, 2}, {3, 2}, "requested shape, [3, 2] must all be <= arr.shape(), [2, 2]."},
  };
  for (const auto& c : cs) {
    std::vector<double> other(64);
    NdView<double> dst{other.data(), c.dst, vorl::c_strides(c.dst)};
    try {
      copy_over(view(c.src), dst, c.block);
      // ADD_FAILURE does not return, so the remaining cases still run.
      ADD_FAILURE() << "no panic for " << c.want;
    } catch (const vorl::Panic& p) {
      EXPECT_EQ(p.message(), c.want);
    }
  }
}

}  // namespace
