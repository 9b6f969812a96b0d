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
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <complex>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lifting_worked.hpp"

namespace vorl::testing {

// Splits the lane x into its even and odd samples and applies one operation.
template <class W, class T>
std::pair<std::vector<T>, std::vector<T>> on_lane(Op op, SimdLevel path, const std::vector<T>& x, B bc) {
  std::vector<T> s, d;
  for (std::size_t i = 0; i < x.size(); ++i) (i % 2 ? d : s).push_back(x[i]);
  apply_op<W>(op, path, s, d, bc);
  return {s, d};
}

// The scale factors an operation applies to its inputs first and to its
// results last (1 where it applies none).
struct ScaleSet {
  double in_s = 1, in_d = 1, out_s = 1, out_d = 1;
};
template <class W> ScaleSet scales_of(Op op) {
  constexpr auto k = lwt::LiftingDefinition<W>::scale;
  switch (op) {
    case Op::Forward: return {1, 1, k.ks, k.kd};
    case Op::Inverse: return {k.kd, k.ks, 1, 1};
    case Op::AdjointForward: return {k.ks, k.kd, 1, 1};
    case Op::AdjointInverse: return {1, 1, k.kd, k.ks};
  }
  return {};
}

template <class T> std::complex<long double> wide(const T& v) {
  return {static_cast<long double>(std::real(v)), static_cast<long double>(std::imag(v))};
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
template <class W, class L, class S, class D>
void check_exact_lanes(Modes modes, std::size_t min_n, const L& lane, const S& want_s, const D& want_d) {
  constexpr auto k = lwt::LiftingDefinition<W>::scale;
  const auto run = [&]<class T>() {
    const T ks = static_cast<T>(k.ks), kd = static_cast<T>(k.kd);
    for (std::size_t n = min_n; n <= 40; ++n) {
      std::vector<T> x(n);
      for (std::size_t q = 0; q < n; ++q) x[q] = static_cast<T>(lane(static_cast<T>(q)));
      for_each_path_and_mode(modes, [&](SimdLevel path, B bc) {
        SCOPED_TRACE(std::string(type_name<T>()) + " n = " + std::to_string(n));
        const auto [s, d] = on_lane<W>(Fwd, path, x, bc);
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

template <class W> void check_near(std::span<const NearCase> cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const NearCase& c = cases[k];
    SCOPED_TRACE("near case " + std::to_string(k));
    for_each_element_type([&]<class T>() {
      using R = component_t<T>;
      const long double eps = std::numeric_limits<R>::epsilon();
      const ScaleSet sc = scales_of<W>(c.op);
      for_each_path_and_mode(c.modes, [&](SimdLevel path, B bc) {
        auto s = worked_detail::elements<T>(c.s), d = worked_detail::elements<T>(c.d);
        apply_op<W>(c.op, path, s, d, bc);
        for (const bool on_s : {true, false}) {
          const auto& got = on_s ? s : d;
          const Lane& exact = on_s ? c.s_exact : c.d_exact;
          const double scale = on_s ? sc.out_s : sc.out_d;
          ASSERT_EQ(got.size(), exact.size());
          for (std::size_t i = 0; i < got.size(); ++i) {
            if (c.rounded_once) {
              const T once = worked_detail::element<T>(exact[i]) * static_cast<R>(scale);
              EXPECT_TRUE(worked_detail::matches(got[i], Expect(std::complex<double>(once)), {}))
                  << (on_s ? "s[" : "d[") << i << "] = " << got[i] << ", want " << once;
              continue;
            }
            const std::complex<long double> want = wide(exact[i]) * static_cast<long double>(scale);
            EXPECT_LE(std::abs(wide(got[i]) - want), 32 * eps * std::max<long double>(1, std::abs(want)))
                << (on_s ? "s[" : "d[") << i << "] = " << got[i];
          }
        }
      });
    });
  }
}

// ---- Periodic filters -----------------------------------------------------

// The forward operation under Periodic on an even lane of n samples as two
// filters: s[i] = sum c * x[(2i + k) mod n] over s_taps (k, c), d[i] likewise
// over d_taps, both with the scale factors included.
struct PeriodicFilters {
  std::vector<std::pair<int, double>> s_taps, d_taps;
};

template <class W> void check_periodic_filters(const PeriodicFilters& f, std::size_t n = 32) {
  for_each_element_type([&]<class T>() {
    using R = component_t<T>;
    std::vector<T> x(n);
    for (std::size_t q = 0; q < n; ++q) {
      const double v = std::sin(1.7 * static_cast<double>(q) + 0.3) + 0.25 * static_cast<double>(q % 5);
      if constexpr (is_complex_v<T>) x[q] = T(static_cast<R>(v), static_cast<R>(std::cos(0.9 * q)));
      else x[q] = static_cast<R>(v);
    }
    const long double eps = std::numeric_limits<R>::epsilon();
    const auto m = static_cast<long>(n);
    for (const SimdLevel path : lifting_paths()) {
      SCOPED_TRACE(std::string(type_name<T>()) + ' ' + path_name(path));
      const auto [s, d] = on_lane<W>(Op::Forward, path, x, B::Periodic);
      for (const bool on_s : {true, false}) {
        const auto& taps = on_s ? f.s_taps : f.d_taps;
        const auto& out = on_s ? s : d;
        for (std::size_t i = 0; i < out.size(); ++i) {
          std::complex<long double> want = 0;
          long double size = 0;
          for (const auto& [k, c] : taps) {
            const auto q = static_cast<std::size_t>(((2 * static_cast<long>(i) + k) % m + m) % m);
            want += static_cast<long double>(c) * wide(x[q]);
            size += std::fabs(static_cast<long double>(c)) * std::abs(wide(x[q]));
          }
          EXPECT_LE(std::abs(wide(out[i]) - want), 64 * eps * size) << (on_s ? "s[" : "d[") << i << "]";
        }
      }
    }
  });
}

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

struct Term {
  bool on_s;
  std::size_t index;
  long double coef;
};

// Parses sums of terms [sign] [p[/q]*] (S|D)[_]k [/q].
inline std::vector<Term> parse_formula(const std::string& text) {
  std::vector<Term> terms;
  std::size_t i = 0;
  const auto skip = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  const auto number = [&] {
    long double v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) v = v * 10 + (text[i++] - '0');
    return v;
  };
  while (true) {
    skip();
    if (i >= text.size()) break;
    long double sign = 1;
    if (text[i] == '+' || text[i] == '-') {
      if (text[i] == '-') sign = -1;
      ++i;
      skip();
    }
    long double coef = 1;
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      coef = number();
      if (i < text.size() && text[i] == '/') {
        ++i;
        coef /= number();
      }
      if (i >= text.size() || text[i] != '*') throw std::runtime_error("expected '*' in " + text);
      ++i;
    }
    if (i >= text.size() || (text[i] != 'S' && text[i] != 'D')) throw std::runtime_error("expected S or D in " + text);
    const bool on_s = text[i++] == 'S';
    if (i < text.size() && text[i] == '_') ++i;
    const auto index = static_cast<std::size_t>(number());
    if (i < text.size() && text[i] == '/') {
      ++i;
      coef /= number();
    }
    terms.push_back({on_s, index, sign * coef});
  }
  return terms;
}

template <class W, class T> void run_formula(const FormulaCase& c, const std::vector<std::vector<Term>>& cols) {
  using R = component_t<T>;
  constexpr std::size_t C = components_v<T>;
  const ScaleSet sc = scales_of<W>(c.op);
  // Inputs with distinct, non-dyadic values, real and imaginary parts apart.
  const auto in_value = [](bool on_s, std::size_t i, std::size_t part) {
    return (on_s ? 0.75 : -0.4) + 0.37 * static_cast<double>(i) * (i % 2 ? -1 : 1) +
           static_cast<double>(part) * (0.29 + 0.13 * static_cast<double>(i));
  };
  const long double eps = std::numeric_limits<R>::epsilon();
  for_each_path_and_mode(c.modes, [&](SimdLevel path, B bc) {
    std::vector<T> s(c.ns), d(c.nd);
    for (std::size_t part = 0; part < C; ++part) {
      for (std::size_t i = 0; i < c.ns; ++i) reinterpret_cast<R*>(s.data())[i * C + part] = static_cast<R>(in_value(true, i, part));
      for (std::size_t i = 0; i < c.nd; ++i) reinterpret_cast<R*>(d.data())[i * C + part] = static_cast<R>(in_value(false, i, part));
    }
    const std::vector<T> s_in = s, d_in = d;
    apply_op<W>(c.op, path, s, d, bc);
    for (std::size_t part = 0; part < C; ++part) {
      const auto in = [&](bool on_s, std::size_t i) -> long double {
        const R* base = reinterpret_cast<const R*>(on_s ? s_in.data() : d_in.data());
        return static_cast<long double>(base[i * C + part]) * (on_s ? sc.in_s : sc.in_d);
      };
      for (std::size_t k = 0; k < cols.size(); ++k) {
        const bool out_s = k < c.ns;
        const std::size_t idx = out_s ? k : k - c.ns;
        long double want = 0, size = 0;
        for (const Term& t : cols[k]) {
          want += t.coef * in(t.on_s, t.index);
          size += std::fabs(t.coef * in(t.on_s, t.index));
        }
        const long double scale = out_s ? sc.out_s : sc.out_d;
        want *= scale;
        size = (size + 1) * std::fabs(scale);
        const R* base = reinterpret_cast<const R*>(out_s ? s.data() : d.data());
        const long double got = base[idx * C + part];
        EXPECT_LE(std::fabs(got - want), 32 * eps * size)
            << (out_s ? "s[" : "d[") << idx << "] part " << part << " = " << static_cast<double>(got)
            << ", want " << static_cast<double>(want) << " (" << c.columns[k] << ")";
      }
    }
  });
}

template <class W> void check_formulas(std::span<const FormulaCase> cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const FormulaCase& c = cases[k];
    SCOPED_TRACE("formula case " + std::to_string(k) + " (" + std::to_string(c.ns) + ", " + std::to_string(c.nd) + ")");
    ASSERT_EQ(c.columns.size(), c.ns + c.nd);
    std::vector<std::vector<Term>> cols;
    for (const char* col : c.columns) cols.push_back(parse_formula(col));
    for_each_element_type([&]<class T>() { run_formula<W, T>(c, cols); });
  }
}

}  // namespace vorl::testing
