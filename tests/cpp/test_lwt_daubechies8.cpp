// Daubechies8 lifting: worked values of the four operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;

constexpr std::size_t W = wavelet_v<vorl::daubechies::Daubechies8>;

// Reciprocal factors, 3.55216 * 0.28152 = 1. Forward scales s by Ks and d by Kd; inverse swaps the
// two.
constexpr double Ks = 3.5521621249988424, Kd = 0.28151868209008785;
// c1 weighs s when step 1 updates d, and c2a weighs d when step 2 updates s; inverse applies both
// with the sign flipped.
constexpr double c1 = -5.7496416120242895, c2a = 0.16881724371813134;
// Rounding to three digits is off by at most 0.005 in 1.00, hence the relative bound 5e-3.
constexpr double sig3 = 5e-3;  // values known to three significant digits

// The lanes 1, 2, ..., n as halves.
std::pair<Lane, Lane> lane(int n) {
  return halves(n, [](double q) { return q + 1; });
}

TEST(LiftingDaubechies8, WorkedValuesF64) {
  const auto [s8, d8] = lane(8);
  const auto [s10, d10] = lane(10);
  // (1, 1) under Zero: only the offset-0 taps of steps 1 and 2 read a sample.
  // Step 1's single element is interior (a leftover on the vector path),
  // step 2's an edge element.
  const double s0 = 3, d0 = 0.1;
  // The fused form rounds once, the separate form rounds the product first. Both are close to 0.1
  // - 17.24892 = -17.14892, but the last bits may differ, so each path gets its own row.
  const double fwd_d_fused = std::fma(c1, s0, d0), fwd_d_sep = d0 + s0 * c1;
  // Scaling is undone before step 2: 0.84456 - 0.35522 * 0.16882 = 0.78459. Step 1 is then undone
  // using this new s.
  const double inv_s = s0 * Kd + (d0 * Ks) * -c2a;
  // The transpose runs backwards: scaling first, then step 2 feeding s into d, giving 0.02815 +
  // 1.79900 = 1.82715, then step 1 feeding d into s.
  const double adj_d = d0 * Kd + (s0 * Ks) * c2a;
  // Here step 1 comes first, 3 + 0.57496 = 3.57496, and the scaling comes last.
  const double adji_s = s0 + d0 * -c1;
  const std::vector<WorkedCase> cases = {
      {Fwd, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {Fwd, {B::Zero}, F64, {s0}, {d0},
       {(s0 + fwd_d_fused * c2a) * Ks}, {fwd_d_fused * Kd}, Paths::Scalar},
      {Fwd, {B::Zero}, F64, {s0}, {d0}, {(s0 + fwd_d_sep * c2a) * Ks}, {fwd_d_sep * Kd}, Paths::Vector},
      {Fwd, {B::Symmetric}, F64, s8, d8,
       {3.79, 6.43, 9.02, 11.8}, {1.73, 0.111, 0.325, -0.169}, Paths::Both, {.rel = sig3}},
      {Inv, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {Inv, {B::Zero}, F64, {s0}, {d0}, {inv_s}, {std::fma(-c1, inv_s, d0 * Ks)}, Paths::Scalar},
      {Inv, {B::Zero}, F64, {s0}, {d0}, {inv_s}, {d0 * Ks + inv_s * -c1}, Paths::Vector},
      {AdjF, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {AdjF, {B::Zero}, F64, {s0}, {d0}, {s0 * Ks + adj_d * c1}, {adj_d}},
      {AdjF, {B::Symmetric}, F64, s8, d8,
       {-4.26, -7.64e-2, -7.77, 9.27}, {2.07, 7.85, 13.0, 2.56}, Paths::Both, {.rel = sig3}},
      {AdjF, {B::Symmetric}, F64, s10, d10,
       {-1.91, -2.39, -3.31, -8.43, 12.5}, {3.75, 4.30, 11.5, 15.9, 3.44}, Paths::Both, {.rel = sig3}},
      {AdjI, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {AdjI, {B::Zero}, F64, {s0}, {d0}, {adji_s * Kd}, {(d0 + adji_s * -c2a) * Ks}},
      {AdjI, {B::Symmetric}, F64, s10, d10,
       {8.41, 0.899, 16.2, -5.18, 18.6}, {0.920, -4.06, 9.10, -20.0, 17.6}, Paths::Both, {.rel = sig3}},
      {AdjI, {B::Periodic}, F64, s10, d10,
       {3.72, 7.16, 8.70, 14.5, 4.79}, {2.55, 1.69, -1.00, 0.283, 1.55e-2}, Paths::Both, {.rel = sig3}},
      {AdjI, {B::Symmetric}, F64, s8, d8,
       {8.02, 4.81, -1.61, 14.2}, {-2.82, 7.79, -15.4, 13.2}, Paths::Both, {.rel = sig3}},
  };
  check_worked(W, cases);
}

// Complex lanes with real parts 1, 2, ..., n and imaginary parts n, ..., 1.
std::pair<Lane, Lane> complex_lane(int n) {
  // The imaginary part is n + 1 minus the real part, so n = 8 starts at 1 + 8i and ends at 8 + i.
  return halves(n, [n](double q) { return c(q + 1, n - q); });
}

TEST(LiftingDaubechies8, WorkedValuesComplex) {
  const auto [s8, d8] = complex_lane(8);
  const auto [s10, d10] = complex_lane(10);
  // Real parts repeat the double rows for the same lanes. Forward details have opposite real and
  // imaginary parts because the two sum to a constant lane, whose details vanish.
  check_worked(W, {
      {Fwd, {B::Symmetric}, C128, s8, d8,
       {{3.79, 8.94}, {6.43, 6.30}, {9.02, 3.71}, {11.8, 0.903}},
       {{1.73, -1.73}, {0.111, -0.111}, {0.325, -0.325}, {-0.169, 0.169}}, Paths::Both, {.rel = sig3}},
      {AdjF, {B::Symmetric}, C128, s10, d10,
       {{-1.91, -12.5}, {-2.39, 10.0}, {-3.31, -1.91}, {-8.43, 3.96}, {12.5, 3.91}},
       {{3.75, 13.7}, {4.30, 9.61}, {11.5, 10.7}, {15.9, 4.06}, {3.44, 0.843}}, Paths::Both, {.rel = sig3}},
      {AdjI, {B::Symmetric}, C128, s8, d8,
       {{8.02, 20.1}, {4.81, -0.853}, {-1.61, 5.10}, {14.2, 1.09}},
       {{-2.82, -3.93}, {7.79, 5.33}, {-15.4, -8.56}, {13.2, 4.33}}, Paths::Both, {.rel = sig3}},
  });
  // A four-sample lane written out, even positions in s and odd ones in d.
  check_worked(W, {
      {AdjF, {B::Symmetric}, C64, {{1, 4}, {3, 2}}, {{2, 3}, {4, 1}},
       {{-5.37, -5.49}, {3.95, 6.91}}, {{5.99, 7.24}, {1.08, -0.174}}, Paths::Both, {.rel = sig3}},
  });
}

}  // namespace
