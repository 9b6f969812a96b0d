#pragma once
// The one-level, one-lane convolution kernels of the discrete transform.
// Each is one template over the element type T (float, double, c64, c128)
// and the filter width W; the instances are compiled once, in kernels/.
//
// Every kernel checks its span lengths first and reports a failure at
// `caller`, the call site in the operation that called it.  float and c64
// instances narrow each tap to float once per call; complex data are two
// real signals under the same real taps.  Each output is a running sum from
// +0.0 in a fixed order, with every product and sum rounded on its own.
#include <cstddef>
#include <source_location>
#include <span>

#include "boundarys.hpp"
#include "dwt/filters.hpp"
#include "iter/strip.hpp"

namespace vorl::dwt {

// The strip forms of the kernels below run one level on every lane of a
// strip at once, with the same results as the lane forms.
using iter::Strip;

// The forms of a signal the operations take: a lane or a strip.
struct LaneForm {
  template <class T> using view = std::span<T>;
};
struct StripForm {
  template <class T> using view = Strip<T>;
};

// Stands in for the boundary condition where every position outside the
// lane counts as zero (the transpose of dwt_inverse).
struct ZeroExtension {};

// Analysis: s[k] = sum over m = W-1 ... 0 of lo[m] * xe(2k + c - m), d[k]
// likewise with hi, c = (W/2) mod 2, xe the lane extended under bc.
// len(s) = len(d) = floor((len(x) + W - c) / 2).
template <class T, std::size_t W>
void dwt_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> x, std::span<T> s,
                 std::span<T> d, const boundarys::BoundaryCondition& bc,
                 std::source_location caller);
template <class T, std::size_t W>
void dwt_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> x, std::span<T> s,
                 std::span<T> d, const ZeroExtension& zero, std::source_location caller);

// Synthesis: x[i] = sum over k ascending of lo[t] * s[k] + hi[t] * d[k],
// t = i + W - 1 - c - 2k in [0, W).  Needs no boundary rule.
template <class T, std::size_t W>
void dwt_inverse(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                 std::span<const T> d, std::span<T> x, std::source_location caller);

// The exact transpose of dwt_forward with the same filters and bc.
template <class T, std::size_t W>
void dwt_adjoint_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                         std::span<const T> d, std::span<T> x,
                         const boundarys::BoundaryCondition& bc, std::source_location caller);

// Periodic analysis: s[k] = sum over m = W-1 ... 0 of lo[m] * x[(2k + W/2 - m) mod n'],
// n' = 2 len(d); for odd len(x) the last sample passes unchanged to s's end.
template <class T, std::size_t W>
void dwt_per_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> x, std::span<T> s,
                     std::span<T> d, std::source_location caller);

// Periodic synthesis: pair k adds lo[t] * s[k] + hi[t] * d[k] into
// x[(2k + t + 1 - W/2) mod n'], t descending; the transpose of
// dwt_per_forward with reversed filters.
template <class T, std::size_t W>
void dwt_per_inverse(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                     std::span<const T> d, std::span<T> x, std::source_location caller);

// The strip forms: every lane of the strips as the lane form above would
// compute it.  The strips of one call have the same number of lanes.
template <class T, std::size_t W>
void dwt_forward(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& x, const Strip<T>& s,
                       const Strip<T>& d, const boundarys::BoundaryCondition& bc, std::source_location caller);
template <class T, std::size_t W>
void dwt_forward(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& x, const Strip<T>& s,
                       const Strip<T>& d, const ZeroExtension& zero, std::source_location caller);
template <class T, std::size_t W>
void dwt_inverse(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& s, const Strip<const T>& d,
                       const Strip<T>& x, std::source_location caller);
template <class T, std::size_t W>
void dwt_adjoint_forward(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& s,
                               const Strip<const T>& d, const Strip<T>& x, const boundarys::BoundaryCondition& bc,
                               std::source_location caller);
template <class T, std::size_t W>
void dwt_per_forward(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& x, const Strip<T>& s,
                           const Strip<T>& d, std::source_location caller);
template <class T, std::size_t W>
void dwt_per_inverse(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& s,
                           const Strip<const T>& d, const Strip<T>& x, std::source_location caller);

}  // namespace vorl::dwt
