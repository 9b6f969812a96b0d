#pragma once
// Discrete passes along a strided axis, run on strips.  Where the block's
// lanes are neighbours along another axis (`across`, of unit stride in every
// array of the pass), runs of them form strips (iter::Strip) whose rows are
// long contiguous runs; the strip forms of the operations read and write
// those rows directly, so a strided pass streams whole rows instead of
// gathering lanes through scratch.
//
//   first pass of an analysis    input rows -> output rows [s | zeros | d]
//   in-place analysis            rows -> scratch s, d -> rows
//   in-place synthesis           rows s, d -> scratch x -> rows [x | zeros]
//   last pass of a synthesis     work rows s, d -> output rows [x | zeros]
//
// The lifting transform splits rows into even and odd halves (in the output,
// or in scratch when in place), lifts them in place, and interleaves them
// back from scratch.
//
// Every lane gets the values the lane route would give it (the strip forms
// match the lane forms bit for bit).  A pass takes this route only where it
// applies (see plan_strips); otherwise the lane machinery runs it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <vector>

#include "iter/parallel.hpp"
#include "iter/pool.hpp"
#include "iter/scratch.hpp"
#include "iter/strided_slice.hpp"
#include "iter/strip.hpp"
#include "ndarray.hpp"
#include "utils/level_plan.hpp"
#include "utils/messages.hpp"
#include "utils/moves.hpp"

namespace vorl::utils::strips {

using iter::Strip;

// Bytes of one strip row at most: whole pages of neighbouring elements.
inline constexpr std::uint64_t ROW_BYTES = 4096;
// Bytes of one row at least; blocks narrower than this stay with the lanes.
inline constexpr std::uint64_t MIN_ROW_BYTES = 64;
// Scratch of an in-place strip at most.
inline constexpr std::uint64_t SCRATCH_BYTES = std::uint64_t{2} << 20;
// Strips per worker a pass aims for, so that the pool can balance them.
inline constexpr std::uint64_t STRIPS_PER_WORKER = 4;

// The strips of one pass: every index of the block's other axes (`outer`)
// and, along `across`, runs of `width` lanes (the last one shorter).
struct StripPlan {
  std::size_t axis = 0, across = 0;
  std::uint64_t width = 0, runs = 0, count = 0;
  std::vector<std::size_t> outer;
  std::vector<std::uint64_t> outer_extent;

  // Element offset of strip k's first lane in an array of `strides`.
  std::int64_t offset(std::uint64_t k, const std::vector<std::int64_t>& strides) const {
    std::uint64_t rest = k / runs;
    std::int64_t off = static_cast<std::int64_t>((k % runs) * width) * strides[across];
    for (std::size_t j = outer.size(); j-- > 0;) {
      off += static_cast<std::int64_t>(rest % outer_extent[j]) * strides[outer[j]];
      rest /= outer_extent[j];
    }
    return off;
  }
  std::uint64_t lanes(std::uint64_t k, std::uint64_t extent) const {
    return std::min(width, extent - (k % runs) * width);
  }
};

// Whether a pass along `axis` over the lanes of `block`, in arrays of these
// strides, runs on strips, and how.  scratch_rows: rows of scratch per lane
// (in-place passes), 0 for none.
inline std::optional<StripPlan> plan_strips(std::size_t axis, const std::vector<std::uint64_t>& block,
                                            std::size_t element_bytes,
                                            const std::vector<const std::vector<std::int64_t>*>& strides,
                                            std::uint64_t scratch_rows) {
  const std::size_t ndim = block.size();
  if (ndim < 2) return std::nullopt;
  for (const auto* s : strides)
    if (s->size() != ndim) return std::nullopt;
  for (const auto e : block)
    if (e == 0) return std::nullopt;  // the lane machinery reports empty blocks
  bool strided = false;
  for (const auto* s : strides) strided = strided || (*s)[axis] != 1;
  if (!strided) return std::nullopt;
  // The innermost axis of unit stride in every array.
  std::optional<std::size_t> across;
  for (std::size_t a = ndim; a-- > 0;) {
    if (a == axis) continue;
    bool unit = true;
    for (const auto* s : strides) unit = unit && (*s)[a] == 1;
    if (unit) {
      across = a;
      break;
    }
  }
  if (!across) return std::nullopt;
  const std::uint64_t extent = block[*across];
  const std::uint64_t min_lanes = std::max<std::uint64_t>(1, MIN_ROW_BYTES / element_bytes);
  if (extent < min_lanes) return std::nullopt;
  std::uint64_t width = std::max<std::uint64_t>(min_lanes, ROW_BYTES / element_bytes);
  if (scratch_rows > 0) {
    const std::uint64_t room = SCRATCH_BYTES / (scratch_rows * element_bytes);
    if (room < min_lanes) return std::nullopt;
    width = std::min(width, room);
  }
  StripPlan plan;
  plan.axis = axis;
  plan.across = *across;
  std::uint64_t outer_count = 1;
  for (std::size_t a = 0; a < ndim; ++a) {
    if (a == axis || a == *across) continue;
    plan.outer.push_back(a);
    plan.outer_extent.push_back(block[a]);
    outer_count *= block[a];
  }
  // Narrower strips where there would be too few to keep the pool busy.
  const std::uint64_t wanted = STRIPS_PER_WORKER * iter::pool::current_num_threads();
  if (outer_count * ((extent + width - 1) / width) < wanted) {
    const std::uint64_t runs = (wanted + outer_count - 1) / outer_count;
    width = std::max(min_lanes, std::min(width, (extent + runs - 1) / runs));
  }
  width = std::min(width, extent);
  plan.width = width;
  plan.runs = (extent + width - 1) / width;
  plan.count = outer_count * plan.runs;
  return plan;
}

namespace detail {

// Rows [from, from + count) of a strip: copied from rows of `src` (`lanes`
// elements each), or set to zero.
template <class T>
void put_rows(T* dst, std::ptrdiff_t dst_step, const T* src, std::ptrdiff_t src_step, std::uint64_t count,
              std::uint64_t lanes) {
  for (std::uint64_t i = 0; i < count; ++i)
    std::copy_n(src + static_cast<std::ptrdiff_t>(i) * src_step, lanes, dst + static_cast<std::ptrdiff_t>(i) * dst_step);
}
template <class T> void zero_rows(T* dst, std::ptrdiff_t step, std::uint64_t count, std::uint64_t lanes) {
  for (std::uint64_t i = 0; i < count; ++i) std::fill_n(dst + static_cast<std::ptrdiff_t>(i) * step, lanes, T{});
}

// Runs body(k, lanes, scratch) for every strip of the plan over the pool.
template <class T, class Body>
void for_each_strip(const StripPlan& plan, std::uint64_t extent, std::uint64_t scratch_per_lane,
                    std::uint64_t rows, const Body& body) {
  std::vector<std::optional<iter::AlignedBuffer<T>>> slots(iter::pool::current_num_threads());
  iter::pool::for_each_stretch(
      plan.count,
      [&](std::uint64_t b, std::uint64_t e) {
        T* scratch = nullptr;
        if (scratch_per_lane > 0) {
          auto& slot = slots[iter::pool::worker_index()];
          if (!slot) slot.emplace(scratch_per_lane * plan.width);
          scratch = slot->data();
        }
        for (std::uint64_t k = b; k < e; ++k) body(k, plan.lanes(k, extent), scratch);
      },
      plan.width * rows);
}

}  // namespace detail

namespace detail {

// The lifting transform's halves: row i of a strip of n rows goes to row
// i / 2 of the evens (i even) or of the odds (i odd), and back.
template <class T>
void split_rows(const T* src, std::ptrdiff_t step, std::uint64_t n, T* evens, std::ptrdiff_t es, T* odds,
                std::ptrdiff_t os, std::uint64_t lanes) {
  for (std::uint64_t i = 0; i < n; ++i) {
    T* dst = i % 2 ? odds + static_cast<std::ptrdiff_t>(i / 2) * os : evens + static_cast<std::ptrdiff_t>(i / 2) * es;
    std::copy_n(src + static_cast<std::ptrdiff_t>(i) * step, lanes, dst);
  }
}
template <class T>
void weave_rows(T* dst, std::ptrdiff_t step, std::uint64_t n, const T* evens, std::ptrdiff_t es, const T* odds,
                std::ptrdiff_t os, std::uint64_t lanes) {
  for (std::uint64_t i = 0; i < n; ++i) {
    const T* src =
        i % 2 ? odds + static_cast<std::ptrdiff_t>(i / 2) * os : evens + static_cast<std::ptrdiff_t>(i / 2) * es;
    std::copy_n(src, lanes, dst + static_cast<std::ptrdiff_t>(i) * step);
  }
}

}  // namespace detail

// How a pass's lanes are split and joined: the discrete transform reads the
// signal and writes [first | zeros | second]; the lifting transform splits
// the lane into evens (first) and odds (second), transforms them in place,
// and interleaves them back.
enum class Family { Discrete, Lifting };

// Analysis of lanes of `input` (in_len long) into the lanes of out_block of
// `output`, which differ along p.axis only; in_place: output is input's own
// memory.  Returns false where strips do not apply.
template <Family F, class T, class Op>
bool analysis_pass(const Pass& p, const Op& op, const NdView<const T>& input, std::uint64_t in_len,
                   const NdView<T>& output, const std::vector<std::uint64_t>& out_block, bool in_place,
                   std::source_location where) {
  const std::uint64_t n = p.n, nf = p.first, ns = p.second, m = out_block[p.axis];
  const auto plan =
      plan_strips(p.axis, out_block, sizeof(T), {&input.strides, &output.strides}, in_place ? nf + ns : 0);
  if (!plan) return false;
  if (F == Family::Lifting) vorl::utils::detail::check_deinterleave_lengths(n, nf, ns, where);
  if (nf + ns > m) invalid_stack_lengths(nf, ns, m, where);
  if (n > in_len) iter::detail::slice_too_long(n, in_len, where);
  const std::ptrdiff_t xs = input.strides[p.axis], ys = output.strides[p.axis];
  detail::for_each_strip<T>(*plan, out_block[plan->across], in_place ? nf + ns : 0, m,
                            [&](std::uint64_t k, std::uint64_t lanes, T* scratch) {
    const T* x = input.data + plan->offset(k, input.strides);
    T* y = output.data + plan->offset(k, output.strides);
    // The halves are computed where they land: in the output, or in scratch
    // when the lanes are rewritten in place.
    const auto step = static_cast<std::ptrdiff_t>(lanes);
    T* a = in_place ? scratch : y;
    T* b = in_place ? scratch + nf * lanes : y + static_cast<std::ptrdiff_t>(m - ns) * ys;
    const std::ptrdiff_t hs = in_place ? step : ys;
    if constexpr (F == Family::Lifting) {
      detail::split_rows(x, xs, n, a, hs, b, hs, lanes);
      op.run(Strip<T>{a, nf, hs, lanes}, Strip<T>{b, ns, hs, lanes});
    } else {
      op.run(Strip<const T>{x, n, xs, lanes}, Strip<T>{a, nf, hs, lanes}, Strip<T>{b, ns, hs, lanes});
    }
    if (in_place) {
      detail::put_rows(y, ys, a, step, nf, lanes);
      detail::put_rows(y + static_cast<std::ptrdiff_t>(m - ns) * ys, ys, b, step, ns, lanes);
    }
    detail::zero_rows(y + static_cast<std::ptrdiff_t>(nf) * ys, ys, m - nf - ns, lanes);
  });
  return true;
}

// Synthesis of the lanes of p.block (of `work`) into the lanes of out_block
// (of `output`, or of work itself when in_place).  The lifting transform
// always works on a scratch copy of the halves, which it rewrites in place.
template <Family F, class T, class Op>
bool synthesis_pass(const Pass& p, const Op& op, const NdView<const T>& work, const NdView<T>& output,
                    const std::vector<std::uint64_t>& out_block, bool in_place, std::source_location where) {
  const std::uint64_t n = p.n, nf = p.first, ns = p.second, len = p.block[p.axis], m = out_block[p.axis];
  const bool scratch_rows = in_place || F == Family::Lifting;
  const auto plan = plan_strips(p.axis, p.block, sizeof(T), {&work.strides, &output.strides}, scratch_rows ? n : 0);
  if (!plan) return false;
  if (F == Family::Lifting) vorl::utils::detail::check_deinterleave_lengths(n, nf, ns, where);
  if (nf + ns > len) invalid_stack_lengths(nf, ns, len, where);
  if (n > m) iter::detail::slice_too_long(n, m, where);
  const std::ptrdiff_t ws = work.strides[p.axis], ys = output.strides[p.axis];
  detail::for_each_strip<T>(*plan, p.block[plan->across], scratch_rows ? n : 0, len,
                            [&](std::uint64_t k, std::uint64_t lanes, T* scratch) {
    const T* w = work.data + plan->offset(k, work.strides);
    T* y = output.data + plan->offset(k, output.strides);
    const Strip<const T> s{w, nf, ws, lanes}, d{w + static_cast<std::ptrdiff_t>(len - ns) * ws, ns, ws, lanes};
    if constexpr (F == Family::Lifting) {
      const auto step = static_cast<std::ptrdiff_t>(lanes);
      T* evens = scratch;
      T* odds = scratch + nf * lanes;
      detail::put_rows(evens, step, s.data, ws, nf, lanes);
      detail::put_rows(odds, step, d.data, ws, ns, lanes);
      op.run(Strip<T>{evens, nf, step, lanes}, Strip<T>{odds, ns, step, lanes});
      detail::weave_rows(y, ys, n, evens, step, odds, step, lanes);
    } else if (in_place) {
      const auto step = static_cast<std::ptrdiff_t>(lanes);
      op.run(s, d, Strip<T>{scratch, n, step, lanes});
      detail::put_rows(y, ys, scratch, step, n, lanes);
    } else {
      op.run(s, d, Strip<T>{y, n, ys, lanes});
    }
    detail::zero_rows(y + static_cast<std::ptrdiff_t>(n) * ys, ys, m - n, lanes);
  });
  return true;
}

}  // namespace vorl::utils::strips
