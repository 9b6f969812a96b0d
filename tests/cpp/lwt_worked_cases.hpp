#pragma once
// Tables of known results of one lifting operation on short halves, and the
// checks that run a wavelet's table on the scalar and the vector path.
//
// Kinds of entry:
//  - WorkedCase: given halves in, exact halves out (bit for bit, NaN matching
//    NaN), for a set of boundary conditions and one element type.
//  - PathCase: halves on which the two paths round a few elements differently.
//  - NearCase: exact values before the last scaling, to rounding or rounded once.
//  - PeriodicFilters: the forward operation under Periodic as two filters.
//  - FormulaCase: each output element as an exact rational combination of the
//    inputs (S0, S1, ..., D0, D1, ...), checked to rounding on every element
//    type and both paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "boundarys.hpp"
#include "lib.hpp"
#include "lifting_properties.hpp"
#include "lwt/engine.hpp"

namespace vorl::testing::worked {

using BC = vorl::boundarys::BoundaryCondition;
using Op = vorl::lwt::LiftingOp;
using Level = vorl::simd::SimdLevel;
using Lane = std::vector<std::complex<double>>;

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::complex<double> c(double re, double im) { return {re, im}; }

// A set of boundary conditions, so one row can stand for "every other".
struct BcSet {
  std::uint8_t mask = 0;
  constexpr bool has(BC bc) const { return (mask >> static_cast<int>(bc)) & 1; }
};
constexpr BcSet on(std::initializer_list<BC> bcs) {
  BcSet s;
  for (BC bc : bcs) s.mask = static_cast<std::uint8_t>(s.mask | (1u << static_cast<int>(bc)));
  return s;
}
constexpr BcSet all_but(std::initializer_list<BC> bcs) {
  return BcSet{static_cast<std::uint8_t>(~on(bcs).mask)};
}
inline constexpr BcSet kEveryBc{0xFF};

enum class Elem { F32, F64, C64, C128 };
inline constexpr Elem F32 = Elem::F32, F64 = Elem::F64, C64 = Elem::C64, C128 = Elem::C128;
enum class Paths { Both, ScalarOnly, VectorOnly };

struct WorkedCase {
  Op op;
  BcSet bcs;
  Elem elem;
  Lane s, d, s_out, d_out;
  Paths paths = Paths::Both;
};

// The paths a row holds for; a vector-only row is skipped on a processor
// without a vector path.
inline std::vector<Level> levels_of(Paths p) {
  switch (p) {
    case Paths::ScalarOnly: return {Level::Scalar};
    case Paths::VectorOnly:
      return has_vector_path() ? std::vector<Level>{simd::ARCH.level()} : std::vector<Level>{};
    case Paths::Both: break;
  }
  return lifting_paths();
}

inline std::string where(BC bc, Level level) {
  return std::string(bc_name(bc)) + ", " + path_name(level) + " path";
}


template <class T> T element(const std::complex<double>& v) {
  using R = component_t<T>;
  if constexpr (is_complex_v<T>) return T(static_cast<R>(v.real()), static_cast<R>(v.imag()));
  else return static_cast<R>(v.real());
}

template <class R> bool same_value_bits(R got, R want) {
  if (std::isnan(want)) return std::isnan(got);
  return std::bit_cast<std::conditional_t<sizeof(R) == 4, std::uint32_t, std::uint64_t>>(got) ==
         std::bit_cast<std::conditional_t<sizeof(R) == 4, std::uint32_t, std::uint64_t>>(want);
}

template <class T> void expect_lane(const char* half, const std::vector<T>& got, const Lane& want) {
  ASSERT_EQ(got.size(), want.size()) << half;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const T w = element<T>(want[i]);
    if constexpr (is_complex_v<T>) {
      EXPECT_TRUE(same_value_bits(got[i].real(), w.real()) && same_value_bits(got[i].imag(), w.imag()))
          << half << "[" << i << "] = " << got[i] << ", want " << w;
    } else {
      EXPECT_TRUE(same_value_bits(got[i], w)) << half << "[" << i << "] = " << got[i] << ", want " << w;
    }
  }
}

template <class W, class T> void run_worked(const WorkedCase& c) {
  for (Level level : levels_of(c.paths)) {
    for (int b = 0; b < vorl::boundarys::BOUNDARY_CONDITION_COUNT; ++b) {
      const BC bc = static_cast<BC>(b);
      if (!c.bcs.has(bc)) continue;
      SCOPED_TRACE(where(bc, level));
      std::vector<T> s, d;
      for (auto& v : c.s) s.push_back(element<T>(v));
      for (auto& v : c.d) d.push_back(element<T>(v));
      apply_op<W>(c.op, level, s, d, bc);
      expect_lane("s", s, c.s_out);
      expect_lane("d", d, c.d_out);
    }
  }
}

template <class W> void check_worked(std::span<const WorkedCase> cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("case " + std::to_string(k));
    const WorkedCase& c = cases[k];
    switch (c.elem) {
      case Elem::F32: run_worked<W, float>(c); break;
      case Elem::F64: run_worked<W, double>(c); break;
      case Elem::C64: run_worked<W, c64>(c); break;
      case Elem::C128: run_worked<W, c128>(c); break;
    }
  }
}

// Halves on which the two paths round some interior positions differently:
// the listed elements have the given value on each path, every other element
// is the same on both.
struct PathSpot {
  bool on_s;
  std::size_t index;
  double scalar_value, vector_value;
};
struct PathCase {
  Op op;
  BC bc;
  Elem elem;
  Lane s, d;
  std::vector<PathSpot> spots;
};

template <class W, class T> void run_path_case(const PathCase& c) {
  std::vector<T> s[2], d[2];
  const Level levels[2] = {Level::Scalar, simd::ARCH.level()};
  for (int p = 0; p < 2; ++p) {
    for (auto& v : c.s) s[p].push_back(element<T>(v));
    for (auto& v : c.d) d[p].push_back(element<T>(v));
    apply_op<W>(c.op, levels[p], s[p], d[p], c.bc);
  }
  const auto same = [](const T& a, const T& b) {
    if constexpr (is_complex_v<T>) return same_value_bits(a.real(), b.real()) && same_value_bits(a.imag(), b.imag());
    else return same_value_bits(a, b);
  };
  for (int half = 0; half < 2; ++half) {
    const bool on_s = half == 0;
    const auto& sc = on_s ? s[0] : d[0];
    const auto& vc = on_s ? s[1] : d[1];
    for (std::size_t i = 0; i < sc.size(); ++i) {
      const char* name = on_s ? "s" : "d";
      bool spotted = false;
      for (const PathSpot& spot : c.spots) {
        if (spot.on_s != on_s || spot.index != i) continue;
        spotted = true;
        EXPECT_TRUE(same(sc[i], element<T>(spot.scalar_value)))
            << name << "[" << i << "] on the scalar path = " << sc[i] << ", want " << element<T>(spot.scalar_value);
        EXPECT_TRUE(same(vc[i], element<T>(spot.vector_value)))
            << name << "[" << i << "] on the vector path = " << vc[i] << ", want " << element<T>(spot.vector_value);
      }
      if (!spotted) {
        EXPECT_TRUE(same(sc[i], vc[i])) << name << "[" << i << "]: " << sc[i] << " vs " << vc[i];
      }
    }
  }
}

template <class W> void check_paths(std::span<const PathCase> cases) {
  if (!has_vector_path()) GTEST_SKIP() << "no vector path on this processor";
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("path case " + std::to_string(k) + ", " + bc_name(cases[k].bc));
    switch (cases[k].elem) {
      case Elem::F32: run_path_case<W, float>(cases[k]); break;
      case Elem::F64: run_path_case<W, double>(cases[k]); break;
      case Elem::C64: run_path_case<W, c64>(cases[k]); break;
      case Elem::C128: run_path_case<W, c128>(cases[k]); break;
    }
  }
}

// Splits the lane x into its even and odd samples and applies one operation.
template <class W, class T>
std::pair<std::vector<T>, std::vector<T>> on_lane(Op op, Level level, const std::vector<T>& x, BC bc) {
  std::vector<T> s, d;
  for (std::size_t i = 0; i < x.size(); ++i) (i % 2 ? d : s).push_back(x[i]);
  apply_op<W>(op, level, s, d, bc);
  return {s, d};
}

// The forward operation under Periodic on an even lane of n samples as two
// filters: s[i] = sum c * x[(2i + k) mod n] over s_taps (k, c), d[i] likewise
// over d_taps, both with the scale factors included.
struct PeriodicFilters {
  std::vector<std::pair<int, double>> s_taps, d_taps;
};

template <class W, class T> void run_periodic_filters(const PeriodicFilters& f, std::size_t n) {
  using R = component_t<T>;
  std::vector<T> x(n);
  for (std::size_t q = 0; q < n; ++q) {
    const double v = std::sin(1.7 * static_cast<double>(q) + 0.3) + 0.25 * static_cast<double>(q % 5);
    if constexpr (is_complex_v<T>) x[q] = T(static_cast<R>(v), static_cast<R>(std::cos(0.9 * q)));
    else x[q] = static_cast<R>(v);
  }
  const long double eps = std::numeric_limits<R>::epsilon();
  for (Level level : lifting_paths()) {
    SCOPED_TRACE(path_name(level));
    auto [s, d] = on_lane<W>(Op::Forward, level, x, BC::Periodic);
    for (int half = 0; half < 2; ++half) {
      const auto& taps = half == 0 ? f.s_taps : f.d_taps;
      const auto& out = half == 0 ? s : d;
      for (std::size_t i = 0; i < out.size(); ++i) {
        std::complex<long double> want = 0;
        long double size = 0;
        for (auto [k, c] : taps) {
          const auto q = static_cast<std::size_t>(((2 * static_cast<long>(i) + k) % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n));
          const std::complex<long double> v(static_cast<long double>(std::real(x[q])), static_cast<long double>(std::imag(x[q])));
          want += static_cast<long double>(c) * v;
          size += std::fabs(static_cast<long double>(c)) * std::abs(v);
        }
        const std::complex<long double> got(static_cast<long double>(std::real(out[i])), static_cast<long double>(std::imag(out[i])));
        EXPECT_LE(std::abs(got - want), 64 * eps * size) << (half == 0 ? "s[" : "d[") << i << "]";
      }
    }
  }
}

template <class W> void check_periodic_filters(const PeriodicFilters& f, std::size_t n = 32) {
  run_periodic_filters<W, float>(f, n);
  run_periodic_filters<W, double>(f, n);
  run_periodic_filters<W, c64>(f, n);
  run_periodic_filters<W, c128>(f, n);
}

// Given halves in, exact values out before the operation's last scaling
// (Forward: s*Ks, d*Kd; AdjointInverse: s*Kd, d*Ks; none otherwise); the
// results must match to rounding on every element type and both paths, or,
// when `rounded_once` holds (every step exact), be the scaled value rounded
// once.
struct NearCase {
  Op op;
  BcSet bcs;
  Lane s, d, s_exact, d_exact;
  bool rounded_once = false;
};

template <class W, class T> void run_near(const NearCase& c) {
  using R = component_t<T>;
  constexpr auto k = vorl::lwt::LiftingDefinition<W>::scale;
  const long double eps = std::numeric_limits<R>::epsilon();
  for (Level level : lifting_paths()) {
    for (int b = 0; b < vorl::boundarys::BOUNDARY_CONDITION_COUNT; ++b) {
      const BC bc = static_cast<BC>(b);
      if (!c.bcs.has(bc)) continue;
      SCOPED_TRACE(where(bc, level));
      std::vector<T> s, d;
      for (auto& v : c.s) s.push_back(element<T>(v));
      for (auto& v : c.d) d.push_back(element<T>(v));
      apply_op<W>(c.op, level, s, d, bc);
      const double out_s = c.op == Op::Forward ? k.ks : c.op == Op::AdjointInverse ? k.kd : 1.0;
      const double out_d = c.op == Op::Forward ? k.kd : c.op == Op::AdjointInverse ? k.ks : 1.0;
      for (int half = 0; half < 2; ++half) {
        const auto& got = half == 0 ? s : d;
        const Lane& exact = half == 0 ? c.s_exact : c.d_exact;
        const double scale = half == 0 ? out_s : out_d;
        ASSERT_EQ(got.size(), exact.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
          if (c.rounded_once) {
            const T once = element<T>(exact[i]) * static_cast<R>(scale);
            EXPECT_TRUE(same_value_bits(std::real(got[i]), std::real(once)) &&
                        same_value_bits(std::imag(got[i]), std::imag(once)))
                << (half == 0 ? "s[" : "d[") << i << "] = " << got[i] << ", want " << once;
            continue;
          }
          const std::complex<long double> want(static_cast<long double>(exact[i].real()) * scale,
                                               static_cast<long double>(exact[i].imag()) * scale);
          const std::complex<long double> have(static_cast<long double>(std::real(got[i])),
                                               static_cast<long double>(std::imag(got[i])));
          EXPECT_LE(std::abs(have - want), 32 * eps * std::max<long double>(1, std::abs(want)))
              << (half == 0 ? "s[" : "d[") << i << "] = " << got[i];
        }
      }
    }
  }
}

template <class W> void check_near(std::span<const NearCase> cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("near case " + std::to_string(k));
    run_near<W, float>(cases[k]);
    run_near<W, double>(cases[k]);
    run_near<W, c64>(cases[k]);
    run_near<W, c128>(cases[k]);
  }
}

// ---------------------------------------------------------------------------
// Exact rational forms.

// Output element k (s[0], s[1], ..., then d[0], ...) as an expression such as
// "15/32*S0 - 3/32*S1 + 4/9*D0 - D1/12".  The variables are the inputs after
// the scaling the operation applies first (Inverse: s*Kd, d*Ks;
// AdjointForward: s*Ks, d*Kd; none otherwise), and the expression is the value
// before the scaling it applies last (Forward: s*Ks, d*Kd; AdjointInverse:
// s*Kd, d*Ks; none otherwise).
struct FormulaCase {
  Op op;
  std::size_t ns, nd;
  BcSet bcs;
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
  const auto skip = [&] { while (i < text.size() && text[i] == ' ') ++i; };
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

struct ScaleSet {
  double in_s = 1, in_d = 1, out_s = 1, out_d = 1;
};
inline ScaleSet scales_of(Op op, double ks, double kd) {
  switch (op) {
    case Op::Forward: return {1, 1, ks, kd};
    case Op::Inverse: return {kd, ks, 1, 1};
    case Op::AdjointForward: return {ks, kd, 1, 1};
    case Op::AdjointInverse: return {1, 1, kd, ks};
  }
  return {};
}

template <class W, class T> void run_formula(const FormulaCase& c, const std::vector<std::vector<Term>>& cols) {
  using R = component_t<T>;
  constexpr auto def_scale = vorl::lwt::LiftingDefinition<W>::scale;
  const ScaleSet sc = scales_of(c.op, def_scale.ks, def_scale.kd);
  // Inputs with distinct, non-dyadic values, real and imaginary parts apart.
  const auto in_value = [](bool on_s, std::size_t i, int part) {
    return (on_s ? 0.75 : -0.4) + 0.37 * static_cast<double>(i) * (i % 2 ? -1 : 1) + part * (0.29 + 0.13 * i);
  };
  const long double eps = std::numeric_limits<R>::epsilon();
  for (Level level : lifting_paths()) {
    for (int b = 0; b < vorl::boundarys::BOUNDARY_CONDITION_COUNT; ++b) {
      const BC bc = static_cast<BC>(b);
      if (!c.bcs.has(bc)) continue;
      SCOPED_TRACE(where(bc, level));
      std::vector<T> s(c.ns), d(c.nd);
      for (int part = 0; part < static_cast<int>(components_v<T>); ++part) {
        for (std::size_t i = 0; i < c.ns; ++i) reinterpret_cast<R*>(s.data())[i * components_v<T> + part] = static_cast<R>(in_value(true, i, part));
        for (std::size_t i = 0; i < c.nd; ++i) reinterpret_cast<R*>(d.data())[i * components_v<T> + part] = static_cast<R>(in_value(false, i, part));
      }
      const std::vector<T> s_in = s, d_in = d;
      apply_op<W>(c.op, level, s, d, bc);
      for (int part = 0; part < static_cast<int>(components_v<T>); ++part) {
        const auto in = [&](bool on_s, std::size_t i) -> long double {
          const R* base = reinterpret_cast<const R*>(on_s ? s_in.data() : d_in.data());
          return static_cast<long double>(base[i * components_v<T> + part]) * (on_s ? sc.in_s : sc.in_d);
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
          const long double got = base[idx * components_v<T> + part];
          EXPECT_LE(std::fabs(got - want), 32 * eps * size)
              << (out_s ? "s[" : "d[") << idx << "] part " << part << " = " << static_cast<double>(got)
              << ", want " << static_cast<double>(want) << " (" << c.columns[k] << ")";
        }
      }
    }
  }
}

template <class W> void check_formulas(std::span<const FormulaCase> cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const FormulaCase& c = cases[k];
    SCOPED_TRACE("formula case " + std::to_string(k) + " (" + std::to_string(c.ns) + ", " + std::to_string(c.nd) + ")");
    ASSERT_EQ(c.columns.size(), c.ns + c.nd);
    std::vector<std::vector<Term>> cols;
    for (const char* col : c.columns) cols.push_back(parse_formula(col));
    run_formula<W, float>(c, cols);
    run_formula<W, double>(c, cols);
    run_formula<W, c64>(c, cols);
    run_formula<W, c128>(c, cols);
  }
}

}  // namespace vorl::testing::worked
