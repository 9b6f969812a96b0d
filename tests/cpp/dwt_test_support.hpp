#pragma once
// Shared fixtures of the discrete-transform tests: every wavelet's filters,
// random lanes, component splitting for the real-valued oracles, bitwise
// comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "boundarys.hpp"
#include "element_types.hpp"
#include "lib.hpp"
#include "wavelets.hpp"

namespace dwt_test {

using vorl::boundarys::BoundaryCondition;
using vorl::testing::ElementTypes;

// A wavelet's four filters, as stored and reversed (vorl::dwt::reversed),
// read once from its DiscreteTransform so that checks over every wavelet
// take it at run time (in dwt_test_support.cpp).
struct Filters {
  std::size_t width;
  std::vector<double> lo, hi, slo, shi;      // analysis and synthesis lowpass and highpass
  std::vector<double> rlo, rhi, rslo, rshi;  // the same reversed
};
const Filters& filters_of(std::size_t w);

template <class T> using R = vorl::component_t<T>;
template <class T> inline constexpr std::size_t C = vorl::components_v<T>;

inline const BoundaryCondition ALL_MODES[] = {
    BoundaryCondition::Zero,      BoundaryCondition::Periodic,      BoundaryCondition::Constant,
    BoundaryCondition::Symmetric, BoundaryCondition::Reflect,       BoundaryCondition::Antisymmetric,
    BoundaryCondition::Smooth,    BoundaryCondition::Antireflect};

// Uniform in [-1, 1), each component drawn separately.
template <class T> std::vector<T> random_lane(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<T> v(n);
  auto* p = reinterpret_cast<R<T>*>(v.data());
  for (std::size_t i = 0; i < n * C<T>; ++i) p[i] = static_cast<R<T>>(u(gen));
  return v;
}

// A buffer whose old contents must not matter.
template <class T> std::vector<T> garbage(std::size_t n) {
  std::vector<T> v(n);
  auto* p = reinterpret_cast<R<T>*>(v.data());
  for (std::size_t i = 0; i < n * C<T>; ++i) p[i] = std::numeric_limits<R<T>>::quiet_NaN();
  return v;
}

// Component ch of every element.
template <class T> std::vector<R<T>> component(const std::vector<T>& v, std::size_t ch) {
  std::vector<R<T>> out(v.size());
  const auto* p = reinterpret_cast<const R<T>*>(v.data());
  for (std::size_t i = 0; i < v.size(); ++i) out[i] = p[C<T> * i + ch];
  return out;
}

template <class T> void set_component(std::vector<T>& v, std::size_t ch, const std::vector<R<T>>& c) {
  v.resize(c.size());
  auto* p = reinterpret_cast<R<T>*>(v.data());
  for (std::size_t i = 0; i < c.size(); ++i) p[C<T> * i + ch] = c[i];
}

template <class T> bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  // Empty vectors may hold no buffer at all, and memcmp must not see a null pointer.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Real inner product over all components (the operators are real).
template <class T> long double dot(const std::vector<T>& a, const std::vector<T>& b) {
  long double acc = 0;
  const auto* pa = reinterpret_cast<const R<T>*>(a.data());
  const auto* pb = reinterpret_cast<const R<T>*>(b.data());
  for (std::size_t i = 0; i < a.size() * C<T>; ++i) acc += (long double)pa[i] * pb[i];
  return acc;
}

template <class T> long double norm(const std::vector<T>& a) { return std::sqrt(dot(a, a)); }

template <class T> long double max_abs(const std::vector<T>& a) {
  long double m = 0;
  const auto* p = reinterpret_cast<const R<T>*>(a.data());
  for (std::size_t i = 0; i < a.size() * C<T>; ++i) m = std::max(m, std::fabs((long double)p[i]));
  return m;
}

template <class T> constexpr double epsilon() { return std::numeric_limits<R<T>>::epsilon(); }

template <class T> std::span<const T> in(const std::vector<T>& v) { return v; }

inline std::string where(const char* wavelet, std::size_t n, int bc = -1) {
  return std::string(wavelet) + " n=" + std::to_string(n) +
         (bc >= 0 ? " bc=" + std::to_string(bc) : std::string());
}

}  // namespace dwt_test
