#pragma once
// The data moves of every lane job of both transform families.  A job is
// gather -> one-level operation -> scatter on a pool stretch's scratch:
//
//   gather        reads                            fills
//   CopyHead      lane[0, n)                       signal            (discrete analysis)
//   Deinterleave  lane[0, n)                       first = evens, second = odds (lifting analysis)
//   Unstack       lane head and tail               first, second     (both synthesis directions)
//
//   scatter       reads                            writes the whole lane as
//   Stack         first, second                    [first | zeros | second]   (both analysis directions)
//   Interleave    first = evens, second = odds     evens and odds alternately (lifting synthesis)
//   CopyPad       signal                           [signal | zeros]           (discrete synthesis)
//
// Each move has a lane form (one StridedSlice) and a chunk form (N lanes of
// one ChunkStridedSlice: a chunk, or a block of chunks in a strided pass).  A
// chunk is moved lane by lane when its stride is 1 (block copies), else row
// by row through a small tile: with adjacent lanes a row is one run of N
// elements, otherwise N separate elements.  Every layout gives the same
// result.
// Lengths come from the scratch buffers; each move checks them against the
// lane before it touches memory.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <type_traits>

#include "iter/bulk.hpp"
#include "iter/chunk_strided_slice/chunk.hpp"
#include "iter/prefetch.hpp"
#include "iter/scratch.hpp"
#include "iter/strided_slice.hpp"
#include "utils/messages.hpp"
#include "utils/stack.hpp"

namespace vorl::utils {

using iter::AlignedBuffer;
using iter::ChunkBuffers;
using iter::StridedSlice;
using iter::chunk_strided_slice::ChunkStridedSlice;

// --- Scratch parts by role ------------------------------------------------------

template <class T> AlignedBuffer<T>& first_part(iter::LiftingLaneScratch<T>& s) { return s.evens; }
template <class T> AlignedBuffer<T>& second_part(iter::LiftingLaneScratch<T>& s) { return s.odds; }
template <class T> ChunkBuffers<T>& first_part(iter::LiftingChunkScratch<T>& s) { return s.evens; }
template <class T> ChunkBuffers<T>& second_part(iter::LiftingChunkScratch<T>& s) { return s.odds; }
template <class T> AlignedBuffer<T>& signal_part(iter::DiscreteLaneScratch<T>& s) { return s.signal; }
template <class T> AlignedBuffer<T>& first_part(iter::DiscreteLaneScratch<T>& s) { return s.first; }
template <class T> AlignedBuffer<T>& second_part(iter::DiscreteLaneScratch<T>& s) { return s.second; }
template <class T> ChunkBuffers<T>& signal_part(iter::DiscreteChunkScratch<T>& s) { return s.signal; }
template <class T> ChunkBuffers<T>& first_part(iter::DiscreteChunkScratch<T>& s) { return s.first; }
template <class T> ChunkBuffers<T>& second_part(iter::DiscreteChunkScratch<T>& s) { return s.second; }

// Blocks: the scratch of M lanes that a strided pass moves together (see
// utils/multilevel.hpp), parts as in the chunk scratches.
template <class T, std::size_t M> using BlockBuffers = std::array<AlignedBuffer<T>, M>;
template <class T, std::size_t M> struct LiftingBlockScratch {
  BlockBuffers<T, M> evens;
  BlockBuffers<T, M> odds;
};
template <class T, std::size_t M> struct DiscreteBlockScratch {
  BlockBuffers<T, M> signal;
  BlockBuffers<T, M> first;
  BlockBuffers<T, M> second;
};
template <class T, std::size_t M> BlockBuffers<T, M>& first_part(LiftingBlockScratch<T, M>& s) { return s.evens; }
template <class T, std::size_t M> BlockBuffers<T, M>& second_part(LiftingBlockScratch<T, M>& s) { return s.odds; }
template <class T, std::size_t M> BlockBuffers<T, M>& signal_part(DiscreteBlockScratch<T, M>& s) { return s.signal; }
template <class T, std::size_t M> BlockBuffers<T, M>& first_part(DiscreteBlockScratch<T, M>& s) { return s.first; }
template <class T, std::size_t M> BlockBuffers<T, M>& second_part(DiscreteBlockScratch<T, M>& s) { return s.second; }

namespace detail {

// Element k of row i of a chunk whose stride is not 1.
template <class E, std::size_t N, bool Adjacent> struct RowsAt {
  using value_type = std::remove_const_t<E>;
  static constexpr std::size_t width = N;

  E* data;
  const std::int64_t* offsets;
  std::int64_t stride;

  E& operator()(std::size_t k, std::uint64_t i) const {
    const std::int64_t row = static_cast<std::int64_t>(i) * stride;
    if constexpr (Adjacent) return data[offsets[0] + row + static_cast<std::int64_t>(k)];
    else return data[offsets[k] + row];
  }
  // Asks for the row PREFETCH_ROWS steps after row i: every cache line of an
  // adjacent row (a block row spans several), the first and the last lane's
  // otherwise.
  void prefetch(std::uint64_t i, std::int64_t step = 1) const {
    const std::int64_t ahead = stride * step;
    if constexpr (Adjacent) {
      constexpr std::size_t line = std::max<std::size_t>(1, 64 / sizeof(E));
      for (std::size_t k = 0; k < N; k += line) iter::prefetch_row_ahead(&(*this)(k, i), ahead);
      if constexpr ((N - 1) % line != 0) iter::prefetch_row_ahead(&(*this)(N - 1, i), ahead);
    } else {
      iter::prefetch_row_ahead(&(*this)(0, i), ahead);
      iter::prefetch_row_ahead(&(*this)(N - 1, i), ahead);
    }
  }
};

// Calls f with the row access that fits the chunk's lane offsets.
template <class E, std::size_t N, class F> void with_rows(const ChunkStridedSlice<E, N>& c, F&& f) {
  if (c.lanes_adjacent()) f(RowsAt<E, N, true>{c.data, c.offsets.data(), c.stride});
  else f(RowsAt<E, N, false>{c.data, c.offsets.data(), c.stride});
}

// Rows of a strided chunk move through a small tile: TILE_ROWS rows are
// copied whole (one run each when the lanes are neighbours), then each lane's
// TILE_ROWS values go to its buffer as one cache line.  Writing one element
// per buffer per row would keep N write streams open at once, whose
// equally-aligned buffers fight over the same cache sets.
template <class T> inline constexpr std::uint64_t TILE_ROWS = std::max<std::size_t>(1, 64 / sizeof(T));

// buffers[k][at + j] = element k of row first + j * step, for j < count.
template <class Rows, class B, std::size_t N>
void load_rows(const Rows& rows, std::uint64_t first, std::uint64_t count, std::int64_t step,
               std::array<B, N>& buffers, std::uint64_t at) {
  using T = std::remove_reference_t<decltype(*buffers[0].data())>;
  constexpr std::uint64_t R = TILE_ROWS<T>;
  T tile[R][N];
  for (std::uint64_t j0 = 0; j0 < count; j0 += R) {
    const std::uint64_t m = std::min(R, count - j0);
    for (std::uint64_t r = 0; r < m; ++r) {
      const std::uint64_t i = first + static_cast<std::uint64_t>(static_cast<std::int64_t>(j0 + r) * step);
      rows.prefetch(i, step);
      for (std::size_t k = 0; k < N; ++k) tile[r][k] = rows(k, i);
    }
    for (std::size_t k = 0; k < N; ++k) {
      T* out = buffers[k].data() + at + j0;
      for (std::uint64_t r = 0; r < m; ++r) out[r] = tile[r][k];
    }
  }
}

// Element k of row first + j * step = buffers[k][at + j], for j < count;
// without buffers, zero.
template <class Rows, class B, std::size_t N>
void store_rows(const Rows& rows, std::uint64_t first, std::uint64_t count, std::int64_t step,
                const std::array<B, N>* buffers, std::uint64_t at) {
  using T = typename Rows::value_type;
  constexpr std::uint64_t R = TILE_ROWS<T>;
  T tile[R][N];
  if (!buffers)
    for (auto& row : tile) std::fill(row, row + N, T{});
  for (std::uint64_t j0 = 0; j0 < count; j0 += R) {
    const std::uint64_t m = std::min(R, count - j0);
    if (buffers)
      for (std::size_t k = 0; k < N; ++k) {
        const T* in = (*buffers)[k].data() + at + j0;
        for (std::uint64_t r = 0; r < m; ++r) tile[r][k] = in[r];
      }
    for (std::uint64_t r = 0; r < m; ++r) {
      const std::uint64_t i = first + static_cast<std::uint64_t>(static_cast<std::int64_t>(j0 + r) * step);
      rows.prefetch(i, step);
      for (std::size_t k = 0; k < N; ++k) rows(k, i) = tile[r][k];
    }
  }
}
template <class Rows, class B, std::size_t N>
void store_rows(const Rows& rows, std::uint64_t first, std::uint64_t count, std::int64_t step,
                const std::array<B, N>& buffers, std::uint64_t at) {
  store_rows(rows, first, count, step, &buffers, at);
}
template <class Rows> void zero_rows(const Rows& rows, std::uint64_t first, std::uint64_t count) {
  store_rows(rows, first, count, 1,
             static_cast<const std::array<AlignedBuffer<typename Rows::value_type>, Rows::width>*>(nullptr), 0);
}

template <class E, std::size_t N> std::span<E> lane_run(const ChunkStridedSlice<E, N>& c, std::size_t k) {
  return {c.data + c.offsets[k], c.length};
}

template <class B, std::size_t N>
void check_equal_lengths(const std::array<B, N>& bufs, std::uint64_t len, const char* condition,
                         std::source_location where) {
  for (const auto& b : bufs)
    if (b.size() != len) assertion_failed(condition, where);
}

// Positions [from, from + count) of a lane into out / from in.
template <class T>
void read_run(StridedSlice<const T> src, std::uint64_t from, std::uint64_t count, T* out) {
  if (src.stride == 1) {
    iter::bulk_copy(src.ptr + from, count, out);
    return;
  }
  for (std::uint64_t j = 0; j < count; ++j) {
    iter::prefetch_row_ahead(&src[from + j], src.stride);
    out[j] = src[from + j];
  }
}
template <class T>
void write_run(StridedSlice<T> dst, std::uint64_t from, std::uint64_t count, const T* in) {
  if (dst.stride == 1) {
    iter::bulk_copy(in, count, dst.ptr + from);
    return;
  }
  for (std::uint64_t j = 0; j < count; ++j) {
    iter::prefetch_row_ahead(&dst[from + j], dst.stride);
    dst[from + j] = in[j];
  }
}
template <class T> void zero_run(StridedSlice<T> dst, std::uint64_t from, std::uint64_t count) {
  if (dst.stride == 1) {
    iter::bulk_fill(dst.ptr + from, count, T{});
    return;
  }
  for (std::uint64_t j = 0; j < count; ++j) dst[from + j] = T{};
}

// A lane of n samples splits into n / 2 + n % 2 evens and n / 2 odds.
inline void check_deinterleave_lengths(std::uint64_t n, std::uint64_t ne, std::uint64_t no,
                                       std::source_location where) {
  if (no != n / 2)
    equality_failed(n / 2, no, "incorrect odd length, " + std::to_string(no) + ", for slice deinterleave", where);
  if (ne != n / 2 + n % 2)
    equality_failed(n / 2 + n % 2, ne, "incorrect even length, " + std::to_string(ne) + ", for slice deinterleave",
                    where);
}

// evens[i] = lane[2i], odds[i] = lane[2i+1]; an odd lane's last sample is
// the last even.  ne + no is the lane length.
template <class T>
void deinterleave(StridedSlice<const T> src, T* evens, std::uint64_t ne, T* odds, std::uint64_t no) {
  if (src.stride == 1) {
    const T* p = src.ptr;
    iter::in_bulk_pieces(no, [&](std::uint64_t b, std::uint64_t count) {
      for (std::uint64_t i = b; i < b + count; ++i) {
        evens[i] = p[2 * i];
        odds[i] = p[2 * i + 1];
      }
    });
  } else {
    for (std::uint64_t i = 0; i < no; ++i) {
      iter::prefetch_row_ahead(&src[2 * i], 2 * src.stride);
      evens[i] = src[2 * i];
      odds[i] = src[2 * i + 1];
    }
  }
  if (ne > no) evens[ne - 1] = src[2 * no];
}

// The inverse placement.
template <class T>
void interleave(StridedSlice<T> dst, const T* evens, std::uint64_t ne, const T* odds, std::uint64_t no) {
  if (dst.stride == 1) {
    T* p = dst.ptr;
    iter::in_bulk_pieces(no, [&](std::uint64_t b, std::uint64_t count) {
      for (std::uint64_t i = b; i < b + count; ++i) {
        p[2 * i] = evens[i];
        p[2 * i + 1] = odds[i];
      }
    });
  } else {
    for (std::uint64_t i = 0; i < no; ++i) {
      iter::prefetch_row_ahead(&dst[2 * i], 2 * dst.stride);
      dst[2 * i] = evens[i];
      dst[2 * i + 1] = odds[i];
    }
  }
  if (ne > no) dst[2 * no] = evens[ne - 1];
}

}  // namespace detail

// --- Gathers --------------------------------------------------------------------

// signal := lane[0, n), n the signal buffers' length.
struct CopyHead {
  template <class T, class S> static void lane(StridedSlice<const T> src, S& s) {
    src.copy_into(signal_part(s).span());
  }
  template <class T, std::size_t N, class S>
  static void chunk(const ChunkStridedSlice<const T, N>& src, S& s) {
    auto& sink = signal_part(s);
    const std::uint64_t no = sink[0].size();
    const auto here = std::source_location::current();
    if (no > src.length) iter::detail::slice_too_long(no, src.length, here);
    detail::check_equal_lengths(sink, no, "sink.iter().all(|v| v.len() == no)", here);
    if (src.stride == 1) {
      for (std::size_t k = 0; k < N; ++k) std::copy_n(src.data + src.offsets[k], no, sink[k].data());
      return;
    }
    detail::with_rows(src, [&](const auto& rows) { detail::load_rows(rows, 0, no, 1, sink, 0); });
  }
};

// evens := lane[0], lane[2], ...; odds := lane[1], lane[3], ...
struct Deinterleave {
  template <class T, class S> static void lane(StridedSlice<const T> src, S& s) {
    auto& evens = first_part(s);
    auto& odds = second_part(s);
    detail::check_deinterleave_lengths(src.len, evens.size(), odds.size(), std::source_location::current());
    detail::deinterleave(src, evens.data(), evens.size(), odds.data(), odds.size());
  }
  template <class T, std::size_t N, class S>
  static void chunk(const ChunkStridedSlice<const T, N>& src, S& s) {
    auto& evens = first_part(s);
    auto& odds = second_part(s);
    const std::uint64_t n = src.length, no = n / 2, ne = n - no;
    const auto here = std::source_location::current();
    detail::check_equal_lengths(evens, ne, "evens.iter().all(|v| v.len() == ne)", here);
    detail::check_equal_lengths(odds, no, "odds.iter().all(|v| v.len() == no)", here);
    if (src.stride == 1) {
      for (std::size_t k = 0; k < N; ++k)
        detail::deinterleave(src.lane(k), evens[k].data(), ne, odds[k].data(), no);
      return;
    }
    detail::with_rows(src, [&](const auto& rows) {
      detail::load_rows(rows, 0, ne, 2, evens, 0);
      detail::load_rows(rows, 1, no, 2, odds, 0);
    });
  }
};

// first := lane[0, nf), second := lane[len - ns, len); the positions between
// are not read.
struct Unstack {
  template <class T, class S> static void lane(StridedSlice<const T> src, S& s) {
    auto& first = first_part(s);
    auto& second = second_part(s);
    const std::uint64_t nf = first.size(), ns = second.size(), len = src.len;
    if (nf + ns > len) invalid_stack_lengths(nf, ns, len, std::source_location::current());
    detail::read_run(src, 0, nf, first.data());
    detail::read_run(src, len - ns, ns, second.data());
  }
  template <class T, std::size_t N, class S>
  static void chunk(const ChunkStridedSlice<const T, N>& src, S& s) {
    auto& first = first_part(s);
    auto& second = second_part(s);
    const std::uint64_t nf = first[0].size(), ns = second[0].size(), len = src.length;
    const auto here = std::source_location::current();
    if (nf + ns > len) invalid_stack_lengths(nf, ns, len, here);
    detail::check_equal_lengths(first, nf, "first.iter().all(|v| v.len() == nf)", here);
    detail::check_equal_lengths(second, ns, "second.iter().all(|v| v.len() == ns)", here);
    if (src.stride == 1) {
      std::array<std::span<const T>, N> lanes;
      for (std::size_t k = 0; k < N; ++k) lanes[k] = detail::lane_run(src, k);
      unstack_slices(first, lanes, second);
      return;
    }
    detail::with_rows(src, [&](const auto& rows) {
      detail::load_rows(rows, 0, nf, 1, first, 0);
      detail::load_rows(rows, len - ns, ns, 1, second, 0);
    });
  }
};

// --- Scatters -------------------------------------------------------------------

// lane := [first | zeros | second], every position written once, in order.
struct Stack {
  template <class T, class S> static void lane(StridedSlice<T> dst, S& s) {
    auto& first = first_part(s);
    auto& second = second_part(s);
    const std::uint64_t nf = first.size(), ns = second.size(), m = dst.len;
    if (nf + ns > m) invalid_stack_lengths(nf, ns, m, std::source_location::current());
    detail::write_run(dst, 0, nf, first.data());
    detail::zero_run(dst, nf, m - nf - ns);
    detail::write_run(dst, m - ns, ns, second.data());
  }
  template <class T, std::size_t N, class S>
  static void chunk(const ChunkStridedSlice<T, N>& dst, S& s) {
    auto& first = first_part(s);
    auto& second = second_part(s);
    const std::uint64_t nf = first[0].size(), ns = second[0].size(), m = dst.length;
    const auto here = std::source_location::current();
    detail::check_equal_lengths(first, nf, "first.iter().all(|v| v.len() == nf)", here);
    detail::check_equal_lengths(second, ns, "second.iter().all(|v| v.len() == ns)", here);
    if (nf + ns > m) invalid_stack_lengths(nf, ns, m, here);
    if (dst.stride == 1) {
      std::array<std::span<T>, N> lanes;
      for (std::size_t k = 0; k < N; ++k) lanes[k] = detail::lane_run(dst, k);
      stack_slices(first, lanes, second);
      return;
    }
    detail::with_rows(dst, [&](const auto& rows) {
      detail::store_rows(rows, 0, nf, 1, first, 0);
      detail::zero_rows(rows, nf, m - nf - ns);
      detail::store_rows(rows, m - ns, ns, 1, second, 0);
    });
  }
};

// lane[2i] := evens[i], lane[2i+1] := odds[i]; an odd lane's last position
// takes the last even.
struct Interleave {
  template <class T, class S> static void lane(StridedSlice<T> dst, S& s) {
    auto& evens = first_part(s);
    auto& odds = second_part(s);
    const std::uint64_t n = dst.len;
    const auto here = std::source_location::current();
    if (odds.size() != n / 2) equality_failed(n / 2, odds.size(), "", here);
    if (evens.size() != n / 2 + n % 2) equality_failed(n / 2 + n % 2, evens.size(), "", here);
    detail::interleave(dst, evens.data(), evens.size(), odds.data(), odds.size());
  }
  template <class T, std::size_t N, class S>
  static void chunk(const ChunkStridedSlice<T, N>& dst, S& s) {
    auto& evens = first_part(s);
    auto& odds = second_part(s);
    const std::uint64_t n = dst.length, no = n / 2, ne = n - no;
    const auto here = std::source_location::current();
    detail::check_equal_lengths(evens, ne, "evens.iter().all(|v| v.len() == ne)", here);
    detail::check_equal_lengths(odds, no, "odds.iter().all(|v| v.len() == no)", here);
    if (dst.stride == 1) {
      for (std::size_t k = 0; k < N; ++k)
        detail::interleave(dst.lane(k), evens[k].data(), ne, odds[k].data(), no);
      return;
    }
    detail::with_rows(dst, [&](const auto& rows) {
      detail::store_rows(rows, 0, ne, 2, evens, 0);
      detail::store_rows(rows, 1, no, 2, odds, 0);
    });
  }
};

// lane := [signal | zeros].
struct CopyPad {
  template <class T, class S> static void lane(StridedSlice<T> dst, S& s) {
    dst.copy_from(std::span<const T>(signal_part(s).span()));
  }
  template <class T, std::size_t N, class S>
  static void chunk(const ChunkStridedSlice<T, N>& dst, S& s) {
    const auto& source = signal_part(s);
    const std::uint64_t no = source[0].size();
    const auto here = std::source_location::current();
    if (no > dst.length) iter::detail::slice_too_long(no, dst.length, here);
    detail::check_equal_lengths(source, no, "source.iter().all(|v| v.len() == no)", here);
    if (dst.stride == 1) {
      for (std::size_t k = 0; k < N; ++k) {
        std::copy_n(source[k].data(), no, dst.data + dst.offsets[k]);
        std::fill(dst.data + dst.offsets[k] + no, dst.data + dst.offsets[k] + dst.length, T{});
      }
      return;
    }
    detail::with_rows(dst, [&](const auto& rows) {
      detail::store_rows(rows, 0, no, 1, source, 0);
      detail::zero_rows(rows, no, dst.length - no);
    });
  }
};

// --- Contiguous lanes -------------------------------------------------------------

// Where a lane is contiguous the operation reads it, or writes it, in place
// instead of through a scratch copy: the same operation on the same values
// (the same bits), one pass over memory less, and scratch pages that are
// never touched (a long lane's scratch is as large as the lane).  First-pass
// lanes lie in distinct arrays (the call's input and output never overlap).
// Each form returns false where it does not apply; a pair without a form is
// always moved through scratch.
template <class Gather, class Scatter> struct DirectLane {};

template <> struct DirectLane<CopyHead, Stack> {
  // The analysis reads the input lane and writes the output lane's halves.
  template <class Op, class S, class T>
  static bool pair(const Op& op, S& s, StridedSlice<const T> in, StridedSlice<T> out)
    requires requires(std::span<const T> x, std::span<T> a) { op.run(x, a, a); }
  {
    if (in.stride != 1 || out.stride != 1) return false;
    const std::uint64_t n = signal_part(s).size(), nf = first_part(s).size(), ns = second_part(s).size();
    const std::uint64_t m = out.len;
    const auto here = std::source_location::current();
    if (n > in.len) iter::detail::slice_too_long(n, in.len, here);
    if (nf + ns > m) invalid_stack_lengths(nf, ns, m, here);
    op.run(std::span<const T>(in.ptr, n), std::span<T>(out.ptr, nf), std::span<T>(out.ptr + (m - ns), ns));
    detail::zero_run(out, nf, m - nf - ns);
    return true;
  }
  // The analysis reads the lane itself; its halves go back through scratch.
  template <class Op, class S, class T>
  static bool in_place(const Op& op, S& s, StridedSlice<T> lane)
    requires requires(std::span<const T> x, std::span<T> a) { op.run(x, a, a); }
  {
    if (lane.stride != 1) return false;
    const std::uint64_t n = signal_part(s).size();
    if (n > lane.len) iter::detail::slice_too_long(n, lane.len, std::source_location::current());
    op.run(std::span<const T>(lane.ptr, n), first_part(s).span(), second_part(s).span());
    Stack::lane(lane, s);
    return true;
  }
};

template <> struct DirectLane<Unstack, CopyPad> {
  // The synthesis reads the input lane's halves and writes the output lane.
  template <class Op, class S, class T>
  static bool pair(const Op& op, S& s, StridedSlice<const T> in, StridedSlice<T> out)
    requires requires(std::span<const T> a, std::span<T> x) { op.run(a, a, x); }
  {
    if (in.stride != 1 || out.stride != 1) return false;
    const std::uint64_t nf = first_part(s).size(), ns = second_part(s).size(), n = signal_part(s).size();
    const auto here = std::source_location::current();
    if (nf + ns > in.len) invalid_stack_lengths(nf, ns, in.len, here);
    if (n > out.len) iter::detail::slice_too_long(n, out.len, here);
    op.run(std::span<const T>(in.ptr, nf), std::span<const T>(in.ptr + (in.len - ns), ns),
           std::span<T>(out.ptr, n));
    detail::zero_run(out, n, out.len - n);
    return true;
  }
  // The synthesis reads the lane's halves itself.
  template <class Op, class S, class T>
  static bool in_place(const Op& op, S& s, StridedSlice<T> lane)
    requires requires(std::span<const T> a, std::span<T> x) { op.run(a, a, x); }
  {
    if (lane.stride != 1) return false;
    const std::uint64_t nf = first_part(s).size(), ns = second_part(s).size(), len = lane.len;
    if (nf + ns > len) invalid_stack_lengths(nf, ns, len, std::source_location::current());
    op.run(std::span<const T>(lane.ptr, nf), std::span<const T>(lane.ptr + (len - ns), ns),
           signal_part(s).span());
    CopyPad::lane(lane, s);
    return true;
  }
};

template <> struct DirectLane<Deinterleave, Stack> {
  // The input lane is split straight into the output lane's halves, where
  // the lifting steps then run.
  template <class Op, class S, class T>
  static bool pair(const Op& op, S& s, StridedSlice<const T> in, StridedSlice<T> out)
    requires requires(std::span<T> h) { op.run(h, h); }
  {
    if (out.stride != 1) return false;
    const std::uint64_t ne = first_part(s).size(), no = second_part(s).size(), m = out.len;
    const auto here = std::source_location::current();
    detail::check_deinterleave_lengths(in.len, ne, no, here);
    if (ne + no > m) invalid_stack_lengths(ne, no, m, here);
    T* evens = out.ptr;
    T* odds = out.ptr + (m - no);
    detail::deinterleave(in, evens, ne, odds, no);
    op.run(std::span<T>(evens, ne), std::span<T>(odds, no));
    detail::zero_run(out, ne, m - ne - no);
    return true;
  }
};

// --- Jobs -----------------------------------------------------------------------

// One lane job in its four call forms: an in-place lane, an (input lane,
// output lane) pair of a first pass, an in-place chunk and a chunk pair.
// `op` applies the call's one-level operation to the scratch: op(s) for a
// lane scratch, op(s, k) for lane k of a chunk scratch.  A chunk is gathered
// whole before the first operation and scattered after the last, so in-place
// chunks never read what they have written.
template <class Gather, class Scatter> struct Movement {
  template <class Op, class S, class T>
  void operator()(const Op& op, S& s, StridedSlice<T> lane) const {
    if constexpr (requires { DirectLane<Gather, Scatter>::in_place(op, s, lane); })
      if (DirectLane<Gather, Scatter>::in_place(op, s, lane)) return;
    Gather::lane(lane.as_const(), s);
    op(s);
    Scatter::lane(lane, s);
  }
  template <class Op, class S, class T>
  void operator()(const Op& op, S& s, StridedSlice<const T> in, StridedSlice<T> out) const {
    if constexpr (requires { DirectLane<Gather, Scatter>::pair(op, s, in, out); })
      if (DirectLane<Gather, Scatter>::pair(op, s, in, out)) return;
    Gather::lane(in, s);
    op(s);
    Scatter::lane(out, s);
  }
  template <class Op, class S, class T, std::size_t N>
  void operator()(const Op& op, S& s, const ChunkStridedSlice<T, N>& chunk) const {
    Gather::chunk(chunk.as_const(), s);
    for (std::size_t k = 0; k < N; ++k) op(s, k);
    Scatter::chunk(chunk, s);
  }
  template <class Op, class S, class T, std::size_t N>
  void operator()(const Op& op, S& s, const ChunkStridedSlice<const T, N>& in,
                  const ChunkStridedSlice<T, N>& out) const {
    Gather::chunk(in, s);
    for (std::size_t k = 0; k < N; ++k) op(s, k);
    Scatter::chunk(out, s);
  }
};

}  // namespace vorl::utils
