#pragma once
// The interior loops of the one-level kernels, where every term of an output
// is in range and no index needs a test.  Both loops are vectorised across
// outputs, never across the terms of one output: every output is still one
// running sum from +0.0 in its own order, so vector and scalar paths give the
// same bits.  Edge outputs stay with the kernels.
//
// Pointers are to components: an element of C components (C = 2 for complex
// data) is C real signals that share the taps.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "iter/pool.hpp"

namespace vorl::dwt::engine {

// Vector register width in bytes: 16 for SSE2 and NEON, 32 for AVX2.
template <std::size_t Bytes> struct Isa {
  static constexpr std::size_t bytes = Bytes;
};
using Vec128 = Isa<16>;
using Vec256 = Isa<32>;

// A filter pair narrowed to the working precision, in the order the loop
// adds the taps.
template <class R, std::size_t W> struct TapPair {
  R lo[W];
  R hi[W];
};

template <class I, class R, int C, std::size_t W> struct Engine {
  // For o < count: s[o] = sum over j < W, ascending, of lo[j] * x[2o + j];
  // d[o] likewise with hi.
  static void analysis(const TapPair<R, W>& taps, const R* x, R* s, R* d, std::size_t count);
  // For p < count and r = 0, 1: x[2p + r] = sum over q < W/2, ascending, of
  // (lo[2q + r] * s[p + q] + hi[2q + r] * d[p + q]), the sum starting at +0.0.
  static void synthesis(const TapPair<R, W>& taps, const R* s, const R* d, R* x,
                        std::size_t count);
  // The same sums added onto what x already holds.
  static void synthesis_add(const TapPair<R, W>& taps, const R* s, const R* d, R* x,
                            std::size_t count);
};

// The same sums down a strip of adjacent lanes: each position is a row of
// `width` real signals that share the taps, positions `step` components
// apart (a different step per array).  The loops run across the row, so an
// output row is one pass over the few input rows it reads, and every value
// is still summed in the order Engine sums it.
template <class I, class R, std::size_t W> struct StripEngine {
  static void analysis(const TapPair<R, W>& taps, const R* x, std::ptrdiff_t xs, R* s, std::ptrdiff_t ss, R* d,
                       std::ptrdiff_t ds, std::size_t width, std::size_t count);
  static void synthesis(const TapPair<R, W>& taps, const R* s, std::ptrdiff_t ss, const R* d,
                        std::ptrdiff_t ds, R* x, std::ptrdiff_t xs, std::size_t width, std::size_t count);
  static void synthesis_add(const TapPair<R, W>& taps, const R* s, std::ptrdiff_t ss, const R* d,
                            std::ptrdiff_t ds, R* x, std::ptrdiff_t xs, std::size_t width, std::size_t count);
};

// True when the processor runs the 256-bit engines; asked once.
bool has_vec256();

template <class R, int C, std::size_t W, class F> inline void dispatch(F&& run) {
#if defined(__x86_64__)
  if (has_vec256()) return run(static_cast<Engine<Vec256, R, C, W>*>(nullptr));
#endif
  run(static_cast<Engine<Vec128, R, C, W>*>(nullptr));
}

template <class R, std::size_t W, class F> inline void dispatch_strip(F&& run) {
#if defined(__x86_64__)
  if (has_vec256()) return run(static_cast<StripEngine<Vec256, R, W>*>(nullptr));
#endif
  run(static_cast<StripEngine<Vec128, R, W>*>(nullptr));
}

// Runs of more than PIECE outputs (the lanes of a 1-d array) split over the
// worker pool; outputs are independent sums, so any split gives the same bits.
inline constexpr std::size_t PIECE = std::size_t{1} << 14;

template <class F> inline void in_pieces(std::size_t count, const F& f) {
  if (count <= PIECE) return f(0, count);
  iter::pool::for_each_stretch(
      (count + PIECE - 1) / PIECE,
      [&](std::uint64_t b, std::uint64_t e) { f(b * PIECE, std::min<std::size_t>(count, e * PIECE) - b * PIECE); },
      2 * PIECE);
}

template <class R, int C, std::size_t W>
void analysis(const TapPair<R, W>& taps, const R* x, R* s, R* d, std::size_t count) {
  if (count == 0) return;
  dispatch<R, C, W>([&]<class E>(E*) {
    in_pieces(count, [&](std::size_t o, std::size_t len) {
      E::analysis(taps, x + 2 * C * o, s + C * o, d + C * o, len);
    });
  });
}

template <class R, int C, std::size_t W>
void synthesis(const TapPair<R, W>& taps, const R* s, const R* d, R* x, std::size_t count) {
  if (count == 0) return;
  dispatch<R, C, W>([&]<class E>(E*) {
    in_pieces(count, [&](std::size_t p, std::size_t len) {
      E::synthesis(taps, s + C * p, d + C * p, x + 2 * C * p, len);
    });
  });
}

template <class R, int C, std::size_t W>
void synthesis_add(const TapPair<R, W>& taps, const R* s, const R* d, R* x, std::size_t count) {
  if (count == 0) return;
  dispatch<R, C, W>([&]<class E>(E*) {
    in_pieces(count, [&](std::size_t p, std::size_t len) {
      E::synthesis_add(taps, s + C * p, d + C * p, x + 2 * C * p, len);
    });
  });
}

template <class R, std::size_t W>
void strip_analysis(const TapPair<R, W>& taps, const R* x, std::ptrdiff_t xs, R* s, std::ptrdiff_t ss, R* d,
                    std::ptrdiff_t ds, std::size_t width, std::size_t count) {
  if (count == 0) return;
  dispatch_strip<R, W>([&]<class E>(E*) { E::analysis(taps, x, xs, s, ss, d, ds, width, count); });
}

template <class R, std::size_t W, bool Add>
void strip_synthesis(const TapPair<R, W>& taps, const R* s, std::ptrdiff_t ss, const R* d, std::ptrdiff_t ds,
                     R* x, std::ptrdiff_t xs, std::size_t width, std::size_t count) {
  if (count == 0) return;
  dispatch_strip<R, W>([&]<class E>(E*) {
    if constexpr (Add) E::synthesis_add(taps, s, ss, d, ds, x, xs, width, count);
    else E::synthesis(taps, s, ss, d, ds, x, xs, width, count);
  });
}

// One output of Engine::synthesis (or synthesis_add): x[r] from the window
// s[0 .. W/2 - 1], d[0 .. W/2 - 1].  Used by the kernels for lone samples.
template <class R, int C, std::size_t W, bool Add>
[[gnu::always_inline]] inline void synthesis_point(const TapPair<R, W>& taps, const R* s,
                                                    const R* d, R* x, std::size_t r) {
  for (int ch = 0; ch < C; ++ch) {
    R acc = Add ? x[ch] : R(0);
    for (std::size_t q = 0; q < W / 2; ++q)
      acc = acc + (taps.lo[2 * q + r] * s[C * q + ch] + taps.hi[2 * q + r] * d[C * q + ch]);
    x[ch] = acc;
  }
}

}  // namespace vorl::dwt::engine

// Every width is instantiated: WIDTHS(M, args) expands M(args, W) for W = 2 ... 22.
#define VORL_DWT_WIDTHS(M, ...)                                                               \
  M(__VA_ARGS__, 2) M(__VA_ARGS__, 4) M(__VA_ARGS__, 6) M(__VA_ARGS__, 8) M(__VA_ARGS__, 10)   \
  M(__VA_ARGS__, 12) M(__VA_ARGS__, 14) M(__VA_ARGS__, 16) M(__VA_ARGS__, 18)                  \
  M(__VA_ARGS__, 20) M(__VA_ARGS__, 22)
