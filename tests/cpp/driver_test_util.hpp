#pragma once
// Shared pieces of the driver tests: invertible test operations with exact
// arithmetic on small integers (so round trips and adjoint identities hold
// bit for bit), dense row-major copies of strided arrays, and a naive
// reference model of the analysis drivers.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "boundarys.hpp"
#include "iter_test_util.hpp"
#include "lib.hpp"
#include "ndarray.hpp"
#include "panic.hpp"

namespace driver_test {

using namespace iter_test;
using BC = vorl::boundarys::BoundaryCondition;

// Lane operations called since the last reset (the tests run one at a time).
inline std::atomic<std::uint64_t> op_calls{0};
// The boundary condition the last operation that takes one received.
inline std::atomic<int> last_bc{-1};

// --- Lifting test operations -------------------------------------------------
// On each (even, odd) pair: F = [[1, 1], [-1, 0]], its inverse and both
// transposes; an unpaired last even is left alone.  Four different maps, so
// mixing them up shows.

inline void check_halves(std::size_t s, std::size_t d) {
  VORL_ASSERT(s == d || s == d + 1, "detail and scaling coefficient arrays must have compatible lengths");
}

template <class T> void lift_forward(std::span<T> s, std::span<T> d, const BC& bc) {
  check_halves(s.size(), d.size());
  ++op_calls;
  last_bc = static_cast<int>(bc);
  for (std::size_t i = 0; i < d.size(); ++i) {
    const T a = s[i], b = d[i];
    s[i] = a + b;
    d[i] = -a;
  }
}
template <class T> void lift_inverse(std::span<T> s, std::span<T> d, const BC& bc) {
  check_halves(s.size(), d.size());
  ++op_calls;
  last_bc = static_cast<int>(bc);
  for (std::size_t i = 0; i < d.size(); ++i) {
    const T a = s[i], b = d[i];
    s[i] = -b;
    d[i] = a + b;
  }
}
template <class T> void lift_adjoint_forward(std::span<T> s, std::span<T> d, const BC&) {
  check_halves(s.size(), d.size());
  ++op_calls;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const T a = s[i], b = d[i];
    s[i] = a - b;
    d[i] = a;
  }
}
template <class T> void lift_adjoint_inverse(std::span<T> s, std::span<T> d, const BC&) {
  check_halves(s.size(), d.size());
  ++op_calls;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const T a = s[i], b = d[i];
    s[i] = b;
    d[i] = b - a;
  }
}
// Leaves both halves as they are: the drivers' packing alone.
template <class T> void lift_identity(std::span<T> s, std::span<T> d, const BC&) {
  check_halves(s.size(), d.size());
  ++op_calls;
}

// --- Discrete test operations --------------------------------------------------
// A Haar-like level padded to any coefficient length: pair i = (x[2i],
// x[2i+1]), missing samples 0, gives s[i] = a + b and d[i] = a - b.  An odd
// periodic lane keeps its last sample as the last approximation.  Inverse
// and transposes are exact for small integers (halves at most).  W = 0
// marks the periodic lengths ceil(n/2) | floor(n/2); otherwise the lengths
// must be coeff_len(n, W).

template <std::uint64_t W> void check_lengths(std::size_t n, std::size_t s, std::size_t d) {
  if constexpr (W == 0) {
    VORL_ASSERT(s == n - n / 2 && d == n / 2, "periodic lengths");
  } else {
    VORL_ASSERT(s == d && s == vorl::dwt_coeff_len(n, W), "coefficient lengths");
  }
}

template <class T> T at_or_zero(std::span<const T> x, std::size_t i) { return i < x.size() ? x[i] : T{}; }

template <class T, std::uint64_t W> void analysis_body(std::span<const T> x, std::span<T> s, std::span<T> d) {
  check_lengths<W>(x.size(), s.size(), d.size());
  ++op_calls;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const T a = at_or_zero(x, 2 * i), b = at_or_zero(x, 2 * i + 1);
    s[i] = a + b;
    if (i < d.size()) d[i] = a - b;
  }
}
template <class T, std::uint64_t W> void synthesis_body(std::span<const T> s, std::span<const T> d, std::span<T> x) {
  check_lengths<W>(x.size(), s.size(), d.size());
  ++op_calls;
  const T half = T(0.5);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const T dv = i < d.size() ? d[i] : s[i];
    if (2 * i < x.size()) x[2 * i] = (s[i] + dv) * half;
    if (2 * i + 1 < x.size()) x[2 * i + 1] = (s[i] - dv) * half;
  }
}
// Transpose of analysis_body.
template <class T, std::uint64_t W> void analysis_transpose(std::span<const T> s, std::span<const T> d, std::span<T> x) {
  check_lengths<W>(x.size(), s.size(), d.size());
  ++op_calls;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const T dv = i < d.size() ? d[i] : T{};
    if (2 * i < x.size()) x[2 * i] = s[i] + dv;
    if (2 * i + 1 < x.size()) x[2 * i + 1] = s[i] - dv;
  }
}
// Transpose of synthesis_body.
template <class T, std::uint64_t W> void synthesis_transpose(std::span<const T> x, std::span<T> s, std::span<T> d) {
  check_lengths<W>(x.size(), s.size(), d.size());
  ++op_calls;
  const T half = T(0.5);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const T a = at_or_zero(x, 2 * i), b = at_or_zero(x, 2 * i + 1);
    if (i < d.size()) {
      s[i] = (a + b) * half;
      d[i] = (a - b) * half;
    } else {
      s[i] = a;
    }
  }
}

// The record field forms.
template <class T, std::uint64_t W> void dwt_forward(std::span<const T> x, std::span<T> s, std::span<T> d, const BC& bc) {
  last_bc = static_cast<int>(bc);
  analysis_body<T, W>(x, s, d);
}
template <class T, std::uint64_t W> void dwt_inverse(std::span<const T> s, std::span<const T> d, std::span<T> x) {
  synthesis_body<T, W>(s, d, x);
}
template <class T, std::uint64_t W>
void dwt_adjoint_forward(std::span<const T> s, std::span<const T> d, std::span<T> x, const BC& bc) {
  last_bc = static_cast<int>(bc);
  analysis_transpose<T, W>(s, d, x);
}
template <class T, std::uint64_t W> void dwt_adjoint_inverse(std::span<const T> x, std::span<T> s, std::span<T> d) {
  synthesis_transpose<T, W>(x, s, d);
}

// --- Dense row-major arrays ------------------------------------------------------

template <class T> struct Dense {
  Shape shape;
  std::vector<T> v;

  Dense() = default;
  explicit Dense(Shape s, T fill = T{}) : shape(std::move(s)) {
    std::uint64_t n = 1;
    for (auto e : shape) n *= e;
    v.assign(n, fill);
  }
  std::uint64_t offset(const Index& i) const {
    std::uint64_t o = 0;
    for (std::size_t a = 0; a < shape.size(); ++a) o = o * shape[a] + i[a];
    return o;
  }
  T& operator[](const Index& i) { return v[offset(i)]; }
  const T& operator[](const Index& i) const { return v[offset(i)]; }
  friend bool operator==(const Dense&, const Dense&) = default;
};

template <class E> Dense<std::remove_const_t<E>> to_dense(const vorl::NdView<E>& a) {
  Dense<std::remove_const_t<E>> d(a.shape);
  for_each_index(a.shape, [&](const Index& i) {
    std::int64_t off = 0;
    for (std::size_t k = 0; k < i.size(); ++k) off += static_cast<std::int64_t>(i[k]) * a.strides[k];
    d[i] = a.data[off];
  });
  return d;
}

// A strided test array in `layout` holding `d`; the rest of its storage
// (gaps of a sliced layout) holds `pad`.
template <class T> TestArray<T> strided_copy(const Dense<T>& d, const Layout& layout, T pad = T{}) {
  auto arr = make_array<T>(d.shape, layout, pad);
  for_each_index(d.shape, [&](const Index& i) { arr.at(i) = d[i]; });
  return arr;
}

// Small integers with a distinct imaginary part for complex types.
template <class T> Dense<T> sample(const Shape& shape, std::uint64_t seed) {
  Dense<T> d(shape);
  std::uint64_t state = seed * 6364136223846793005ull + 1442695040888963407ull;
  for (auto& x : d.v) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const int re = static_cast<int>((state >> 33) % 17) - 8;
    const int im = static_cast<int>((state >> 45) % 17) - 8;
    if constexpr (vorl::is_complex_v<T>) x = T(re, im);
    else x = static_cast<T>(re);
  }
  return d;
}

// Real values as elements of T.
template <class T> std::vector<T> values(std::initializer_list<double> v) {
  std::vector<T> out;
  for (double e : v) out.push_back(static_cast<T>(static_cast<vorl::component_t<T>>(e)));
  return out;
}

// Sum of x[i] * y[i]: the bilinear form under which the transposes are adjoints.
template <class T> T dot(const Dense<T>& x, const Dense<T>& y) {
  T acc{};
  for (std::size_t i = 0; i < x.v.size(); ++i) acc += x.v[i] * y.v[i];
  return acc;
}

// --- Naive reference of the analysis drivers ------------------------------------

enum class Family { Lifting, Periodic, Packed };

struct Rule {
  Family family;
  std::uint64_t width = 0;

  std::uint64_t first(std::uint64_t n) const {
    return family == Family::Packed ? vorl::dwt_coeff_len(n, width) : (n + 1) / 2;
  }
  std::uint64_t second(std::uint64_t n) const {
    return family == Family::Packed ? vorl::dwt_coeff_len(n, width) : n / 2;
  }
  bool transformed(std::uint64_t n) const { return family == Family::Packed ? first(n) >= 2 : n >= 3; }
  bool shrinks(std::uint64_t n) const { return family == Family::Lifting ? n > 1 : transformed(n); }
};

// One lane: its first n samples in, the whole rewritten lane of length len out.
template <class T>
using RefLane = std::function<std::vector<T>(const std::vector<T>& x, std::uint64_t len)>;

// Lifting lane: split into evens and odds, apply, store [evens | odds].
template <class T> RefLane<T> lifting_lane(void (*op)(std::span<T>, std::span<T>, const BC&), BC bc) {
  return [=](const std::vector<T>& x, std::uint64_t) {
    std::vector<T> s, d;
    for (std::size_t i = 0; i < x.size(); ++i) (i % 2 ? d : s).push_back(x[i]);
    op(s, d, bc);
    s.insert(s.end(), d.begin(), d.end());
    return s;
  };
}

// Discrete lane: [s | zeros | d] over the whole lane.
template <class T>
RefLane<T> discrete_lane(std::function<void(std::span<const T>, std::span<T>, std::span<T>)> op, Rule rule) {
  return [=](const std::vector<T>& x, std::uint64_t len) {
    std::vector<T> s(rule.first(x.size())), d(rule.second(x.size()));
    op(x, s, d);
    std::vector<T> out(len, T{});
    std::copy(s.begin(), s.end(), out.begin());
    std::copy(d.begin(), d.end(), out.end() - static_cast<std::ptrdiff_t>(d.size()));
    return out;
  };
}

// The analysis the drivers compute, written plainly: the input is placed in
// the leading block of a zeroed output, then every level rewrites its
// regions in place, axes ascending.
template <class T>
Dense<T> reference_analysis(const Dense<T>& x, const Shape& out_shape, std::vector<std::uint64_t> axes,
                            std::uint64_t level, Rule rule, const RefLane<T>& lane_fn) {
  std::sort(axes.begin(), axes.end());
  axes.erase(std::unique(axes.begin(), axes.end()), axes.end());
  Dense<T> out(out_shape);
  for_each_index(x.shape, [&](const Index& i) { out[i] = x[i]; });
  Shape cur = x.shape, ext = out_shape;
  for (std::uint64_t l = 0; l < level; ++l) {
    bool any = false;
    Shape g = cur;
    for (auto a : axes) {
      const std::uint64_t n = g[a];
      g[a] = ext[a];
      if (!rule.transformed(n)) continue;
      any = true;
      Shape starts = g;
      starts[a] = 1;
      for_each_index(starts, [&](const Index& start) {
        Index i = start;
        std::vector<T> lane;
        for (std::uint64_t j = 0; j < n; ++j) {
          i[a] = j;
          lane.push_back(out[i]);
        }
        const auto result = lane_fn(lane, g[a]);
        for (std::uint64_t j = 0; j < g[a]; ++j) {
          i[a] = j;
          out[i] = result[j];
        }
      });
    }
    if (!any) break;
    for (auto a : axes) {
      const std::uint64_t n = cur[a];
      if (!rule.shrinks(n)) continue;
      ext[a] -= rule.second(n);
      cur[a] = rule.first(n);
    }
  }
  return out;
}

// Axis lists exercised for a rank: all, each single axis, a repeated and
// unordered list, none.
inline std::vector<std::vector<std::uint64_t>> axis_lists(std::size_t rank) {
  std::vector<std::vector<std::uint64_t>> out;
  std::vector<std::uint64_t> all;
  for (std::uint64_t a = 0; a < rank; ++a) all.push_back(a);
  out.push_back(all);
  for (std::uint64_t a = 0; a < rank; ++a) out.push_back({a});
  if (rank >= 2) out.push_back({rank - 1, 0, rank - 1});
  out.push_back({});
  return out;
}

// Memory orders of the driver tests: C, Fortran, reversed and sliced.
inline std::vector<Layout> driver_layouts(std::size_t rank) {
  std::vector<Layout> out = {c_order(), f_order(rank)};
  out.push_back({"reversed, sliced", {}, (1u << rank) - 1, 2});
  return out;
}

}  // namespace driver_test
