#pragma once
// The multilevel skeleton of every driver: run the passes of a LevelPlan on
// the worker pool with one lane job (a Movement of utils/moves.hpp) and one
// bound operation.
//
// A pass is a chunk stage and then a single-lane stage, each a parallel loop
// whose stretches make their scratch once (no allocation per lane).  When
// the lanes are strided, a stretch takes its chunks BLOCK_CHUNKS at a time
// and moves them as one block of M lanes: where the lanes are neighbours
// each row is then M * sizeof(T) = 256 contiguous bytes, whole cache lines,
// instead of one 32-byte chunk row per visit of a line.  Blocks, chunks and
// single lanes give a lane the same result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <tuple>
#include <vector>

#include "iter/copy_over.hpp"
#include "iter/parallel.hpp"
#include "iter/scratch.hpp"
#include "ndarray.hpp"
#include "utils/fill.hpp"
#include "utils/level_plan.hpp"
#include "utils/moves.hpp"
#include "utils/strips.hpp"

namespace vorl::utils {

// Chunks moved together in a strided pass.
inline constexpr std::size_t BLOCK_CHUNKS = 8;
// Largest block scratch of a stretch, in bytes; longer lanes go chunk by chunk.
inline constexpr std::uint64_t BLOCK_SCRATCH_BYTES = std::uint64_t{4} << 20;

template <class T> inline constexpr std::size_t block_width_v = BLOCK_CHUNKS * iter::chunk_width_v<T>;

// Scratch of the lifting jobs: evens and odds.
template <class T> struct LiftingScratch {
  using value_type = T;
  static constexpr std::size_t M = block_width_v<T>;
  using Lane = iter::LiftingLaneScratch<T>;
  using Chunk = iter::LiftingChunkScratch<T>;
  using Block = LiftingBlockScratch<T, M>;
  static Lane lane(const Pass& p) { return iter::init_lwt_lane_scratch<T>(p.first, p.second); }
  static bool refit(Lane& s, const Pass& p) { return s.evens.fit(p.first) && s.odds.fit(p.second); }
  static Chunk chunk(const Pass& p) { return iter::init_lwt_chunk_scratch<T>(p.first, p.second); }
  static Block block(const Pass& p) {
    Block b;
    for (std::size_t k = 0; k < M; ++k) {
      b.evens[k] = AlignedBuffer<T>(p.first);
      b.odds[k] = AlignedBuffer<T>(p.second);
    }
    return b;
  }
  static std::uint64_t lane_elements(const Pass& p) { return p.first + p.second; }
};

// Scratch of the discrete jobs: the signal and its two coefficient parts.
template <class T> struct DiscreteScratch {
  using value_type = T;
  static constexpr std::size_t M = block_width_v<T>;
  using Lane = iter::DiscreteLaneScratch<T>;
  using Chunk = iter::DiscreteChunkScratch<T>;
  using Block = DiscreteBlockScratch<T, M>;
  static Lane lane(const Pass& p) { return iter::init_dwt_lane_scratch<T>(p.n, p.first, p.second); }
  static bool refit(Lane& s, const Pass& p) {
    return s.signal.fit(p.n) && s.first.fit(p.first) && s.second.fit(p.second);
  }
  static Chunk chunk(const Pass& p) { return iter::init_dwt_chunk_scratch<T>(p.n, p.first, p.second); }
  static Block block(const Pass& p) {
    Block b;
    for (std::size_t k = 0; k < M; ++k) {
      b.signal[k] = AlignedBuffer<T>(p.n);
      b.first[k] = AlignedBuffer<T>(p.first);
      b.second[k] = AlignedBuffer<T>(p.second);
    }
    return b;
  }
  static std::uint64_t lane_elements(const Pass& p) { return p.n + p.first + p.second; }
};

namespace detail {

using iter::chunk_strided_slice::ChunkWalk;
using iter::chunk_strided_slice::parallel::ChunkPart;
using iter::chunk_strided_slice::parallel::ParLaneChunks;

// The next BLOCK_CHUNKS chunks of a walk as one chunk of M lanes; the walk
// must hold that many.
template <class E, std::size_t N>
ChunkStridedSlice<E, BLOCK_CHUNKS * N> take_block(ChunkWalk<E, N>& walk) {
  ChunkStridedSlice<E, BLOCK_CHUNKS * N> block;
  for (std::size_t g = 0; g < BLOCK_CHUNKS; ++g) {
    const auto chunk = *walk.next();
    if (g == 0) {
      block.data = chunk.data;
      block.length = chunk.length;
      block.stride = chunk.stride;
    }
    std::copy(chunk.offsets.begin(), chunk.offsets.end(), block.offsets.begin() + g * N);
  }
  return block;
}

// Whether a pass over lanes of `stride` moves blocks: strided lanes whose
// block scratch stays within BLOCK_SCRATCH_BYTES.
template <class Scratch> bool use_blocks(const Pass& p, std::int64_t stride) {
  using T = typename Scratch::value_type;
  return stride != 1 && Scratch::lane_elements(p) <= BLOCK_SCRATCH_BYTES / (Scratch::M * sizeof(T));
}

// One scratch per pool slot for the duration of a stage: the stretches that
// run one after another on a thread share it, so a stage allocates at most
// one scratch per thread however finely the pool cuts it.  Jobs overwrite
// every scratch element they read.
template <class S> class SlotScratch {
 public:
  SlotScratch() : slots_(iter::pool::current_num_threads()) {}
  template <class Init> S& get(const Init& init) {
    auto& slot = slots_[iter::pool::worker_index()];
    if (!slot) slot.emplace(init());
    return *slot;
  }
  // The same, keeping a slot's scratch that refit() can shape for this use.
  template <class Init, class Refit> S& get(const Init& init, const Refit& refit) {
    auto& slot = slots_[iter::pool::worker_index()];
    if (!slot || !refit(*slot)) slot.emplace(init());
    return *slot;
  }

 private:
  std::vector<std::optional<S>> slots_;
};

// Scratch kept for a whole call: the single lanes of every pass reuse their
// slot's buffers where they fit, so that the long lanes of a 1-d array fault
// in fresh pages once per call rather than once per level.
// Each slot is made once, as large as the call's largest lane needs (its
// pages are touched only as far as the lanes reach).
template <class Scratch> struct CallScratch {
  SlotScratch<typename Scratch::Lane> lanes;
  Pass largest{};

  explicit CallScratch(const LevelPlan& plan) {
    const auto widen = [&](const Pass& p) {
      largest.n = std::max(largest.n, p.n);
      largest.first = std::max(largest.first, p.first);
      largest.second = std::max(largest.second, p.second);
    };
    for (std::uint64_t l = 0; l < plan.distinct_levels(); ++l) {
      for (const Pass& p : plan.analysis_passes(l)) widen(p);
      for (const Pass& p : plan.synthesis_passes(l)) widen(p);
    }
  }
  typename Scratch::Lane& lane(const Pass& p) {
    return lanes.get(
        [&] {
          auto s = Scratch::lane(largest);
          if (!Scratch::refit(s, p)) assertion_failed("Scratch::refit(s, p)", std::source_location::current());
          return s;
        },
        [&](auto& s) { return Scratch::refit(s, p); });
  }
};

// The chunk stage: chunk k of every part in `parts` (one for an in-place
// pass, input and output for a first pass) goes to one job call, BLOCK_CHUNKS
// chunks at a time when `blocks` is set.
template <class Scratch, class Job, class Op, class E, std::size_t N, class... More>
void chunk_stage(const Pass& p, const Job& job, const Op& op, bool blocks, const ChunkPart<E, N>& first,
                 const More&... more) {
  constexpr std::size_t M = BLOCK_CHUNKS * N;
  std::uint64_t chunks = first.len();
  ((chunks = std::min(chunks, more.len())), ...);
  SlotScratch<typename Scratch::Block> block_scratch;
  SlotScratch<typename Scratch::Chunk> chunk_scratch;
  // The pool cuts the range at item boundaries: whole blocks when moving
  // blocks, so that only the stage's last block may fall short.
  const std::uint64_t per_item = blocks ? BLOCK_CHUNKS : 1;
  iter::pool::for_each_stretch(
      (chunks + per_item - 1) / per_item,
      [&](std::uint64_t b, std::uint64_t e) {
        b *= per_item;
        e = std::min(e * per_item, chunks);
        auto walks = std::tuple{first.walk(b, e), more.walk(b, e)...};
        auto& lead = std::get<0>(walks);
        if (blocks && lead.remaining() >= M) {
          auto& scratch = block_scratch.get([&] { return Scratch::block(p); });
          while (lead.remaining() >= M)
            std::apply([&](auto&... w) { job(op, scratch, take_block(w)...); }, walks);
        }
        if (lead.remaining() == 0) return;
        auto& scratch = chunk_scratch.get([&] { return Scratch::chunk(p); });
        while (lead.remaining() >= N) std::apply([&](auto&... w) { job(op, scratch, *w.next()...); }, walks);
      },
      per_item * N * std::max({first.info.lane_len, more.info.lane_len...}));
}

// The single-lane stage: lane k of every part to one job call.
template <class Scratch, class Job, class Op, class E, class... More>
void lane_stage(const Pass& p, const Job& job, const Op& op, CallScratch<Scratch>& call,
                const iter::parallel::ParLanes<E>& first, const More&... more) {
  std::uint64_t lanes = first.len();
  ((lanes = std::min(lanes, more.len())), ...);
  iter::pool::for_each_stretch(
      lanes,
      [&](std::uint64_t b, std::uint64_t e) {
        auto walks = std::tuple{first.walk(b, e), more.walk(b, e)...};
        auto& scratch = call.lane(p);
        while (std::get<0>(walks).remaining() > 0)
          std::apply([&](auto&... w) { job(op, scratch, *w.next()...); }, walks);
      },
      std::max({first.info.lane_len, more.info.lane_len...}));
}

// The direction and family of a job's operation where a strip route exists
// for it.
enum class StripRoute { None, Analysis, Synthesis };
template <class Job> inline constexpr StripRoute strip_route_v = StripRoute::None;
template <> inline constexpr StripRoute strip_route_v<Movement<CopyHead, Stack>> = StripRoute::Analysis;
template <> inline constexpr StripRoute strip_route_v<Movement<Unstack, CopyPad>> = StripRoute::Synthesis;
template <> inline constexpr StripRoute strip_route_v<Movement<Deinterleave, Stack>> = StripRoute::Analysis;
template <> inline constexpr StripRoute strip_route_v<Movement<Unstack, Interleave>> = StripRoute::Synthesis;
template <class Job> inline constexpr strips::Family strip_family_v = strips::Family::Discrete;
template <>
inline constexpr strips::Family strip_family_v<Movement<Deinterleave, Stack>> = strips::Family::Lifting;
template <>
inline constexpr strips::Family strip_family_v<Movement<Unstack, Interleave>> = strips::Family::Lifting;

// Runs a pass on strips (utils/strips.hpp) where the operation has a strip
// form and the arrays allow it: lanes of in_block of `input` into the lanes
// of out_block of `output` (the same memory when in_place).
template <class T, class Job, class Op>
bool strip_pass(const Pass& p, const Job&, const Op& op, const NdView<const T>& input,
                const std::vector<std::uint64_t>& in_block, const NdView<T>& output,
                const std::vector<std::uint64_t>& out_block, bool in_place, std::source_location where) {
  if constexpr (strip_route_v<Job> == StripRoute::None || !requires { op.has_strips(); }) {
    return false;
  } else {
    if (!op.has_strips()) return false;
    if constexpr (strip_route_v<Job> == StripRoute::Analysis)
      return strips::analysis_pass<strip_family_v<Job>, T>(p, op, input, in_block[p.axis], output, out_block,
                                                           in_place, where);
    else
      return strips::synthesis_pass<strip_family_v<Job>, T>(p, op, input, output, out_block, in_place, where);
  }
}

// In-place pass over the lanes of `block` along p.axis of `array`.
template <class Scratch, class T, class Job, class Op>
void pass(CallScratch<Scratch>& call, const Pass& p, const Job& job, const Op& op, const NdView<T>& array,
          std::source_location where) {
  if (strip_pass<T>(p, job, op, array.as_const(), p.block, array, p.block, true, where)) return;
  const ParLaneChunks<T> lanes(iter::lane_parts_from_ndarray(array, p.block, p.axis, where));
  chunk_stage<Scratch>(p, job, op, use_blocks<Scratch>(p, lanes.chunks.info.lane_stride), lanes.chunks);
  lane_stage<Scratch>(p, job, op, call, lanes.rest);
}

// First pass: input lanes of `in_block`, output lanes of `out_block`, the
// two blocks differing along p.axis only.
template <class Scratch, class T, class Job, class Op>
void pair_pass(CallScratch<Scratch>& call, const Pass& p, const Job& job, const Op& op, const NdView<const T>& input,
               const std::vector<std::uint64_t>& in_block, const NdView<T>& output,
               const std::vector<std::uint64_t>& out_block, std::source_location where) {
  if (strip_pass<T>(p, job, op, input, in_block, output, out_block, false, where)) return;
  const ParLaneChunks<const T> in(iter::lane_parts_from_ndarray(input, in_block, p.axis, where));
  const ParLaneChunks<T> out(iter::lane_parts_from_ndarray(output, out_block, p.axis, where));
  const std::int64_t stride =
      in.chunks.info.lane_stride != 1 ? in.chunks.info.lane_stride : out.chunks.info.lane_stride;
  chunk_stage<Scratch>(p, job, op, use_blocks<Scratch>(p, stride), in.chunks, out.chunks);
  lane_stage<Scratch>(p, job, op, call, in.rest, out.rest);
}

// The compact copy of the levels that run compact, kept for the call: each
// such level's copy is no larger than the one before.
template <class T> class CompactScratch {
 public:
  NdView<T> view(const std::vector<std::uint64_t>& extents) {
    std::uint64_t n = 1;
    for (auto e : extents) n *= e;
    if (!buffer_.fit(n)) buffer_ = iter::AlignedBuffer<T>(n);
    return {buffer_.data(), extents, c_strides(extents)};
  }

 private:
  iter::AlignedBuffer<T> buffer_;
};

enum class Placed : std::uint8_t { Source, Destination };

// Copies the elements of `extents` from src to dst, with the positions of the
// `placed` side taken through `at`.  On the calling thread: compact copies
// are small, and there are many of them.
template <class T>
void copy_placed(const NdView<const T>& src, const NdView<T>& dst, const std::vector<std::uint64_t>& extents,
                 const Placement& at, Placed placed) {
  const std::size_t rank = extents.size();
  if (rank == 0) {
    *dst.data = *src.data;
    return;
  }
  // Each position's offset along each axis, on both sides.
  std::vector<std::vector<std::int64_t>> from(rank), to(rank);
  for (std::size_t a = 0; a < rank; ++a)
    for (std::uint64_t i = 0; i < extents[a]; ++i) {
      const auto moved = static_cast<std::int64_t>(at.position(a, i)), same = static_cast<std::int64_t>(i);
      from[a].push_back((placed == Placed::Source ? moved : same) * src.strides[a]);
      to[a].push_back((placed == Placed::Destination ? moved : same) * dst.strides[a]);
    }
  const std::size_t last = rank - 1;
  std::vector<std::uint64_t> index(rank, 0);
  for (;;) {
    std::int64_t f = 0, t = 0;
    for (std::size_t a = 0; a < last; ++a) {
      f += from[a][index[a]];
      t += to[a][index[a]];
    }
    for (std::uint64_t i = 0; i < extents[last]; ++i) dst.data[t + to[last][i]] = src.data[f + from[last][i]];
    std::size_t a = last;
    while (a > 0 && ++index[a - 1] == extents[a - 1]) index[--a] = 0;
    if (a == 0) return;
  }
}

// An analysis level on its compact copy: the block of `from` is copied in,
// transformed there, and the parts are placed in `output`.  The block's
// positions in `output` that no part covers become gaps; every other gap of
// the region holds +0.0 already: the output was cleared, or the levels
// before wrote zeros there.  A packed level would write the same bits into
// its gaps, since the analysis sums start from +0.0 and a lane of zeros
// gives zeros.
template <class Scratch, class T, class Job, class Op>
void compact_analysis(CallScratch<Scratch>& call, CompactScratch<T>& compact, const LevelPlan& plan, std::uint64_t l,
                      const Job& job, const Op& op, const NdView<const T>& from, const NdView<T>& output,
                      bool clear_block, std::source_location where) {
  const CompactLevel c = plan.compact_level(l);
  const NdView<T> work = compact.view(c.live);
  iter::parallel::copy_over(from, work, c.block);
  if (clear_block) fill_zero(NdView<T>{output.data, c.block, output.strides});
  for (const Pass& p : plan.analysis_passes(l, Layout::Compact)) pass<Scratch>(call, p, job, op, work, where);
  copy_placed(work.as_const(), output, c.live, c.placement, Placed::Destination);
}

// A synthesis level on its compact copy: the parts of `work` are copied in,
// and the rebuilt block goes to `to` (work itself, or the output).  The gaps
// are never read.
template <class Scratch, class T, class Job, class Op>
void compact_synthesis(CallScratch<Scratch>& call, CompactScratch<T>& compact, const LevelPlan& plan, std::uint64_t l,
                       const Job& job, const Op& op, const NdView<T>& work, const NdView<T>& to,
                       std::source_location where) {
  const CompactLevel c = plan.compact_level(l);
  const NdView<T> copy = compact.view(c.live);
  copy_placed(work.as_const(), copy, c.live, c.placement, Placed::Source);
  for (const Pass& p : plan.synthesis_passes(l, Layout::Compact)) pass<Scratch>(call, p, job, op, copy, where);
  iter::parallel::copy_over(copy.as_const(), to, c.block);
}

}  // namespace detail

// Analysis direction.  The first pass reads the input's lanes and writes the
// output's; every later one works in place on the output.  When no pass runs
// the input is copied into the output's leading block, and whenever passes
// would leave positions of the output unwritten the output is cleared first,
// so the result never depends on what the output held.
template <class Scratch, class T, class Job, class Op>
void run_analysis(const LevelPlan& plan, const Job& job, const Op& op, const NdView<const T>& input,
                  const NdView<T>& output, std::source_location where) {
  const auto& in_shape = plan.signal_shape();
  if (plan.levels() == 0) {
    if (plan.packed_shape() != in_shape) fill_zero(output);
    iter::parallel::copy_over(input, output, in_shape);
    return;
  }
  // A compact first level writes only its parts, into an output of zeros.
  if (plan.runs_compact(0) || !plan.first_level_covers_packed_shape()) fill_zero(output);
  detail::CallScratch<Scratch> call(plan);
  detail::CompactScratch<T> compact;
  for (std::uint64_t l = 0; l < plan.levels(); ++l) {
    if (plan.runs_compact(l)) {
      detail::compact_analysis<Scratch>(call, compact, plan, l, job, op, l == 0 ? input : output.as_const(), output,
                                        l > 0, where);
      continue;
    }
    bool first = l == 0;
    for (const Pass& p : plan.analysis_passes(l)) {
      if (first) {
        // The output lanes span the level's extent along the axis and the
        // input's everywhere else, lane k matching input lane k.
        std::vector<std::uint64_t> out_block = in_shape;
        out_block[p.axis] = p.block[p.axis];
        detail::pair_pass<Scratch>(call, p, job, op, input, in_shape, output, out_block, where);
        first = false;
      } else {
        detail::pass<Scratch>(call, p, job, op, output, where);
      }
    }
  }
}

// Synthesis direction, in place on `work`, from the coarsest level to the
// finest.  Lifting and periodic regions hold no gaps: no level runs compact.
template <class Scratch, class T, class Job, class Op>
void run_synthesis(const LevelPlan& plan, const Job& job, const Op& op, const NdView<T>& work,
                   std::source_location where) {
  detail::CallScratch<Scratch> call(plan);
  for (std::uint64_t l = plan.levels(); l-- > 0;)
    for (const Pass& p : plan.synthesis_passes(l)) detail::pass<Scratch>(call, p, job, op, work, where);
}

// Synthesis from `work` (rewritten in place, coarsest level first) into
// `output`, of the signal shape.  The last pass reads its lanes from `work`
// and writes them to `output` where it covers the output whole, so the
// rebuilt signal is not copied again; it does not where an axis left
// untransformed at the finest level has a packed extent beyond its signal
// extent (tiny extents of width-2 filters).
template <class Scratch, class T, class Job, class Op>
void run_synthesis_into(const LevelPlan& plan, const Job& job, const Op& op, const NdView<T>& work,
                        const NdView<T>& output, std::source_location where) {
  const auto& signal = plan.signal_shape();
  if (plan.levels() == 0) {
    iter::parallel::copy_over(work.as_const(), output, signal);
    return;
  }
  detail::CallScratch<Scratch> call(plan);
  detail::CompactScratch<T> compact;
  for (std::uint64_t l = plan.levels(); l-- > 1;) {
    if (plan.runs_compact(l)) {
      detail::compact_synthesis<Scratch>(call, compact, plan, l, job, op, work, work, where);
      continue;
    }
    for (const Pass& p : plan.synthesis_passes(l)) detail::pass<Scratch>(call, p, job, op, work, where);
  }
  if (plan.runs_compact(0)) {
    detail::compact_synthesis<Scratch>(call, compact, plan, 0, job, op, work, output, where);
    return;
  }
  const std::vector<Pass> finest = plan.synthesis_passes(0);
  for (std::size_t k = 0; k + 1 < finest.size(); ++k) detail::pass<Scratch>(call, finest[k], job, op, work, where);
  const Pass& last = finest.back();
  std::vector<std::uint64_t> out_block = last.block;
  out_block[last.axis] = last.n;
  if (out_block == signal) {
    detail::pair_pass<Scratch>(call, last, job, op, work.as_const(), last.block, output, out_block, where);
    return;
  }
  detail::pass<Scratch>(call, last, job, op, work, where);
  iter::parallel::copy_over(work.as_const(), output, signal);
}

}  // namespace vorl::utils
