#pragma once
// Shared helpers for the lifting tests of every wavelet: running one path
// explicitly, bit-exact comparison, the failure on incompatible lengths, the
// generic property checks (inverse undoes forward, the adjoints are
// transposes, orthogonal wavelets preserve the 2-norm under Periodic) and a
// plain per-element model of forward and inverse.  Every wavelet runs the
// properties and the model in test_lwt_properties.cpp.
//
// The helpers take the wavelet as its Wavelet value and run it from its
// plan, so that they are compiled once (in lifting_properties.cpp) rather
// than once per wavelet; apply_entry and expect_length_failures reach a
// wavelet's own entries, which only its marker type names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <source_location>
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

// The Wavelet value of marker type W, as the helpers below take it.
template <class W> inline constexpr std::size_t wavelet_v = lwt::wavelet_index<W>();

// Whether wavelet w has a lifting definition.
bool has_lifting_definition(std::size_t w);
// The scale pair of wavelet w's definition.
lwt::ScalePair definition_scale(std::size_t w);

inline lwt::BodyPath body_path(SimdLevel path) {
  return path == SimdLevel::Scalar ? lwt::BodyPath::Scalar : lwt::BodyPath::Vector;
}

// Runs operation op of wavelet w on halves given as strips (a lane is a
// strip of one lane), in place, from the wavelet's plan as `how` says: the
// engine every entry runs, with nothing compiled per wavelet.  The halves
// must have compatible lengths.  Defined for the four element types in
// lifting_properties.cpp.
template <class T>
void run_on_strips(std::size_t w, LiftingOp op, iter::Strip<T> s, iter::Strip<T> d, BoundaryCondition bc,
                   const lwt::LiftingRun& how);

// The same on a lane's halves.
template <class T>
void run_on_lane(std::size_t w, LiftingOp op, std::vector<T>& s, std::vector<T>& d, BoundaryCondition bc,
                 const lwt::LiftingRun& how) {
  run_on_strips(w, op, lwt::lane_strip(s.data(), s.size()), lwt::lane_strip(d.data(), d.size()), bc, how);
}

// Runs operation op of wavelet w on one path, in place.
template <class T>
void apply_op(std::size_t w, LiftingOp op, SimdLevel path, std::vector<T>& s, std::vector<T>& d,
              BoundaryCondition bc) {
  run_on_lane(w, op, s, d, bc, lwt::LiftingRun{body_path(path)});
}

// An entry of the engine that runs one operation of one wavelet on the path
// it is given (lwt::lifting_apply).
template <class T>
using LiftingEntry = void (*)(SimdLevel, std::span<T>, std::span<T>, const BoundaryCondition&);

// Wavelet W's own entries for element type T, in the order of ALL_LIFTING_OPS.
template <class W, class T> std::array<LiftingEntry<T>, 4> lifting_entries() {
  return {&lwt::lifting_apply<W, LiftingOp::Forward, T>, &lwt::lifting_apply<W, LiftingOp::Inverse, T>,
          &lwt::lifting_apply<W, LiftingOp::AdjointForward, T>, &lwt::lifting_apply<W, LiftingOp::AdjointInverse, T>};
}

// Runs operation op of wavelet W through its own entry on one path, in
// place: the length check and its report at the definition included.
template <class W, class T>
void apply_entry(LiftingOp op, SimdLevel path, std::vector<T>& s, std::vector<T>& d, BoundaryCondition bc) {
  lifting_entries<W, T>()[static_cast<std::size_t>(op)](path, s, d, bc);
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

// Halves of incompatible lengths stop each of `entries` (a wavelet's, for
// element type T), on both paths, before anything is written, at `where`.
// Defined for the four element types in lifting_properties.cpp.
template <class T>
void expect_entries_stop_on_lengths(const std::source_location& where, const std::array<LiftingEntry<T>, 4>& entries);

// Halves of incompatible lengths stop every operation of wavelet W, on both
// paths and for every element type, before anything is written, at the
// wavelet's own definition (in a file whose path contains source_file, when
// given).
template <class W> void expect_length_failures(std::string_view source_file = {}) {
  const auto& where = lwt::LiftingDefinition<W>::where;
  if (!source_file.empty()) {
    EXPECT_NE(std::string_view(where.file_name()).find(source_file), std::string_view::npos) << where.file_name();
  }
  for_each_element_type([&]<class T>() { expect_entries_stop_on_lengths<T>(where, lifting_entries<W, T>()); });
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
// ||F x|| == ||x||, for wavelet w.
void expect_lifting_properties(std::size_t w, Orthogonal orthogonal, PropertyTolerance tol = {},
                               std::size_t max_len = 40);

// The matrix of operation op of wavelet w on [s; d] for halves (ns, nd), f64,
// built column by column from unit vectors: m[row][column].
std::vector<std::vector<double>> lifting_matrix(std::size_t w, LiftingOp op, SimdLevel path, std::size_t ns,
                                                std::size_t nd, BoundaryCondition bc);

// Largest |A[i][j] - B[j][i]|.
inline double transpose_mismatch(const std::vector<std::vector<double>>& a,
                                 const std::vector<std::vector<double>>& b) {
  double worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a.size(); ++j) worst = std::max(worst, std::abs(a[i][j] - b[j][i]));
  return worst;
}

// ---- A plain model of forward and inverse ---------------------------------

// Forward and inverse of wavelet w agree bit for bit, on both paths, with a
// plain model that evaluates the steps of its definition element by element,
// for every element type, lane length 0..max_len and condition whose
// extension value is one sample.
void expect_matches_model(std::size_t w, std::size_t max_len = 40);

}  // namespace vorl::testing
