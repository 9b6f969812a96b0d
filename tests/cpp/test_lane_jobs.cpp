// The lane jobs of both families called directly: a chunk job (and a block
// of chunks) gives its lanes exactly what the lane job gives each of them,
// in every chunk layout, and broken scratch contracts stop with their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "driver_test_util.hpp"
#include "dwt/driver/jobs.hpp"
#include "element_types.hpp"
#include "iter/iter.hpp"
#include "lwt/driver/driver.hpp"
#include "lwt/driver/jobs.hpp"
#include "utils/multilevel.hpp"
#include "utils/steps.hpp"

using namespace driver_test;
using vorl::iter::StridedSlice;
using vorl::iter::chunk_strided_slice::ChunkStridedSlice;
namespace it = vorl::iter;
namespace ut = vorl::utils;

namespace {

// The steps below keep its address, so it has to be a named object that outlives them.
const BC SYMMETRIC = BC::Symmetric;

// Accepts halves of any lengths, so the jobs' own checks are reached.
template <class T> void untouched(std::span<T>, std::span<T>, const BC&) {}

// Where the N lanes of a chunk lie: lane k at offset(k), positions `stride`
// apart.
struct Geometry {
  std::string name;
  // Takes the lane number and the lane length, which contiguous lanes need to lie end to end.
  std::function<std::int64_t(std::size_t k, std::uint64_t len)> offset;
  // Takes the number of lanes moved together, because the step must clear all of them for the
  // lanes not to overlap.
  std::function<std::int64_t(std::size_t n)> stride;
};

// No two lanes of a layout share an element, so all of these can be written. With 4 lanes the
// scattered one starts them at 0, 4, 6 and 10 and steps by 14, which is past the last start; the
// reversed one steps by -5 over four adjacent starts.
const std::vector<Geometry> GEOMETRIES = {
    {"contiguous", [](std::size_t k, std::uint64_t len) { return std::int64_t(k * len); },
     [](std::size_t) { return std::int64_t{1}; }},
    {"adjacent", [](std::size_t k, std::uint64_t) { return std::int64_t(k); },
     [](std::size_t n) { return std::int64_t(n + 3); }},
    {"scattered", [](std::size_t k, std::uint64_t) { return std::int64_t(3 * k + (k % 2)); },
     [](std::size_t n) { return std::int64_t(3 * n + 2); }},
    {"adjacent, reversed", [](std::size_t k, std::uint64_t) { return std::int64_t(k); },
     [](std::size_t n) { return -std::int64_t(n + 1); }},
};
// With stride 0 all positions of a lane are the same element. Writing such a lane would overwrite
// itself, so this layout is used for inputs only.
const Geometry BROADCAST = {"broadcast", [](std::size_t k, std::uint64_t) { return std::int64_t(k); },
                            [](std::size_t) { return std::int64_t{0}; }};

// N lanes of length len in their own storage, filled with distinct values.
template <class T, std::size_t N = it::chunk_width_v<T>> struct ChunkArray {
  std::vector<T> storage;
  // Points into storage, so a copied ChunkArray would still refer to the elements of the one it
  // was copied from. The tests build equal arrays from equal seeds instead.
  ChunkStridedSlice<T, N> chunk;

  ChunkArray(const Geometry& g, std::uint64_t len, std::uint64_t seed) {
    const std::int64_t stride = g.stride(N);
    // The extremes of a lane are its first and last positions, as the stride is constant. With 4
    // lanes of length 3 and stride -5 the range is -10 to 3, so storage gets 14 elements. An empty
    // lane counts its start, which keeps storage non-empty.
    std::int64_t lo = 0, hi = 0;
    for (std::size_t k = 0; k < N; ++k)
      for (std::uint64_t i : {std::uint64_t{0}, len ? len - 1 : 0}) {
        const std::int64_t at = g.offset(k, len) + std::int64_t(i) * stride;
        lo = std::min(lo, at);
        hi = std::max(hi, at);
      }
    storage.resize(std::size_t(hi - lo + 1));
    // Gaps between lanes receive values too, so comparing whole storages later also reveals writes
    // that miss the lanes.
    for (std::size_t j = 0; j < storage.size(); ++j) storage[j] = value_of<T>(seed + j);
    // Shifts the origin so that the lowest position falls on storage[0]. In the example above lo
    // is -10 and the data pointer is storage + 10.
    chunk.data = storage.data() - lo;
    for (std::size_t k = 0; k < N; ++k) chunk.offsets[k] = g.offset(k, len);
    chunk.length = len;
    chunk.stride = stride;
  }
};

// The pair chunk job against the pair lane job, for every pair of
// geometries (contiguous lanes are read or written in place, the others
// through scratch).  N is the number of lanes moved together: a chunk, or a
// block of a strided pass.
template <class T, std::size_t N = it::chunk_width_v<T>, class Job, class Op, class LaneInit, class ChunkInit>
void expect_chunk_pairs_match_lanes(const Job& job, const Op& op, LaneInit lane_init, ChunkInit chunk_init,
                                    std::uint64_t in_len, std::uint64_t out_len, const std::string& what) {
  auto inputs = GEOMETRIES;
  // Broadcast joins the inputs but not the outputs, since its lanes can be read but not written
  // position by position.
  inputs.push_back(BROADCAST);
  for (const auto& gi : inputs) {
    for (const auto& go : GEOMETRIES) {
      const ChunkArray<T, N> in(gi, in_len, 500);
      // Equal geometry and seed make both outputs start out identical. Elements that neither job
      // writes therefore agree, and a difference at the end comes from the jobs.
      ChunkArray<T, N> a(go, out_len, 1), b(go, out_len, 1);
      auto cs = chunk_init();
      job(op, cs, in.chunk.as_const(), a.chunk);
      // One lane scratch serves all N lanes in turn, so a lane job that depended on fresh buffers
      // would disagree with the chunk job here.
      auto ls = lane_init();
      for (std::size_t k = 0; k < N; ++k) job(op, ls, in.chunk.lane(k).as_const(), b.chunk.lane(k));
      EXPECT_EQ(a.storage, b.storage) << what << " pair, " << gi.name << " -> " << go.name;
    }
  }
}

// The in-place chunk job against the lane job on each lane, and with
// `pairs` the pair forms too.
template <class T, std::size_t N = it::chunk_width_v<T>, class Job, class Op, class LaneInit, class ChunkInit>
void expect_chunks_match_lanes(const Job& job, const Op& op, LaneInit lane_init, ChunkInit chunk_init,
                               std::uint64_t in_len, std::uint64_t out_len, bool pairs, const std::string& what) {
  // The in-place form reads and writes the same lanes, so out_len alone sets their length and
  // in_len matters just for the pair form.
  for (const auto& g : GEOMETRIES) {
    ChunkArray<T, N> a(g, out_len, 1), b(g, out_len, 1);
    auto cs = chunk_init();
    job(op, cs, a.chunk);
    auto ls = lane_init();
    for (std::size_t k = 0; k < N; ++k) job(op, ls, b.chunk.lane(k));
    EXPECT_EQ(a.storage, b.storage) << what << " in place, " << g.name;
  }
  // Inverse jobs pass false: their input and output lengths may differ, so the discrete ones are
  // paired separately with lengths of their own.
  if (pairs) expect_chunk_pairs_match_lanes<T, N>(job, op, lane_init, chunk_init, in_len, out_len, what);
}

template <class T> class LaneJobs : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(LaneJobs, ElementTypes);

TYPED_TEST(LaneJobs, ChunksMatchLanesInEveryLayout) {
  using T = TypeParam;
  const ut::LiftingStep<vorl::lwt::driver::LiftingOperation<T>> fwd{lift_forward<T>, &SYMMETRIC};
  const ut::LiftingStep<vorl::lwt::driver::LiftingOperation<T>> inv{lift_inverse<T>, &SYMMETRIC};
  // Covers the empty lane, one sample without an odd partner, and both parities.
  for (std::uint64_t n : {0, 1, 3, 6, 7, 40}) {
    // The even half takes the extra sample: 7 splits into 4 and 3, and 1 into 1 and 0.
    const std::uint64_t ne = n - n / 2, no = n / 2;
    const auto lane = [&] { return it::init_lwt_lane_scratch<T>(ne, no); };
    const auto chunk = [&] { return it::init_lwt_chunk_scratch<T>(ne, no); };
    expect_chunks_match_lanes<T>(vorl::lwt::driver::lwt_forward_chunk_job, fwd, lane, chunk, n, n, true,
                                 "lifting forward n " + std::to_string(n));
    expect_chunks_match_lanes<T>(vorl::lwt::driver::lwt_inverse_chunk_job, inv, lane, chunk, n, n, false,
                                 "lifting inverse n " + std::to_string(n));
    // Block scratch takes its lengths from a pass description, so this one repeats the n, ne and
    // no that the lane and chunk factories use. The jobs stay the same and just the number of
    // lanes moved together changes.
    const ut::Pass pass{0, {}, n, ne, no};
    const auto block = [&] { return ut::LiftingScratch<T>::block(pass); };
    expect_chunks_match_lanes<T, ut::block_width_v<T>>(vorl::lwt::driver::lwt_forward_chunk_job, fwd, lane, block,
                                                       n, n, true, "lifting forward block n " + std::to_string(n));
    expect_chunks_match_lanes<T, ut::block_width_v<T>>(vorl::lwt::driver::lwt_inverse_chunk_job, inv, lane, block,
                                                       n, n, false, "lifting inverse block n " + std::to_string(n));
  }
  // Discrete, width 4: n samples give B coefficients of each kind; lanes of
  // the packed layout are longer than 2B in all but the last level.
  const ut::AnalysisStep<decltype(&dwt_forward<T, 4>)> analysis{dwt_forward<T, 4>, &SYMMETRIC};
  // Synthesis needs no boundary condition, unlike analysis, which has to extend the signal past
  // its ends.
  const ut::SynthesisStep<decltype(&dwt_inverse<T, 4>)> synthesis{dwt_inverse<T, 4>};
  for (std::uint64_t n : {0, 3, 6, 9}) {
    const std::uint64_t b = vorl::dwt_coeff_len(n, 4);
    const auto lane = [&] { return it::init_dwt_lane_scratch<T>(n, b); };
    const auto chunk = [&] { return it::init_dwt_chunk_scratch<T>(n, b); };
    // A length of 2b packs both halves with no gap, while 2b + 5 leaves five positions between
    // them. For n = 6, where b is 5, the lanes are 10 and 15 long.
    for (std::uint64_t len : {2 * b, 2 * b + 5}) {
      expect_chunks_match_lanes<T>(vorl::dwt::driver::dwt_forward_chunk_job, analysis, lane, chunk, n, len, true,
                                   "discrete forward n " + std::to_string(n));
      // In place, one lane holds the packed coefficients before the job and the n samples after
      // it, so it must be long enough for both.
      expect_chunks_match_lanes<T>(vorl::dwt::driver::dwt_inverse_chunk_job, synthesis, lane, chunk, n,
                                   std::max(len, n), false, "discrete inverse n " + std::to_string(n));
      const ut::Pass pass{0, {}, n, b, b};
      const auto block = [&] { return ut::DiscreteScratch<T>::block(pass); };
      expect_chunks_match_lanes<T, ut::block_width_v<T>>(vorl::dwt::driver::dwt_forward_chunk_job, analysis, lane,
                                                         block, n, len, true, "discrete forward block");
      expect_chunks_match_lanes<T, ut::block_width_v<T>>(vorl::dwt::driver::dwt_inverse_chunk_job, synthesis, lane,
                                                         block, n, std::max(len, n), false, "discrete inverse block");
      // The last pass of a synthesis reads the packed lanes and writes the signal's.
      expect_chunk_pairs_match_lanes<T>(vorl::dwt::driver::dwt_inverse_chunk_job, synthesis, lane, chunk, len, n,
                                        "discrete inverse pair n " + std::to_string(n));
      expect_chunk_pairs_match_lanes<T, ut::block_width_v<T>>(vorl::dwt::driver::dwt_inverse_chunk_job, synthesis,
                                                              lane, block, len, n, "discrete inverse block pair");
    }
  }
}

// Where a lane's values go, with operations that change nothing.
TYPED_TEST(LaneJobs, LanePlacement) {
  using T = TypeParam;
  const ut::LiftingStep<vorl::lwt::driver::LiftingOperation<T>> keep{lift_identity<T>, &SYMMETRIC};
  std::vector<T> lane(7);
  for (std::size_t j = 0; j < 7; ++j) lane[j] = value_of<T>(j);
  const StridedSlice<T> view{lane.data(), 7, 1};
  // Seven samples need room for 4 evens and 3 odds, and the same scratch serves both directions.
  auto s = it::init_lwt_lane_scratch<T>(4, 3);
  vorl::lwt::driver::lwt_forward_lane_job(keep, s, view);
  std::vector<T> want;
  // The forward job stores the even positions first and the odd ones after them, so the lane reads
  // 0, 2, 4, 6, 1, 3, 5. The inverse then interleaves the halves back into order.
  for (std::size_t j : {0, 2, 4, 6, 1, 3, 5}) want.push_back(value_of<T>(j));
  EXPECT_EQ(lane, want);
  vorl::lwt::driver::lwt_inverse_lane_job(keep, s, view);
  for (std::size_t j = 0; j < 7; ++j) EXPECT_EQ(lane[j], value_of<T>(j));

  // Discrete analysis of the first 6 of a lane of 12 (width 4, B = 5):
  // [A (5) | 2 zeros | D (5)]; the synthesis reads the head and the tail
  // and writes the 6 samples followed by zeros.
  const ut::AnalysisStep<decltype(&dwt_forward<T, 4>)> analysis{dwt_forward<T, 4>, &SYMMETRIC};
  const ut::SynthesisStep<decltype(&dwt_inverse<T, 4>)> synthesis{dwt_inverse<T, 4>};
  // The filler is non-zero, so the zeros expected in the gap can only be there because the job
  // wrote them.
  std::vector<T> packed(12, value_of<T>(50));
  for (std::size_t j = 0; j < 6; ++j) packed[j] = value_of<T>(j);
  const auto original = packed;
  auto d = it::init_dwt_lane_scratch<T>(6, 5);
  const StridedSlice<T> pview{packed.data(), 12, 1};
  vorl::dwt::driver::dwt_forward_lane_job(analysis, d, pview);
  // A occupies positions 0 to 4 and D positions 7 to 11, which leaves 5 and 6 as the gap.
  EXPECT_EQ(packed[5], T{});
  EXPECT_EQ(packed[6], T{});
  EXPECT_EQ(packed[4], T{});  // the padded pairs give zeros
  vorl::dwt::driver::dwt_inverse_lane_job(synthesis, d, pview);
  // Only the first six samples come back. The rest must be zero, including positions 7 to 11,
  // where D lay before the synthesis.
  for (std::size_t j = 0; j < 12; ++j) EXPECT_EQ(packed[j], j < 6 ? original[j] : T{}) << j;
}

// Broken contracts between scratch and lanes, in the order the jobs test them.
TYPED_TEST(LaneJobs, ScratchThatDoesNotFitStops) {
  using T = TypeParam;
  using vorl::lwt::driver::lwt_forward_chunk_job;
  using vorl::lwt::driver::lwt_forward_lane_job;
  using vorl::lwt::driver::lwt_inverse_chunk_job;
  using vorl::lwt::driver::lwt_inverse_lane_job;
  // This operation accepts halves of any length, so a mismatch is reported by the job's own check
  // and not by the transform.
  const ut::LiftingStep<vorl::lwt::driver::LiftingOperation<T>> keep{untouched<T>, &SYMMETRIC};
  const ut::AnalysisStep<decltype(&dwt_forward<T, 2>)> analysis{dwt_forward<T, 2>, &SYMMETRIC};
  const ut::SynthesisStep<decltype(&dwt_inverse<T, 2>)> synthesis{dwt_inverse<T, 2>};
  std::vector<T> storage(64);
  const StridedSlice<T> lane7{storage.data(), 7, 1};
  const StridedSlice<T> lane9{storage.data(), 9, 1};
  // Adjacent lanes with a stride equal to the chunk width, so position i of lane k is element i *
  // width + k of storage.
  ChunkStridedSlice<T> chunk7{storage.data(), {}, 7, std::int64_t(it::chunk_width_v<T>)};
  for (std::size_t k = 0; k < it::chunk_width_v<T>; ++k) chunk7.offsets[k] = std::int64_t(k);

  struct C { std::string want; std::function<void()> run; };
  // A lane of 7 calls for 4 evens and 3 odds, and each case departs from that in one chosen way.
  // Scratch of 3 and 3 has the right odd length, so the lane job goes on to report the evens. On
  // the inverse side 4 + 4 exceeds 7 and fails as a stack, whereas 2 + 2 fits and stops at a later
  // comparison of 3 with 2.
  const std::vector<C> cases = {
      {"assertion `left == right` failed: incorrect odd length, 4, for slice deinterleave\n  left: 3\n right: 4",
       [&] { auto s = it::init_lwt_lane_scratch<T>(4, 4); lwt_forward_lane_job(keep, s, lane7); }},
      {"assertion `left == right` failed: incorrect even length, 3, for slice deinterleave\n  left: 4\n right: 3",
       [&] { auto s = it::init_lwt_lane_scratch<T>(3, 3); lwt_forward_lane_job(keep, s, lane7); }},
      {"assertion failed: evens.iter().all(|v| v.len() == ne)",
       [&] { auto s = it::init_lwt_chunk_scratch<T>(3, 3); lwt_forward_chunk_job(keep, s, chunk7); }},
      {"invalid lengths for slice stack, first: 4, second: 4, third: 7",
       [&] { auto s = it::init_lwt_lane_scratch<T>(4, 4); lwt_inverse_lane_job(keep, s, lane7); }},
      {"assertion `left == right` failed\n  left: 3\n right: 2",
       [&] { auto s = it::init_lwt_lane_scratch<T>(2, 2); lwt_inverse_lane_job(keep, s, lane7); }},
      {"assertion failed: first.iter().all(|v| v.len() == nf)",
       [&] {
         auto s = it::init_lwt_chunk_scratch<T>(4, 3);
         // Shortens the second buffer only. The first still has the right length, so the case
         // passes only if the job looks at every lane's buffer and not just the first.
         s.evens[1] = it::AlignedBuffer<T>(2);
         lwt_inverse_chunk_job(keep, s, chunk7);
       }},
      {"assertion failed: odds.iter().all(|v| v.len() == no)",
       [&] { auto s = it::init_lwt_chunk_scratch<T>(4, 2); lwt_inverse_chunk_job(keep, s, chunk7); }},
      {"Output slice with length 8 too long for strided slice with length 7.",
       [&] { auto s = it::init_dwt_lane_scratch<T>(8, 4); vorl::dwt::driver::dwt_forward_lane_job(analysis, s, lane7); }},
      {"assertion failed: sink.iter().all(|v| v.len() == no)",
       [&] {
         // A signal of 6 in a lane of 7 is allowed, since lanes may be longer than the signal.
         // What stops the job is the second buffer, cut to 5.
         auto s = it::init_dwt_chunk_scratch<T>(6, 3);
         s.signal[1] = it::AlignedBuffer<T>(5);
         vorl::dwt::driver::dwt_forward_chunk_job(analysis, s, chunk7);
       }},
      {"invalid lengths for slice stack, first: 5, second: 5, third: 9",
       [&] { auto s = it::init_dwt_lane_scratch<T>(9, 5); vorl::dwt::driver::dwt_forward_lane_job(analysis, s, lane9); }},
      {"invalid lengths for slice stack, first: 4, second: 4, third: 7",
       [&] { auto s = it::init_dwt_chunk_scratch<T>(7, 4); vorl::dwt::driver::dwt_inverse_chunk_job(synthesis, s, chunk7); }},
  };
  // Cases build their scratch inside the callable, so one that stops midway leaves nothing behind
  // for the next. The lanes do share storage, but its contents play no part in these checks.
  for (const auto& c : cases) EXPECT_EQ(panic_message(c.run), c.want);
}

}  // namespace
