// The level plan shared by the drivers: axis order, passes and blocks per
// level, and huge level counts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dwt/driver/shape.hpp"
#include "iter_test_util.hpp"
#include "utils/level_plan.hpp"

using vorl::utils::Layout;
using vorl::utils::LevelPlan;
using vorl::utils::LevelRule;
using vorl::utils::Pass;
using Shape = std::vector<std::uint64_t>;

namespace {

// A pass as (axis, block, n, first, second).
struct P {
  std::size_t axis;
  Shape block;
  std::uint64_t n, first, second;
  bool operator==(const Pass& p) const {
    return axis == p.axis && block == p.block && n == p.n && first == p.first && second == p.second;
  }
};

void expect_passes(const std::vector<Pass>& got, const std::vector<P>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_TRUE(want[k] == got[k]) << what << " pass " << k;
}

TEST(LevelPlan, AxesAreDistinctAndAscending) {
  const Shape shape = {4, 5, 6};
  const LevelPlan plan(LevelRule::periodic(), Shape{2, 0, 2, 0}, shape, shape, 1);
  EXPECT_EQ(plan.axes(), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(iter_test::panic_message([&] { LevelPlan(LevelRule::lifting(), Shape{1, 3}, shape, shape, 1); }),
            "index out of bounds: the len is 3 but the index is 3");
}

// Lifting, shape (2, 8), both axes, level 2: axis 0 is never transformed
// but shrinks to 1, so level 2 covers (1, 4).
TEST(LevelPlan, LiftingShrinksEveryAxis) {
  const Shape shape = {2, 8};
  const LevelPlan plan(LevelRule::lifting(), Shape{1, 0}, shape, shape, 2);
  ASSERT_EQ(plan.levels(), 2u);
  expect_passes(plan.analysis_passes(0), {{1, {2, 8}, 8, 4, 4}}, "level 1");
  expect_passes(plan.analysis_passes(1), {{1, {1, 4}, 4, 2, 2}}, "level 2");
  expect_passes(plan.synthesis_passes(1), {{1, {1, 4}, 4, 2, 2}}, "level 2");
  // Length 9: blocks 9, 5, 3, then 2 ends the plan.
  const LevelPlan nine(LevelRule::lifting(), Shape{0}, {9}, {9}, 10);
  ASSERT_EQ(nine.levels(), 3u);
  expect_passes(nine.synthesis_passes(2), {{0, {3}, 3, 2, 1}}, "block 3");
}

// Periodic, shape (7, 5) on both axes at level 2.
TEST(LevelPlan, PeriodicWorkedExample) {
  const Shape shape = {7, 5};
  const LevelPlan plan(LevelRule::periodic(), Shape{0, 1}, shape, shape, 2);
  ASSERT_EQ(plan.levels(), 2u);
  expect_passes(plan.synthesis_passes(1), {{0, {4, 3}, 4, 2, 2}, {1, {4, 3}, 3, 2, 1}}, "level 2");
  expect_passes(plan.synthesis_passes(0), {{0, {7, 5}, 7, 4, 3}, {1, {7, 5}, 5, 3, 2}}, "level 1");
  // (8, 2): axis 1 is left alone and keeps its extent.
  const LevelPlan flat(LevelRule::periodic(), Shape{0, 1}, {8, 2}, {8, 2}, 5);
  ASSERT_EQ(flat.levels(), 2u);
  expect_passes(flat.analysis_passes(1), {{0, {4, 2}, 4, 2, 2}}, "level 2");
}

// Packed: regions grow to the level's extent axis by axis in the analysis
// and shrink back in the synthesis.
TEST(LevelPlan, PackedRegions) {
  // Width 4, length 10, level 2: extents 17 then 10, coefficients 7 then 5.
  const LevelPlan line(LevelRule::packed(4), Shape{0}, {10}, {17}, 2);
  expect_passes(line.synthesis_passes(1), {{0, {10}, 7, 5, 5}}, "coarsest");
  expect_passes(line.synthesis_passes(0), {{0, {17}, 10, 7, 7}}, "finest");
  // Width 4, shape (6, 6), level 2: packed (13, 13).
  const LevelPlan square(LevelRule::packed(4), Shape{0, 1}, {6, 6}, {13, 13}, 2);
  EXPECT_TRUE(square.first_level_covers_packed_shape());
  expect_passes(square.analysis_passes(0), {{0, {13, 6}, 6, 5, 5}, {1, {13, 13}, 6, 5, 5}}, "level 1");
  expect_passes(square.analysis_passes(1), {{0, {8, 5}, 5, 4, 4}, {1, {8, 8}, 5, 4, 4}}, "level 2");
  expect_passes(square.synthesis_passes(1), {{0, {8, 8}, 5, 4, 4}, {1, {5, 8}, 5, 4, 4}}, "level 2");
  // Width 2, length 4, level 2: the coarsest level (B = 1) ends the plan.
  const LevelPlan haar(LevelRule::packed(2), Shape{0}, {4}, {4}, 2);
  EXPECT_EQ(haar.levels(), 1u);
  // Width 2, shape (1, 8): axis 0 is never transformed and its packed extent
  // 2 exceeds the signal's.
  const LevelPlan thin(LevelRule::packed(2), Shape{0, 1}, {1, 8}, {2, 8}, 1);
  EXPECT_FALSE(thin.first_level_covers_packed_shape());
}

// Huge levels are planned at once: width 2 and the lifting and periodic
// rules stop at the last level that transforms something; wider filters
// reach a fixed block whose region shrinks by the same amount per level.
TEST(LevelPlan, HugeLevelsInClosedForm) {
  const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(LevelPlan(LevelRule::lifting(), Shape{0, 1}, {1000, 3}, {1000, 3}, huge).levels(), 9u);
  EXPECT_EQ(LevelPlan(LevelRule::periodic(), Shape{0}, {1000}, {1000}, huge).levels(), 9u);
  const std::uint64_t level = 1000000000000ull;
  const Shape haar_packed = vorl::dwt::driver::get_transform_shape({8}, Shape{0}, level, 2, false);
  EXPECT_EQ(LevelPlan(LevelRule::packed(2), Shape{0}, {8}, haar_packed, level).levels(), 2u);
  // Width 4 from 8: blocks 8, 6, 5, 4, 4, ...
  const Shape packed = vorl::dwt::driver::get_transform_shape({8}, Shape{0}, level, 4, false);
  const LevelPlan plan(LevelRule::packed(4), Shape{0}, {8}, packed, level);
  ASSERT_EQ(plan.levels(), level);
  expect_passes(plan.analysis_passes(0), {{0, packed, 8, 6, 6}}, "level 1");
  expect_passes(plan.analysis_passes(3), {{0, {packed[0] - 6 - 5 - 4}, 4, 4, 4}}, "level 4");
  expect_passes(plan.analysis_passes(level - 1), {{0, {8}, 4, 4, 4}}, "last level");
  expect_passes(plan.synthesis_passes(level - 1), {{0, {8}, 4, 4, 4}}, "last level");
  // Levels 4 on repeat level 3's lane lengths.
  EXPECT_EQ(plan.distinct_levels(), 4u);
}

// Width 4 from 16 at level 20: blocks 16, 10, 7, 5, 4, 4, ...; the packed
// extent 94 leaves level 1 a region of 94 for its parts 10 + 10, and level l
// from 5 on a region of 68 - 4 (l - 5) for 4 + 4.  Levels whose region holds
// more than four times their parts run on compact copies.
TEST(LevelPlan, FarLevelsRunOnCompactCopies) {
  ASSERT_EQ(vorl::dwt::driver::get_transform_shape({16}, Shape{0}, 20, 4, false), Shape{94});
  const LevelPlan line(LevelRule::packed(4), Shape{0}, {16}, {94}, 20);
  ASSERT_EQ(line.levels(), 20u);
  EXPECT_EQ(line.distinct_levels(), 5u);
  EXPECT_TRUE(line.runs_compact(0));
  const auto first = line.compact_level(0);
  EXPECT_EQ(first.block, Shape{16});
  EXPECT_EQ(first.live, Shape{20});
  EXPECT_EQ(first.placement.position(0, 9), 9u);
  EXPECT_EQ(first.placement.position(0, 10), 84u);  // the detail part ends the region
  expect_passes(line.analysis_passes(0, Layout::Compact), {{0, {20}, 16, 10, 10}}, "compact level 1");
  expect_passes(line.synthesis_passes(0, Layout::Compact), {{0, {20}, 16, 10, 10}}, "compact level 1");
  EXPECT_TRUE(line.runs_compact(12));  // region 36
  EXPECT_EQ(line.compact_level(12).placement.position(0, 4), 32u);
  EXPECT_FALSE(line.runs_compact(13));  // region 32
  EXPECT_FALSE(line.runs_compact(19));

  // In the copy an axis outside the call keeps its extent, and one the
  // level leaves alone its block: width 2, the axis of length 2 is never
  // transformed, and its packed extent grows by one per level all the same.
  const Shape packed = vorl::dwt::driver::get_transform_shape({3, 2, 9}, Shape{1, 2}, 100, 2, false);
  ASSERT_EQ(packed, (Shape{3, 101, 108}));
  const LevelPlan wide(LevelRule::packed(2), Shape{1, 2}, {3, 2, 9}, packed, 100);
  ASSERT_EQ(wide.levels(), 3u);
  EXPECT_TRUE(wide.runs_compact(0));
  EXPECT_EQ(wide.compact_level(0).live, (Shape{3, 2, 10}));
  expect_passes(wide.analysis_passes(0, Layout::Compact), {{2, {3, 2, 10}, 9, 5, 5}}, "compact level 1");
  expect_passes(wide.synthesis_passes(0, Layout::Compact), {{2, {3, 2, 10}, 9, 5, 5}}, "compact level 1");
  // Empty arrays never run compact: they stop in their first pass.
  EXPECT_FALSE(LevelPlan(LevelRule::packed(4), Shape{0}, {0, 5}, {0, 5}, 1000).runs_compact(0));
}

}  // namespace
