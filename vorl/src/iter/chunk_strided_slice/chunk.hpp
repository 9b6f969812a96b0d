#pragma once
// A lane chunk: N lanes with consecutive lane numbers, handed to one job
// call.  N = 32 bytes / element size, so that where the lanes are neighbours
// in memory one position of all N lanes is a single 32-byte row.
//
// Generic over E = `const T` (lanes of an input) or `T` (writable lanes).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <type_traits>

#include "iter/array_info.hpp"
#include "iter/prefetch.hpp"
#include "iter/strided_slice.hpp"
#include "panic.hpp"

namespace vorl::iter::chunk_strided_slice {

using vorl::iter::chunk_width_v;

enum class ChunkLayout : std::uint8_t {
  ContiguousLanes,  // stride 1: lane k is one run at data + offsets[k]
  AdjacentLanes,    // offsets[k] = offsets[0] + k: row i is one run of N elements
  General,          // row i is N separate elements
};

namespace detail {
[[noreturn]] void unequal_buffers(const char* which, std::source_location where);
}  // namespace detail

template <class E, std::size_t N> struct AdjacentRow {
  E* p;
  E& operator[](std::size_t k) const { return p[k]; }
  E* data() const { return p; }  // N contiguous elements
};

// A Row of the position walk refers to the walk's offsets and is valid while
// the walk lives.
template <class E, std::size_t N> struct GeneralRow {
  E* data;
  std::int64_t row_offset;
  const std::int64_t* offsets;
  E& operator[](std::size_t k) const { return data[offsets[k] + row_offset]; }
};

// Walk over the rows 0 .. length-1 of a chunk, whatever the stride (zero and
// negative included).  Adjacent: the row walk, valid when the lanes are
// neighbours, row i being the N contiguous elements at
// data + offsets[0] + i * stride.  Otherwise the position walk, row i being
// the N elements at data + offsets[k] + i * stride.
template <class E, std::size_t N, bool Adjacent> class ChunkRows {
 public:
  using Row = std::conditional_t<Adjacent, AdjacentRow<E, N>, GeneralRow<E, N>>;

  ChunkRows(E* data, const std::array<std::int64_t, N>& offsets, std::int64_t stride,
            std::uint64_t rows)
      : data_(data), offsets_(offsets), stride_(stride), len_(rows) {}

  // Rows not yet yielded.
  std::uint64_t remaining() const { return len_ - pos_; }
  std::optional<Row> next() {
    if (pos_ >= len_) return std::nullopt;
    const std::int64_t row_offset = static_cast<std::int64_t>(pos_++) * stride_;
    prefetch_row_ahead(data_ + offsets_[0] + row_offset, stride_);
    if constexpr (Adjacent) {
      return Row{data_ + offsets_[0] + row_offset};
    } else {
      prefetch_row_ahead(data_ + offsets_[N - 1] + row_offset, stride_);
      return Row{data_, row_offset, offsets_.data()};
    }
  }
  // Skips k rows and yields the next; ends the walk when fewer remain.
  std::optional<Row> nth(std::uint64_t k) {
    if (k >= remaining()) {
      pos_ = len_;
      return std::nullopt;
    }
    pos_ += k;
    return next();
  }

 private:
  E* data_;
  std::array<std::int64_t, N> offsets_;
  std::int64_t stride_;
  std::uint64_t len_;
  std::uint64_t pos_ = 0;
};

template <class E, std::size_t N> using AdjacentRows = ChunkRows<E, N, true>;
template <class E, std::size_t N> using GeneralRows = ChunkRows<E, N, false>;

template <class E, std::size_t N = chunk_width_v<std::remove_const_t<E>>>
struct ChunkStridedSlice {
  using value_type = std::remove_const_t<E>;
  static constexpr std::size_t width = N;

  E* data = nullptr;                     // the array's element at offset 0
  std::array<std::int64_t, N> offsets{};  // lane k starts at data + offsets[k]
  std::uint64_t length = 0;               // positions per lane
  std::int64_t stride = 0;                // between positions; may be <= 0

  bool lanes_adjacent() const {
    for (std::size_t k = 1; k < N; ++k)
      if (offsets[k] != offsets[0] + static_cast<std::int64_t>(k)) return false;
    return true;
  }
  ChunkLayout layout() const {
    if (stride == 1) return ChunkLayout::ContiguousLanes;
    return lanes_adjacent() ? ChunkLayout::AdjacentLanes : ChunkLayout::General;
  }

  // Position i of lane k.
  E& at(std::size_t k, std::uint64_t i) const {
    return data[offsets[k] + static_cast<std::int64_t>(i) * stride];
  }
  StridedSlice<E> lane(std::size_t k) const { return {data + offsets[k], length, stride}; }
  ChunkStridedSlice<const value_type, N> as_const() const {
    return {data, offsets, length, stride};
  }

  // Row walk; only meaningful when lanes_adjacent().
  AdjacentRows<E, N> adjacent_rows() const { return {data, offsets, stride, length}; }
  // Position walk; valid for every layout.
  GeneralRows<E, N> general_rows() const { return {data, offsets, stride, length}; }
  // Calls f with the row walk when the lanes are adjacent, else with the
  // position walk; both offer remaining(), next(), nth() and row[k].
  template <class F> decltype(auto) with_rows(F&& f) const {
    if (lanes_adjacent()) return f(adjacent_rows());
    return f(general_rows());
  }

  // Gathers position i < sink[0].size() of lane k into sink[k][i].
  template <class B>
  void copy_into(std::array<B, N>& sink,
                 std::source_location where = std::source_location::current()) const {
    const std::uint64_t no = check_buffers(sink, "sink", where);
    std::array<value_type*, N> out;
    for (std::size_t k = 0; k < N; ++k) out[k] = sink[k].data();
    switch (layout()) {
      case ChunkLayout::ContiguousLanes:
        for (std::size_t k = 0; k < N; ++k) std::copy_n(data + offsets[k], no, out[k]);
        break;
      case ChunkLayout::AdjacentLanes: {
        const E* first = data + offsets[0];
        for (std::uint64_t i = 0; i < no; ++i) {
          const E* row = first + static_cast<std::int64_t>(i) * stride;
          prefetch_row_ahead(row, stride);
          for (std::size_t k = 0; k < N; ++k) out[k][i] = row[k];
        }
        break;
      }
      case ChunkLayout::General:
        for (std::uint64_t i = 0; i < no; ++i) {
          prefetch_general_row(i);
          for (std::size_t k = 0; k < N; ++k) out[k][i] = at(k, i);
        }
        break;
    }
  }

  // Scatters source[k] into the first positions of lane k and sets every
  // later position to zero.
  template <class B>
  void copy_from(const std::array<B, N>& source,
                 std::source_location where = std::source_location::current()) const
    requires(!std::is_const_v<E>)
  {
    const std::uint64_t no = check_buffers(source, "source", where);
    std::array<const value_type*, N> in;
    for (std::size_t k = 0; k < N; ++k) in[k] = source[k].data();
    switch (layout()) {
      case ChunkLayout::ContiguousLanes:
        for (std::size_t k = 0; k < N; ++k) {
          std::copy_n(in[k], no, data + offsets[k]);
          std::fill(data + offsets[k] + no, data + offsets[k] + length, value_type{});
        }
        break;
      case ChunkLayout::AdjacentLanes: {
        E* first = data + offsets[0];
        std::uint64_t i = 0;
        for (; i < no; ++i) {
          E* row = first + static_cast<std::int64_t>(i) * stride;
          prefetch_row_ahead(row, stride);
          for (std::size_t k = 0; k < N; ++k) row[k] = in[k][i];
        }
        for (; i < length; ++i) {
          E* row = first + static_cast<std::int64_t>(i) * stride;
          prefetch_row_ahead(row, stride);
          for (std::size_t k = 0; k < N; ++k) row[k] = value_type{};
        }
        break;
      }
      case ChunkLayout::General: {
        std::uint64_t i = 0;
        for (; i < no; ++i) {
          prefetch_general_row(i);
          for (std::size_t k = 0; k < N; ++k) at(k, i) = in[k][i];
        }
        for (; i < length; ++i) {
          prefetch_general_row(i);
          for (std::size_t k = 0; k < N; ++k) at(k, i) = value_type{};
        }
        break;
      }
    }
  }

 private:
  // Lanes of a general chunk mostly form one or two runs: the first and the
  // last lane cover their lines.
  void prefetch_general_row(std::uint64_t i) const {
    prefetch_row_ahead(&at(0, i), stride);
    prefetch_row_ahead(&at(N - 1, i), stride);
  }

  template <class B>
  std::uint64_t check_buffers(const std::array<B, N>& bufs, const char* which,
                              std::source_location where) const {
    const std::uint64_t no = bufs[0].size();
    if (no > length) vorl::iter::detail::slice_too_long(no, length, where);
    for (std::size_t k = 1; k < N; ++k)
      if (bufs[k].size() != no) detail::unequal_buffers(which, where);
    return no;
  }
};

template <class T> using ChunkIn = ChunkStridedSlice<const T>;  // read-only chunk
template <class T> using ChunkOut = ChunkStridedSlice<T>;       // writable chunk

// Writes rows from the walk's current row on: element k of the j-th row
// written = buffers[k][first + j].  Stops after `count` rows (decremented in
// place) or when the walk ends; leaves the walk at the first row not written.
// Returns true when it stopped because `count` reached zero.  The buffers'
// lengths are not checked.
template <class Rows, class B, std::size_t N>
bool store_chunk_rows(Rows& rows, std::uint64_t& count, const std::array<B, N>& buffers,
                      std::uint64_t first) {
  for (std::uint64_t j = first; count > 0; ++j, --count) {
    auto row = rows.next();
    if (!row) return false;
    for (std::size_t k = 0; k < N; ++k) (*row)[k] = buffers[k].data()[j];
  }
  return true;
}

// The other direction: buffers[k][first + j] = element k of the j-th row read.
template <class Rows, class B, std::size_t N>
bool load_chunk_rows(Rows& rows, std::uint64_t& count, std::array<B, N>& buffers,
                     std::uint64_t first) {
  for (std::uint64_t j = first; count > 0; ++j, --count) {
    auto row = rows.next();
    if (!row) return false;
    for (std::size_t k = 0; k < N; ++k) buffers[k].data()[j] = (*row)[k];
  }
  return true;
}

}  // namespace vorl::iter::chunk_strided_slice
