#pragma once
// One lane as a job sees it, and the sequential walk over a stretch of lanes.
//
// Every type here is generic over E, the element type as seen through the
// view: `const T` for lanes of a read-only input, `T` for writable lanes of
// an output or workspace.  One body serves both flavours.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "iter/array_info.hpp"
#include "iter/bulk.hpp"
#include "iter/prefetch.hpp"
#include "panic.hpp"

namespace vorl::iter {

namespace detail {
[[noreturn]] void slice_too_long(std::uint64_t buffer_len, std::uint64_t lane_len,
                                 std::source_location where);
}  // namespace detail

// One lane: element j (j < len) lies at ptr + j * stride; stride may be
// negative or zero.
template <class E> struct StridedSlice {
  using value_type = std::remove_const_t<E>;

  E* ptr = nullptr;
  std::uint64_t len = 0;
  std::int64_t stride = 0;

  std::uint64_t size() const { return len; }
  E& operator[](std::uint64_t j) const { return ptr[static_cast<std::int64_t>(j) * stride]; }
  StridedSlice<const value_type> as_const() const { return {ptr, len, stride}; }

  // Copies the lane's first buffer.size() elements into the buffer.  For
  // stride 0 that is buffer.size() copies of the lane's one element.
  void copy_into(std::span<value_type> buffer,
                 std::source_location where = std::source_location::current()) const {
    const std::uint64_t m = buffer.size();
    if (m > len) detail::slice_too_long(m, len, where);
    value_type* out = buffer.data();
    if (stride == 1) {
      bulk_copy(ptr, m, out);
    } else {
      for (std::uint64_t j = 0; j < m; ++j) {
        prefetch_row_ahead(&(*this)[j], stride);
        out[j] = (*this)[j];
      }
    }
  }

  // Writes the buffer into the lane's first buffer.size() positions and zero
  // into every later one.
  void copy_from(std::span<const value_type> buffer,
                 std::source_location where = std::source_location::current()) const
    requires(!std::is_const_v<E>)
  {
    const std::uint64_t m = buffer.size();
    if (m > len) detail::slice_too_long(m, len, where);
    const value_type* in = buffer.data();
    if (stride == 1) {
      bulk_copy(in, m, ptr);
      bulk_fill(ptr + m, len - m, value_type{});
    } else {
      std::uint64_t j = 0;
      for (; j < m; ++j) {
        prefetch_row_ahead(&(*this)[j], stride);
        (*this)[j] = in[j];
      }
      for (; j < len; ++j) {
        prefetch_row_ahead(&(*this)[j], stride);
        (*this)[j] = value_type{};
      }
    }
  }
};

namespace strided_slice {

// The sequential walk over lanes [start, end) of a lane set, moved along by
// an odometer over the lane multi-index: no division per lane.  The walk
// keeps its own copies of the lane shape and strides.
template <class E> class LaneWalk {
 public:
  LaneWalk(E* data, const ArrayInfo& info, std::uint64_t start, std::uint64_t end)
      : shape_(info.shape),
        strides_(info.strides),
        index_(unravel(start, info.shape)),
        data_(data),
        lane_len_(info.lane_len),
        lane_stride_(info.lane_stride),
        remaining_(end - start) {
    // Two's-complement sum: offsets of reversed views are negative.
    std::uint64_t off = 0;
    for (std::size_t k = 0; k < index_.size(); ++k)
      off += index_[k] * static_cast<std::uint64_t>(strides_[k]);
    offset_ = static_cast<std::int64_t>(off);
  }

  // Lanes still to be yielded.
  std::uint64_t remaining() const { return remaining_; }
  std::uint64_t lane_len() const { return lane_len_; }
  std::int64_t lane_stride() const { return lane_stride_; }
  E* data() const { return data_; }
  // Element offset of the next lane from data().
  std::int64_t offset() const { return offset_; }

  // The next lane, or nothing once `remaining` lanes have been yielded.
  std::optional<StridedSlice<E>> next() {
    if (remaining_ == 0) return std::nullopt;
    StridedSlice<E> lane{data_ + offset_, lane_len_, lane_stride_};
    advance();
    --remaining_;
    return lane;
  }

  // Moves the odometer to the next lane number without yielding.  Callers
  // that take lanes in groups (chunks) keep `remaining` themselves.
  void advance() {
    for (std::size_t k = index_.size(); k-- > 0;) {
      offset_ += strides_[k];
      if (++index_[k] < shape_[k]) return;
      offset_ -= static_cast<std::int64_t>(shape_[k]) * strides_[k];
      index_[k] = 0;
    }
  }
  void consume(std::uint64_t lanes) { remaining_ -= lanes; }

 private:
  std::vector<std::uint64_t> shape_;
  std::vector<std::int64_t> strides_;
  std::vector<std::uint64_t> index_;
  E* data_;
  std::int64_t offset_ = 0;
  std::uint64_t lane_len_;
  std::int64_t lane_stride_;
  std::uint64_t remaining_;
};

template <class T> using IterLanes = LaneWalk<const T>;
template <class T> using IterLanesMut = LaneWalk<T>;

// One stretch of an in-place pass: job(scratch, lane) for every lane, in
// increasing lane number.
template <class E, class Job, class Scratch>
void fold_lanes(LaneWalk<E>& walk, Job& job, Scratch& scratch) {
  while (auto lane = walk.next()) job(scratch, *lane);
}

// One stretch of a first pass: job(scratch, input lane, output lane) for the
// k-th lanes of both walks, as many times as the shorter walk has lanes.
template <class I, class O, class Job, class Scratch>
void fold_lane_pairs(LaneWalk<I>& input, LaneWalk<O>& output, Job& job, Scratch& scratch) {
  for (;;) {
    auto in = input.next();
    if (!in) return;
    auto out = output.next();
    if (!out) return;
    job(scratch, *in, *out);
  }
}

namespace parallel {

// A range [start, end) of single lanes of one array, as handed to the
// worker pool.  The remainder part of a chunked lane set.
template <class E> struct ParLanes {
  E* data = nullptr;
  ArrayInfo info;
  std::uint64_t start = 0;
  std::uint64_t end = 0;

  std::uint64_t len() const { return end - start; }
  // The walk over lanes [start + begin, start + end_), clamped to this range.
  LaneWalk<E> walk(std::uint64_t begin, std::uint64_t end_) const {
    const std::uint64_t b = std::min(start + begin, end);
    return LaneWalk<E>(data, info, b, std::max(b, std::min(start + end_, end)));
  }
};

template <class T> using ParIterLanes = ParLanes<const T>;
template <class T> using ParIterLanesMut = ParLanes<T>;

}  // namespace parallel
}  // namespace strided_slice

using strided_slice::LaneWalk;

}  // namespace vorl::iter
