#pragma once
// Worked values of a wavelet's lifting operations as one table of cases, run
// through the engine on the scalar and the vector path.
//
//   check_worked(W, {
//       // op, boundary conditions, element type, s in, d in, s out, d out
//       {Fwd, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
//       {Inv, {B::Zero}, C128, {c(1, 2)}, {0}, {{ANY, ANY}}, {c(0.5, -1)}},
//       // the paths round a vector leftover differently: one row per path
//       {Inv, SAME_ON_ONE, F32, {1}, {0}, {0.70710677f}, {0.7071068f}, Paths::Vector},
//       {Inv, SAME_ON_ONE, F32, {1}, {0}, {0.70710677f}, {0.7071069f}, Paths::Scalar},
//       // a value known to a few digits
//       {AdjF, {B::Zero}, F64, {1}, {0}, {0.9254946279}, {0.4251017857}, Paths::Both, {.abs = 1e-10}},
//   });
//
// Values are written as doubles (or complex doubles) and converted to the
// case's element type.  Without a tolerance a result must have the bits of
// that conversion, signed zeros included (a NaN matches any NaN); with one it
// must lie within max(abs, rel * |want|) of the written value, component by
// component.  ANY leaves a component unchecked.  Also here: round trips to
// exact values, the cases where only the two paths' roundings differ, and
// one-element adjoint chains.  The checks take the wavelet as its Wavelet
// value (W above) and are compiled once, in lifting_worked.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lifting_properties.hpp"

namespace vorl::testing {

using B = BoundaryCondition;
using Op = LiftingOp;
// Short names of the operations, for the case tables.
inline constexpr Op Fwd = Op::Forward, Inv = Op::Inverse, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;
// Input halves, whatever the element type of the case.
using Lane = std::vector<std::complex<double>>;

constexpr std::complex<double> c(double re, double im) { return {re, im}; }
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A float32 value given by its bit pattern, held exactly as a double.
inline double f32_bits(std::uint32_t pattern) { return std::bit_cast<float>(pattern); }

// The halves of the lane x[q] = f(q), q < n: s its even samples, d its odd.
template <class F> std::pair<Lane, Lane> halves(std::size_t n, F f) {
  Lane s, d;
  for (std::size_t q = 0; q < n; ++q) (q % 2 ? d : s).push_back(f(static_cast<double>(q)));
  return {s, d};
}

// A set of boundary conditions, so that one row can stand for several.
struct Modes {
  std::uint8_t mask = 0;
  constexpr Modes() = default;
  constexpr Modes(std::initializer_list<B> bcs) {
    for (const B bc : bcs) mask = static_cast<std::uint8_t>(mask | (1u << static_cast<int>(bc)));
  }
  constexpr bool has(B bc) const { return (mask >> static_cast<int>(bc)) & 1; }
};
constexpr Modes all_but(Modes m) {
  Modes r;
  r.mask = static_cast<std::uint8_t>(~m.mask);
  return r;
}
inline constexpr Modes ALL_MODES = all_but({});
// The conditions that extend a one-element half by that element.
inline constexpr Modes SAME_ON_ONE = all_but({B::Zero, B::Antisymmetric});

enum class Elem { F32, F64, C64, C128 };
inline constexpr Elem F32 = Elem::F32, F64 = Elem::F64, C64 = Elem::C64, C128 = Elem::C128;

// Calls f.template operator()<T>() for the element type of e.
template <class F> void with_elem(Elem e, F&& f) {
  switch (e) {
    case Elem::F32: return f.template operator()<float>();
    case Elem::F64: return f.template operator()<double>();
    case Elem::C64: return f.template operator()<c64>();
    case Elem::C128: return f.template operator()<c128>();
  }
}

// Both: the values hold on the scalar and on the vector path.  Scalar /
// Vector: the paths round some element differently; the values are that
// path's (a vector row is skipped where there is no vector path).
enum class Paths { Both, Scalar, Vector };

inline bool holds_on(Paths p, SimdLevel path) {
  const bool scalar = path == SimdLevel::Scalar;
  return p == Paths::Both || (p == Paths::Scalar) == scalar;
}

// Calls f(path, bc) for each path of `paths` and each condition of `modes`,
// with a trace of both.
template <class F> void for_each_path_and_mode(Modes modes, F&& f, Paths paths = Paths::Both) {
  for (const SimdLevel path : lifting_paths()) {
    if (!holds_on(paths, path)) continue;
    for (const B bc : ALL_BOUNDARY_CONDITIONS) {
      if (!modes.has(bc)) continue;
      SCOPED_TRACE(std::string(bc_name(bc)) + ", " + path_name(path) + " path");
      f(path, bc);
    }
  }
}

// Exact when both are 0; otherwise the bound is max(abs, rel * |want|).
struct Tol {
  double abs = 0, rel = 0;
};

struct Any {};
inline constexpr Any ANY{};

// One expected element; an empty component is not checked.
struct Expect {
  std::optional<double> re, im;
  Expect(double x) : re(x), im(0.0) {}
  Expect(std::complex<double> z) : re(z.real()), im(z.imag()) {}
  Expect(double r, double i) : re(r), im(i) {}
  Expect(Any) {}
  Expect(Any, Any) {}
};

// Expected halves; a Lane converts, so that one result can feed the next case.
struct Want : std::vector<Expect> {
  using std::vector<Expect>::vector;
  Want() = default;
  Want(const Lane& values) : std::vector<Expect>(values.begin(), values.end()) {}
};

struct WorkedCase {
  Op op;
  Modes modes;
  Elem elem;
  Lane s, d;
  Want want_s, want_d;
  Paths paths = Paths::Both;
  Tol tol = {};
};

namespace worked_detail {

template <class T> T element(std::complex<double> v) {
  using R = component_t<T>;
  if constexpr (is_complex_v<T>) return T(static_cast<R>(v.real()), static_cast<R>(v.imag()));
  else return static_cast<R>(v.real());
}

template <class T> std::vector<T> elements(const Lane& lane) {
  std::vector<T> out;
  for (const auto& v : lane) out.push_back(element<T>(v));
  return out;
}

// The same bits, or both NaN.
template <class R> bool same_value_bits(R got, R want) {
  return std::isnan(want) ? std::isnan(got) : same_bits(got, want);
}

template <class R> bool component_matches(R got, const std::optional<double>& want, Tol tol) {
  if (!want) return true;
  if (tol.abs == 0 && tol.rel == 0) return same_value_bits(got, static_cast<R>(*want));
  if (std::isnan(*want)) return std::isnan(got);
  return std::abs(static_cast<double>(got) - *want) <= std::max(tol.abs, tol.rel * std::abs(*want));
}

template <class T> bool matches(const T& got, const Expect& want, Tol tol) {
  if constexpr (is_complex_v<T>)
    return component_matches(got.real(), want.re, tol) && component_matches(got.imag(), want.im, tol);
  else return component_matches(got, want.re, tol);
}

inline std::string describe(const Expect& e) {
  std::ostringstream o;
  o.precision(17);
  const auto part = [&](const std::optional<double>& x) {
    if (x) o << *x;
    else o << "any";
  };
  part(e.re);
  if (!e.im || *e.im != 0) {
    o << (e.im ? " + i*" : ", ");
    part(e.im);
  }
  return o.str();
}

template <class T> void expect_half(const char* name, const std::vector<T>& got, const Want& want, Tol tol) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(matches(got[i], want[i], tol))
        << name << '[' << i << "] = " << show(std::vector<T>{got[i]}) << ", want " << describe(want[i]);
}

}  // namespace worked_detail

// Runs every case on wavelet w.
void check_worked(std::size_t w, std::span<const WorkedCase> cases);
inline void check_worked(std::size_t w, std::initializer_list<WorkedCase> cases) {
  check_worked(w, std::span<const WorkedCase>(cases.begin(), cases.size()));
}

// Forward then inverse of a case's halves, on every path: they come back as
// these exact values, which is not always the input.
struct RoundTripCase {
  Modes modes;
  Elem elem;
  Lane s, d;
  Want want_s, want_d;
};

void check_round_trips(std::size_t w, std::initializer_list<RoundTripCase> cases);

// ---- Where only the paths differ ------------------------------------------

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
  B bc;
  Elem elem;
  Lane s, d;
  std::vector<PathSpot> spots;
};

void check_paths(std::size_t w, std::span<const PathCase> cases);

// ---- One-element adjoint chains -------------------------------------------

// On one-element halves (ns = nd = 1) an adjoint operation is a short chain
// of updates whose order is fixed: scale, then each x += c * y with the
// product and the sum rounded separately, then scale again.
struct Update {
  char target;  // 's': s += c * d, 'd': d += c * s
  double c;
};
struct OneSampleSequence {
  Op op;
  Modes modes;
  double pre_s, pre_d;  // 1 where the operation scales afterwards
  std::vector<Update> updates;
  double post_s, post_d;  // 1 where the operation scaled first
};

// Runs each sequence against the operation in f64 and complex128 on both
// paths, for a few input pairs, bit for bit.
void expect_one_sample_sequences(std::size_t w, const std::vector<OneSampleSequence>& seqs);

}  // namespace vorl::testing
