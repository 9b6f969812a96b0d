#pragma once
// dwt_forward: the non-periodic analysis, under a boundary condition or
// under zero extension.  Outputs whose window lies inside the lane go to the
// vector engine; the few at either end read the extended lane term by term,
// in the same order, so no output depends on where it was computed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <source_location>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "dwt/kernels.hpp"
#include "dwt/kernels/common.hpp"

namespace vorl::dwt::detail {

// The signal extended past its ends, evaluated directly.  false: the term is
// skipped (zero extension).
template <class L> struct Extended {
  using R = std::remove_const_t<std::remove_reference_t<decltype(std::declval<L>()(0, 0))>>;
  L x;
  std::size_t n;

  R at(std::uint64_t i, std::size_t ch) const { return x(static_cast<std::int64_t>(i), ch); }

  // How position i outside the lane is found, the same for every channel:
  // Skip (no value: zero extension), Mapped (sample `index`, times -1 when
  // `negate`), or General (worked out per channel by value()).
  enum class Source { Skip, Mapped, General };

  Source source(const ZeroExtension&, std::int64_t, std::uint64_t&, bool&) const { return Source::Skip; }

  Source source(const boundarys::BoundaryCondition& bc, std::int64_t i, std::uint64_t& index, bool& negate) const {
    using BC = boundarys::BoundaryCondition;
    negate = false;
    if (bc == BC::Zero) return Source::Skip;
    // Within one length of the lane the rules reflect or wrap once: the part
    // they give is found here without get_parts' divisions.
    const auto sn = static_cast<std::int64_t>(n);
    if (bc == BC::Smooth || i < -sn || i >= 2 * sn) return Source::General;
    const bool left = i < 0;
    switch (bc) {
      case BC::Periodic:
        index = static_cast<std::uint64_t>(left ? i + sn : i - sn);
        return Source::Mapped;
      case BC::Constant:
        index = left ? 0 : n - 1;
        return Source::Mapped;
      case BC::Antisymmetric:
        negate = true;
        [[fallthrough]];
      case BC::Symmetric:
        index = static_cast<std::uint64_t>(left ? -1 - i : 2 * sn - 1 - i);
        return Source::Mapped;
      case BC::Reflect:
        if (n > 1 && i > -sn && i <= 2 * sn - 2) {
          index = static_cast<std::uint64_t>(left ? -i : 2 * sn - 2 - i);
          return Source::Mapped;
        }
        return Source::General;
      default:
        return Source::General;
    }
  }

  template <class Ext> bool value(const Ext& ext, std::int64_t i, std::size_t ch, R& out) const {
    std::uint64_t index = 0;
    bool negate = false;
    switch (source(ext, i, index, negate)) {
      case Source::Skip:
        return false;
      case Source::Mapped:
        out = negate ? R(-1) * at(index, ch) : at(index, ch);
        return true;
      case Source::General:
        break;
    }
    if constexpr (std::is_same_v<Ext, ZeroExtension>) return false;
    else return general(ext, i, ch, out);
  }

  bool general(const boundarys::BoundaryCondition& bc, std::int64_t i, std::size_t ch, R& out) const {
    using BC = boundarys::BoundaryCondition;
    if (bc == BC::Smooth) {
      // Linear extrapolation from the two end samples: the difference, its
      // product with the distance, then the sum.
      if (n == 1) {
        out = at(0, ch);
      } else if (i < 0) {
        out = at(0, ch) + (at(1, ch) - at(0, ch)) * static_cast<R>(i);
      } else {
        const auto sn = static_cast<std::int64_t>(n);
        out = at(n - 1, ch) + (at(n - 1, ch) - at(n - 2, ch)) * static_cast<R>(i - sn + 1);
      }
      return true;
    }
    // The shared rules give the samples and weights; their weighted sum is
    // taken in list order, the first term not added to anything.
    const auto parts = boundarys::get_parts<R>(bc, n, i);
    bool first = true;
    for (const auto& part : parts) {
      const R term = part.weight ? *part.weight * at(part.index, ch) : at(part.index, ch);
      out = first ? term : out + term;
      first = false;
    }
    return !first;
  }
};

inline constexpr std::size_t EDGE_GROUP = 16;

// Room for the extended positions of EDGE_GROUP edge outputs: on the stack
// for a lane, on the heap for a strip, whose rows are as wide as it is.
template <std::size_t W, class R, int C> struct EdgeWindow {
  std::array<R, C * (2 * (EDGE_GROUP - 1) + W)> rows;
  explicit EdgeWindow(LaneOf<const R, C>) {}
  LaneOf<R, C> view() { return {rows.data()}; }
};
template <std::size_t W, class R> struct StripEdgeWindow {
  std::vector<R> rows;
  std::size_t channels;
  explicit StripEdgeWindow(StripOf<const R> x)
      : rows(x.channels * (2 * (EDGE_GROUP - 1) + W)), channels(x.channels) {}
  StripOf<R> view() { return {rows.data(), static_cast<std::ptrdiff_t>(channels), channels}; }
};
template <std::size_t W, class R, int C> EdgeWindow<W, R, C> edge_window(LaneOf<const R, C> x) {
  return EdgeWindow<W, R, C>(x);
}
template <std::size_t W, class R> StripEdgeWindow<W, R> edge_window(StripOf<const R> x) {
  return StripEdgeWindow<W, R>(x);
}

// s, d (count positions each) from x (n positions).
template <std::size_t W, class In, class Out, class Extension>
void analysis(const Taps<W>& lo, const Taps<W>& hi, In x, std::size_t n, Out s, Out d, std::size_t count,
              const Extension& ext) {
  using R = typename Extended<In>::R;
  constexpr std::size_t c = phase(W), lead = W / 2 - c;
  if (n == 0) {
    zero_positions(s, 0, static_cast<std::int64_t>(count));
    zero_positions(d, 0, static_cast<std::int64_t>(count));
    return;
  }
  const auto taps = window_order<R>(lo, hi);
  const Extended<In> lane{x, n};
  // The outputs whose window leaves the lane, EDGE_GROUP at a time: each
  // position of their windows is extended once into `window`, not once per
  // output and tap, and the sums run on the engine.  A position the extension skips holds zero: adding a
  // zero product to a sum that started from +0.0 leaves its bits unchanged.
  auto window = edge_window<W>(x);
  const auto w = window.view();
  const auto edges = [&](std::size_t k0, std::size_t k1) {
    for (; k0 < k1; k0 += EDGE_GROUP) {
      const std::size_t outputs = std::min(EDGE_GROUP, k1 - k0);
      const auto first = static_cast<std::int64_t>(2 * k0 + c) - static_cast<std::int64_t>(W - 1);
      for (std::size_t p = 0; p < 2 * (outputs - 1) + W; ++p) {
        const std::int64_t i = first + static_cast<std::int64_t>(p);
        const auto at = static_cast<std::int64_t>(p);
        // Positions are resolved once for all channels where the rule allows.
        std::uint64_t index = static_cast<std::uint64_t>(i);
        bool negate = false;
        using Source = typename Extended<In>::Source;
        const Source how = i >= 0 && i < static_cast<std::int64_t>(n) ? Source::Mapped
                                                                      : lane.source(ext, i, index, negate);
        for (std::size_t ch = 0; ch < x.width(); ++ch) {
          R& v = w(at, ch);
          if (how == Source::Mapped) v = negate ? R(-1) * lane.at(index, ch) : lane.at(index, ch);
          else if (how == Source::Skip || !lane.value(ext, i, ch, v)) v = 0;
        }
      }
      // The window is a lane of its own now: the engine's sums are the ones
      // the edge outputs take.
      const auto k = static_cast<std::int64_t>(k0);
      run_analysis<W>(taps, w.as_const(), s.from(k), d.from(k), outputs);
    }
  };
  // Outputs lead ... inner - 1 read positions 2k + c - W + 1 ... 2k + c, all inside.
  const std::size_t inner = std::max(lead, (n + 1 - c) / 2);
  edges(0, std::min(lead, count));
  const auto l = static_cast<std::int64_t>(lead);
  run_analysis<W>(taps, x.from(1 - static_cast<std::int64_t>(c)), s.from(l), d.from(l), inner - lead);
  edges(std::max(inner, lead), count);
}

template <std::size_t W, class In, class Out, class Extension>
void analysis_checked(const Taps<W>& lo, const Taps<W>& hi, const In& x, const Out& s, const Out& d,
                      const Extension& ext, std::source_location caller) {
  check_nonperiodic(size_of(s), size_of(d), size_of(x), W, caller);
  check_strips(caller, x, s, d);
  analysis<W>(lo, hi, layout(x), size_of(x), layout(s), layout(d), size_of(s), ext);
}

}  // namespace vorl::dwt::detail

namespace vorl::dwt {

template <class T, std::size_t W>
void dwt_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> x, std::span<T> s,
                 std::span<T> d, const boundarys::BoundaryCondition& bc,
                 std::source_location caller) {
  detail::analysis_checked<W>(lo, hi, x, s, d, bc, caller);
}

template <class T, std::size_t W>
void dwt_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> x, std::span<T> s,
                 std::span<T> d, const ZeroExtension& zero, std::source_location caller) {
  detail::analysis_checked<W>(lo, hi, x, s, d, zero, caller);
}

template <class T, std::size_t W>
void dwt_forward(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& x, const Strip<T>& s,
                       const Strip<T>& d, const boundarys::BoundaryCondition& bc, std::source_location caller) {
  detail::analysis_checked<W>(lo, hi, x, s, d, bc, caller);
}

template <class T, std::size_t W>
void dwt_forward(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& x, const Strip<T>& s,
                       const Strip<T>& d, const ZeroExtension& zero, std::source_location caller) {
  detail::analysis_checked<W>(lo, hi, x, s, d, zero, caller);
}

}  // namespace vorl::dwt
