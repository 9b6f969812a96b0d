#pragma once
// Worked values of a wavelet's lifting operations as one table of cases: each
// case names its operation, element type, the boundary conditions under which
// it holds and the paths it holds on.  Values are compared bit for bit, or
// within a relative tolerance where only rounded figures are known; entries
// that a worked value leaves open are not compared.  Also: the stated chains
// of updates of the adjoint operations on one-element halves.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lifting_properties.hpp"

namespace vorl::testing {

using V = std::complex<double>;
using B = BoundaryCondition;

enum class Elem { F32, F64, C64, C128 };
// Both: the value holds on the scalar and on the vector path.  Scalar /
// Vector: the paths round a vector leftover differently; the value is that
// path's.
enum class Paths { Both, Scalar, Vector };

inline const std::vector<B> ALL_BCS(ALL_BOUNDARY_CONDITIONS.begin(), ALL_BOUNDARY_CONDITIONS.end());
// The conditions that extend a one-element half as that element.
inline const std::vector<B> SAME_ON_ONE = {B::Periodic, B::Constant, B::Symmetric,
                                           B::Reflect,  B::Smooth,   B::Antireflect};
inline const std::optional<V> ANY = std::nullopt;

// A float32 value given by its bit pattern, held exactly as a double.
inline double f32_bits(std::uint32_t pattern) { return std::bit_cast<float>(pattern); }

struct WorkedCase {
  LiftingOp op;
  Elem elem;
  std::vector<B> bcs;
  std::vector<V> s, d;                           // inputs
  std::vector<std::optional<V>> want_s, want_d;  // ANY where no value is stated
  Paths paths = Paths::Both;
  double tol = 0.0;  // 0: the same bits
};

namespace detail {

template <class T> T to_elem(V v) {
  using R = component_t<T>;
  if constexpr (is_complex_v<T>)
    return T(static_cast<R>(v.real()), static_cast<R>(v.imag()));
  else
    return static_cast<R>(v.real());
}

template <class R> bool component_matches(R got, double want, double tol) {
  if (tol == 0.0) return same_bits(std::vector<R>{got}, std::vector<R>{static_cast<R>(want)});
  return std::abs(static_cast<double>(got) - want) <= tol * std::max(1.0, std::abs(want));
}

template <class T> bool matches(T got, V want, double tol) {
  if constexpr (is_complex_v<T>)
    return component_matches(got.real(), want.real(), tol) &&
           component_matches(got.imag(), want.imag(), tol);
  else
    return component_matches(got, want.real(), tol);
}

template <class T>
void expect_half(const char* name, const std::vector<T>& got,
                 const std::vector<std::optional<V>>& want, double tol) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t k = 0; k < got.size(); ++k) {
    if (!want[k]) continue;
    EXPECT_TRUE(matches(got[k], *want[k], tol))
        << name << '[' << k << "]: got " << show(std::vector<T>{got[k]}) << ", want "
        << show(std::vector<T>{to_elem<T>(*want[k])});
  }
}

template <class W, class T> void run_case(const WorkedCase& c, SimdLevel path) {
  for (const B bc : c.bcs) {
    SCOPED_TRACE(std::string(op_name(c.op)) + ' ' + type_name<T>() + ' ' + bc_name(bc) + ' ' +
                 path_name(path));
    std::vector<T> s, d;
    for (const V v : c.s) s.push_back(to_elem<T>(v));
    for (const V v : c.d) d.push_back(to_elem<T>(v));
    apply_op<W>(c.op, path, s, d, bc);
    expect_half("s", s, c.want_s, c.tol);
    expect_half("d", d, c.want_d, c.tol);
  }
}

}  // namespace detail

template <class W> void expect_worked_table(const std::vector<WorkedCase>& cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const WorkedCase& c = cases[k];
    SCOPED_TRACE("case " + std::to_string(k));
    for (const SimdLevel path : lifting_paths()) {
      const bool scalar = path == SimdLevel::Scalar;
      if ((c.paths == Paths::Scalar && !scalar) || (c.paths == Paths::Vector && scalar)) continue;
      switch (c.elem) {
        case Elem::F32: detail::run_case<W, float>(c, path); break;
        case Elem::F64: detail::run_case<W, double>(c, path); break;
        case Elem::C64: detail::run_case<W, c64>(c, path); break;
        case Elem::C128: detail::run_case<W, c128>(c, path); break;
      }
    }
  }
}

// On one-element halves (ns = nd = 1) an adjoint operation is a short chain
// of updates whose order is fixed: scale, then each x += c * y with the
// product and the sum rounded separately, then scale again.
struct Update {
  char target;  // 's': s += c * d, 'd': d += c * s
  double c;
};
struct OneSampleSequence {
  LiftingOp op;
  std::vector<B> bcs;
  double pre_s, pre_d;  // 1 where the operation scales afterwards
  std::vector<Update> updates;
  double post_s, post_d;  // 1 where the operation scaled first
};

// Runs each sequence against the operation in f64 and complex128 on both
// paths, for a few input pairs, bit for bit.
template <class W> void expect_one_sample_sequences(const std::vector<OneSampleSequence>& seqs) {
  const std::pair<double, double> inputs[] = {{0.3, -0.7}, {1.0, 0.0}, {0.0, 1.0}, {-2.5, 1.75}};
  for (std::size_t k = 0; k < seqs.size(); ++k) {
    const OneSampleSequence& q = seqs[k];
    SCOPED_TRACE("sequence " + std::to_string(k));
    const auto run = [&](double s, double d) {
      s *= q.pre_s;
      d *= q.pre_d;
      for (const Update& u : q.updates) (u.target == 's' ? s : d) += u.c * (u.target == 's' ? d : s);
      return std::pair{s * q.post_s, d * q.post_d};
    };
    for (const auto& [s0, d0] : inputs) {
      const auto [rs, rd] = run(s0, d0);
      const auto [is, id] = run(d0, s0);  // the imaginary parts carry the inputs swapped
      expect_worked_table<W>({{q.op, Elem::F64, q.bcs, {s0}, {d0}, {rs}, {rd}},
                              {q.op, Elem::C128, q.bcs, {V(s0, d0)}, {V(d0, s0)}, {V(rs, is)}, {V(rd, id)}}});
    }
  }
}

}  // namespace vorl::testing
