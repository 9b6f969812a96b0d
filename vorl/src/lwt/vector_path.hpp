#pragma once
// The vector path, compiled only in the *_avx2.cpp body units.  Its rounding
// classes are fixed per 128-bit group of G components (4 float, 2 double: 4
// f32, 2 f64, 2 complex64 or 1 complex128 elements): the interior's whole
// groups are fused, the (components mod G) leftovers at its end are separate.
// Wider registers carry two groups at once; since fused lanes round once per
// tap whatever the register width, the bits do not depend on it.
#include "engine_impl.hpp"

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
  // Fused taps on U registers of type V (Wide or Group) starting at component
  // j: each tap is applied to all U registers before the next tap.
  template <class S, std::size_t C, std::size_t U, class V, class R>
  static void fused_block(R* t, const R* x, std::size_t j) {
    using A = Avx<R>;
    constexpr std::size_t width = sizeof(V) / sizeof(R);
    V acc[U];
    for (std::size_t u = 0; u < U; ++u) acc[u] = A::load(t + j + u * width, V{});
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k) {
      const R c = S::coef[k];
      const R* src = x + j + static_cast<std::ptrdiff_t>(C) * S::off[k];
      for (std::size_t u = 0; u < U; ++u) {
        const V v = A::load(src + u * width, V{});
        if (c == R(1)) acc[u] = A::add(acc[u], v);
        else if (c == R(-1)) acc[u] = A::sub(acc[u], v);
        else acc[u] = A::fmadd(A::splat(c, V{}), v, acc[u]);
      }
    }
    for (std::size_t u = 0; u < U; ++u) A::store(t + j + u * width, acc[u]);
  }

  template <class S, std::size_t C, class R> static void interior(R* t, const R* x, std::size_t n) {
    using Wide = typename Avx<R>::Wide;
    using Group = typename Avx<R>::Group;
    constexpr std::size_t G = sizeof(Group) / sizeof(R);
    constexpr std::size_t L = sizeof(Wide) / sizeof(R);
    const std::size_t fused_end = n - n % G;
    std::size_t j = 0;
    for (; j + 4 * L <= fused_end; j += 4 * L) fused_block<S, C, 4, Wide>(t, x, j);
    for (; j + L <= fused_end; j += L) fused_block<S, C, 1, Wide>(t, x, j);
    for (; j < fused_end; j += G) fused_block<S, C, 1, Group>(t, x, j);
    // At most G - 1 leftovers; the bound keeps this loop from being vectorised.
    for (std::size_t r = 1; r < G && j < n; ++r, ++j)
      t[j] = Engine<VectorPath>::separate_taps<S, C>(t[j], x + j);
  }

  // The interior components in the fused class: whole 128-bit groups.
  template <class R> static std::size_t fused_components(std::size_t n) {
    constexpr std::size_t G = 16 / sizeof(R);
    return n - n % G;
  }

  // One row of a strip, all in one class: width components, tap k reading
  // x[c + step * off[k]].
  template <class S, bool Fused, class R>
  static void strip_row(R* t, const R* x, std::ptrdiff_t step, std::size_t width) {
    using A = Avx<R>;
    using Wide = typename A::Wide;
    constexpr std::size_t L = sizeof(Wide) / sizeof(R);
    std::size_t c = 0;
    for (; c + L <= width; c += L) {
      Wide acc = A::load(t + c, Wide{});
      #pragma GCC unroll 16
      for (std::size_t k = 0; k < S::K; ++k) {
        const R coef = S::coef[k];
        const Wide v = A::load(x + c + step * S::off[k], Wide{});
        if (coef == R(1)) acc = A::add(acc, v);
        else if (coef == R(-1)) acc = A::sub(acc, v);
        else if constexpr (Fused) acc = A::fmadd(A::splat(coef, Wide{}), v, acc);
        else acc = A::add(acc, A::mul(A::splat(coef, Wide{}), v));
      }
      A::store(t + c, acc);
    }
    for (; c < width; ++c)
      t[c] = Fused ? Engine<VectorPath>::fused_taps<S, 0>(t[c], x + c, step)
                   : Engine<VectorPath>::separate_taps<S, 0>(t[c], x + c, step);
  }
};

#else

// Portable form of the same classes, for vector units without a hand-written
// loop: the compiler vectorises the fused loop.
struct VectorPath {
  template <class S, std::size_t C, class R> static void interior(R* t, const R* x, std::size_t n) {
    constexpr std::size_t G = 16 / sizeof(R);
    const std::size_t fused_end = n - n % G;
    std::size_t j = 0;
    for (; j < fused_end; ++j) t[j] = Engine<VectorPath>::fused_taps<S, C>(t[j], x + j);
    for (; j < n; ++j) t[j] = Engine<VectorPath>::separate_taps<S, C>(t[j], x + j);
  }
  template <class R> static std::size_t fused_components(std::size_t n) {
    constexpr std::size_t G = 16 / sizeof(R);
    return n - n % G;
  }
  template <class S, bool Fused, class R>
  static void strip_row(R* t, const R* x, std::ptrdiff_t step, std::size_t width) {
    for (std::size_t c = 0; c < width; ++c)
      t[c] = Fused ? Engine<VectorPath>::fused_taps<S, 0>(t[c], x + c, step)
                   : Engine<VectorPath>::separate_taps<S, 0>(t[c], x + c, step);
  }
};

#endif

}  // namespace vorl::lwt
