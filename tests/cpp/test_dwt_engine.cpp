// The interior engines on both register widths against their sums written
// out one output at a time: vector and scalar paths give the same bits.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "dwt/kernels/engine.hpp"

namespace {

using namespace vorl::dwt::engine;

template <class R> std::vector<R> random_values(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<R> v(n);
  for (auto& e : v) e = static_cast<R>(u(gen));
  return v;
}

template <class R> bool same_bits(const std::vector<R>& a, const std::vector<R>& b) {
  // Empty vectors may hold no buffer at all, and memcmp must not see a null pointer.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(R)) == 0);
}

// A filter pair of width W: lo[j] and hi[j], j < W.
template <class R> struct Pair {
  std::vector<R> lo, hi;
  std::size_t width() const { return lo.size(); }
};

// W taps of each filter, from `seed`.
template <class R> Pair<R> random_pair(std::size_t w, std::uint64_t seed) {
  const auto t = random_values<R>(2 * w, seed);
  const auto mid = t.begin() + static_cast<std::ptrdiff_t>(w);
  return {{t.begin(), mid}, {mid, t.end()}};
}

// The sums written out one value at a time, over `width` signals per
// position, positions `step` values apart (a lane: width = step = C).
template <class R>
void reference_analysis(const Pair<R>& taps, const std::vector<R>& x, std::size_t step, std::size_t width,
                        std::size_t count, std::vector<R>& s, std::vector<R>& d) {
  for (std::size_t o = 0; o < count; ++o)
    for (std::size_t ch = 0; ch < width; ++ch) {
      R as = 0, ad = 0;
      for (std::size_t j = 0; j < taps.width(); ++j) {
        as = as + taps.lo[j] * x[step * (2 * o + j) + ch];
        ad = ad + taps.hi[j] * x[step * (2 * o + j) + ch];
      }
      s[step * o + ch] = as;
      d[step * o + ch] = ad;
    }
}

// x: the plain sums; added: the same sums added onto what `added` holds.
template <class R>
void reference_synthesis(const Pair<R>& taps, const std::vector<R>& s, const std::vector<R>& d, std::size_t step,
                         std::size_t width, std::size_t count, std::vector<R>& x, std::vector<R>& added) {
  for (std::size_t p = 0; p < count; ++p)
    for (std::size_t r = 0; r < 2; ++r)
      for (std::size_t ch = 0; ch < width; ++ch) {
        R acc = 0, more = added[step * (2 * p + r) + ch];
        for (std::size_t q = 0; q < taps.width() / 2; ++q) {
          const R v = taps.lo[2 * q + r] * s[step * (p + q) + ch] + taps.hi[2 * q + r] * d[step * (p + q) + ch];
          acc = acc + v;
          more = more + v;
        }
        x[step * (2 * p + r) + ch] = acc;
        added[step * (2 * p + r) + ch] = more;
      }
}

// The three loops of one engine instance and the taps it runs with, in
// strip form (a lane engine sees rows of C values, C apart), so that the
// checks below are compiled once per precision rather than once per instance.
template <class R> struct BoundEngine {
  const char* isa;
  Pair<R> taps;
  void (*analysis)(const Pair<R>& taps, const R* x, std::ptrdiff_t xs, R* s, std::ptrdiff_t ss, R* d,
                   std::ptrdiff_t ds, std::size_t width, std::size_t count);
  void (*synthesis)(const Pair<R>& taps, const R* s, std::ptrdiff_t ss, const R* d, std::ptrdiff_t ds, R* x,
                    std::ptrdiff_t xs, std::size_t width, std::size_t count);
  void (*synthesis_add)(const Pair<R>& taps, const R* s, std::ptrdiff_t ss, const R* d, std::ptrdiff_t ds, R* x,
                        std::ptrdiff_t xs, std::size_t width, std::size_t count);
};

template <class R, std::size_t W> TapPair<R, W> tap_pair(const Pair<R>& p) {
  TapPair<R, W> taps;
  for (std::size_t j = 0; j < W; ++j) {
    taps.lo[j] = p.lo[j];
    taps.hi[j] = p.hi[j];
  }
  return taps;
}

// Engine<I, R, C, W> (lane form: width C, every step C) with taps p.
template <class I, class R, int C, std::size_t W> BoundEngine<R> lane_engine(const Pair<R>& p, const char* isa) {
  using E = Engine<I, R, C, W>;
  return {isa, p,
          [](const Pair<R>& t, const R* x, std::ptrdiff_t, R* s, std::ptrdiff_t, R* d, std::ptrdiff_t, std::size_t,
             std::size_t count) { E::analysis(tap_pair<R, W>(t), x, s, d, count); },
          [](const Pair<R>& t, const R* s, std::ptrdiff_t, const R* d, std::ptrdiff_t, R* x, std::ptrdiff_t,
             std::size_t, std::size_t count) { E::synthesis(tap_pair<R, W>(t), s, d, x, count); },
          [](const Pair<R>& t, const R* s, std::ptrdiff_t, const R* d, std::ptrdiff_t, R* x, std::ptrdiff_t,
             std::size_t, std::size_t count) { E::synthesis_add(tap_pair<R, W>(t), s, d, x, count); }};
}

// StripEngine<I, R, W> with taps p.
template <class I, class R, std::size_t W> BoundEngine<R> strip_engine(const Pair<R>& p, const char* isa) {
  using E = StripEngine<I, R, W>;
  return {isa, p,
          [](const Pair<R>& t, const R* x, std::ptrdiff_t xs, R* s, std::ptrdiff_t ss, R* d, std::ptrdiff_t ds,
             std::size_t width, std::size_t count) {
            E::analysis(tap_pair<R, W>(t), x, xs, s, ss, d, ds, width, count);
          },
          [](const Pair<R>& t, const R* s, std::ptrdiff_t ss, const R* d, std::ptrdiff_t ds, R* x, std::ptrdiff_t xs,
             std::size_t width, std::size_t count) {
            E::synthesis(tap_pair<R, W>(t), s, ss, d, ds, x, xs, width, count);
          },
          [](const Pair<R>& t, const R* s, std::ptrdiff_t ss, const R* d, std::ptrdiff_t ds, R* x, std::ptrdiff_t xs,
             std::size_t width, std::size_t count) {
            E::synthesis_add(tap_pair<R, W>(t), s, ss, d, ds, x, xs, width, count);
          }};
}

// The engines of both register widths this processor runs.
template <class Bind> auto both_widths(Bind bind) {
  std::vector<decltype(bind.template operator()<Vec128>("128-bit"))> engines;
  engines.push_back(bind.template operator()<Vec128>("128-bit"));
#if defined(__x86_64__)
  if (has_vec256()) engines.push_back(bind.template operator()<Vec256>("256-bit"));
#endif
  return engines;
}

template <class R>
void check_lane_engines(const Pair<R>& taps, int C, const std::vector<BoundEngine<R>>& engines) {
  const std::size_t W = taps.width(), c = static_cast<std::size_t>(C);
  for (std::size_t count = 0; count <= 19; ++count) {
    // analysis: count outputs over 2 count + W - 2 elements.
    const auto x = random_values<R>(c * (2 * count + W), 7 * count + W);
    std::vector<R> s_want(c * count), d_want(c * count);
    reference_analysis(taps, x, c, c, count, s_want, d_want);
    // synthesis: count pairs from count + W/2 - 1 coefficient pairs.
    const auto s = random_values<R>(c * (count + W / 2), 11 * count + W);
    const auto d = random_values<R>(c * (count + W / 2), 13 * count + W);
    const auto start = random_values<R>(c * 2 * count, 17 * count + W);
    std::vector<R> x_want(c * 2 * count), x_added = start;
    reference_synthesis(taps, s, d, c, c, count, x_want, x_added);

    for (const auto& e : engines) {
      std::vector<R> sg(c * count, R(99)), dg(c * count, R(99)), xg(c * 2 * count, R(99)), xa = start;
      e.analysis(e.taps, x.data(), C, sg.data(), C, dg.data(), C, c, count);
      e.synthesis(e.taps, s.data(), C, d.data(), C, xg.data(), C, c, count);
      e.synthesis_add(e.taps, s.data(), C, d.data(), C, xa.data(), C, c, count);
      EXPECT_TRUE(same_bits(sg, s_want) && same_bits(dg, d_want))
          << e.isa << " W=" << W << " C=" << C << " count=" << count;
      EXPECT_TRUE(same_bits(xg, x_want)) << e.isa << " W=" << W << " C=" << C << " count=" << count;
      EXPECT_TRUE(same_bits(xa, x_added)) << e.isa << " W=" << W << " C=" << C << " count=" << count;
    }
  }
}

template <class R, int C, std::size_t W> void check_width() {
  auto taps = random_pair<R>(W, W);
  taps.lo[0] = R(-0.0);  // signed zero taps take part like any other
  check_lane_engines(taps, C,
                     both_widths([&]<class I>(const char* isa) { return lane_engine<I, R, C, W>(taps, isa); }));
}

// The strip engines: `width` signals per row (vector batches, single
// vectors and leftover values), rows further apart than they are wide.
template <class R> void check_strip_engines(const Pair<R>& taps, const std::vector<BoundEngine<R>>& engines) {
  const std::size_t W = taps.width();
  for (const std::size_t width : {1, 3, 8, 21, 40}) {
    const std::size_t step = width + 5, count = 7;
    const auto x = random_values<R>(step * (2 * count + W), width);
    std::vector<R> s_want(step * count, R(99)), d_want(step * count, R(99));
    reference_analysis(taps, x, step, width, count, s_want, d_want);
    const auto s = random_values<R>(step * (count + W / 2), 3 * width);
    const auto d = random_values<R>(step * (count + W / 2), 5 * width);
    const auto start = random_values<R>(step * 2 * count, 7 * width);
    std::vector<R> x_want(step * 2 * count, R(99)), x_added = start;
    reference_synthesis(taps, s, d, step, width, count, x_want, x_added);
    const auto st = static_cast<std::ptrdiff_t>(step);
    for (const auto& e : engines) {
      std::vector<R> sg(step * count, R(99)), dg(step * count, R(99)), xg(step * 2 * count, R(99)), xa = start;
      e.analysis(e.taps, x.data(), st, sg.data(), st, dg.data(), st, width, count);
      e.synthesis(e.taps, s.data(), st, d.data(), st, xg.data(), st, width, count);
      e.synthesis_add(e.taps, s.data(), st, d.data(), st, xa.data(), st, width, count);
      EXPECT_TRUE(same_bits(sg, s_want) && same_bits(dg, d_want)) << e.isa << " W=" << W << " width=" << width;
      EXPECT_TRUE(same_bits(xg, x_want)) << e.isa << " W=" << W << " width=" << width;
      EXPECT_TRUE(same_bits(xa, x_added)) << e.isa << " W=" << W << " width=" << width;
    }
  }
}

template <class R, std::size_t W> void check_strip_width() {
  const auto taps = random_pair<R>(W, W + 1);
  check_strip_engines(taps, both_widths([&]<class I>(const char* isa) { return strip_engine<I, R, W>(taps, isa); }));
}

template <class R, int C> void check_all_widths() {
  [&]<std::size_t... H>(std::index_sequence<H...>) {
    (check_width<R, C, 2 * (H + 1)>(), ...);
  }(std::make_index_sequence<11>{});
}

template <class R> void check_all_strip_widths() {
  [&]<std::size_t... H>(std::index_sequence<H...>) {
    (check_strip_width<R, 2 * (H + 1)>(), ...);
  }(std::make_index_sequence<11>{});
}

TEST(DwtEngine, BothRegisterWidthsGiveTheScalarSumsBitForBit) {
  check_all_widths<float, 1>();
  check_all_widths<float, 2>();
  check_all_widths<double, 1>();
  check_all_widths<double, 2>();
}

TEST(DwtEngine, StripEnginesGiveTheScalarSumsBitForBit) {
  check_all_strip_widths<float>();
  check_all_strip_widths<double>();
}

}  // namespace
