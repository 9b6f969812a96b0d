#pragma once
// Shared helpers for the lifting tests of every wavelet: running one path
// explicitly, bit-exact comparison, the failure on incompatible lengths, the
// generic property checks (inverse undoes forward, the adjoints are
// transposes, orthogonal wavelets preserve the 2-norm under Periodic) and a
// plain per-element model of forward and inverse.  Every wavelet runs the
// properties and the model in test_lwt_properties.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "element_types.hpp"
#include "lwt/engine.hpp"
#include "panic.hpp"

namespace vorl::testing {

using boundarys::BoundaryCondition;
using lwt::LiftingOp;
using simd::SimdLevel;

inline constexpr std::array<BoundaryCondition, 8> ALL_BOUNDARY_CONDITIONS = {
    BoundaryCondition::Zero,          BoundaryCondition::Periodic, BoundaryCondition::Constant,
    BoundaryCondition::Symmetric,     BoundaryCondition::Reflect,  BoundaryCondition::Antisymmetric,
    BoundaryCondition::Smooth,        BoundaryCondition::Antireflect};

inline constexpr std::array<LiftingOp, 4> ALL_LIFTING_OPS = {
    LiftingOp::Forward, LiftingOp::Inverse, LiftingOp::AdjointForward, LiftingOp::AdjointInverse};

inline const char* bc_name(BoundaryCondition bc) {
  static constexpr const char* names[] = {"Zero",    "Periodic",      "Constant", "Symmetric",
                                          "Reflect", "Antisymmetric", "Smooth",   "Antireflect"};
  return names[static_cast<int>(bc)];
}

inline const char* op_name(LiftingOp op) {
  static constexpr const char* names[] = {"forward", "inverse", "adjoint_forward", "adjoint_inverse"};
  return names[static_cast<int>(op)];
}

// Scalar, then this processor's vector level when it has one.
inline std::vector<SimdLevel> lifting_paths() {
  std::vector<SimdLevel> paths{SimdLevel::Scalar};
  if (simd::ARCH.level() != SimdLevel::Scalar) paths.push_back(simd::ARCH.level());
  return paths;
}

// The vector level of this processor; tests of vector-path values skip when
// there is none.
inline bool has_vector_path() { return simd::ARCH.level() != SimdLevel::Scalar; }

inline const char* path_name(SimdLevel p) { return p == SimdLevel::Scalar ? "scalar" : "vector"; }

// Runs operation op of wavelet W on one path, in place.
template <class W, class T>
void apply_op(LiftingOp op, SimdLevel path, std::vector<T>& s, std::vector<T>& d, BoundaryCondition bc) {
  const std::span<T> ss(s), ds(d);
  switch (op) {
    case LiftingOp::Forward: return lwt::lifting_apply<W, LiftingOp::Forward, T>(path, ss, ds, bc);
    case LiftingOp::Inverse: return lwt::lifting_apply<W, LiftingOp::Inverse, T>(path, ss, ds, bc);
    case LiftingOp::AdjointForward:
      return lwt::lifting_apply<W, LiftingOp::AdjointForward, T>(path, ss, ds, bc);
    case LiftingOp::AdjointInverse:
      return lwt::lifting_apply<W, LiftingOp::AdjointInverse, T>(path, ss, ds, bc);
  }
}

// ---- Bit-exact comparison ------------------------------------------------

template <class T> std::string show(const std::vector<T>& v) {
  std::ostringstream o;
  o.precision(17);
  o << '[';
  for (std::size_t i = 0; i < v.size(); ++i) o << (i ? ", " : "") << v[i];
  return o.str() + ']';
}

// Equal bit for bit, so -0 differs from +0.
template <class R> bool same_bits(R a, R b) {
  using U = std::conditional_t<sizeof(R) == 4, std::uint32_t, std::uint64_t>;
  return std::bit_cast<U>(a) == std::bit_cast<U>(b);
}

// Equal bit for bit, component by component.
template <class T> bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  using R = component_t<T>;
  if (a.size() != b.size()) return false;
  const auto* pa = reinterpret_cast<const R*>(a.data());
  const auto* pb = reinterpret_cast<const R*>(b.data());
  for (std::size_t i = 0; i < a.size() * components_v<T>; ++i)
    if (!same_bits(pa[i], pb[i])) return false;
  return true;
}

// Halves of incompatible lengths stop every operation, on both paths and for
// every element type, before anything is written, at the wavelet's own
// definition (in a file whose path contains source_file, when given).
template <class W> void expect_length_failures(std::string_view source_file = {}) {
  const auto& where = lwt::LiftingDefinition<W>::where;
  if (!source_file.empty()) {
    EXPECT_NE(std::string_view(where.file_name()).find(source_file), std::string_view::npos) << where.file_name();
  }
  const std::vector<std::pair<std::size_t, std::size_t>> lengths = {{0, 1}, {1, 2}, {2, 0}, {3, 1},
                                                                    {5, 3}, {6, 3}, {2, 5}};
  for_each_element_type([&]<class T>() {
    for (const SimdLevel path : lifting_paths()) {
      for (const LiftingOp op : ALL_LIFTING_OPS) {
        for (const auto& [ns, nd] : lengths) {
          std::vector<T> s(ns, T(1)), d(nd, T(2));
          try {
            apply_op<W>(op, path, s, d, BoundaryCondition::Symmetric);
            ADD_FAILURE() << where.file_name() << ": no failure for lengths " << ns << ", " << nd;
          } catch (const Panic& p) {
            EXPECT_EQ(p.message(), "detail and scaling coefficient arrays must have compatible lengths");
            EXPECT_STREQ(p.where().file_name(), where.file_name());
            EXPECT_EQ(p.where().line(), where.line());
          }
          EXPECT_EQ(s, std::vector<T>(ns, T(1)));
          EXPECT_EQ(d, std::vector<T>(nd, T(2)));
        }
      }
    }
  });
}

// ---- Generic properties ---------------------------------------------------

template <class T> std::vector<T> random_half(std::size_t n, std::mt19937_64& rng) {
  using R = component_t<T>;
  std::uniform_real_distribution<R> u(-1, 1);
  std::vector<T> v(n);
  for (auto& x : v) {
    if constexpr (is_complex_v<T>) x = T(u(rng), u(rng));
    else x = u(rng);
  }
  return v;
}

// Real inner product over both halves (re*re + im*im for complex), in double.
template <class T>
double dot(const std::vector<T>& s1, const std::vector<T>& d1, const std::vector<T>& s2,
           const std::vector<T>& d2) {
  using R = component_t<T>;
  double r = 0;
  const auto add = [&](const std::vector<T>& a, const std::vector<T>& b) {
    const auto* pa = reinterpret_cast<const R*>(a.data());
    const auto* pb = reinterpret_cast<const R*>(b.data());
    for (std::size_t i = 0; i < a.size() * components_v<T>; ++i) r += double(pa[i]) * double(pb[i]);
  };
  add(s1, s2);
  add(d1, d2);
  return r;
}

// The 2-norm of both halves together.
template <class T> double norm(const std::vector<T>& s, const std::vector<T>& d) {
  return std::sqrt(dot(s, d, s, d));
}

// The 2-norm of the difference of two pairs of halves.
template <class T>
double distance(const std::vector<T>& s1, const std::vector<T>& d1, const std::vector<T>& s2,
                const std::vector<T>& d2) {
  double sum = 0;
  const auto add = [&](const std::vector<T>& a, const std::vector<T>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::norm(std::complex<double>(a[i]) - std::complex<double>(b[i]));
  };
  add(s1, s2);
  add(d1, d2);
  return std::sqrt(sum);
}

enum class Orthogonal : bool { No, Yes };

// Bounds of the property checks in units of the element type's epsilon, each
// relative to the norms of what it compares, so that one set of bounds holds
// for every wavelet, precision and lane length:
//   round trip   ||I F x - x||          <= round_trip * eps * ||I F x||
//   transposes   |<F u, v> - <u, F* v>| <= adjoint * eps * ||F u|| * ||v||
//   orthogonal   | ||F x|| - ||x|| |    <= norm * eps * ||x||
// The rounding of a lifting step is relative to the values it carries, which
// the factorisations keep within a few times the data; one with much larger
// intermediate values needs larger bounds, and says why.
struct PropertyTolerance {
  double round_trip = 256;
  double adjoint = 64;
  double norm = 16;
};

// For every element type, boundary condition, lane length 0..max_len and
// path: inverse(forward(x)) == x, <F u, v> == <u, F* v>, <I u, v> == <u, I* v>
// to rounding, and, for an orthogonal wavelet under Periodic on even lanes,
// ||F x|| == ||x||.
template <class W>
void expect_lifting_properties(Orthogonal orthogonal, PropertyTolerance tol = {},
                               std::size_t max_len = 40) {
  std::mt19937_64 rng(20240611);
  for_each_element_type([&]<class T>() {
    const double eps = std::numeric_limits<component_t<T>>::epsilon();
    for (const SimdLevel path : lifting_paths()) {
      for (const BoundaryCondition bc : ALL_BOUNDARY_CONDITIONS) {
        for (std::size_t n = 0; n <= max_len; ++n) {
          const std::size_t ns = (n + 1) / 2, nd = n / 2;
          const std::string where = std::string(type_name<T>()) + ' ' + path_name(path) + ' ' +
                                    bc_name(bc) + " n=" + std::to_string(n);
          const auto s0 = random_half<T>(ns, rng), d0 = random_half<T>(nd, rng);

          auto s = s0, d = d0;
          apply_op<W>(LiftingOp::Forward, path, s, d, bc);
          const auto fs = s, fd = d;
          apply_op<W>(LiftingOp::Inverse, path, s, d, bc);
          EXPECT_LE(distance(s, d, s0, d0), tol.round_trip * eps * norm(s, d))
              << "inverse(forward(x)) != x, " << where;

          if (orthogonal == Orthogonal::Yes && bc == BoundaryCondition::Periodic && n % 2 == 0) {
            const double in = norm(s0, d0);
            EXPECT_LE(std::abs(norm(fs, fd) - in), tol.norm * eps * in) << "norm changed, " << where;
          }

          const auto v_s = random_half<T>(ns, rng), v_d = random_half<T>(nd, rng);
          for (const auto& [op, adj] : {std::pair{LiftingOp::Forward, LiftingOp::AdjointForward},
                                       std::pair{LiftingOp::Inverse, LiftingOp::AdjointInverse}}) {
            auto as = s0, ad = d0;
            apply_op<W>(op, path, as, ad, bc);
            auto bs = v_s, bd = v_d;
            apply_op<W>(adj, path, bs, bd, bc);
            EXPECT_LE(std::abs(dot(as, ad, v_s, v_d) - dot(s0, d0, bs, bd)),
                      tol.adjoint * eps * norm(as, ad) * norm(v_s, v_d))
                << "<" << op_name(op) << " u, v> != <u, " << op_name(adj) << " v>, " << where;
          }
        }
      }
    }
  });
}

// The matrix of operation op of W on [s; d] for halves (ns, nd), f64, built
// column by column from unit vectors: m[row][column].
template <class W>
std::vector<std::vector<double>> lifting_matrix(LiftingOp op, SimdLevel path, std::size_t ns,
                                                std::size_t nd, BoundaryCondition bc) {
  const std::size_t n = ns + nd;
  std::vector<std::vector<double>> m(n, std::vector<double>(n));
  for (std::size_t col = 0; col < n; ++col) {
    std::vector<double> s(ns), d(nd);
    (col < ns ? s[col] : d[col - ns]) = 1;
    apply_op<W>(op, path, s, d, bc);
    for (std::size_t row = 0; row < n; ++row) m[row][col] = row < ns ? s[row] : d[row - ns];
  }
  return m;
}

// Largest |A[i][j] - B[j][i]|.
inline double transpose_mismatch(const std::vector<std::vector<double>>& a,
                                 const std::vector<std::vector<double>>& b) {
  double worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a.size(); ++j) worst = std::max(worst, std::abs(a[i][j] - b[j][i]));
  return worst;
}

// ---- A plain model of forward and inverse ---------------------------------

// Conditions whose extension value is one sample, possibly negated, so that
// the model can read it from get_parts without a rounding of its own.
inline constexpr std::array<BoundaryCondition, 6> SINGLE_PART_CONDITIONS = {
    BoundaryCondition::Zero,    BoundaryCondition::Periodic, BoundaryCondition::Constant,
    BoundaryCondition::Symmetric, BoundaryCondition::Reflect, BoundaryCondition::Antisymmetric};

// Forward or inverse of W evaluated element by element, with the rounding
// class of every element decided on its own: inside the interior [lo, hi) of
// a step fused (one rounding per tap), except, on the vector path, the last
// (hi - lo) mod P elements (P elements per 128-bit group); everything else a
// rounded product and a rounded sum per tap.
template <class W, class T>
void model_direct(LiftingOp op, SimdLevel path, std::vector<T>& s_el, std::vector<T>& d_el,
                  BoundaryCondition bc) {
  using R = component_t<T>;
  using Def = lwt::LiftingDefinition<W>;
  constexpr std::size_t C = components_v<T>;
  const std::ptrdiff_t group = 16 / sizeof(T);
  struct Step {
    bool target_s;
    std::vector<double> c;
    std::vector<int> o;
  };
  std::vector<Step> steps;
  std::apply(
      [&](const auto&... st) {
        ([&] {
          Step step{st.target == lwt::Half::S, {}, {}};
          for (const auto& tap : st.taps) {
            step.c.push_back(tap.coef);
            step.o.push_back(tap.offset);
          }
          steps.push_back(step);
        }(),
         ...);
      },
      Def::steps);
  auto* s = reinterpret_cast<R*>(s_el.data());
  auto* d = reinterpret_cast<R*>(d_el.data());
  const auto ns = static_cast<std::ptrdiff_t>(s_el.size()), nd = static_cast<std::ptrdiff_t>(d_el.size());
  const auto scale = [&](R* x, std::ptrdiff_t n, double k) {
    for (std::ptrdiff_t i = 0; i < n * std::ptrdiff_t(C); ++i) x[i] = x[i] * static_cast<R>(k);
  };
  const auto apply = [&](const Step& st, double sign) {
    R* t = st.target_s ? s : d;
    const R* x = st.target_s ? d : s;
    const std::ptrdiff_t nt = st.target_s ? ns : nd, nx = st.target_s ? nd : ns;
    if (nt == 0 || nx == 0) return;
    const int o_min = st.o.front(), o_max = st.o.back();
    const std::ptrdiff_t lo = std::min<std::ptrdiff_t>(nt, std::max(0, -o_min));
    const bool right = st.target_s ? o_max >= 0 : o_max >= 1;
    const std::ptrdiff_t hi = right ? std::min<std::ptrdiff_t>(nt, nd - o_max - 1) : nt;
    std::ptrdiff_t fused = std::max<std::ptrdiff_t>(0, hi - lo);
    if (path != SimdLevel::Scalar) fused -= fused % group;
    for (std::ptrdiff_t i = 0; i < nt; ++i) {
      const bool is_fused = i >= lo && i < lo + fused;
      for (std::size_t comp = 0; comp < C; ++comp) {
        R a = t[i * std::ptrdiff_t(C) + std::ptrdiff_t(comp)];
        for (std::size_t k = 0; k < st.c.size(); ++k) {
          const R c = static_cast<R>(sign * st.c[k]);
          std::ptrdiff_t j = i + st.o[k];
          R v;
          if (j >= 0 && j < nx) {
            v = x[j * std::ptrdiff_t(C) + std::ptrdiff_t(comp)];
          } else {
            const auto parts = boundarys::get_parts<R>(bc, std::uint64_t(nx), j);
            if (parts.empty()) continue;
            const R e = x[parts[0].index * C + comp];
            v = parts[0].weight ? -e : e;
          }
          if (c == R(1)) a = a + v;
          else if (c == R(-1)) a = a - v;
          else if (is_fused) a = std::fma(c, v, a);
          else {
            const volatile R product = c * v;
            a = a + product;
          }
        }
        t[i * std::ptrdiff_t(C) + std::ptrdiff_t(comp)] = a;
      }
    }
  };
  if (op == LiftingOp::Forward) {
    for (const auto& st : steps) apply(st, 1);
    scale(s, ns, Def::scale.ks);
    scale(d, nd, Def::scale.kd);
  } else {
    scale(s, ns, Def::scale.kd);
    scale(d, nd, Def::scale.ks);
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) apply(*it, -1);
  }
}

// Forward and inverse of W agree bit for bit with the model on both paths,
// for every element type, lane length 0..max_len and single-part condition.
template <class W> void expect_matches_model(std::size_t max_len = 40) {
  std::mt19937_64 rng(99);
  for_each_element_type([&]<class T>() {
    for (const SimdLevel path : lifting_paths())
      for (const BoundaryCondition bc : SINGLE_PART_CONDITIONS)
        for (std::size_t n = 0; n <= max_len; ++n)
          for (const LiftingOp op : {LiftingOp::Forward, LiftingOp::Inverse}) {
            const auto s0 = random_half<T>((n + 1) / 2, rng), d0 = random_half<T>(n / 2, rng);
            auto s = s0, d = d0, ms = s0, md = d0;
            apply_op<W>(op, path, s, d, bc);
            model_direct<W>(op, path, ms, md, bc);
            EXPECT_TRUE(same_bits(s, ms) && same_bits(d, md))
                << op_name(op) << ' ' << type_name<T>() << ' ' << path_name(path) << ' '
                << bc_name(bc) << " n=" << n << ": s=" << show(s) << " d=" << show(d)
                << ", model s=" << show(ms) << " d=" << show(md);
          }
  });
}

}  // namespace vorl::testing
