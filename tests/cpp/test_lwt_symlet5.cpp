// Symlet5 lifting: its worked values on both paths and the filter bank its
// steps must reproduce (which pins the one fitted coefficient).
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;
constexpr std::size_t W = wavelet_v<vorl::symlet::Symlet5>;

TEST(LiftingSymlet5, WorkedValues) {
  check_worked(W, {
      {Fwd, ALL_MODES, F64, {1}, {}, {-0.22043274055001796}, {}},
      {Fwd, ALL_MODES, F32, {1}, {}, {-0.22043274f}, {}},
      {AdjF, ALL_MODES, F64, {1}, {}, {-0.22043274055001796}, {}},
      {Inv, ALL_MODES, F64, {1}, {}, {-4.536531177287124}, {}},
      {Inv, ALL_MODES, F32, {1}, {}, {-4.536531f}, {}},
      {Inv, ALL_MODES, C128, {c(1, 2)}, {}, {c(-4.536531177287124, -9.073062354574248)}, {}},
      {AdjI, ALL_MODES, F64, {1}, {}, {-4.536531177287124}, {}},
      {AdjI, ALL_MODES, F32, {1}, {}, {-4.536531f}, {}},
      {AdjI, ALL_MODES, C128, {c(1, 2)}, {}, {c(-4.536531177287124, -9.073062354574248)}, {}},
      {AdjI, {B::Zero}, F64, {0}, {1}, {ANY}, {-0.22043274055001796}},
      {Inv, {B::Zero}, F64, {0}, {1}, {-0.23806556228018352}, {-0.22043274055001796}},
      {AdjI, {B::Zero}, F64, {0, 0}, {1}, {ANY, -0.0}, {-0.22043274055001796}},
  });
}

// Under Periodic on an even lane, forward is the sym5 analysis filter bank:
// s[k] = sum_m lo[9 - m] x[2k + m] and d[k] = -sum_m hi[9 - m] x[2k - 8 + m].
// Every column of the transform (an impulse at each lane position) is
// checked against those taps, zeros included.
TEST(LiftingSymlet5, ForwardIsTheSym5FilterBankUnderPeriodic) {
  constexpr std::array<double, 10> lo = {
      0.027333068344998768, 0.02951949092570626,  -0.039134249302313844, 0.19939753397685558,
      0.7234076904040407,   0.633978963456792,    0.01660210576451085,   -0.17532808990805623,
      -0.021101834024689042, 0.019538882735249827};
  const auto hi = [&](int k) { return ((k + 1) % 2 == 0 ? 1.0 : -1.0) * lo[9 - k]; };
  const auto tap = [](int j, int start, int n) { return ((j - start) % n + n) % n; };
  for (const SimdLevel path : lifting_paths()) {
    for (int n : {20, 22, 32}) {
      const int half = n / 2;
      for (int j = 0; j < n; ++j) {
        std::vector<double> s(half, 0.0), d(half, 0.0);
        (j % 2 == 0 ? s : d)[j / 2] = 1.0;
        apply_op(W, Fwd, path, s, d, B::Periodic);
        for (int k = 0; k < half; ++k) {
          const int ms = tap(j, 2 * k, n), md = tap(j, 2 * k - 8, n);
          const double want_s = ms < 10 ? lo[9 - ms] : 0.0;
          const double want_d = md < 10 ? -hi(9 - md) : 0.0;
          EXPECT_NEAR(s[k], want_s, 4e-15) << "n " << n << " impulse " << j << " s[" << k << "]";
          EXPECT_NEAR(d[k], want_d, 4e-15) << "n " << n << " impulse " << j << " d[" << k << "]";
        }
      }
    }
  }
}

}  // namespace
