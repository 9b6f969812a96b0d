/*
 * Copies a block by cutting source and destination into lanes along one shared axis, chosen from
 * the destination's strides. Full chunks of N lanes go through one parallel loop, and the lanes
 * left over go through a second that starts once the first has ended. Both sides are split with
 * the same block and axis, so equal lane numbers name the same elements.
 */
#include "iter/copy_over.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "iter/bulk.hpp"
#include "iter/parallel.hpp"

namespace vorl::iter::parallel {
namespace {

// The folds build a scratch per stretch; copying needs no working memory, so this one is empty.
struct NoScratch {};

std::size_t smallest_stride_axis(const std::vector<std::int64_t>& strides) {
  std::size_t axis = 0;
  // Strict comparison keeps the lowest axis on ties: strides {8, -1, 1} give axis 1.
  for (std::size_t k = 1; k < strides.size(); ++k)
    if (std::llabs(strides[k]) < std::llabs(strides[axis])) axis = k;
  return axis;
}

template <class T> void copy_lane(StridedSlice<const T> src, StridedSlice<T> dst) {
  const std::uint64_t n = std::min(src.len, dst.len);
  if (src.stride == 1 && dst.stride == 1) {
    bulk_copy(src.ptr, n, dst.ptr);
    return;
  }
  for (std::uint64_t e = 0; e < n; ++e) {
    prefetch_row_ahead(&src[e], src.stride);
    dst[e] = src[e];
  }
}

// Position by position, N lanes at a time: when the source lanes are
// neighbours each position reads one whole 32-byte row.
template <class T, std::size_t N>
void copy_chunk(const chunk_strided_slice::ChunkStridedSlice<const T, N>& src,
                const chunk_strided_slice::ChunkStridedSlice<T, N>& dst) {
  const std::uint64_t n = std::min(src.length, dst.length);
  if (src.stride == 1 && dst.stride == 1) {
    for (std::size_t k = 0; k < N; ++k) std::copy_n(src.data + src.offsets[k], n, dst.data + dst.offsets[k]);
    return;
  }
  for (std::uint64_t e = 0; e < n; ++e) {
    // A row of neighbouring lanes may straddle two cache lines, so both its first and last lane
    // are prefetched.
    prefetch_row_ahead(&src.at(0, e), src.stride);
    prefetch_row_ahead(&src.at(N - 1, e), src.stride);
    for (std::size_t k = 0; k < N; ++k) dst.at(k, e) = src.at(k, e);
  }
}

}  // namespace

template <class T>
void copy_over(const NdView<const T>& src, const NdView<T>& dst,
               const std::vector<std::uint64_t>& block) {
  const std::size_t axis = smallest_stride_axis(dst.strides);
  const ParLaneChunks<const T> from(lane_parts_from_ndarray(src, block, axis));
  const ParLaneChunks<T> to(lane_parts_from_ndarray(dst, block, axis));
  const auto none = [] { return NoScratch{}; };
  par_fold_lane_chunk_pairs<NoScratch>(
      from.chunks, to.chunks, none,
      [](NoScratch&, const auto& s, const auto& d) { copy_chunk(s, d); });
  // With 10 lanes and N = 4, the chunks cover lanes 0 to 7 and this loop copies 8 and 9.
  par_fold_lane_pairs<NoScratch>(from.rest, to.rest, none,
                                 [](NoScratch&, const auto& s, const auto& d) { copy_lane<T>(s, d); });
}

// The template body is visible only here, so a new element type needs an instantiation here and an
// extern declaration in the header.
template void copy_over<float>(const NdView<const float>&, const NdView<float>&,
                               const std::vector<std::uint64_t>&);
template void copy_over<double>(const NdView<const double>&, const NdView<double>&,
                                const std::vector<std::uint64_t>&);
template void copy_over<c64>(const NdView<const c64>&, const NdView<c64>&,
                             const std::vector<std::uint64_t>&);
template void copy_over<c128>(const NdView<const c128>&, const NdView<c128>&,
                              const std::vector<std::uint64_t>&);

}  // namespace vorl::iter::parallel
