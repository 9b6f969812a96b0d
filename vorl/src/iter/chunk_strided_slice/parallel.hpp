#pragma once
// A lane set split into its full chunks and its remaining lanes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "iter/array_info.hpp"
#include "iter/chunk_strided_slice/walk.hpp"
#include "iter/strided_slice.hpp"

namespace vorl::iter::chunk_strided_slice::parallel {

// Lanes [0, F) of a lane set, F = L - L mod N, as F / N chunks.
template <class E, std::size_t N = chunk_width_v<std::remove_const_t<E>>> struct ChunkPart {
  E* data = nullptr;
  ArrayInfo info;
  std::uint64_t lanes = 0;  // F

  std::uint64_t len() const { return lanes / N; }  // chunks
  // The walk over chunks [begin, end) of this part, clamped to it.
  ChunkWalk<E, N> walk(std::uint64_t begin, std::uint64_t end) const {
    const std::uint64_t b = std::min(begin * N, lanes);
    return ChunkWalk<E, N>(data, info, b, std::max(b, std::min(end * N, lanes)));
  }
};

// Both parts of one lane set.  A pass runs `chunks` first (one parallel loop),
// then `rest` (a second one).
template <class E, std::size_t N = chunk_width_v<std::remove_const_t<E>>> struct ParLaneChunks {
  ChunkPart<E, N> chunks;
  strided_slice::parallel::ParLanes<E> rest;

  ParLaneChunks(E* data, ArrayInfo info) {
    const std::uint64_t lanes = info.num_lanes();
    const std::uint64_t full = lanes - lanes % N;
    chunks = ChunkPart<E, N>{data, info, full};
    rest = strided_slice::parallel::ParLanes<E>{data, std::move(info), full, lanes};
  }
  explicit ParLaneChunks(LaneParts<E> parts) : ParLaneChunks(parts.data, std::move(parts.info)) {}
};

template <class T> using ParIterLaneChunks = ParLaneChunks<const T>;
template <class T> using ParIterLaneChunksMut = ParLaneChunks<T>;

}  // namespace vorl::iter::chunk_strided_slice::parallel
