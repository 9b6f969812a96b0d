// Bior1_5 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include <cstddef>
#include <numbers>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
constexpr std::size_t W = wavelet_v<vorl::bior::Bior1_5>;

// Every tap of a length-1 detail half reads d[0] (or -d[0] at odd distance
// under Antisymmetric), so the five update taps collapse to their sum 1/2.
const FormulaCase kFormulas[] = {
    {Fwd, 1, 1, ALL_MODES, {"1/2*S0 + 1/2*D0", "-S0 + D0"}},
    {Inv, 1, 1, {Zero}, {"S0 - 1/2*D0", "S0 + 1/2*D0"}},
    {AdjF, 1, 1, ALL_MODES, {"1/2*S0 - D0", "1/2*S0 + D0"}},
    {AdjF, 2, 1, all_but({Zero, Antisymmetric}), {"1/2*S0 - 1/2*S1 - D0", "S1", "1/2*S0 + 1/2*S1 + D0"}},
    {AdjF, 2, 1, {Antisymmetric}, {"1/2*S0 + 1/2*S1 - D0", "S1", "1/2*S0 - 1/2*S1 + D0"}},
    {AdjF, 2, 1, {Zero}, {"1/2*S0 + 11/128*S1 - D0", "S1", "1/2*S0 - 11/128*S1 + D0"}},
    {AdjF, 2, 2, {Symmetric},
     {"75/128*S0 + 11/128*S1 - D0", "-11/128*S0 + 53/128*S1 - D1", "53/128*S0 - 11/128*S1 + D0",
      "11/128*S0 + 75/128*S1 + D1"}},
    {AdjF, 2, 2, {Periodic, Reflect}, {"1/2*S0 - D0", "1/2*S1 - D1", "1/2*S0 + D0", "1/2*S1 + D1"}},
    {AdjF, 2, 2, {Smooth, Antireflect},
     {"5/8*S0 + 1/8*S1 - D0", "-1/8*S0 + 3/8*S1 - D1", "3/8*S0 - 1/8*S1 + D0", "1/8*S0 + 5/8*S1 + D1"}},
    {AdjI, 1, 1, ALL_MODES, {"S0 + D0", "-1/2*S0 + 1/2*D0"}},
    {AdjI, 2, 1, {Periodic}, {"S0 + D0", "S1", "-1/2*S0 - 1/2*S1 + 1/2*D0"}},
    {AdjI, 2, 1, {Zero}, {"S0 + D0", "S1", "-1/2*S0 + 11/128*S1 + 1/2*D0"}},
    {AdjI, 2, 2, {Symmetric},
     {"S0 + D0", "S1 + D1", "-53/128*S0 + 11/128*S1 + 75/128*D0 + 11/128*D1",
      "-11/128*S0 - 75/128*S1 - 11/128*D0 + 53/128*D1"}},
};

TEST(LwtBior1_5, RationalFormsOnShortHalves) { check_formulas(W, kFormulas); }

// A constant lane has no detail under any extension, and a ramp under Smooth
// extends exactly; every intermediate sum is exact for these short lanes, so
// the results are the correctly rounded products by the scale factors.
TEST(LwtBior1_5, ConstantAndRampLanes) {
  const auto zero = []<class T>(T, T, T) { return T(0); };
  check_exact_lanes(W, ALL_MODES, 0, [](auto) { return 3; }, []<class T>(T, T ks, T) { return T(3) * ks; }, zero);
  // A lone sample has no detail to extend.
  check_exact_lanes(W, {Smooth}, 2, [](auto q) { return q; },
                    []<class T>(T i, T ks, T) { return (2 * i + T(0.5)) * ks; },
                    []<class T>(T, T, T kd) { return kd; });
}

// Under Periodic the factorisation is this pair of filters on the lane x
// (offsets from x[2i]); they are not the discrete filter bank of Bior1_5.
TEST(LwtBior1_5, PeriodicFilters) {
  constexpr double r = std::numbers::sqrt2;
  check_periodic_filters(W, {{{-4, -3 * r / 256}, {-3, 3 * r / 256}, {-2, 11 * r / 128}, {-1, -11 * r / 128},
                              {0, r / 2}, {1, r / 2}, {2, -11 * r / 128}, {3, 11 * r / 128}, {4, 3 * r / 256},
                              {5, -3 * r / 256}},
                             {{0, -1 / r}, {1, 1 / r}}});
}

}  // namespace
