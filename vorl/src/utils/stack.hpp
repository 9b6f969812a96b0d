#pragma once
// Stacking of N contiguous lanes: the block moves of the chunk jobs of both
// transform families when a chunk's lanes have stride 1.
//   stack_slices:   lane k := [first[k] | zeros | second[k]]
//   unstack_slices: first[k] := head of lane k, second[k] := its tail
// Buffer k of each array belongs to lane k; every buffer's own length is
// used.  A lane too short for its two parts stops with "mid > len".
#include <algorithm>
#include <array>
#include <cstddef>
#include <source_location>
#include <span>

#include "utils/messages.hpp"

namespace vorl::utils {

template <class T, std::size_t N, class B>
void stack_slices(const std::array<B, N>& first, const std::array<std::span<T>, N>& lanes,
                  const std::array<B, N>& second) {
  for (std::size_t k = 0; k < N; ++k) {
    const std::span<T> lane = lanes[k];
    const std::size_t nf = first[k].size(), ns = second[k].size();
    if (lane.size() < nf) mid_beyond_len(std::source_location::current());
    if (lane.size() - nf < ns) mid_beyond_len(std::source_location::current());
    std::copy_n(first[k].data(), nf, lane.data());
    std::fill(lane.data() + nf, lane.data() + lane.size() - ns, T{});
    std::copy_n(second[k].data(), ns, lane.data() + lane.size() - ns);
  }
}

template <class T, std::size_t N, class B>
void unstack_slices(std::array<B, N>& first, const std::array<std::span<const T>, N>& lanes,
                    std::array<B, N>& second) {
  for (std::size_t k = 0; k < N; ++k) {
    const std::span<const T> lane = lanes[k];
    const std::size_t nf = first[k].size(), ns = second[k].size();
    if (lane.size() < nf) mid_beyond_len(std::source_location::current());
    if (lane.size() - nf < ns) mid_beyond_len(std::source_location::current());
    std::copy_n(lane.data(), nf, first[k].data());
    std::copy_n(lane.data() + lane.size() - ns, ns, second[k].data());
  }
}

}  // namespace vorl::utils
