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
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(R)) == 0;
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
    for (std::size_t o = 0; o < count; ++o)
      for (int ch = 0; ch < C; ++ch) {
        R as = 0, ad = 0;
        for (std::size_t j = 0; j < W; ++j) {
          as = as + taps.lo[j] * x[C * (2 * o + j) + ch];
          ad = ad + taps.hi[j] * x[C * (2 * o + j) + ch];
        }
        s_want[C * o + ch] = as;
        d_want[C * o + ch] = ad;
      }
    // synthesis: count pairs from count + W/2 - 1 coefficient pairs.
    const auto s = random_values<R>(C * (count + W / 2), 11 * count + W);
    const auto d = random_values<R>(C * (count + W / 2), 13 * count + W);
    const auto start = random_values<R>(C * 2 * count, 17 * count + W);
    std::vector<R> x_want(C * 2 * count), x_added(C * 2 * count);
    for (std::size_t p = 0; p < count; ++p)
      for (std::size_t r = 0; r < 2; ++r)
        for (int ch = 0; ch < C; ++ch) {
          R acc = 0, added = start[C * (2 * p + r) + ch];
          for (std::size_t q = 0; q < W / 2; ++q) {
            const R v = taps.lo[2 * q + r] * s[C * (p + q) + ch] + taps.hi[2 * q + r] * d[C * (p + q) + ch];
            acc = acc + v;
            added = added + v;
          }
          x_want[C * (2 * p + r) + ch] = acc;
          x_added[C * (2 * p + r) + ch] = added;
        }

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

template <class R, int C> void check_all_widths() {
  [&]<std::size_t... H>(std::index_sequence<H...>) {
    (check_width<R, C, 2 * (H + 1)>(), ...);
  }(std::make_index_sequence<11>{});
}

TEST(DwtEngine, BothRegisterWidthsGiveTheScalarSumsBitForBit) {
  check_all_widths<float, 1>();
  check_all_widths<float, 2>();
  check_all_widths<double, 1>();
  check_all_widths<double, 2>();
}

}  // namespace
