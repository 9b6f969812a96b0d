// The interior engines on both register widths against their sums written
// out one output at a time: vector and scalar paths give the same bits.
#include <gtest/gtest.h>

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

// The sums written out one value at a time, over `width` signals per
// position, positions `step` values apart (a lane: width = step = C).
template <class R, std::size_t W>
void reference_analysis(const TapPair<R, W>& taps, const std::vector<R>& x, std::size_t step, std::size_t width,
                        std::size_t count, std::vector<R>& s, std::vector<R>& d) {
  for (std::size_t o = 0; o < count; ++o)
    for (std::size_t ch = 0; ch < width; ++ch) {
      R as = 0, ad = 0;
      for (std::size_t j = 0; j < W; ++j) {
        as = as + taps.lo[j] * x[step * (2 * o + j) + ch];
        ad = ad + taps.hi[j] * x[step * (2 * o + j) + ch];
      }
      s[step * o + ch] = as;
      d[step * o + ch] = ad;
    }
}

// x: the plain sums; added: the same sums added onto what `added` holds.
template <class R, std::size_t W>
void reference_synthesis(const TapPair<R, W>& taps, const std::vector<R>& s, const std::vector<R>& d,
                         std::size_t step, std::size_t width, std::size_t count, std::vector<R>& x,
                         std::vector<R>& added) {
  for (std::size_t p = 0; p < count; ++p)
    for (std::size_t r = 0; r < 2; ++r)
      for (std::size_t ch = 0; ch < width; ++ch) {
        R acc = 0, more = added[step * (2 * p + r) + ch];
        for (std::size_t q = 0; q < W / 2; ++q) {
          const R v = taps.lo[2 * q + r] * s[step * (p + q) + ch] + taps.hi[2 * q + r] * d[step * (p + q) + ch];
          acc = acc + v;
          more = more + v;
        }
        x[step * (2 * p + r) + ch] = acc;
        added[step * (2 * p + r) + ch] = more;
      }
}

template <class R, int C, std::size_t W> void check_width() {
  TapPair<R, W> taps;
  const auto t = random_values<R>(2 * W, W);
  for (std::size_t j = 0; j < W; ++j) {
    taps.lo[j] = t[j];
    taps.hi[j] = t[W + j];
  }
  taps.lo[0] = R(-0.0);  // signed zero taps take part like any other
  for (std::size_t count = 0; count <= 19; ++count) {
    // analysis: count outputs over 2 count + W - 2 elements.
    const auto x = random_values<R>(C * (2 * count + W), 7 * count + W);
    std::vector<R> s_want(C * count), d_want(C * count);
    reference_analysis(taps, x, C, C, count, s_want, d_want);
    // synthesis: count pairs from count + W/2 - 1 coefficient pairs.
    const auto s = random_values<R>(C * (count + W / 2), 11 * count + W);
    const auto d = random_values<R>(C * (count + W / 2), 13 * count + W);
    const auto start = random_values<R>(C * 2 * count, 17 * count + W);
    std::vector<R> x_want(C * 2 * count), x_added = start;
    reference_synthesis(taps, s, d, C, C, count, x_want, x_added);

    const auto run = [&]<class E>(E*, const char* isa) {
      std::vector<R> sg(C * count, R(99)), dg(C * count, R(99)), xg(C * 2 * count, R(99)), xa = start;
      E::analysis(taps, x.data(), sg.data(), dg.data(), count);
      E::synthesis(taps, s.data(), d.data(), xg.data(), count);
      E::synthesis_add(taps, s.data(), d.data(), xa.data(), count);
      EXPECT_TRUE(same_bits(sg, s_want) && same_bits(dg, d_want)) << isa << " W=" << W << " C=" << C << " count=" << count;
      EXPECT_TRUE(same_bits(xg, x_want)) << isa << " W=" << W << " C=" << C << " count=" << count;
      EXPECT_TRUE(same_bits(xa, x_added)) << isa << " W=" << W << " C=" << C << " count=" << count;
    };
    run(static_cast<Engine<Vec128, R, C, W>*>(nullptr), "128-bit");
#if defined(__x86_64__)
    if (has_vec256()) run(static_cast<Engine<Vec256, R, C, W>*>(nullptr), "256-bit");
#endif
  }
}

// The strip engines: `width` signals per row (vector batches, single
// vectors and leftover values), rows further apart than they are wide.
template <class R, std::size_t W> void check_strip_width() {
  TapPair<R, W> taps;
  const auto t = random_values<R>(2 * W, W + 1);
  for (std::size_t j = 0; j < W; ++j) {
    taps.lo[j] = t[j];
    taps.hi[j] = t[W + j];
  }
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
    const auto run = [&]<class E>(E*, const char* isa) {
      std::vector<R> sg(step * count, R(99)), dg(step * count, R(99)), xg(step * 2 * count, R(99)), xa = start;
      E::analysis(taps, x.data(), st, sg.data(), st, dg.data(), st, width, count);
      E::synthesis(taps, s.data(), st, d.data(), st, xg.data(), st, width, count);
      E::synthesis_add(taps, s.data(), st, d.data(), st, xa.data(), st, width, count);
      EXPECT_TRUE(same_bits(sg, s_want) && same_bits(dg, d_want)) << isa << " W=" << W << " width=" << width;
      EXPECT_TRUE(same_bits(xg, x_want)) << isa << " W=" << W << " width=" << width;
      EXPECT_TRUE(same_bits(xa, x_added)) << isa << " W=" << W << " width=" << width;
    };
    run(static_cast<StripEngine<Vec128, R, W>*>(nullptr), "128-bit");
#if defined(__x86_64__)
    if (has_vec256()) run(static_cast<StripEngine<Vec256, R, W>*>(nullptr), "256-bit");
#endif
  }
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
