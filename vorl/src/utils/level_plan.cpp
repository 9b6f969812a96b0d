/*
 * Works out which passes each level of a transform runs. A rule splits a block length into
 * coefficient counts; the constructor applies it level by level and stores (block, region) states
 * until the requested count is reached, nothing is transformed or the block stops changing. The
 * queries take a level's state from there, in closed form past the last stored one, and derive its
 * passes, compact extents and placement. They expect a level below levels().
 */
#include "utils/level_plan.hpp"

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <utility>
#include <vector>

#include "lib.hpp"
#include "utils/messages.hpp"

namespace vorl::utils {

std::vector<std::size_t> distinct_axes(std::span<const std::uint64_t> axes, std::size_t rank,
                                       std::source_location where) {
  std::vector<bool> listed(rank, false);
  for (auto a : axes) {
    if (a >= rank) index_out_of_bounds(rank, a, where);
    // Marking collapses duplicates, and the scan below yields ascending order: {2, 0, 2} at rank 3
    // gives {0, 2}.
    listed[a] = true;
  }
  std::vector<std::size_t> out;
  for (std::size_t a = 0; a < rank; ++a)
    if (listed[a]) out.push_back(a);
  return out;
}

LevelRule LevelRule::lifting() { return {Kind::Lifting, 0}; }
LevelRule LevelRule::periodic() { return {Kind::Periodic, 0}; }
LevelRule LevelRule::packed(std::uint64_t width) { return {Kind::Packed, width}; }

AxisSplit LevelRule::split(std::uint64_t n) const {
  if (kind_ == Kind::Packed) {
    const std::uint64_t b = dwt_coeff_len(n, width_);
    return {b, b, b >= 2};
  }
  // A block of 2 would give one coefficient of each kind; it is left alone.
  return {n - n / 2, n / 2, n >= 3};
}

bool LevelRule::shrinks(std::uint64_t n) const {
  // A lifting axis of length 2 runs no pass yet still shrinks to 1; a periodic one stays at 2.
  if (kind_ == Kind::Lifting) return n > 1;
  return split(n).transformed;
}

LevelPlan::LevelPlan(LevelRule rule, std::span<const std::uint64_t> axes,
                     std::vector<std::uint64_t> signal_shape, std::vector<std::uint64_t> packed_shape,
                     std::uint64_t level, std::source_location where)
    : rule_(rule), axes_(distinct_axes(axes, signal_shape.size(), where)) {
  // distinct_axes checked the signal's rank only, and the same axes index the packed shape.
  for (auto a : axes_)
    if (a >= packed_shape.size()) index_out_of_bounds(packed_shape.size(), a, where);
  states_.push_back({std::move(signal_shape), std::move(packed_shape)});
  while (levels_ < level) {
    State next = states_.back();
    bool any = false;
    for (auto a : axes_) {
      const std::uint64_t n = next.cur[a];
      const AxisSplit s = rule_.split(n);
      any = any || s.transformed;
      if (rule_.shrinks(n)) {
        next.cur[a] = s.first;
        // The details stay at the region's tail, so the next region ends before them: a lifting
        // axis of 5 goes on with block 3 and region 3.
        next.ext[a] -= s.second;
      }
    }
    // Blocks never grow back: once a level transforms nothing, none after
    // it does either.
    if (!any) break;
    ++levels_;
    const State& last = states_.back();
    // Passes ran but the block kept its size, so every later level repeats this one. The per-level
    // shrink is recorded and all requested levels count as run, without storing more states.
    if (next.cur == last.cur) {
      shrink_.resize(next.ext.size());
      for (std::size_t a = 0; a < next.ext.size(); ++a) shrink_[a] = last.ext[a] - next.ext[a];
      levels_ = level;
      break;
    }
    if (levels_ < level) states_.push_back(std::move(next));
  }
}

LevelPlan::State LevelPlan::state(std::uint64_t l) const {
  if (l < states_.size()) return states_[l];
  State s = states_.back();
  // With three stored states, level 5 is the last of them shrunk 5 - 2 = 3 times.
  const std::uint64_t k = l - (states_.size() - 1);
  for (std::size_t a = 0; a < s.ext.size(); ++a) s.ext[a] -= k * shrink_[a];
  return s;
}

bool LevelPlan::first_level_covers_packed_shape() const {
  const State& s = states_.front();
  for (auto a : axes_)
    if (!rule_.split(s.cur[a]).transformed && s.ext[a] != s.cur[a]) return false;
  return true;
}

std::vector<std::uint64_t> LevelPlan::live_extents(const std::vector<std::uint64_t>& cur) const {
  std::vector<std::uint64_t> live = cur;
  for (auto a : axes_) {
    const AxisSplit split = rule_.split(cur[a]);
    if (split.transformed) live[a] = split.first + split.second;
  }
  return live;
}

bool LevelPlan::runs_compact(std::uint64_t l) const {
  const State s = state(l);
  const auto live = live_extents(s.cur);
  // Floating point: the products only need comparing, and may exceed 64 bits
  // where another extent is 0.
  double region = 1, compact = 1;
  for (std::size_t a = 0; a < live.size(); ++a) {
    region *= static_cast<double>(s.ext[a]);
    compact *= static_cast<double>(live[a]);
  }
  return region > COMPACT_GAP_RATIO * compact;
}

CompactLevel LevelPlan::compact_level(std::uint64_t l) const {
  State s = state(l);
  CompactLevel c{{}, live_extents(s.cur), {}};
  // By default all positions lie below the split and stay put; only transformed axes get a gap.
  c.placement.split = c.live;
  c.placement.shift.assign(c.live.size(), 0);
  for (auto a : axes_) {
    const AxisSplit split = rule_.split(s.cur[a]);
    if (!split.transformed) continue;
    c.placement.split[a] = split.first;
    // The gap between the two parts: region 20 with parts of 4 and 4 gives shift 12, so compact
    // position 4 lies at 16.
    c.placement.shift[a] = s.ext[a] - split.first - split.second;
  }
  // Moved last, because the loop above still reads s.cur.
  c.block = std::move(s.cur);
  return c;
}

std::vector<Pass> LevelPlan::analysis_passes(std::uint64_t l, Layout layout) const {
  const State s = state(l);
  return analysis_passes(s, layout == Layout::Packed ? s.ext : live_extents(s.cur));
}

std::vector<Pass> LevelPlan::synthesis_passes(std::uint64_t l, Layout layout) const {
  const State s = state(l);
  return synthesis_passes(s, layout == Layout::Packed ? s.ext : live_extents(s.cur));
}

std::vector<Pass> LevelPlan::analysis_passes(const State& s, const std::vector<std::uint64_t>& ext) const {
  std::vector<Pass> passes;
  // With both axes transformed, block {8, 8} in region {10, 10} gives pass blocks {10, 8}, then
  // {10, 10}.
  std::vector<std::uint64_t> region = s.cur;
  for (auto a : axes_) {
    const std::uint64_t n = region[a];
    const AxisSplit split = rule_.split(n);
    // Lanes of later axes run over the whole extent, coefficients included.
    region[a] = ext[a];
    if (split.transformed) passes.push_back({a, region, n, split.first, split.second});
  }
  return passes;
}

std::vector<Pass> LevelPlan::synthesis_passes(const State& s, const std::vector<std::uint64_t>& ext) const {
  std::vector<Pass> passes;
  // Starts from the full region and narrows: the same extents give {10, 10}, then {8, 10}.
  std::vector<std::uint64_t> region = ext;
  for (auto a : axes_) {
    const std::uint64_t n = s.cur[a];
    const AxisSplit split = rule_.split(n);
    if (!split.transformed) continue;
    passes.push_back({a, region, n, split.first, split.second});
    // Later axes only need the rebuilt part along this one.
    region[a] = n;
  }
  return passes;
}

}  // namespace vorl::utils
