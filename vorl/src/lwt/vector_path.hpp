#pragma once
// The vector path, compiled only in the *_avx2.cpp body units.  Its rounding
// classes are fixed per 128-bit group of G components (4 float, 2 double: 4
// f32, 2 f64, 2 complex64 or 1 complex128 elements): the interior's whole
// groups are fused, the (components mod G) leftovers at its end are separate.
// The body gives each row its class; the loops here only honour it.  Wider
// registers carry two groups at once; since fused lanes round once per tap
// whatever the register width, the bits do not depend on it.
#include <cstddef>

#include "plain_loops.hpp"

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>
#endif

namespace vorl::lwt {

#if defined(__AVX2__) && defined(__FMA__)

template <class R> struct Avx;

template <> struct Avx<float> {
  using Wide = __m256;
  using Group = __m128;
  static Wide load(const float* p, Wide) { return _mm256_loadu_ps(p); }
  static void store(float* p, Wide v) { _mm256_storeu_ps(p, v); }
  static Wide splat(float c, Wide) { return _mm256_set1_ps(c); }
  static Wide fmadd(Wide a, Wide b, Wide c) { return _mm256_fmadd_ps(a, b, c); }
  static Wide add(Wide a, Wide b) { return _mm256_add_ps(a, b); }
  static Wide sub(Wide a, Wide b) { return _mm256_sub_ps(a, b); }
  static Wide mul(Wide a, Wide b) { return _mm256_mul_ps(a, b); }
  static Group load(const float* p, Group) { return _mm_loadu_ps(p); }
  static void store(float* p, Group v) { _mm_storeu_ps(p, v); }
  static Group splat(float c, Group) { return _mm_set1_ps(c); }
  static Group fmadd(Group a, Group b, Group c) { return _mm_fmadd_ps(a, b, c); }
  static Group add(Group a, Group b) { return _mm_add_ps(a, b); }
  static Group sub(Group a, Group b) { return _mm_sub_ps(a, b); }
};

template <> struct Avx<double> {
  using Wide = __m256d;
  using Group = __m128d;
  static Wide load(const double* p, Wide) { return _mm256_loadu_pd(p); }
  static void store(double* p, Wide v) { _mm256_storeu_pd(p, v); }
  static Wide splat(double c, Wide) { return _mm256_set1_pd(c); }
  static Wide fmadd(Wide a, Wide b, Wide c) { return _mm256_fmadd_pd(a, b, c); }
  static Wide add(Wide a, Wide b) { return _mm256_add_pd(a, b); }
  static Wide sub(Wide a, Wide b) { return _mm256_sub_pd(a, b); }
  static Wide mul(Wide a, Wide b) { return _mm256_mul_pd(a, b); }
  static Group load(const double* p, Group) { return _mm_loadu_pd(p); }
  static void store(double* p, Group v) { _mm_storeu_pd(p, v); }
  static Group splat(double c, Group) { return _mm_set1_pd(c); }
  static Group fmadd(Group a, Group b, Group c) { return _mm_fmadd_pd(a, b, c); }
  static Group add(Group a, Group b) { return _mm_add_pd(a, b); }
  static Group sub(Group a, Group b) { return _mm_sub_pd(a, b); }
};

struct VectorPath {
  static constexpr bool lane_code = true;
  template <class R> static std::size_t fused_rows(std::size_t n, std::size_t c) { return vector_fused_rows<R>(n, c); }

  // Fused taps on U registers of type V (Wide or Group) starting at
  // component j: each tap is applied to all U registers before the next tap.
  template <class S, std::size_t U, class V, class R>
  [[gnu::always_inline]] static void block(R* t, const R* x, std::ptrdiff_t xs, std::size_t j) {
    using A = Avx<R>;
    constexpr std::size_t L = sizeof(V) / sizeof(R);
    V acc[U];
    for (std::size_t u = 0; u < U; ++u) acc[u] = A::load(t + j + u * L, V{});
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k) {
      const R c = S::coef[k];
      const R* src = x + j + xs * S::off[k];
      for (std::size_t u = 0; u < U; ++u) {
        const V v = A::load(src + u * L, V{});
        if (c == R(1)) acc[u] = A::add(acc[u], v);
        else if (c == R(-1)) acc[u] = A::sub(acc[u], v);
        else acc[u] = A::fmadd(A::splat(c, V{}), v, acc[u]);
      }
    }
    for (std::size_t u = 0; u < U; ++u) A::store(t + j + u * L, acc[u]);
  }

  // Out of line: a step's interior runs it from two places.  Long fused runs
  // are the interiors of lanes: four registers in flight.
  template <class S, class R> [[gnu::noinline]] static void fused(R* t, const R* x, std::ptrdiff_t xs, std::size_t n) {
    using Wide = typename Avx<R>::Wide;
    using Group = typename Avx<R>::Group;
    constexpr std::size_t L = sizeof(Wide) / sizeof(R), G = sizeof(Group) / sizeof(R);
    std::size_t j = 0;
    for (; j + 4 * L <= n; j += 4 * L) block<S, 4, Wide>(t, x, xs, j);
    for (; j + L <= n; j += L) block<S, 1, Wide>(t, x, xs, j);
    for (; j + G <= n; j += G) block<S, 1, Group>(t, x, xs, j);
    for (; j < n; ++j) t[j] = TapArith<VectorPath>::template taps<S, true>(t[j], x + j, xs);
  }

  // Tap by tap over whole registers, then the last components one by one:
  // each component still takes its taps in order, one rounded product and
  // one rounded sum each (a subtraction for -1, on whole registers).
  template <class R>
  [[gnu::noinline]] static void separate(R* __restrict t, const R* x, std::ptrdiff_t xs, std::size_t n,
                                         const TapsView<R>& taps) {
    using A = Avx<R>;
    constexpr std::size_t L = sizeof(typename A::Wide) / sizeof(R);
    const std::size_t whole = n - n % L;
    for (std::size_t k = 0; k < taps.size; ++k) {
      const R c = taps.coef[k];
      const R* src = x + xs * taps.off[k];
      const auto f = A::splat(c, typename A::Wide{});
      for (std::size_t j = 0; j < whole; j += L) {
        const auto v = A::load(src + j, f);
        const auto a = A::load(t + j, f);
        A::store(t + j, c == R(1) ? A::add(a, v) : c == R(-1) ? A::sub(a, v) : A::add(a, A::mul(f, v)));
      }
    }
    for (std::size_t j = whole; j < n; ++j) {
      R a = t[j];
      for (std::size_t k = 0; k < taps.size; ++k)
        a = TapArith<VectorPath>::separate(taps.coef[k], a, x[j + xs * taps.off[k]]);
      t[j] = a;
    }
  }

  template <class R> static void scale(R* x, std::size_t n, R k) {
    using A = Avx<R>;
    constexpr std::size_t L = sizeof(typename A::Wide) / sizeof(R);
    const auto f = A::splat(k, typename A::Wide{});
    std::size_t j = 0;
    for (; j + L <= n; j += L) A::store(x + j, A::mul(A::load(x + j, f), f));
    for (; j < n; ++j) x[j] = x[j] * k;
  }
};

#else

struct VectorPath : PlainLoops<VectorPath> {
  static constexpr bool lane_code = true;
  template <class R> static std::size_t fused_rows(std::size_t n, std::size_t c) { return vector_fused_rows<R>(n, c); }
};

#endif

}  // namespace vorl::lwt

#include "path_unit.hpp"
