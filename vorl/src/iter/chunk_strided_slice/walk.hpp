#pragma once
// The sequential walk over a stretch of whole chunks, and the per-stretch
// chunk loops.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "iter/chunk_strided_slice/chunk.hpp"
#include "iter/strided_slice.hpp"

namespace vorl::iter::chunk_strided_slice {

// Walk over lanes [start, end) in chunks of N; start and end are multiples
// of N.  Its state is that of a lane walk: the N offsets of a chunk come
// from N odometer steps, not from N divisions.
template <class E, std::size_t N = chunk_width_v<std::remove_const_t<E>>> class ChunkWalk {
 public:
  ChunkWalk(E* data, const ArrayInfo& info, std::uint64_t start, std::uint64_t end)
      : lanes_(data, info, start, end) {}

  // Lanes (not chunks) still to be yielded.
  std::uint64_t remaining() const { return lanes_.remaining(); }

  // The next chunk, or nothing when fewer than N lanes remain.
  std::optional<ChunkStridedSlice<E, N>> next() {
    if (lanes_.remaining() < N) return std::nullopt;
    ChunkStridedSlice<E, N> chunk{lanes_.data(), {}, lanes_.lane_len(), lanes_.lane_stride()};
    for (std::size_t k = 0; k < N; ++k) {
      chunk.offsets[k] = lanes_.offset();
      lanes_.advance();
    }
    lanes_.consume(N);
    return chunk;
  }

 private:
  strided_slice::LaneWalk<E> lanes_;
};

template <class T> using IterLaneChunks = ChunkWalk<const T>;
template <class T> using IterLaneChunksMut = ChunkWalk<T>;

// One stretch of an in-place chunk pass: job(scratch, chunk) per chunk.
template <class E, std::size_t N, class Job, class Scratch>
void fold_lane_chunks(ChunkWalk<E, N>& walk, Job& job, Scratch& scratch) {
  while (auto chunk = walk.next()) job(scratch, *chunk);
}

// The next (input chunk, output chunk), or nothing when either walk runs out.
template <class I, class O, std::size_t N>
std::optional<std::pair<ChunkStridedSlice<I, N>, ChunkStridedSlice<O, N>>> next_lane_chunk_pair(
    ChunkWalk<I, N>& input, ChunkWalk<O, N>& output) {
  auto in = input.next();
  if (!in) return std::nullopt;
  auto out = output.next();
  if (!out) return std::nullopt;
  return std::pair{*in, *out};
}

// One stretch of a first chunk pass: job(scratch, input chunk, output chunk).
template <class I, class O, std::size_t N, class Job, class Scratch>
void fold_lane_chunk_pairs(ChunkWalk<I, N>& input, ChunkWalk<O, N>& output, Job& job,
                           Scratch& scratch) {
  while (auto pair = next_lane_chunk_pair(input, output)) job(scratch, pair->first, pair->second);
}

}  // namespace vorl::iter::chunk_strided_slice
