#pragma once
// Definitions of the interior engines, included only by the units that
// instantiate them for one register width.
#include <utility>

#include "engine.hpp"

namespace vorl::dwt::engine {
namespace vec {

template <class R, std::size_t Bytes> struct Of {
  typedef R type __attribute__((vector_size(Bytes)));
};

template <class V, class R> [[gnu::always_inline]] inline V load(const R* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

template <class V, class R> [[gnu::always_inline]] inline void store(R* p, V v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// Every lane set to t, the sign of a zero kept.
template <class V, class R, std::size_t... L>
[[gnu::always_inline]] inline V splat(R t, std::index_sequence<L...>) {
  return V{((void)L, t)...};
}

template <class V, std::size_t W> struct SplatPair {
  V lo[W];
  V hi[W];
};

// Every tap of a pair in a vector of its own.
template <class V, class R, std::size_t W, std::size_t... L>
[[gnu::always_inline]] inline SplatPair<V, W> splat_all(const TapPair<R, W>& taps,
                                                        std::index_sequence<L...> lanes) {
  SplatPair<V, W> out;
  for (std::size_t j = 0; j < W; ++j) {
    out.lo[j] = splat<V>(taps.lo[j], lanes);
    out.hi[j] = splat<V>(taps.hi[j], lanes);
  }
  return out;
}

// From 2N consecutive components (a, then b) of elements of C components,
// the elements at even (Odd = 0) or odd (Odd = 1) positions.
template <int C, int Odd> constexpr int pick_index(std::size_t lane) {
  return static_cast<int>((lane / C) * 2 * C + lane % C + Odd * C);
}
template <int C, int Odd, class V, std::size_t... L>
[[gnu::always_inline]] inline V pick(V a, V b, std::index_sequence<L...>) {
  return __builtin_shufflevector(a, b, pick_index<C, Odd>(L)...);
}

// The inverse of pick: half Half of the 2N components in which the elements
// of a and of b alternate.
template <int C, std::size_t N> constexpr int weave_index(std::size_t t) {
  const std::size_t lane = t / (2 * C) * C + t % C;
  return static_cast<int>((t / C) % 2 == 0 ? lane : N + lane);
}
template <int C, std::size_t Half, class V, std::size_t... L>
[[gnu::always_inline]] inline V weave(V a, V b, std::index_sequence<L...>) {
  return __builtin_shufflevector(a, b, weave_index<C, sizeof...(L)>(Half * sizeof...(L) + L)...);
}

}  // namespace vec

template <class I, class R, int C, std::size_t W>
void Engine<I, R, C, W>::analysis(const TapPair<R, W>& taps, const R* x, R* s, R* d,
                                  std::size_t count) {
  using V = typename vec::Of<R, I::bytes>::type;
  constexpr std::size_t N = I::bytes / sizeof(R);  // components per vector
  constexpr std::size_t O = N / C;                 // outputs per vector
  constexpr auto lanes = std::make_index_sequence<N>{};
  const auto [lo, hi] = vec::splat_all<V>(taps, lanes);
  std::size_t o = 0;
  for (; o + O <= count; o += O) {
    const R* base = x + 2 * C * o;
    V as{}, ad{};
#pragma GCC unroll 11
    for (std::size_t q = 0; q < W / 2; ++q) {
      const V a = vec::load<V>(base + 2 * C * q), b = vec::load<V>(base + 2 * C * q + N);
      const V even = vec::pick<C, 0>(a, b, lanes), odd = vec::pick<C, 1>(a, b, lanes);
      as = as + lo[2 * q] * even;
      ad = ad + hi[2 * q] * even;
      as = as + lo[2 * q + 1] * odd;
      ad = ad + hi[2 * q + 1] * odd;
    }
    vec::store(s + C * o, as);
    vec::store(d + C * o, ad);
  }
  for (; o < count; ++o) {
    for (int ch = 0; ch < C; ++ch) {
      R as = 0, ad = 0;
      for (std::size_t j = 0; j < W; ++j) {
        const R v = x[C * (2 * o + j) + ch];
        as = as + taps.lo[j] * v;
        ad = ad + taps.hi[j] * v;
      }
      s[C * o + ch] = as;
      d[C * o + ch] = ad;
    }
  }
}

template <class I, class R, int C, std::size_t W, bool Add>
void synthesis_loop(const TapPair<R, W>& taps, const R* s, const R* d, R* x, std::size_t count) {
  using V = typename vec::Of<R, I::bytes>::type;
  constexpr std::size_t N = I::bytes / sizeof(R);
  constexpr std::size_t O = N / C;  // output pairs per vector
  constexpr auto lanes = std::make_index_sequence<N>{};
  const auto [lo, hi] = vec::splat_all<V>(taps, lanes);
  std::size_t p = 0;
  for (; p + O <= count; p += O) {
    R* out = x + 2 * C * p;
    V first{}, second{};
    if constexpr (Add) {
      const V a = vec::load<V>(out), b = vec::load<V>(out + N);
      first = vec::pick<C, 0>(a, b, lanes);
      second = vec::pick<C, 1>(a, b, lanes);
    }
#pragma GCC unroll 11
    for (std::size_t q = 0; q < W / 2; ++q) {
      const V sv = vec::load<V>(s + C * (p + q)), dv = vec::load<V>(d + C * (p + q));
      first = first + (lo[2 * q] * sv + hi[2 * q] * dv);
      second = second + (lo[2 * q + 1] * sv + hi[2 * q + 1] * dv);
    }
    vec::store(out, vec::weave<C, 0>(first, second, lanes));
    vec::store(out + N, vec::weave<C, 1>(first, second, lanes));
  }
  for (; p < count; ++p) {
    for (std::size_t r = 0; r < 2; ++r)
      synthesis_point<R, C, W, Add>(taps, s + C * p, d + C * p, x + C * (2 * p + r), r);
  }
}

template <class I, class R, int C, std::size_t W>
void Engine<I, R, C, W>::synthesis(const TapPair<R, W>& taps, const R* s, const R* d, R* x,
                                   std::size_t count) {
  synthesis_loop<I, R, C, W, false>(taps, s, d, x, count);
}

template <class I, class R, int C, std::size_t W>
void Engine<I, R, C, W>::synthesis_add(const TapPair<R, W>& taps, const R* s, const R* d, R* x,
                                       std::size_t count) {
  synthesis_loop<I, R, C, W, true>(taps, s, d, x, count);
}

}  // namespace vorl::dwt::engine

#define VORL_DWT_ENGINE_INSTANCE(I, R, C, W) template struct vorl::dwt::engine::Engine<I, R, C, W>;
// All engines of one register width.
#define VORL_DWT_ENGINE_INSTANCES(I)                    \
  VORL_DWT_WIDTHS(VORL_DWT_ENGINE_INSTANCE, I, float, 1)  \
  VORL_DWT_WIDTHS(VORL_DWT_ENGINE_INSTANCE, I, float, 2)  \
  VORL_DWT_WIDTHS(VORL_DWT_ENGINE_INSTANCE, I, double, 1) \
  VORL_DWT_WIDTHS(VORL_DWT_ENGINE_INSTANCE, I, double, 2)
