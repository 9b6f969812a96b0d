// The filter bank: stored literals, the sign and reversal rules, correct
// rounding of the rational taps, orthonormality and biorthogonality.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dwt/discrete_transform.hpp"
#include "dwt_test_support.hpp"

namespace {

using namespace vorl;
using vorl::dwt::DiscreteTransform;

// Turns each double into its 64-bit pattern, so that EXPECT_EQ compares representations. As plain
// doubles 0.0 and -0.0 would count as equal, and the sign of a stored zero is part of what these
// tests fix.
template <class F> std::vector<std::uint64_t> bits(const F& f) {
  std::vector<std::uint64_t> b;
  for (double v : f) b.push_back(std::bit_cast<std::uint64_t>(v));
  return b;
}
// A braced list cannot deduce the template parameter above, so bits({h, h}) needs this overload.
// It copies the list into a vector, which the template then takes.
std::vector<std::uint64_t> bits(std::initializer_list<double> f) {
  return bits(std::vector<double>(f));
}

using dwt_test::Filters;

// Runs body(filters, w) for every wavelet.
template <class Body> void each(Body&& body) {
  // The index goes along with the filters because the tests select by it: 0 to 14 are the
  // orthogonal wavelets, 15 to 30 the BiorA_B ones, 31 is CDF5_3 and 32 is CDF9_7.
  for (std::size_t w = 0; w < WAVELET_COUNT; ++w) body(dwt_test::filters_of(w), w);
}

TEST(DwtFilters, WorkedExamplesBitForBit) {
  using D1 = DiscreteTransform<daubechies::Daubechies1>;
  const double h = 0.7071067811865476;
  EXPECT_EQ(bits(D1::analysis_lowpass), bits({h, h}));
  EXPECT_EQ(bits(D1::synthesis_lowpass), bits({h, h}));
  EXPECT_EQ(bits(D1::analysis_highpass), bits({-h, h}));
  EXPECT_EQ(bits(D1::synthesis_highpass), bits({h, -h}));

  using D2 = DiscreteTransform<daubechies::Daubechies2>;
  // Reversing the analysis lowpass {-a, b, c, d} gives the synthesis lowpass {d, c, b, -a};
  // negating its taps at odd positions instead gives the synthesis highpass {-a, -b, c, -d}.
  const double a = 0.12940952255126037, b = 0.2241438680420134, c = 0.8365163037378079,
               d = 0.48296291314453416;
  EXPECT_EQ(bits(D2::analysis_lowpass), bits({-a, b, c, d}));
  EXPECT_EQ(bits(D2::analysis_highpass), bits({-d, c, -b, -a}));
  EXPECT_EQ(bits(D2::synthesis_lowpass), bits({d, c, b, -a}));
  EXPECT_EQ(bits(D2::synthesis_highpass), bits({-a, -b, c, -d}));

  EXPECT_EQ(bits(DiscreteTransform<bior::Bior2_2>::analysis_lowpass),
            bits({0.0, -0.1767766952966369, 0.3535533905932738, 1.0606601717798212,
                  0.3535533905932738, -0.1767766952966369}));
  // Analysis highpass tap 0 is a stored +0.0 here, and the rule for even positions negates it, so
  // the synthesis lowpass begins with -0.0. Compared as doubles, the two zeros would not differ.
  EXPECT_EQ(bits(DiscreteTransform<bior::Bior2_2>::synthesis_lowpass)[0], bits({-0.0})[0]);
  EXPECT_EQ(bits(DiscreteTransform<bior::Bior3_1>::analysis_highpass),
            bits({-0.1767766952966369, 0.5303300858899106, -0.5303300858899106,
                  0.1767766952966369}));
  EXPECT_EQ(bits(DiscreteTransform<bior::Bior1_3>::synthesis_lowpass),
            bits({-0.0, 0.0, h, h, -0.0, 0.0}));
  EXPECT_EQ(bits(DiscreteTransform<bior::CDF5_3>::synthesis_highpass),
            bits({0.0, -0.0, 0.3535533905932738, -0.7071067811865476, 0.3535533905932738, -0.0}));

  using Cdf = DiscreteTransform<bior::CDF9_7>;
  const double l1 = 0.03782845550699546, l2 = -0.02384946501938, l3 = -0.1106244044184234,
               l4 = 0.37740285561265374, l5 = 0.8526986790094034;
  const double h1 = -0.06453888262893843, h2 = 0.04068941760955844, h3 = 0.4180922732222122,
               h4 = -0.7884856164056644;
  EXPECT_EQ(bits(Cdf::analysis_lowpass), bits({0.0, l1, l2, l3, l4, l5, l4, l3, l2, l1}));
  EXPECT_EQ(bits(Cdf::analysis_highpass), bits({0.0, h1, h2, h3, h4, h3, h2, h1, 0.0, 0.0}));
  EXPECT_EQ(bits(Cdf::synthesis_lowpass),
            bits({-0.0, h1, -h2, h3, -h4, h3, -h2, h1, -0.0, 0.0}));
}

// synthesis_lowpass[n] = (-1)^(n+1) analysis_highpass[n] and
// synthesis_highpass[n] = (-1)^n analysis_lowpass[n], sign bits included.
TEST(DwtFilters, SignRulesHoldBitForBitForEveryWavelet) {
  each([](const Filters& f, std::size_t w) {
    for (std::size_t n = 0; n < f.width; ++n) {
      // Unary minus flips the sign bit of a zero as well; 0.0 - x would give +0.0 for x = +0.0 and
      // the bit comparison would fail.
      const double slo = n % 2 == 1 ? f.hi[n] : -f.hi[n];
      const double shi = n % 2 == 0 ? f.lo[n] : -f.lo[n];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(f.slo[n]), std::bit_cast<std::uint64_t>(slo))
          << WAVELET_NAMES[w] << " n=" << n;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(f.shi[n]), std::bit_cast<std::uint64_t>(shi))
          << WAVELET_NAMES[w] << " n=" << n;
    }
  });
}

// Orthogonal wavelets: the synthesis filters are the analysis filters
// reversed.  Biorthogonal ones with odd Nr have a palindromic analysis
// lowpass; for the others reversal moves the taps by one position.
TEST(DwtFilters, ReversalRules) {
  each([](const Filters& f, std::size_t w) {
    const bool orthogonal = w < 15;
    if (orthogonal) {
      EXPECT_EQ(bits(f.slo), bits(f.rlo)) << WAVELET_NAMES[w];
      EXPECT_EQ(bits(f.shi), bits(f.rhi)) << WAVELET_NAMES[w];
      for (double v : f.lo) EXPECT_NE(v, 0.0) << WAVELET_NAMES[w];
    } else if (w != 32) {
      const std::string name(WAVELET_NAMES[w]);
      const bool odd_nr = name.starts_with("Bior1") || name.starts_with("Bior3") || name.starts_with("Bior5");
      // Checked as an equivalence, so an unexpected palindrome fails too. Bior1_3 has numerators
      // {-1, 1, 8, 8, 1, -1}, the same read backwards; Bior2_2 has {0, -1, 2, 6, 2, -1}, whose
      // padding zero moves to the other end.
      EXPECT_EQ(bits(f.rlo) == bits(f.lo), odd_nr) << name;
    }
  });
}

TEST(DwtFilters, OrthogonalFiltersAreOrthonormalWithVanishingMoments) {
  // Daubechies1..10 and Symlet4..6 have N = W/2 vanishing moments, the
  // Coiflets 4 and 6.
  const std::map<std::size_t, int> moments = {{13, 4}, {14, 6}};
  // Index of the lowpass tap with the largest magnitude, for the Symlets and Coiflets. This fixes
  // the direction in which they are stored: wavelet 10 has width 8 and its peak at 4, while the
  // reversed filter would have it at 3.
  const std::map<std::size_t, std::size_t> largest_at = {{10, 4}, {11, 4}, {12, 6}, {13, 7}, {14, 11}};
  each([&](const Filters& f, std::size_t w) {
    if (w >= 15) return;
    const auto& lo = f.lo;
    const auto& hi = f.hi;
    double sum = 0, hsum = 0, squares = 0;
    for (std::size_t k = 0; k < f.width; ++k) {
      sum += lo[k];
      hsum += hi[k];
      squares += lo[k] * lo[k];
    }
    // Added in index order, the rounded taps of these five wavelets give the double just below
    // 1.4142135623730951. The comparison is exact, so changing the order of addition or a single
    // tap bit can move a wavelet from one group to the other.
    const bool low_sum = w == 4 || w == 5 || w == 6 || w == 11 || w == 14;
    EXPECT_EQ(sum, low_sum ? 1.414213562373095 : 1.4142135623730951) << WAVELET_NAMES[w];
    EXPECT_NEAR(hsum, 0.0, 1.2e-16) << WAVELET_NAMES[w];
    EXPECT_NEAR(squares, 1.0, 2.3e-16) << WAVELET_NAMES[w];
    for (std::size_t j = 1; j < f.width / 2; ++j) {
      double shifted = 0;
      for (std::size_t k = 0; k + 2 * j < f.width; ++k) shifted += lo[k] * lo[k + 2 * j];
      EXPECT_NEAR(shifted, 0.0, 1e-15) << WAVELET_NAMES[w] << " shift " << j;
    }
    const int vanishing = moments.count(w) ? moments.at(w) : static_cast<int>(f.width / 2);
    for (int p = 0; p <= vanishing; ++p) {
      // Moments are judged against the same sum with absolute values, since k^p grows quickly: for
      // width 20 and p = 9 the largest weight is 19^9, about 3.2e11. The loop goes one step past
      // the expected count and wants a clearly nonzero moment there, so the number of vanishing
      // moments is exact and not just a lower bound.
      long double m = 0, scale = 0;
      for (std::size_t k = 0; k < f.width; ++k) {
        m += std::pow((long double)k, p) * hi[k];
        scale += std::pow((long double)k, p) * std::fabs(hi[k]);
      }
      if (p < vanishing)
        EXPECT_LT(std::fabs(m), 1e-13 * scale) << WAVELET_NAMES[w] << " p=" << p;
      else
        EXPECT_GT(std::fabs(m), 1e-6 * scale) << WAVELET_NAMES[w] << " p=" << p;
    }
    if (largest_at.count(w)) {
      std::size_t arg = 0;
      for (std::size_t k = 0; k < f.width; ++k)
        if (std::fabs(lo[k]) > std::fabs(lo[arg])) arg = k;
      EXPECT_EQ(arg, largest_at.at(w)) << WAVELET_NAMES[w];
    }
  });
}

// Sum over n of f[n] * g[W-1-n+2k] (out-of-range terms left out) is 1 for
// k = 0 and the same pair, 0 otherwise.
TEST(DwtFilters, AnalysisAndSynthesisAreBiorthogonal) {
  each([](const Filters& f, std::size_t w) {
    const auto W = static_cast<std::int64_t>(f.width);
    const auto sum = [&](const auto& f, const auto& g, std::int64_t k) {
      double acc = 0;
      for (std::int64_t n = 0; n < W; ++n) {
        const std::int64_t j = W - 1 - n + 2 * k;
        if (j >= 0 && j < W) acc += f[n] * g[j];
      }
      return acc;
    };
    // The range covers every overlap and some shifts without one: once |2k| >= W no index j falls
    // inside the filter and the sum is 0. At k = 0 Daubechies1 gives h*h + h*h = 1 for the
    // matching lowpass pair and h*(-h) + h*h = 0 for the mixed one.
    for (std::int64_t k = -W; k <= W; ++k) {
      const double delta = k == 0 ? 1.0 : 0.0;
      EXPECT_NEAR(sum(f.lo, f.slo, k), delta, 1e-15) << WAVELET_NAMES[w] << k;
      EXPECT_NEAR(sum(f.hi, f.shi, k), delta, 1e-15) << WAVELET_NAMES[w] << k;
      EXPECT_NEAR(sum(f.lo, f.shi, k), 0.0, 1e-15) << WAVELET_NAMES[w] << k;
      EXPECT_NEAR(sum(f.hi, f.slo, k), 0.0, 1e-15) << WAVELET_NAMES[w] << k;
    }
  });
}

// v is the double nearest to k * sqrt(2) / 2^p, decided in exact integer
// arithmetic: the squares of the midpoints around v bracket 2 k^2 / 4^p.
bool nearest_to_scaled_sqrt2(double v, std::int64_t k, int p) {
  if (v <= 0 || k <= 0) return false;
  int ex;
  const double f = std::frexp(v, &ex);
  const auto mant = static_cast<std::uint64_t>(std::ldexp(f, 53));  // v = mant 2^(ex-53)
  using U = unsigned __int128;
  // Midpoints in units of 2^(ex-55); below a power of two the gap halves.
  const U below = 4 * U(mant) - (mant == (std::uint64_t{1} << 52) ? 1 : 2), above = 4 * U(mant) + 2;
  const int shift = 110 - 2 * ex - 2 * p;  // (m 2^(ex-55))^2 vs 2 k^2 2^(-2p)
  const U square = U(2) * U(k) * U(k);
  // Refuses a target that would reach 2^127, and shift counts that C++ leaves undefined. For k =
  // 1, p = 1 and v = 0.7071 the exponent ex is 0, so shift is 108 and the target is 2 * 2^108 =
  // 2^109, close to the square of 4 mant.
  if (shift < 0 || shift >= 128 || (square >> (127 - shift)) != 0) return false;  // would overflow
  const U target = square << shift;
  // Strict comparison loses nothing: shift is even, so target is twice a perfect square and cannot
  // equal the square of an integer midpoint.
  return below * below < target && target < above * above;
}

// One wavelet's taps as integers: lowpass tap n is lo[n] / 2^lo_log2_den * sqrt(2), and likewise
// for the highpass. The lists include the padding zeros, so their lengths equal the filter width.
struct Rational {
  std::size_t wavelet;
  int lo_log2_den;
  std::vector<std::int64_t> lo;
  int hi_log2_den;
  std::vector<std::int64_t> hi;
};

// Each rational tap is (k / 2^p) sqrt(2) rounded once, zeros stored as +0.0.
TEST(DwtFilters, RationalTapsAreCorrectlyRounded) {
  // Rows are keyed by wavelet index, 15 to 31. In row 17 the lowpass numerator 6 over 2^3 gives
  // 1.0606601717798212, the largest tap of Bior2_2 in the worked examples.
  const std::vector<Rational> table = {
      {15, 4, {-1, 1, 8, 8, 1, -1}, 1, {0, 0, -1, 1, 0, 0}},
      {16, 8, {3, -3, -22, 22, 128, 128, 22, -22, -3, 3}, 1, {0, 0, 0, 0, -1, 1, 0, 0, 0, 0}},
      {17, 3, {0, -1, 2, 6, 2, -1}, 2, {0, 1, -2, 1, 0, 0}},
      {18, 7, {0, 3, -6, -16, 38, 90, 38, -16, -6, 3}, 2, {0, 0, 0, 1, -2, 1, 0, 0, 0, 0}},
      {19, 10, {0, -5, 10, 34, -78, -123, 324, 700, 324, -123, -78, 34, 10, -5}, 2,
       {0, 0, 0, 0, 0, 1, -2, 1, 0, 0, 0, 0, 0, 0}},
      {20, 15, {0, 35, -70, -300, 670, 1228, -3126, -3796, 10718, 22050, 10718, -3796, -3126, 1228, 670, -300, -70, 35},
       2, {0, 0, 0, 0, 0, 0, 0, 1, -2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {21, 2, {-1, 3, 3, -1}, 3, {-1, 3, -3, 1}},
      {22, 6, {3, -9, -7, 45, 45, -7, -9, 3}, 3, {0, 0, -1, 3, -3, 1, 0, 0}},
      {23, 9, {-5, 15, 19, -97, -26, 350, 350, -26, -97, 19, 15, -5}, 3, {0, 0, 0, 0, -1, 3, -3, 1, 0, 0, 0, 0}},
      {24, 14, {35, -105, -195, 865, 363, -3489, -307, 11025, 11025, -307, -3489, 363, 865, -195, -105, 35},
       3, {0, 0, 0, 0, 0, 0, -1, 3, -3, 1, 0, 0, 0, 0, 0, 0}},
      {25, 17, {-63, 189, 469, -1911, -1308, 9188, 1140, -29676, 190, 87318, 87318, 190, -29676, 1140, 9188, -1308, -1911, 469, 189, -63},
       3, {0, 0, 0, 0, 0, 0, 0, 0, -1, 3, -3, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {26, 5, {0, 3, -12, 5, 40, 5, -12, 3}, 4, {0, 1, -4, 6, -4, 1, 0, 0}},
      {27, 8, {0, -5, 20, -1, -96, 70, 280, 70, -96, -1, 20, -5}, 4, {0, 0, 0, 1, -4, 6, -4, 1, 0, 0, 0, 0}},
      {28, 13, {0, 35, -140, -55, 920, -557, -2932, 2625, 8400, 2625, -2932, -557, 920, -55, -140, 35},
       4, {0, 0, 0, 0, 0, 1, -4, 6, -4, 1, 0, 0, 0, 0, 0, 0}},
      {29, 12, {35, -175, 120, 800, -1357, -1575, 4200, 4200, -1575, -1357, 800, 120, -175, 35},
       5, {0, 0, 0, 0, -1, 5, -10, 10, -5, 1, 0, 0, 0, 0}},
      {30, 18, {0, 231, -1386, 1302, 8358, -19397, -15624, 83400, -9896, -210210, 84084, 420420, 84084, -210210, -9896, 83400, -15624, -19397, 8358, 1302, -1386, 231},
       6, {0, 0, 0, 0, 0, 0, 0, 1, -6, 15, -20, 15, -6, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {31, 2, {0, 0, 1, 2, 1, 0}, 3, {1, 2, -6, 2, 1, 0}},
  };
  const auto check = [](const auto& stored, const std::vector<std::int64_t>& ks, int p, std::size_t w) {
    // ASSERT returns from this lambda alone, which keeps the loop below from indexing past a
    // shorter filter while the other wavelets are still checked.
    ASSERT_EQ(stored.size(), ks.size()) << WAVELET_NAMES[w];
    for (std::size_t n = 0; n < ks.size(); ++n) {
      const double v = stored[n];
      if (ks[n] == 0) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(v), 0u) << WAVELET_NAMES[w] << " n=" << n;
      } else {
        EXPECT_EQ(std::signbit(v), ks[n] < 0) << WAVELET_NAMES[w] << " n=" << n;
        EXPECT_TRUE(nearest_to_scaled_sqrt2(std::fabs(v), std::abs(ks[n]), p)) << WAVELET_NAMES[w] << " n=" << n;
      }
    }
  };
  // Counts the rows that met a wavelet; without it a row whose index matched none would pass
  // unchecked.
  std::size_t seen = 0;
  each([&](const Filters& f, std::size_t w) {
    for (const auto& r : table) {
      if (r.wavelet != w) continue;
      check(f.lo, r.lo, r.lo_log2_den, w);
      check(f.hi, r.hi, r.hi_log2_den, w);
      ++seen;
    }
  });
  EXPECT_EQ(seen, table.size());
}

// Where k/D * 1.4142135623730951 in doubles lands one ulp high, the stored
// value is the correctly rounded one below it.
TEST(DwtFilters, MagnitudesWhereTheDoubleProductIsOneUlpHigh) {
  struct M { std::int64_t k; int p; double stored; };
  const std::vector<M> table = {
      {63, 17, 0.0006797443727836989}, {693, 17, 0.007477188100620688}, {327, 15, 0.014112787930175844},
      {3, 8, 0.016572815184059706},    {307, 14, 0.02649924094534547},  {3, 7, 0.03314563036811941},
      {17, 9, 0.04695630968816917},    {307, 13, 0.05299848189069094},  {3, 6, 0.06629126073623882},
      {13, 8, 0.07181553246425873},    {1953, 15, 0.08428830222517866}, {557, 13, 0.09615685476584643},
      {39, 9, 0.1077232986963881},     {11, 7, 0.12153397801643785},    {3, 5, 0.13258252147247765},
      {1563, 14, 0.13491307360773605}, {949, 13, 0.16382918343409023},  {9, 6, 0.1988737822087165},
      {10425, 15, 0.44992603722349594}, {21021, 16, 0.45361607810432175}, {5359, 14, 0.46257144047591653},
      {3, 3, 0.5303300858899106},      {3, 2, 1.0606601717798212},      {105105, 17, 1.1340401952608044},
      {525, 9, 1.4501213286052244},    {105105, 16, 2.2680803905216087}};
  std::vector<double> magnitudes;
  each([&](const Filters& f, std::size_t) {
    for (double v : f.lo) magnitudes.push_back(std::fabs(v));
    for (double v : f.hi) magnitudes.push_back(std::fabs(v));
    for (double v : f.slo) magnitudes.push_back(std::fabs(v));
  });
  for (const auto& m : table) {
    // Dividing by a power of two is exact, so the error comes from sqrt(2) being rounded once as a
    // literal and the product once more. For k = 3, p = 2 this gives the double just above
    // 1.0606601717798212.
    const double naive = static_cast<double>(m.k) / std::ldexp(1.0, m.p) * 1.4142135623730951;
    EXPECT_EQ(naive, std::nextafter(m.stored, 10.0)) << m.k;
    EXPECT_TRUE(nearest_to_scaled_sqrt2(m.stored, m.k, m.p)) << m.k;
    EXPECT_FALSE(nearest_to_scaled_sqrt2(naive, m.k, m.p)) << m.k;
    EXPECT_NE(std::find(magnitudes.begin(), magnitudes.end(), m.stored), magnitudes.end()) << m.k;
  }
}

// BiorA_B: the analysis highpass has A vanishing moments, the synthesis
// highpass B; CDF9_7 has 4 on both sides.
TEST(DwtFilters, BiorthogonalVanishingMoments) {
  each([](const Filters& bank, std::size_t w) {
    if (w < 15 || w == 31) return;
    const std::string name(WAVELET_NAMES[w]);
    // The counts come from the digits of the name: Bior2_4 gives a = 2 and b = 4. Index 32 has no
    // such digits at these places and takes 4 for both.
    const int a = w == 32 ? 4 : name[4] - '0', b = w == 32 ? 4 : name[6] - '0';
    // |sum k^p f[k]| relative to sum k^p |f[k]|.
    const auto moment = [&](const auto& f, int p) {
      long double m = 0, scale = 0;
      for (std::size_t k = 0; k < bank.width; ++k) {
        m += std::pow((long double)k, p) * f[k];
        scale += std::pow((long double)k, p) * std::fabs(f[k]);
      }
      // A ratio, so the common scale of the taps drops out. The highpass of Bior2_2 is
      // proportional to {0, 1, -2, 1, 0, 0}: p = 0 gives 0, p = 1 gives 1 - 4 + 3 = 0, and p = 2
      // gives 1 - 8 + 9 = 2 over 18, well above the 1e-6 asked for at p = a.
      return std::fabs(m) / scale;
    };
    for (int p = 0; p < a; ++p) EXPECT_LT(moment(bank.hi, p), 1e-14) << name << p;
    for (int p = 0; p < b; ++p) EXPECT_LT(moment(bank.shi, p), 1e-14) << name << p;
    EXPECT_GT(moment(bank.hi, a), 1e-6) << name;
  });
}

}  // namespace
