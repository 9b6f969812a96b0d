/*
 * Checks the extent of a packed multi-level transform, where an axis stores the details of each
 * level plus the last approximation. The extent is thus the sum of the level lengths with the last
 * one counted twice: 64 at width 10 gives 36 + 2 x 22 = 80.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dwt/driver/shape.hpp"
#include "panic.hpp"

using vorl::dwt::driver::get_transform_shape;
using vorl::dwt::driver::packed_extent;
using vorl::dwt::driver::ShapeOverflow;
using Shape = std::vector<std::uint64_t>;

TEST(TransformShape, WorkedExamples) {
  struct C { Shape shape; Shape axes; std::uint64_t level, width; Shape want; };
  const std::vector<C> cases = {
      {{16}, {0}, 2, 4, {24}},          // Daubechies2: 10 + 2 x 7
      {{8, 3}, {0, 1}, 2, 2, {8, 4}},   // Daubechies1 on both axes
      {{100}, {0}, 3, 10, {125}},       // CDF9_7: 54 + 31 + 2 x 20
      {{8}, {0}, 5, 2, {10}},           // lengths 4, 2, 1, 1, 1
      {{5}, {0}, 1, 4, {8}},
      {{16, 16}, {1}, 2, 4, {16, 24}},
      {{8, 3}, {}, 3, 2, {8, 3}},
      {{8, 3}, {0, 0}, 2, 2, {8, 3}},
      {{64, 64}, {0, 1}, 2, 10, {80, 80}},
      {{}, {}, 1, 2, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(get_transform_shape(c.shape, c.axes, c.level, c.width, false), c.want);
  EXPECT_EQ(get_transform_shape({8, 3}, Shape{0, 1}, 2, 2, true), (Shape{8, 3}));
  EXPECT_EQ(get_transform_shape({8, 3}, Shape{0, 1}, 0, 2, false), (Shape{8, 3}));
}

TEST(TransformShape, HugeLevelsAreClosedFormOrOverflow) {
  // Daubechies2 lengths from 8 settle at 4: 6, 5, 4, 4, ...
  const std::uint64_t level = 1000000000000ull;
  // Sums the levels one by one as a reference for the closed form; b ends as the last length and
  // is added once more for the approximation.
  std::uint64_t slow = 0, b = 8;
  for (int l = 1; l <= 10; ++l) slow += (b = (b + 4) / 2);
  EXPECT_EQ(packed_extent(8, 10, 4), slow + b);
  // Length 4 maps to (4 + 4) / 2 = 4, so each level after the third adds 4 and no loop over levels
  // is needed.
  EXPECT_EQ(packed_extent(8, level, 4), (6 + 5 + 4) + (level - 3) * 4 + 4);
  EXPECT_THROW(packed_extent(8, ~0ull, 4), ShapeOverflow);
  EXPECT_THROW(packed_extent(~0ull, 2, 4), ShapeOverflow);
}

TEST(TransformShape, AxisBeyondRankIsInternalError) {
  EXPECT_THROW(get_transform_shape({4}, Shape{1}, 1, 2, false), vorl::Panic);
}
