#pragma once
// Parallel loops over lanes and lane chunks on the worker pool.
//
// Each loop cuts its range into stretches (see iter/pool.hpp).  A stretch
//   1. makes its scratch once:   Scratch scratch = init();
//   2. walks its items in increasing lane (or chunk) number, calling the job
//      with the scratch by reference and the item;
//   3. drops the scratch when it ends (also when a job throws).
// The caller waits for the whole loop; an exception thrown by a job stops
// the loop and is rethrown to the caller.
//
// The job is one callable shared by all stretches, called concurrently from
// several threads: it should only read what it captures.  Job forms:
//   lanes:        job(Scratch&, StridedSlice<T>)
//   lane pairs:   job(Scratch&, StridedSlice<const T> in, StridedSlice<T> out)
//   chunks:       job(Scratch&, ChunkStridedSlice<T>)
//   chunk pairs:  job(Scratch&, ChunkStridedSlice<const T> in, ChunkStridedSlice<T> out)
// `Scratch` is named explicitly (e.g. LiftingLaneScratch<T>); `init` is any
// callable returning it, e.g. [&] { return init_lwt_lane_scratch<T>(ne, no); }.
//
// A first pass of a driver, for example:
//   std::size_t ne = (n + 1) / 2, no = n / 2;
//   lane_pair_pass<LiftingChunkScratch<T>, LiftingLaneScratch<T>>(
//       input, block, output, block, axis,
//       [&] { return init_lwt_chunk_scratch<T>(ne, no); },
//       [&](LiftingChunkScratch<T>& s, const ChunkIn<T>& in, const ChunkOut<T>& out) { ... },
//       [&] { return init_lwt_lane_scratch<T>(ne, no); },
//       [&](LiftingLaneScratch<T>& s, StridedSlice<const T> in, StridedSlice<T> out) { ... });
// Small loops (under pool::SERIAL_WORK elements) run as one stretch on the
// calling thread.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <type_traits>
#include <utility>
#include <vector>

#include "iter/array_info.hpp"
#include "iter/chunk_strided_slice/chunk.hpp"
#include "iter/chunk_strided_slice/parallel.hpp"
#include "iter/chunk_strided_slice/walk.hpp"
#include "iter/pool.hpp"
#include "iter/strided_slice.hpp"
#include "ndarray.hpp"

namespace vorl::iter::parallel {

using chunk_strided_slice::parallel::ChunkPart;
using chunk_strided_slice::parallel::ParIterLaneChunks;
using chunk_strided_slice::parallel::ParIterLaneChunksMut;
using chunk_strided_slice::parallel::ParLaneChunks;
using strided_slice::parallel::ParLanes;

// --- Loops over one part of a lane set -------------------------------------

namespace detail {

// The sequential fold of one stretch, by walk type.
template <class E, class Job, class Scratch>
void fold(LaneWalk<E>& walk, Job& job, Scratch& scratch) {
  strided_slice::fold_lanes(walk, job, scratch);
}
template <class E, std::size_t N, class Job, class Scratch>
void fold(chunk_strided_slice::ChunkWalk<E, N>& walk, Job& job, Scratch& scratch) {
  chunk_strided_slice::fold_lane_chunks(walk, job, scratch);
}
template <class I, class O, class Job, class Scratch>
void fold(LaneWalk<I>& in, LaneWalk<O>& out, Job& job, Scratch& scratch) {
  strided_slice::fold_lane_pairs(in, out, job, scratch);
}
template <class I, class O, std::size_t N, class Job, class Scratch>
void fold(chunk_strided_slice::ChunkWalk<I, N>& in, chunk_strided_slice::ChunkWalk<O, N>& out,
          Job& job, Scratch& scratch) {
  chunk_strided_slice::fold_lane_chunk_pairs(in, out, job, scratch);
}

// One parallel loop over a part (ParLanes or ChunkPart); work_per_item is
// the number of elements an item touches.
template <class Scratch, class Part, class Init, class Job>
void run(const Part& part, std::uint64_t work_per_item, Init& init, Job& job) {
  pool::for_each_stretch(
      part.len(),
      [&](std::uint64_t b, std::uint64_t e) {
        Scratch scratch = init();
        auto walk = part.walk(b, e);
        fold(walk, job, scratch);
      },
      work_per_item);
}

// One parallel loop over two parts zipped item by item, over the shorter.
template <class Scratch, class InPart, class OutPart, class Init, class Job>
void run_pairs(const InPart& input, const OutPart& output, std::uint64_t work_per_item, Init& init,
               Job& job) {
  pool::for_each_stretch(
      std::min(input.len(), output.len()),
      [&](std::uint64_t b, std::uint64_t e) {
        Scratch scratch = init();
        auto in = input.walk(b, e);
        auto out = output.walk(b, e);
        fold(in, out, job, scratch);
      },
      work_per_item);
}

}  // namespace detail

template <class Scratch, class E, class Init, class Job>
void par_fold_lanes(const ParLanes<E>& lanes, Init&& init, Job&& job) {
  detail::run<Scratch>(lanes, lanes.info.lane_len, init, job);
}

// Lane k of `input` is paired with lane k of `output`, over the shorter range.
template <class Scratch, class I, class O, class Init, class Job>
void par_fold_lane_pairs(const ParLanes<I>& input, const ParLanes<O>& output, Init&& init,
                         Job&& job) {
  detail::run_pairs<Scratch>(input, output, std::max(input.info.lane_len, output.info.lane_len),
                             init, job);
}

template <class Scratch, class E, std::size_t N, class Init, class Job>
void par_fold_lane_chunks(const ChunkPart<E, N>& chunks, Init&& init, Job&& job) {
  detail::run<Scratch>(chunks, N * chunks.info.lane_len, init, job);
}

// Chunk k of `input` is paired with chunk k of `output`, over the shorter range.
template <class Scratch, class I, class O, std::size_t N, class Init, class Job>
void par_fold_lane_chunk_pairs(const ChunkPart<I, N>& input, const ChunkPart<O, N>& output,
                               Init&& init, Job&& job) {
  detail::run_pairs<Scratch>(input, output,
                             N * std::max(input.info.lane_len, output.info.lane_len), init, job);
}

// --- Whole passes -------------------------------------------------------------

// In-place pass over the lanes along `axis` of the leading block `block` of
// `array`: the full chunks through chunk_job, then the remaining lanes
// through lane_job, each stage a parallel loop that ends before the next
// starts.  Lane-split failures name `where`.
template <class ChunkScratch, class LaneScratch, class T, class ChunkInit, class ChunkJob,
          class LaneInit, class LaneJob>
void lane_pass(const NdView<T>& array, const std::vector<std::uint64_t>& block, std::size_t axis,
               ChunkInit&& chunk_init, ChunkJob&& chunk_job, LaneInit&& lane_init,
               LaneJob&& lane_job, std::source_location where = std::source_location::current()) {
  static_assert(!std::is_const_v<T>, "an in-place pass needs a writable array");
  const ParLaneChunks<T> set(lane_parts_from_ndarray(array, block, axis, where));
  par_fold_lane_chunks<ChunkScratch>(set.chunks, chunk_init, chunk_job);
  par_fold_lanes<LaneScratch>(set.rest, lane_init, lane_job);
}

// First pass of an analysis-direction driver: lanes of the input's block
// paired with the same-numbered lanes of the output's block (the two blocks
// may differ along `axis` only).  Input lanes are read-only.
template <class ChunkScratch, class LaneScratch, class I, class T, class ChunkInit,
          class ChunkJob, class LaneInit, class LaneJob>
void lane_pair_pass(const NdView<I>& input, const std::vector<std::uint64_t>& input_block,
                    const NdView<T>& output, const std::vector<std::uint64_t>& output_block,
                    std::size_t axis, ChunkInit&& chunk_init, ChunkJob&& chunk_job,
                    LaneInit&& lane_init, LaneJob&& lane_job,
                    std::source_location where = std::source_location::current()) {
  static_assert(std::is_same_v<std::remove_const_t<I>, T>, "input and output element types differ");
  auto in_parts = lane_parts_from_ndarray(input, input_block, axis, where);
  const ParLaneChunks<const T> in(static_cast<const T*>(in_parts.data), std::move(in_parts.info));
  const ParLaneChunks<T> out(lane_parts_from_ndarray(output, output_block, axis, where));
  par_fold_lane_chunk_pairs<ChunkScratch>(in.chunks, out.chunks, chunk_init, chunk_job);
  par_fold_lane_pairs<LaneScratch>(in.rest, out.rest, lane_init, lane_job);
}

}  // namespace vorl::iter::parallel
