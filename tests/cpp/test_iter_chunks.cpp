#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "element_types.hpp"
#include "iter/array_info.hpp"
#include "iter/chunk_strided_slice/chunk.hpp"
#include "iter/chunk_strided_slice/parallel.hpp"
#include "iter/chunk_strided_slice/walk.hpp"
#include "iter/scratch.hpp"
#include "iter_test_util.hpp"
#include "panic.hpp"

using vorl::NdView;
using vorl::Panic;
using vorl::iter::ArrayInfo;
using vorl::iter::lane_parts_from_ndarray;
using vorl::iter::LaneWalk;
using vorl::iter::chunk_strided_slice::ChunkLayout;
using vorl::iter::chunk_strided_slice::ChunkStridedSlice;
using vorl::iter::chunk_strided_slice::ChunkWalk;
using vorl::iter::chunk_strided_slice::parallel::ParIterLaneChunks;
using namespace iter_test;

namespace {

using Offsets4 = std::array<std::int64_t, 4>;

// Every chunk of a whole lane set, as (offsets, layout).
template <class T> std::vector<std::pair<std::vector<std::int64_t>, ChunkLayout>> chunks_of(
    const NdView<T>& v, std::size_t axis) {
  ParIterLaneChunks<T> set(lane_parts_from_ndarray(v.as_const(), v.shape, axis));
  auto walk = set.chunks.walk(0, set.chunks.len());
  std::vector<std::pair<std::vector<std::int64_t>, ChunkLayout>> out;
  while (auto c = walk.next()) out.push_back({{c->offsets.begin(), c->offsets.end()}, c->layout()});
  return out;
}

TEST(LaneChunks, LayoutsOfTheDocumentedExamples) {
  using L = ChunkLayout;
  std::vector<double> buf(64);
  // C order 2 x 4 x 3 along the middle axis: lanes (i0, i2) at 12*i0 + i2;
  // the first chunk crosses from i0 = 0 to 1.
  NdView<double> a{buf.data(), {2, 4, 3}, {12, 3, 1}};
  auto ca = chunks_of(a, 1);
  ASSERT_EQ(ca.size(), 1u);
  EXPECT_EQ(ca[0].first, (std::vector<std::int64_t>{0, 1, 2, 12}));
  EXPECT_EQ(ca[0].second, L::General);

  // C order 5 x 8: along axis 0 lanes are neighbours, along axis 1 contiguous.
  NdView<double> b{buf.data(), {5, 8}, {8, 1}};
  auto c0 = chunks_of(b, 0);
  ASSERT_EQ(c0.size(), 2u);
  EXPECT_EQ(c0[1].first, (std::vector<std::int64_t>{4, 5, 6, 7}));
  EXPECT_EQ(c0[1].second, L::AdjacentLanes);
  auto c1 = chunks_of(b, 1);
  ASSERT_EQ(c1.size(), 1u);
  EXPECT_EQ(c1[0].first, (std::vector<std::int64_t>{0, 8, 16, 24}));
  EXPECT_EQ(c1[0].second, L::ContiguousLanes);

  // Middle axis with the last extent a multiple of N: no chunk crosses.
  NdView<double> d{buf.data(), {2, 3, 4}, {12, 4, 1}};
  for (const auto& [offs, layout] : chunks_of(d, 1)) EXPECT_EQ(layout, L::AdjacentLanes);
}

TEST(LaneChunks, SplitIntoFullChunksAndRemainingLanes) {
  struct C { Shape shape; std::size_t axis; std::uint64_t chunks, rest_start, rest_end; };
  // float32, N = 8.
  const std::vector<C> f32 = {
      {{5, 7}, 0, 0, 0, 7},     // fewer lanes than N: no chunk
      {{17, 3}, 1, 2, 16, 17},  // 17 lanes: two chunks and one lane
      {{9}, 0, 0, 0, 1},        // rank 1: one lane, always single
      {{4, 16}, 0, 2, 16, 16},  // multiple of N: empty remainder
  };
  std::vector<float> buf(256);
  for (const auto& c : f32) {
    NdView<float> v{buf.data(), c.shape, vorl::c_strides(c.shape)};
    ParIterLaneChunks<float> set(lane_parts_from_ndarray(v.as_const(), c.shape, c.axis));
    EXPECT_EQ(set.chunks.len(), c.chunks);
    EXPECT_EQ(set.rest.start, c.rest_start);
    EXPECT_EQ(set.rest.end, c.rest_end);
  }
  // 13 lanes with N = 4: three chunks, lane 12 left.
  std::vector<double> d(13 * 2);
  NdView<double> v{d.data(), {13, 2}, {2, 1}};
  ParIterLaneChunks<double> set(lane_parts_from_ndarray(v.as_const(), v.shape, 1));
  EXPECT_EQ(set.chunks.len(), 3u);
  EXPECT_EQ(set.rest.start, 12u);
}

TEST(ChunkWalk, OffsetsComeFromTheLaneOdometer) {
  // Lane grid 3 x 3 with N = 4: chunk 0 is lanes (0,0) (0,1) (0,2) (1,0),
  // chunk 1 starts at lane 4; each stretch start is positioned like a lane walk.
  const ArrayInfo info{{3, 3}, {10, -3}, 6, 1};
  std::vector<double> buf(1);
  ChunkWalk<double, 4> walk(buf.data(), info, 0, 8);
  auto c0 = walk.next();
  auto c1 = walk.next();
  ASSERT_TRUE(c0 && c1);
  EXPECT_EQ(c0->offsets, (Offsets4{0, -3, -6, 10}));
  EXPECT_EQ(c1->offsets, (Offsets4{7, 4, 20, 17}));
  EXPECT_EQ(c0->layout(), ChunkLayout::ContiguousLanes);
  EXPECT_FALSE(walk.next());
  ChunkWalk<double, 4> from4(buf.data(), info, 4, 8);
  EXPECT_EQ(from4.next()->offsets, c1->offsets);
}

TEST(ChunkWalk, PairsStopAtTheShorterWalk) {
  const ArrayInfo info{{12}, {1}, 3, 12};
  std::vector<double> in(36), out(36);
  ChunkWalk<const double, 4> a(in.data(), info, 0, 12);
  ChunkWalk<double, 4> b(out.data(), info, 4, 12);
  int calls = 0;
  auto job = [&](int&, const auto& x, const auto& y) {
    EXPECT_EQ(x.offsets[0] + 4, y.offsets[0]);
    ++calls;
  };
  int scratch = 0;
  vorl::iter::chunk_strided_slice::fold_lane_chunk_pairs(a, b, job, scratch);
  EXPECT_EQ(calls, 2);
}

// Arrays whose chunks take each layout, with strides of every sign.
struct ChunkCase {
  std::string name;
  Shape shape;
  Layout layout;
  std::size_t axis;
  ChunkLayout seen;  // a layout that some chunk of the case has
};
std::vector<ChunkCase> chunk_cases() {
  using L = ChunkLayout;
  return {
      {"contiguous", {8, 5}, c_order(), 1, L::ContiguousLanes},
      {"adjacent", {5, 8}, c_order(), 0, L::AdjacentLanes},
      {"general", {2, 5, 3}, c_order(), 1, L::General},
      {"reversed lanes", {5, 8}, {"rev", {}, 1u, 1}, 0, L::AdjacentLanes},
      {"reversed chunk order", {5, 8}, {"rev", {}, 2u, 1}, 0, L::General},
      {"sliced F order", {6, 4}, {"F2", {1, 0}, 0, 2}, 1, L::General},
  };
}

template <class T> class ChunkCopy : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(ChunkCopy, ElementTypes);

// copy_into and copy_from agree with the same copies made lane by lane, in
// every layout, and touch nothing outside the chunk's lanes.
TYPED_TEST(ChunkCopy, MatchesLaneByLaneCopies) {
  using T = TypeParam;
  constexpr std::size_t N = vorl::iter::chunk_width_v<T>;
  for (const auto& c : chunk_cases()) {
    Shape shape = c.shape;
    shape[c.axis == 0 ? 1 : 0] *= N;  // enough lanes for two chunks or more
    auto arr = make_array<T>(shape, c.layout);
    for (std::size_t k = 0; k < arr.storage.size(); ++k) arr.storage[k] = value_of<T>(k + 1);
    const auto before = arr.storage;
    auto [data, info] = lane_parts_from_ndarray(arr.view, shape, c.axis);
    const std::uint64_t n = info.lane_len;
    ChunkWalk<T> walk(data, info, 0, info.num_lanes() - info.num_lanes() % N);
    std::vector<T> expect = before;
    bool seen = false;
    while (auto chunk = walk.next()) {
      seen = seen || chunk->layout() == c.seen;
      for (std::uint64_t m : {n, n - 2}) {
        std::array<vorl::iter::AlignedBuffer<T>, N> bufs;
        for (auto& b : bufs) b = vorl::iter::AlignedBuffer<T>(m);
        chunk->as_const().copy_into(bufs);
        for (std::size_t k = 0; k < N; ++k) {
          std::vector<T> want(m);
          chunk->lane(k).as_const().copy_into(want);
          EXPECT_EQ(std::vector<T>(bufs[k].begin(), bufs[k].end()), want) << c.name;
        }
      }
      // Scatter new values of length n - 2: the last two positions become 0.
      std::array<std::vector<T>, N> src;
      for (std::size_t k = 0; k < N; ++k) {
        for (std::uint64_t i = 0; i + 2 < n; ++i) {
          src[k].push_back(value_of<T>(1000 + 10 * k + i));
          expect[&chunk->at(k, i) - arr.storage.data()] = src[k].back();
        }
        expect[&chunk->at(k, n - 2) - arr.storage.data()] = T{};
        expect[&chunk->at(k, n - 1) - arr.storage.data()] = T{};
      }
      chunk->copy_from(src);
    }
    EXPECT_EQ(arr.storage, expect) << c.name;
    EXPECT_TRUE(seen) << c.name;
  }
}

TEST(ChunkCopy, BufferChecksAreInternalErrors) {
  std::vector<double> data(40);
  ChunkStridedSlice<double> chunk{data.data(), {0, 1, 2, 3}, 5, 8};
  auto msg = [](auto&& f) { return panic_message(f); };
  std::array<std::vector<double>, 4> too_long;
  too_long.fill(std::vector<double>(6));
  std::array<std::vector<double>, 4> unequal{std::vector<double>(3), std::vector<double>(3),
                                             std::vector<double>(2), std::vector<double>(3)};
  const std::string long_msg = "Output slice with length 6 too long for strided slice with length 5.";
  EXPECT_EQ(msg([&] { chunk.copy_into(too_long); }), long_msg);
  EXPECT_EQ(msg([&] { chunk.copy_from(too_long); }), long_msg);
  EXPECT_EQ(msg([&] { chunk.copy_into(unequal); }), "every sink buffer must have the length of the first");
  EXPECT_EQ(msg([&] { chunk.copy_from(unequal); }), "every source buffer must have the length of the first");
}

TEST(ChunkRows, WalkEveryPositionForAnyStride) {
  std::vector<double> data(64);
  for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<double>(k);
  for (std::int64_t stride : {8, -8, 0}) {
    const std::int64_t base = stride < 0 ? 40 : 0;
    ChunkStridedSlice<const double> adj{data.data() + base, {0, 1, 2, 3}, 6, stride};
    ChunkStridedSlice<const double> gen{data.data() + base, {0, 2, 4, 6}, 6, stride};
    auto rows = adj.adjacent_rows();
    auto pos = gen.general_rows();
    EXPECT_EQ(rows.remaining(), 6u);
    for (std::uint64_t i = 0; i < 6; ++i) {
      auto r = rows.next();
      auto p = pos.next();
      ASSERT_TRUE(r && p);
      for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ((*r)[k], data[base + i * stride + k]);
        EXPECT_EQ((*p)[k], data[base + i * stride + 2 * k]);
      }
    }
    EXPECT_EQ(rows.remaining(), 0u);
    EXPECT_FALSE(rows.next());
  }
  // nth skips k rows; past the end it ends the walk.
  ChunkStridedSlice<const double> c{data.data(), {0, 1, 2, 3}, 6, 8};
  auto rows = c.adjacent_rows();
  EXPECT_EQ((*rows.nth(2))[0], 16.0);
  EXPECT_EQ(rows.remaining(), 3u);
  EXPECT_FALSE(rows.nth(3));
  EXPECT_EQ(rows.remaining(), 0u);
  // with_rows picks the row walk for neighbouring lanes only.
  EXPECT_TRUE(c.with_rows([](auto r) { return std::is_same_v<decltype(r), decltype(c.adjacent_rows())>; }));
  ChunkStridedSlice<const double> g{data.data(), {0, 2, 4, 6}, 6, 8};
  EXPECT_FALSE(g.with_rows([&](auto r) { return std::is_same_v<decltype(r), decltype(g.adjacent_rows())>; }));
}

TEST(ChunkRows, StoreAndLoadRuns) {
  using vorl::iter::chunk_strided_slice::load_chunk_rows;
  using vorl::iter::chunk_strided_slice::store_chunk_rows;
  std::vector<double> data(7 * 4, -1);
  ChunkStridedSlice<double> chunk{data.data(), {0, 1, 2, 3}, 7, 4};
  std::array<std::vector<double>, 4> bufs;
  for (std::size_t k = 0; k < 4; ++k) bufs[k] = {10.0 * k, 10.0 * k + 1, 10.0 * k + 2, 10.0 * k + 3};

  // Rows 0..2 from buffer positions 1..3; the walk stops at row 3.
  auto rows = chunk.general_rows();
  std::uint64_t count = 3;
  EXPECT_TRUE(store_chunk_rows(rows, count, bufs, 1));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(rows.remaining(), 4u);
  for (std::size_t k = 0; k < 4; ++k)
    for (std::uint64_t i = 0; i < 3; ++i) EXPECT_EQ(chunk.at(k, i), 10.0 * k + 1 + i);
  EXPECT_EQ(chunk.at(0, 3), -1.0);

  // A count beyond the walk's end stops with the walk and reports it.
  auto tail = chunk.adjacent_rows();
  tail.nth(4);  // rows 5 and 6 remain
  count = 5;
  EXPECT_FALSE(store_chunk_rows(tail, count, bufs, 0));
  EXPECT_EQ(count, 3u);

  std::array<std::vector<double>, 4> back;
  back.fill(std::vector<double>(3));
  auto again = chunk.as_const().adjacent_rows();
  count = 3;
  EXPECT_TRUE(load_chunk_rows(again, count, back, 0));
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(back[k], (std::vector<double>{10.0 * k + 1, 10.0 * k + 2, 10.0 * k + 3}));
}

}  // namespace
