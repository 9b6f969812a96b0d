/*
 * Computes the interior sums of one transform level with compiler vector types, for lanes and for
 * strips. The lane analysis splits a block of samples into even and odd buffers with pick, then
 * sums over them; the lane synthesis accumulates both outputs of a pair in separate vectors and
 * interleaves them with weave on the way out. Strips need no shuffles, because each position is
 * already a row of independent signals. Whatever the vector loops leave over goes to scalar code
 * that adds the same terms in the same order.
 */
#pragma once
// Definitions of the interior engines, included only by the units that
// instantiate them for one register width.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine.hpp"

namespace vorl::dwt::engine {
namespace vec {

// Holds Bytes / sizeof(R) components: 4 floats or 2 doubles for Vec128, twice that for Vec256.
// Arithmetic works lane by lane.
template <class R, std::size_t Bytes> struct Of {
  typedef R type __attribute__((vector_size(Bytes)));
};

// Goes through memcpy because the addresses are aligned only for R, such as a window starting at
// element o + q; dereferencing a V pointer would demand full vector alignment.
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
  // The comma expression drops L and yields t, so the pack writes one t per lane. Adding t to a
  // zero vector instead would turn -0.0 into +0.0.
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
  // lane / C is the output element and lane % C the component within it; the source element has
  // twice that index, plus Odd. With N = 4 and Odd = 0, C = 1 gives 0, 2, 4, 6 and C = 2 gives 0,
  // 1, 4, 5, which keeps both components of an element together.
  return static_cast<int>((lane / C) * 2 * C + lane % C + Odd * C);
}
template <int C, int Odd, class V, std::size_t... L>
[[gnu::always_inline]] inline V pick(V a, V b, std::index_sequence<L...>) {
  return __builtin_shufflevector(a, b, pick_index<C, Odd>(L)...);
}

// The inverse of pick: half Half of the 2N components in which the elements
// of a and of b alternate.
template <int C, std::size_t N> constexpr int weave_index(std::size_t t) {
  // Every 2C outputs use up one element of a and one of b, so both share the same lane; indices
  // from N up select b. With N = 4 and C = 1, t = 0 ... 7 gives 0, 4, 1, 5 for the lower half and
  // 2, 6, 3, 7 for the upper.
  const std::size_t lane = t / (2 * C) * C + t % C;
  return static_cast<int>((t / C) % 2 == 0 ? lane : N + lane);
}
template <int C, std::size_t Half, class V, std::size_t... L>
[[gnu::always_inline]] inline V weave(V a, V b, std::index_sequence<L...>) {
  return __builtin_shufflevector(a, b, weave_index<C, sizeof...(L)>(Half * sizeof...(L) + L)...);
}

}  // namespace vec

// Outputs per block of the analysis: the block's samples are first split
// into even and odd ones, so that the sums then read plain vectors; splitting
// once per block costs two shuffles per vector instead of two per tap pair.
inline constexpr std::size_t ANALYSIS_BLOCK = 128;

// Reads 2 * count + W - 2 elements of x, so the caller must keep count within the interior.
// Neighbouring blocks both split the W - 2 samples their windows share.
template <class I, class R, int C, std::size_t W>
void Engine<I, R, C, W>::analysis(const TapPair<R, W>& taps, const R* x, R* s, R* d,
                                  std::size_t count) {
  using V = typename vec::Of<R, I::bytes>::type;
  constexpr std::size_t N = I::bytes / sizeof(R);  // components per vector
  constexpr std::size_t O = N / C;                 // outputs per vector
  constexpr auto lanes = std::make_index_sequence<N>{};
  // A full block divides evenly into vectors, so the scalar output loop runs only in a shorter
  // last block.
  static_assert(ANALYSIS_BLOCK % O == 0);
  const auto [lo, hi] = vec::splat_all<V>(taps, lanes);
  // even[i] = x[2i], odd[i] = x[2i + 1] within the block; output o reads
  // even[o + q] for tap 2q and odd[o + q] for tap 2q + 1.
  R even[C * (ANALYSIS_BLOCK + W / 2)], odd[C * (ANALYSIS_BLOCK + W / 2)];
  for (std::size_t o0 = 0; o0 < count; o0 += ANALYSIS_BLOCK) {
    const std::size_t outputs = std::min(ANALYSIS_BLOCK, count - o0);
    // The last output still needs W/2 - 1 pairs beyond its own. With W = 4, 128 outputs need 129
    // pairs, which fit the buffers' 130.
    const std::size_t pairs = outputs + W / 2 - 1;
    const R* xb = x + 2 * C * o0;
    std::size_t i = 0;
    // Each step loads exactly the O pairs it stores, so x is not read past the last pair.
    for (; i + O <= pairs; i += O) {
      const V a = vec::load<V>(xb + 2 * C * i), b = vec::load<V>(xb + 2 * C * i + N);
      vec::store(even + C * i, vec::pick<C, 0>(a, b, lanes));
      vec::store(odd + C * i, vec::pick<C, 1>(a, b, lanes));
    }
    for (; i < pairs; ++i)
      for (int ch = 0; ch < C; ++ch) {
        even[C * i + ch] = xb[C * 2 * i + ch];
        odd[C * i + ch] = xb[C * (2 * i + 1) + ch];
      }
    R* sb = s + C * o0;
    R* db = d + C * o0;
    std::size_t o = 0;
    for (; o + O <= outputs; o += O) {
      V as{}, ad{};
#pragma GCC unroll 11
      for (std::size_t q = 0; q < W / 2; ++q) {
        // For W = 4, output 1 at q = 1 takes even[2] and odd[2], which are x[4] and x[5] of the
        // block, under taps 2 and 3. Adding the even term before the odd one keeps the taps
        // ascending.
        const V e = vec::load<V>(even + C * (o + q)), f = vec::load<V>(odd + C * (o + q));
        as = as + lo[2 * q] * e;
        ad = ad + hi[2 * q] * e;
        as = as + lo[2 * q + 1] * f;
        ad = ad + hi[2 * q + 1] * f;
      }
      vec::store(sb + C * o, as);
      vec::store(db + C * o, ad);
    }
    for (; o < outputs; ++o)
      for (int ch = 0; ch < C; ++ch) {
        R as = 0, ad = 0;
        for (std::size_t q = 0; q < W / 2; ++q) {
          const R e = even[C * (o + q) + ch], f = odd[C * (o + q) + ch];
          as = as + taps.lo[2 * q] * e;
          ad = ad + taps.hi[2 * q] * e;
          as = as + taps.lo[2 * q + 1] * f;
          ad = ad + taps.hi[2 * q + 1] * f;
        }
        sb[C * o + ch] = as;
        db[C * o + ch] = ad;
      }
  }
}

// Reads count + W/2 - 1 elements of s and of d and writes 2 * count of x. Later windows are read
// after earlier outputs are stored, so x must not overlap s or d.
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
    // Seeds the sums with the old x, split the same way as the outputs. Adding x after the loop
    // would round differently from synthesis_point, which also starts from x.
    if constexpr (Add) {
      const V a = vec::load<V>(out), b = vec::load<V>(out + N);
      first = vec::pick<C, 0>(a, b, lanes);
      second = vec::pick<C, 1>(a, b, lanes);
    }
#pragma GCC unroll 11
    for (std::size_t q = 0; q < W / 2; ++q) {
      const V sv = vec::load<V>(s + C * (p + q)), dv = vec::load<V>(d + C * (p + q));
      // The two products are added together before they join the running sum; regrouping them
      // would change the rounding and break agreement with synthesis_point.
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

// Strips: outputs one row at a time, each row BATCH vectors at a time (the
// taps' loads shared by their independent sums), then single vectors, then
// single values.
inline constexpr std::size_t STRIP_BATCH = 2;

// Here width counts components, so complex data needs no separate case. Each output row reads W
// input rows starting at row 2 * o.
template <class I, class R, std::size_t W>
void StripEngine<I, R, W>::analysis(const TapPair<R, W>& taps, const R* x, std::ptrdiff_t xs, R* s,
                                    std::ptrdiff_t ss, R* d, std::ptrdiff_t ds, std::size_t width,
                                    std::size_t count) {
  using V = typename vec::Of<R, I::bytes>::type;
  constexpr std::size_t N = I::bytes / sizeof(R);
  constexpr std::size_t B = STRIP_BATCH;
  constexpr auto lanes = std::make_index_sequence<N>{};
  const auto [lo, hi] = vec::splat_all<V>(taps, lanes);
  for (std::size_t o = 0; o < count; ++o) {
    const R* xo = x + static_cast<std::ptrdiff_t>(2 * o) * xs;
    R* so = s + static_cast<std::ptrdiff_t>(o) * ss;
    R* dout = d + static_cast<std::ptrdiff_t>(o) * ds;
    std::size_t ch = 0;
    // With N = 4 and a width of 13, this loop takes columns 0 to 7, the next one 8 to 11, and the
    // scalar loop column 12.
    for (; ch + B * N <= width; ch += B * N) {
      V as[B] = {}, ad[B] = {};
#pragma GCC unroll 22
      for (std::size_t j = 0; j < W; ++j) {
        // The index is made signed before the multiplication, so the step keeps its sign.
        const R* row = xo + static_cast<std::ptrdiff_t>(j) * xs + ch;
        for (std::size_t b = 0; b < B; ++b) {
          const V v = vec::load<V>(row + b * N);
          as[b] = as[b] + lo[j] * v;
          ad[b] = ad[b] + hi[j] * v;
        }
      }
      for (std::size_t b = 0; b < B; ++b) {
        vec::store(so + ch + b * N, as[b]);
        vec::store(dout + ch + b * N, ad[b]);
      }
    }
    for (; ch + N <= width; ch += N) {
      V as{}, ad{};
#pragma GCC unroll 22
      for (std::size_t j = 0; j < W; ++j) {
        const V v = vec::load<V>(xo + static_cast<std::ptrdiff_t>(j) * xs + ch);
        as = as + lo[j] * v;
        ad = ad + hi[j] * v;
      }
      vec::store(so + ch, as);
      vec::store(dout + ch, ad);
    }
    for (; ch < width; ++ch) {
      R as = 0, ad = 0;
      for (std::size_t j = 0; j < W; ++j) {
        const R v = xo[static_cast<std::ptrdiff_t>(j) * xs + ch];
        as = as + taps.lo[j] * v;
        ad = ad + taps.hi[j] * v;
      }
      so[ch] = as;
      dout[ch] = ad;
    }
  }
}

// Handles two output rows per step, since both read the same W/2 rows of s and d and so share the
// loads; they differ only in taking the even or the odd taps.
template <class I, class R, std::size_t W, bool Add>
void strip_synthesis_loop(const TapPair<R, W>& taps, const R* s, std::ptrdiff_t ss, const R* d, std::ptrdiff_t ds,
                          R* x, std::ptrdiff_t xs, std::size_t width, std::size_t count) {
  using V = typename vec::Of<R, I::bytes>::type;
  constexpr std::size_t N = I::bytes / sizeof(R);
  constexpr auto lanes = std::make_index_sequence<N>{};
  const auto [lo, hi] = vec::splat_all<V>(taps, lanes);
  for (std::size_t p = 0; p < count; ++p) {
    const R* sp = s + static_cast<std::ptrdiff_t>(p) * ss;
    const R* dp = d + static_cast<std::ptrdiff_t>(p) * ds;
    R* first = x + static_cast<std::ptrdiff_t>(2 * p) * xs;
    R* second = first + xs;
    std::size_t ch = 0;
    for (; ch + N <= width; ch += N) {
      V a{}, b{};
      // As in synthesis_loop, the old values come first in the sum, so the scalar columns below
      // round alike.
      if constexpr (Add) {
        a = vec::load<V>(first + ch);
        b = vec::load<V>(second + ch);
      }
#pragma GCC unroll 11
      for (std::size_t q = 0; q < W / 2; ++q) {
        const V sv = vec::load<V>(sp + static_cast<std::ptrdiff_t>(q) * ss + ch);
        const V dv = vec::load<V>(dp + static_cast<std::ptrdiff_t>(q) * ds + ch);
        a = a + (lo[2 * q] * sv + hi[2 * q] * dv);
        b = b + (lo[2 * q + 1] * sv + hi[2 * q + 1] * dv);
      }
      vec::store(first + ch, a);
      vec::store(second + ch, b);
    }
    // Columns short of a full vector are done singly, so nothing beyond width is read or written
    // in a row.
    for (; ch < width; ++ch) {
      R a = Add ? first[ch] : R(0), b = Add ? second[ch] : R(0);
      for (std::size_t q = 0; q < W / 2; ++q) {
        const R sv = sp[static_cast<std::ptrdiff_t>(q) * ss + ch], dv = dp[static_cast<std::ptrdiff_t>(q) * ds + ch];
        a = a + (taps.lo[2 * q] * sv + taps.hi[2 * q] * dv);
        b = b + (taps.lo[2 * q + 1] * sv + taps.hi[2 * q + 1] * dv);
      }
      first[ch] = a;
      second[ch] = b;
    }
  }
}

template <class I, class R, std::size_t W>
void StripEngine<I, R, W>::synthesis(const TapPair<R, W>& taps, const R* s, std::ptrdiff_t ss, const R* d,
                                     std::ptrdiff_t ds, R* x, std::ptrdiff_t xs, std::size_t width,
                                     std::size_t count) {
  strip_synthesis_loop<I, R, W, false>(taps, s, ss, d, ds, x, xs, width, count);
}

template <class I, class R, std::size_t W>
void StripEngine<I, R, W>::synthesis_add(const TapPair<R, W>& taps, const R* s, std::ptrdiff_t ss, const R* d,
                                         std::ptrdiff_t ds, R* x, std::ptrdiff_t xs, std::size_t width,
                                         std::size_t count) {
  strip_synthesis_loop<I, R, W, true>(taps, s, ss, d, ds, x, xs, width, count);
}

}  // namespace vorl::dwt::engine

// engine.hpp only declares the engine members, so callers link against these explicit
// instantiations. VORL_DWT_WIDTHS appends the width as the last argument, which is why W closes
// both parameter lists.
#define VORL_DWT_STRIP_ENGINE_INSTANCE(I, R, W) template struct vorl::dwt::engine::StripEngine<I, R, W>;
#define VORL_DWT_ENGINE_INSTANCE(I, R, C, W) template struct vorl::dwt::engine::Engine<I, R, C, W>;
// All engines of one register width.
#define VORL_DWT_ENGINE_INSTANCES(I)                    \
  VORL_DWT_WIDTHS(VORL_DWT_ENGINE_INSTANCE, I, float, 1)  \
  VORL_DWT_WIDTHS(VORL_DWT_ENGINE_INSTANCE, I, float, 2)  \
  VORL_DWT_WIDTHS(VORL_DWT_ENGINE_INSTANCE, I, double, 1) \
  VORL_DWT_WIDTHS(VORL_DWT_ENGINE_INSTANCE, I, double, 2) \
  VORL_DWT_WIDTHS(VORL_DWT_STRIP_ENGINE_INSTANCE, I, float) \
  VORL_DWT_WIDTHS(VORL_DWT_STRIP_ENGINE_INSTANCE, I, double)
