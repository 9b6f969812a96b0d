#pragma once
// Results of a lifting operation given in closed form rather than as
// numbers, checked on every element type and both paths:
//  - periodic_impulse: a worked case from the taps of a filter pair.
//  - check_exact_lanes: whole lanes whose results are exact products by the
//    scale factors.
//  - NearCase: exact values before the last scaling, to rounding or rounded
//    once.
//  - PeriodicFilters: the forward operation under Periodic as two filters.
//  - FormulaCase: each output element as an exact rational combination of the
//    inputs (S0, S1, ..., D0, D1, ...).
// The checks take the wavelet as its Wavelet value and, but for the lanes
// given as functions, are compiled once, in lifting_forms.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lifting_worked.hpp"

namespace vorl::testing {

// Splits the lane x into its even and odd samples and applies one operation
// of wavelet w.
template <class T>
std::pair<std::vector<T>, std::vector<T>> on_lane(std::size_t w, Op op, SimdLevel path, const std::vector<T>& x, B bc) {
  std::vector<T> s, d;
  for (std::size_t i = 0; i < x.size(); ++i) (i % 2 ? d : s).push_back(x[i]);
  apply_op(w, op, path, s, d, bc);
  return {s, d};
}

// ---- Periodic impulse responses --------------------------------------------

// Forward under Periodic of the unit sample at position p of an even lane of
// 2n samples, as a worked case: s[k] = lo[(p - 2k) mod 2n] and
// d[k] = hi[(p - 2k + hi_shift) mod 2n], 0 past the taps; with no hi taps d is
// not checked.
inline WorkedCase periodic_impulse(int n, int p, std::span<const double> lo, std::span<const double> hi,
                                   int hi_shift, Tol tol) {
  const auto tap = [&](std::span<const double> taps, int t) {
    const int m = ((t % (2 * n)) + 2 * n) % (2 * n);
    return m < static_cast<int>(taps.size()) ? taps[static_cast<std::size_t>(m)] : 0.0;
  };
  Lane s(n, 0.0), d(n, 0.0), ws(n, 0.0);
  Want wd(n, ANY);
  (p % 2 == 0 ? s[p / 2] : d[p / 2]) = 1;
  for (int k = 0; k < n; ++k) {
    ws[k] = tap(lo, p - 2 * k);
    if (!hi.empty()) wd[k] = tap(hi, p - 2 * k + hi_shift);
  }
  return {Fwd, {B::Periodic}, F64, s, d, ws, wd, Paths::Both, tol};
}

// ---- Lanes with exact results ---------------------------------------------

// Forward of the lanes x[q] = lane(q) of every length min_n..40, under each
// condition of modes, in f32 and f64 on every path: s[i] and d[i] are exactly
// want_s(i, ks, kd) and want_d(i, ks, kd), evaluated in the element type with
// its rounding of the scale pair.
template <class L, class S, class D>
void check_exact_lanes(std::size_t w, Modes modes, std::size_t min_n, const L& lane, const S& want_s, const D& want_d) {
  const auto k = definition_scale(w);
  const auto run = [&]<class T>() {
    const T ks = static_cast<T>(k.ks), kd = static_cast<T>(k.kd);
    for (std::size_t n = min_n; n <= 40; ++n) {
      std::vector<T> x(n);
      for (std::size_t q = 0; q < n; ++q) x[q] = static_cast<T>(lane(static_cast<T>(q)));
      for_each_path_and_mode(modes, [&](SimdLevel path, B bc) {
        SCOPED_TRACE(std::string(type_name<T>()) + " n = " + std::to_string(n));
        const auto [s, d] = on_lane(w, Fwd, path, x, bc);
        for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i], want_s(static_cast<T>(i), ks, kd)) << "s[" << i << "]";
        for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i], want_d(static_cast<T>(i), ks, kd)) << "d[" << i << "]";
      });
    }
  };
  run.template operator()<float>();
  run.template operator()<double>();
}

// ---- Exact values before the last scaling ---------------------------------

// Given halves in, exact values out before the operation's last scaling
// (Forward: s*Ks, d*Kd; AdjointInverse: s*Kd, d*Ks; none otherwise); the
// results must match to rounding on every element type and both paths, or,
// when `rounded_once` holds (every step exact), be the scaled value rounded
// once.
struct NearCase {
  Op op;
  Modes modes;
  Lane s, d, s_exact, d_exact;
  bool rounded_once = false;
};

void check_near(std::size_t w, std::span<const NearCase> cases);

// ---- Periodic filters -----------------------------------------------------

// The forward operation under Periodic on an even lane of n samples as two
// filters: s[i] = sum c * x[(2i + k) mod n] over s_taps (k, c), d[i] likewise
// over d_taps, both with the scale factors included.
struct PeriodicFilters {
  std::vector<std::pair<int, double>> s_taps, d_taps;
};

void check_periodic_filters(std::size_t w, const PeriodicFilters& f, std::size_t n = 32);

// ---- Exact rational forms -------------------------------------------------

// Output element k (s[0], s[1], ..., then d[0], ...) as an expression such as
// "15/32*S0 - 3/32*S1 + 4/9*D0 - D1/12".  The variables are the inputs after
// the scaling the operation applies first (Inverse: s*Kd, d*Ks;
// AdjointForward: s*Ks, d*Kd; none otherwise), and the expression is the value
// before the scaling it applies last (Forward: s*Ks, d*Kd; AdjointInverse:
// s*Kd, d*Ks; none otherwise).
struct FormulaCase {
  Op op;
  std::size_t ns, nd;
  Modes modes;
  std::vector<const char*> columns;
};

void check_formulas(std::size_t w, std::span<const FormulaCase> cases);

}  // namespace vorl::testing
