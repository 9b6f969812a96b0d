#pragma once
// Worked values of one wavelet's lifting operations, as a table of cases run
// through the engine on the vector and the scalar path.  A case with no
// tolerance must match bit for bit (signed zeros included); a case with an
// absolute (tol) or relative (rel) tolerance is a value known only to a few
// digits.  An expected NaN (kAny) leaves that component unchecked, for values
// a case does not pin down.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boundarys.hpp"
#include "lib.hpp"
#include "lifting_properties.hpp"
#include "lwt/engine.hpp"
#include "panic.hpp"

namespace vorl::test {

using vorl::boundarys::BoundaryCondition;
using vorl::lwt::LiftingOp;
using vorl::simd::SimdLevel;
using vorl::testing::apply_op;
using vorl::testing::lifting_paths;
// Short names for the case tables.
using B = BoundaryCondition;
using Op = LiftingOp;
using V = std::vector<double>;

// Which paths a case's expected values hold on.
enum class Paths { Both, Vector, Scalar };

inline constexpr std::initializer_list<BoundaryCondition> kAllModes = {
    BoundaryCondition::Zero,      BoundaryCondition::Periodic,      BoundaryCondition::Constant,
    BoundaryCondition::Symmetric, BoundaryCondition::Reflect,       BoundaryCondition::Antisymmetric,
    BoundaryCondition::Smooth,    BoundaryCondition::Antireflect};
// The modes that extend a one-sample half by that sample.
inline constexpr std::initializer_list<BoundaryCondition> kSixModes = {
    BoundaryCondition::Periodic, BoundaryCondition::Constant, BoundaryCondition::Symmetric,
    BoundaryCondition::Reflect,  BoundaryCondition::Smooth,   BoundaryCondition::Antireflect};

inline std::vector<BoundaryCondition> all_modes_but(BoundaryCondition x) {
  std::vector<BoundaryCondition> v;
  for (auto m : kAllModes)
    if (m != x) v.push_back(m);
  return v;
}

inline constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

template <class T> struct WorkedCase {
  LiftingOp op;
  std::vector<BoundaryCondition> modes;
  Paths paths;
  std::vector<T> s, d;            // input halves
  std::vector<T> want_s, want_d;  // expected halves
  double tol = 0;                 // absolute
  double rel = 0;                 // relative to the expected value
};

namespace detail {
template <class R> auto bits_of(R x) {
  if constexpr (sizeof(R) == 4) return std::bit_cast<std::uint32_t>(x);
  else return std::bit_cast<std::uint64_t>(x);
}
template <class R> bool same(R got, R want, double tol, double rel) {
  if (std::isnan(want)) return true;
  if (tol == 0 && rel == 0) return bits_of(got) == bits_of(want);
  return std::fabs(double(got) - double(want)) <= tol + rel * std::fabs(double(want));
}
template <class T> std::span<const component_t<T>> components(const std::vector<T>& v) {
  return {reinterpret_cast<const component_t<T>*>(v.data()), v.size() * components_v<T>};
}
template <class T> std::string show(const std::vector<T>& v) {
  std::ostringstream o;
  o.precision(sizeof(component_t<T>) == 4 ? 9 : 17);
  o << "[";
  for (auto x : components(v)) o << " " << x;
  o << " ]";
  return o.str();
}
template <class T>
bool same_half(const std::vector<T>& got, const std::vector<T>& want, double tol, double rel) {
  if (got.size() != want.size()) return false;
  auto g = components(got), w = components(want);
  for (std::size_t k = 0; k < g.size(); ++k)
    if (!same(g[k], w[k], tol, rel)) return false;
  return true;
}
}  // namespace detail

template <class W, class T> void check_worked(const std::vector<WorkedCase<T>>& cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const auto& c = cases[k];
    for (const SimdLevel path : lifting_paths()) {
      const bool vector = path != SimdLevel::Scalar;
      if ((vector && c.paths == Paths::Scalar) || (!vector && c.paths == Paths::Vector)) continue;
      for (const BoundaryCondition bc : c.modes) {
        std::vector<T> s = c.s, d = c.d;
        apply_op<W>(c.op, path, s, d, bc);
        EXPECT_TRUE(detail::same_half(s, c.want_s, c.tol, c.rel) &&
                    detail::same_half(d, c.want_d, c.tol, c.rel))
            << "case " << k << " op " << int(c.op) << " bc " << int(bc) << " path "
            << int(path) << "\n  s got " << detail::show(s) << "\n   want "
            << detail::show(c.want_s) << "\n  d got " << detail::show(d) << "\n   want "
            << detail::show(c.want_d);
      }
    }
  }
}

// Halves of incompatible lengths stop every operation, on both paths and for
// every element type, before anything is written, at the wavelet's own
// definition.
template <class W> void expect_length_failures() {
  const auto where = vorl::lwt::LiftingDefinition<W>::where;
  const std::vector<std::pair<std::size_t, std::size_t>> lengths = {{0, 1}, {1, 2}, {2, 0}, {3, 1}, {5, 3}};
  const auto run = [&]<class T>() {
    for (const SimdLevel path : lifting_paths()) {
      for (const auto op : {Op::Forward, Op::Inverse, Op::AdjointForward, Op::AdjointInverse}) {
        for (const auto& [ns, nd] : lengths) {
          std::vector<T> s(ns, T(1)), d(nd, T(2));
          const BoundaryCondition bc = BoundaryCondition::Symmetric;
          try {
            apply_op<W>(op, path, s, d, bc);
            ADD_FAILURE() << "no failure for lengths " << ns << ", " << nd;
          } catch (const vorl::Panic& p) {
            EXPECT_EQ(p.message(), "detail and scaling coefficient arrays must have compatible lengths");
            EXPECT_STREQ(p.where().file_name(), where.file_name());
            EXPECT_EQ(p.where().line(), where.line());
          }
          EXPECT_EQ(s, std::vector<T>(ns, T(1)));
          EXPECT_EQ(d, std::vector<T>(nd, T(2)));
        }
      }
    }
  };
  run.template operator()<float>();
  run.template operator()<double>();
  run.template operator()<c64>();
  run.template operator()<c128>();
}

}  // namespace vorl::test
