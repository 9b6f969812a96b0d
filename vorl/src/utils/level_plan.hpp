#pragma once
// The level plan shared by every multilevel driver: which axis is
// transformed at which level, over which leading block, with which lengths.
//
// A call has a signal shape (what the analysis reads, what the synthesis
// rebuilds) and a packed shape (what the analysis writes; equal to the
// signal shape for the lifting and the periodic transforms).  Level l starts
// from a state (cur, ext): cur is the block of samples the level transforms,
// ext the region its coefficients fill.  The distinct axes of the call are
// visited in ascending order, the same at every level, so identical calls
// give identical bits.
//
// Levels after the first one that transforms no axis change nothing, so the
// plan ends there; a level that leaves `cur` unchanged (the fixed point of
// wide discrete filters) repeats on a region that shrinks by the same amount
// each level, and the plan answers those levels in closed form.  Any level
// count is planned in time and memory independent of the count.
//
// Far beyond the maximum level the packed region of a level is mostly gaps:
// it holds the coefficients of every coarser level to come, while the
// level's own block stays a few samples wide.  Such a level runs on a
// compact copy (its approximation and detail parts side by side), so that
// its cost follows its coefficients rather than its region.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <vector>

namespace vorl::utils {

// The distinct members of `axes`, ascending.  An axis at or above `rank`
// stops with "index out of bounds: the len is {} but the index is {}".
std::vector<std::size_t> distinct_axes(std::span<const std::uint64_t> axes, std::size_t rank,
                                       std::source_location where);

// One level along one axis of current block length n.
struct AxisSplit {
  std::uint64_t first;   // approximation (even) coefficients
  std::uint64_t second;  // detail (odd) coefficients
  bool transformed;      // whether the level runs a pass along the axis
};

// The per-family rules of a level.
class LevelRule {
 public:
  // ceil(n/2) | floor(n/2); a pass runs when n >= 3.  Every axis longer than
  // 1 shrinks to ceil(n/2) after each level, transformed or not.
  static LevelRule lifting();
  // ceil(n/2) | floor(n/2); a pass runs when n >= 3; only transformed axes
  // shrink.
  static LevelRule periodic();
  // B | B with B = coeff_len(n, width); a pass runs when B >= 2; only
  // transformed axes shrink, the region by B.
  static LevelRule packed(std::uint64_t width);

  AxisSplit split(std::uint64_t n) const;
  // Whether an axis of block length n shrinks after a level.
  bool shrinks(std::uint64_t n) const;

 private:
  enum class Kind : std::uint8_t { Lifting, Periodic, Packed };
  LevelRule(Kind kind, std::uint64_t width) : kind_(kind), width_(width) {}
  Kind kind_;
  std::uint64_t width_;
};

// One pass: the lanes of the leading block `block` along `axis`.
struct Pass {
  std::size_t axis;
  std::vector<std::uint64_t> block;
  std::uint64_t n;       // signal samples per lane: read (analysis) or rebuilt (synthesis)
  std::uint64_t first;   // coefficient lengths of the lane
  std::uint64_t second;
};

// Where the compact copy of a level lies in its packed region: along axis a,
// compact positions from split[a] on (the detail part) lie shift[a] further
// on (past the gap); the others lie where they are.
struct Placement {
  std::vector<std::uint64_t> split;
  std::vector<std::uint64_t> shift;
  std::uint64_t position(std::size_t axis, std::uint64_t i) const { return i < split[axis] ? i : i + shift[axis]; }
};

// A level run on a compact copy.
struct CompactLevel {
  std::vector<std::uint64_t> block;  // the level's block: what the analysis reads, the synthesis rebuilds
  std::vector<std::uint64_t> live;   // the copy's extents: each part once, no gaps
  Placement placement;               // where the copy lies in the level's region
};

// Levels whose packed region holds more than this many times the elements of
// their compact copy run on the copy.  Up to the maximum level a region is
// hardly larger than its copy.
inline constexpr double COMPACT_GAP_RATIO = 4.0;

enum class Layout : std::uint8_t { Packed, Compact };

class LevelPlan {
 public:
  LevelPlan(LevelRule rule, std::span<const std::uint64_t> axes, std::vector<std::uint64_t> signal_shape,
            std::vector<std::uint64_t> packed_shape, std::uint64_t level,
            std::source_location where = std::source_location::current());

  // Levels that run at least one pass: the first levels() of the requested.
  std::uint64_t levels() const { return levels_; }
  // The first distinct_levels() levels hold every lane length of the call:
  // the levels after them repeat the last one's (the fixed point).
  std::uint64_t distinct_levels() const { return std::min<std::uint64_t>(levels_, states_.size()); }
  const std::vector<std::size_t>& axes() const { return axes_; }
  const std::vector<std::uint64_t>& signal_shape() const { return states_.front().cur; }
  const std::vector<std::uint64_t>& packed_shape() const { return states_.front().ext; }

  // Whether the analysis passes of the first level rewrite every position
  // of the packed shape.  They do unless an axis untransformed at level 1
  // has a packed extent beyond its signal extent (width 2, tiny extents).
  bool first_level_covers_packed_shape() const;

  // The passes of level l (0 = finest, l < levels()), in axis order, over
  // the packed region or over the level's compact copy.
  // Analysis: the region grows to the level's extent axis by axis.
  // Synthesis: it shrinks back to the rebuilt length axis by axis.
  std::vector<Pass> analysis_passes(std::uint64_t l, Layout layout = Layout::Packed) const;
  std::vector<Pass> synthesis_passes(std::uint64_t l, Layout layout = Layout::Packed) const;

  // Whether level l runs on its compact copy (COMPACT_GAP_RATIO).
  bool runs_compact(std::uint64_t l) const;
  CompactLevel compact_level(std::uint64_t l) const;

 private:
  struct State {
    std::vector<std::uint64_t> cur;
    std::vector<std::uint64_t> ext;
  };
  State state(std::uint64_t l) const;
  // The compact copy's extents: both parts along each axis the level
  // transforms, the block elsewhere.
  std::vector<std::uint64_t> live_extents(const std::vector<std::uint64_t>& cur) const;
  std::vector<Pass> analysis_passes(const State& s, const std::vector<std::uint64_t>& ext) const;
  std::vector<Pass> synthesis_passes(const State& s, const std::vector<std::uint64_t>& ext) const;

  LevelRule rule_;
  std::vector<std::size_t> axes_;
  std::vector<State> states_;          // levels 0 .. states_.size() - 1
  std::vector<std::uint64_t> shrink_;  // per-level region shrink after the last state
  std::uint64_t levels_ = 0;
};

}  // namespace vorl::utils
