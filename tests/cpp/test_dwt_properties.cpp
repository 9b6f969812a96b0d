// Properties of the discrete-transform operations, reached through the
// operation tables, over every wavelet, boundary mode, element type and
// lane length 1 to 40.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "dwt/op_tables.hpp"
#include "dwt_reference.hpp"
#include "dwt_test_support.hpp"

namespace {

using namespace dwt_test;
namespace ref = dwt_reference;
using vorl::WAVELET_NAMES;
using vorl::dwt::DWT_OP_TABLE;
using vorl::dwt::DWT_PER_OP_TABLE;

constexpr std::size_t MAX_LEN = 40;

template <class T> class DwtProperties : public ::testing::Test {};
TYPED_TEST_SUITE(DwtProperties, ElementTypes);

// Coefficient pair of one level.
template <class T> struct Coeffs {
  // The non-periodic operations fill both vectors to the same length. The periodic ones split the
  // lane between them, so s is one longer than d when the lane is odd.
  std::vector<T> s, d;
};

// The output vectors are sized by the reference's coeff_len and filled with garbage before the
// call, so an output that the operation skips or accumulates into cannot pass for a correct value.
template <class T> Coeffs<T> forward(std::size_t w, const std::vector<T>& x, BoundaryCondition bc) {
  const std::size_t count = ref::coeff_len(x.size(), vorl::WAVELET_WIDTHS[w]);
  Coeffs<T> c{garbage<T>(count), garbage<T>(count)};
  DWT_OP_TABLE<T>.forward[w](x, c.s, c.d, bc);
  return c;
}
// Goes from lane to coefficients, as forward does, and so uses the same count, but the operation
// takes no boundary mode.
template <class T> Coeffs<T> adjoint_inverse(std::size_t w, const std::vector<T>& x) {
  const std::size_t count = ref::coeff_len(x.size(), vorl::WAVELET_WIDTHS[w]);
  Coeffs<T> c{garbage<T>(count), garbage<T>(count)};
  DWT_OP_TABLE<T>.adjoint_inverse[w](x, c.s, c.d);
  return c;
}
// The caller supplies the lane length n, unlike in per_synthesis, where the two coefficient
// lengths add up to it.
template <class T> std::vector<T> inverse(std::size_t w, const Coeffs<T>& c, std::size_t n) {
  auto x = garbage<T>(n);
  DWT_OP_TABLE<T>.inverse[w](in(c.s), in(c.d), x);
  return x;
}
template <class T>
std::vector<T> adjoint_forward(std::size_t w, const Coeffs<T>& c, std::size_t n, BoundaryCondition bc) {
  auto x = garbage<T>(n);
  DWT_OP_TABLE<T>.adjoint_forward[w](in(c.s), in(c.d), x, bc);
  return x;
}
// Takes the operation itself rather than a wavelet index, so forward_per and adjoint_inverse_per
// share this helper.
template <class T, class Op> Coeffs<T> per_analysis(Op op, const std::vector<T>& x) {
  // The rounding up and down keeps the two lengths summing to the lane length: 5 samples give 3
  // and 2, and 1 sample gives 1 and 0.
  Coeffs<T> c{garbage<T>((x.size() + 1) / 2), garbage<T>(x.size() / 2)};
  op(x, c.s, c.d);
  return c;
}
template <class T, class Op> std::vector<T> per_synthesis(Op op, const Coeffs<T>& c) {
  // Recovers the lane length without being told its parity, since 3 + 2 gives 5 and 3 + 3 gives 6.
  auto x = garbage<T>(c.s.size() + c.d.size());
  op(in(c.s), in(c.d), x);
  return x;
}
// Uses both seed and seed + 1, so callers leave gaps between the seeds they pass to keep the
// streams of one lane distinct.
template <class T> Coeffs<T> random_coeffs(std::size_t ns, std::size_t nd, std::uint64_t seed) {
  return {random_lane<T>(ns, seed), random_lane<T>(nd, seed + 1)};
}
using dwt_test::dot;
using dwt_test::norm;
// The inner product of the two vectors laid end to end. The using-declarations above are needed
// because this overload would otherwise hide the vector versions of dot from lookup in this
// namespace, and the same holds for norm.
template <class T> long double dot(const Coeffs<T>& a, const Coeffs<T>& b) {
  return dot(a.s, b.s) + dot(a.d, b.d);
}
template <class T> long double norm(const Coeffs<T>& a) { return std::sqrt(dot(a, a)); }

// Runs body(filters, w, name, n, seed) for every wavelet and every length in
// lengths (default 1 ... MAX_LEN).
template <class Body> void for_all_lanes(Body&& body, std::vector<std::size_t> lengths = {}) {
  // An empty list selects the default range. The list is taken by value, so filling it here leaves
  // the caller's untouched.
  if (lengths.empty())
    for (std::size_t n = 1; n <= MAX_LEN; ++n) lengths.push_back(n);
  // The seed depends only on wavelet and length, so a failure repeats on every run. Wavelet 2 at
  // length 5 gets 2005, and seeds of different lanes differ as long as lengths stay below 1000.
  for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w)
    for (std::size_t n : lengths) body(filters_of(w), w, WAVELET_NAMES[w].data(), n, 1000 * w + n);
}

// Applies a real-valued oracle to each component of complex data.
template <class T, class F> Coeffs<T> by_component(F&& f) {
  // The result starts empty, so set_component has to give it its length as well as its values. The
  // loop runs once for real element types and once per part for complex ones, which lets the
  // oracles work on real numbers only.
  Coeffs<T> out;
  for (std::size_t ch = 0; ch < C<T>; ++ch) {
    std::vector<R<T>> s, d;
    f(ch, s, d);
    set_component(out.s, ch, s);
    set_component(out.d, ch, d);
  }
  return out;
}
// The single-lane counterpart of by_component, where f returns the component instead of filling
// two vectors.
template <class T, class F> std::vector<T> lane_by_component(F&& f) {
  std::vector<T> out;
  for (std::size_t ch = 0; ch < C<T>; ++ch) set_component(out, ch, f(ch));
  return out;
}

// Every operation gives, bit for bit, its plain formula evaluated one output
// at a time in the defined order: whichever region or vector path computes
// an output, with any old contents in the output spans.
template <class T> struct MatchesFormulas {
  void operator()(const Filters& f, std::size_t w, const char* name, std::size_t n, std::uint64_t seed) const {
    // The filters are narrowed to the real type of T before the oracle runs, because a bitwise
    // match needs the same rounded coefficients and the same precision as the operation under
    // test.
    const auto lo = ref::narrow<R<T>>(f.lo), hi = ref::narrow<R<T>>(f.hi);
    const auto slo = ref::narrow<R<T>>(f.slo), shi = ref::narrow<R<T>>(f.shi);
    const auto rlo = ref::narrow<R<T>>(f.rlo), rhi = ref::narrow<R<T>>(f.rhi);
    const auto rslo = ref::narrow<R<T>>(f.rslo), rshi = ref::narrow<R<T>>(f.rshi);
    const auto x = random_lane<T>(n, seed);
    const std::size_t count = ref::coeff_len(n, f.width);
    // These coefficients are drawn directly rather than computed from a lane, so synthesis is also
    // checked on input that no analysis need have produced.
    const auto c = random_coeffs<T>(count, count, seed + 7);
    for (auto bc : ALL_MODES) {
      const auto got = forward(w, x, bc);
      const auto want = by_component<T>([&](std::size_t ch, auto& s, auto& d) {
        ref::forward(lo, hi, component(x, ch), bc, s, d);
      });
      EXPECT_TRUE(same_bits(got.s, want.s) && same_bits(got.d, want.d)) << where(name, n, int(bc));
      // This adjoint depends on the boundary mode, so it has an oracle of its own that takes bc
      // and the plain analysis filters. The periodic adjoint further down instead reuses the
      // inverse oracle with rlo and rhi.
      const auto back = adjoint_forward(w, c, n, bc);
      EXPECT_TRUE(same_bits(back, lane_by_component<T>([&](std::size_t ch) {
        return ref::adjoint_forward(lo, hi, component(c.s, ch), component(c.d, ch), n, bc);
      }))) << "adjoint_forward " << where(name, n, int(bc));
    }
    EXPECT_TRUE(same_bits(inverse(w, c, n), lane_by_component<T>([&](std::size_t ch) {
      return ref::inverse(slo, shi, component(c.s, ch), component(c.d, ch), n);
    }))) << "inverse " << where(name, n);
    const auto ai = adjoint_inverse(w, x);
    // The adjoint of synthesis is itself an analysis, so the forward oracle serves again with rslo
    // and rshi, and nullopt stands where a boundary mode would go.
    const auto ai_want = by_component<T>([&](std::size_t ch, auto& s, auto& d) {
      ref::forward(rslo, rshi, component(x, ch), std::nullopt, s, d);
    });
    EXPECT_TRUE(same_bits(ai.s, ai_want.s) && same_bits(ai.d, ai_want.d)) << "adjoint_inverse " << where(name, n);

    const auto& per = DWT_PER_OP_TABLE<T>;
    const auto pc = random_coeffs<T>((n + 1) / 2, n / 2, seed + 9);
    const auto fp = per_analysis(per.forward_per[w], x);
    const auto fp_want = by_component<T>([&](std::size_t ch, auto& s, auto& d) {
      ref::per_forward(lo, hi, component(x, ch), s, d);
    });
    EXPECT_TRUE(same_bits(fp.s, fp_want.s) && same_bits(fp.d, fp_want.d)) << "forward_per " << where(name, n);
    const auto aip = per_analysis(per.adjoint_inverse_per[w], x);
    const auto aip_want = by_component<T>([&](std::size_t ch, auto& s, auto& d) {
      ref::per_forward(rslo, rshi, component(x, ch), s, d);
    });
    EXPECT_TRUE(same_bits(aip.s, aip_want.s) && same_bits(aip.d, aip_want.d))
        << "adjoint_inverse_per " << where(name, n);
    EXPECT_TRUE(same_bits(per_synthesis(per.inverse_per[w], pc), lane_by_component<T>([&](std::size_t ch) {
      return ref::per_inverse(slo, shi, component(pc.s, ch), component(pc.d, ch));
    }))) << "inverse_per " << where(name, n);
    EXPECT_TRUE(same_bits(per_synthesis(per.adjoint_forward_per[w], pc), lane_by_component<T>([&](std::size_t ch) {
      return ref::per_inverse(rlo, rhi, component(pc.s, ch), component(pc.d, ch));
    }))) << "adjoint_forward_per " << where(name, n);
  }
};

TYPED_TEST(DwtProperties, OperationsMatchTheirFormulasBitForBit) {
  for_all_lanes(MatchesFormulas<TypeParam>{});
}

// Long lanes, where the vector engines run many steps and leave remainders.
TYPED_TEST(DwtProperties, LongLanesMatchTheirFormulasBitForBit) {
  // An explicit list replaces the default range of lengths, and this one mixes odd and even lanes.
  for_all_lanes(MatchesFormulas<TypeParam>{}, {97, 150, 151, 256});
}

// Synthesis after analysis gives the lane back, in every boundary mode.
TYPED_TEST(DwtProperties, SynthesisUndoesAnalysis) {
  using T = TypeParam;
  for_all_lanes([&](const Filters&, std::size_t w, const char* name, std::size_t n, std::uint64_t seed) {
    const auto x = random_lane<T>(n, seed);
    // The bound grows with the largest coefficients, since their rounding errors carry into the
    // result, and the 1 keeps it above zero when they are tiny. With both maxima at 1 it is 64 * 3
    // = 192 epsilons.
    const auto tol = [&](const Coeffs<T>& c) {
      return 64 * epsilon<T>() * (1 + max_abs(c.s) + max_abs(c.d));
    };
    for (auto bc : ALL_MODES) {
      const auto c = forward(w, x, bc);
      const auto back = inverse(w, c, n);
      // A failed ASSERT returns from the lambda only, so the remaining modes and the periodic
      // check of this lane are skipped while the other lanes still run.
      for (std::size_t i = 0; i < n; ++i)
        ASSERT_LE(std::abs(back[i] - x[i]), tol(c)) << where(name, n, int(bc)) << " i=" << i;
    }
    const auto c = per_analysis(DWT_PER_OP_TABLE<T>.forward_per[w], x);
    const auto back = per_synthesis(DWT_PER_OP_TABLE<T>.inverse_per[w], c);
    for (std::size_t i = 0; i < n; ++i)
      ASSERT_LE(std::abs(back[i] - x[i]), tol(c)) << "periodic " << where(name, n) << " i=" << i;
    // The last sample of an odd lane has no partner and must come back exactly, with no tolerance.
    if (n % 2 == 1) {
      EXPECT_TRUE(back[n - 1] == x[n - 1]);
    }
  });
}

// <A x, y> = <x, A* y> for each operation and its adjoint, to rounding.
TYPED_TEST(DwtProperties, AdjointsAreTransposes) {
  using T = TypeParam;
  for_all_lanes([&](const Filters& f, std::size_t w, const char* name, std::size_t n, std::uint64_t seed) {
    const auto x = random_lane<T>(n, seed);
    const std::size_t count = ref::coeff_len(n, f.width);
    const auto y = random_coeffs<T>(count, count, seed + 3);
    // The allowed gap scales with products of norms, which bound the inner products by
    // Cauchy-Schwarz, so cancellation in a small dot product does not cause a false failure. It
    // also grows with the filter width: width 2 allows 32 epsilons times scale. Operations without
    // a boundary mode pass -1 as bc.
    const auto agree = [&](long double lhs, long double rhs, long double scale, const char* what,
                           int bc) {
      EXPECT_LE(std::fabs(lhs - rhs), 16 * f.width * epsilon<T>() * scale)
          << what << " " << where(name, n, bc);
    };
    for (auto bc : ALL_MODES) {
      const auto ax = forward(w, x, bc);
      const auto aty = adjoint_forward(w, y, n, bc);
      agree(dot(ax, y), dot(x, aty), norm(ax) * norm(y) + norm(x) * norm(aty), "forward", int(bc));
    }
    // Synthesis maps coefficients to a lane, so the roles swap here: y is the input and x the
    // vector it is tested against.
    const auto sx = inverse(w, y, n);
    const auto sty = adjoint_inverse(w, x);
    agree(dot(sx, x), dot(y, sty), norm(sx) * norm(x) + norm(y) * norm(sty), "inverse", -1);

    const auto& per = DWT_PER_OP_TABLE<T>;
    const auto py = random_coeffs<T>((n + 1) / 2, n / 2, seed + 5);
    const auto fx = per_analysis(per.forward_per[w], x);
    const auto fty = per_synthesis(per.adjoint_forward_per[w], py);
    agree(dot(fx, py), dot(x, fty), norm(fx) * norm(py) + norm(x) * norm(fty), "forward_per", -1);
    const auto ix = per_synthesis(per.inverse_per[w], py);
    const auto ity = per_analysis(per.adjoint_inverse_per[w], x);
    agree(dot(ix, x), dot(py, ity), norm(ix) * norm(x) + norm(py) * norm(ity), "inverse_per", -1);
  });
}

// The synthesis filters of an orthogonal wavelet are its analysis filters
// reversed, so three adjoints coincide with primal operations bit for bit;
// for the biorthogonal wavelets they do not.
TYPED_TEST(DwtProperties, OrthogonalAdjointsCoincideWithPrimals) {
  using T = TypeParam;
  std::size_t biorthogonal_differences = 0;
  for_all_lanes([&](const Filters&, std::size_t w, const char* name, std::size_t n, std::uint64_t seed) {
    const auto x = random_lane<T>(n, seed);
    const auto& per = DWT_PER_OP_TABLE<T>;
    const auto pc = random_coeffs<T>((n + 1) / 2, n / 2, seed + 5);
    const auto fwd = per_analysis(per.forward_per[w], x), aip = per_analysis(per.adjoint_inverse_per[w], x);
    const auto inv = per_synthesis(per.inverse_per[w], pc), afp = per_synthesis(per.adjoint_forward_per[w], pc);
    // Only Zero mode is compared, because adjoint_inverse has no mode and matches the forward
    // operation that treats samples outside the lane as zero.
    const auto zero = forward(w, x, BoundaryCondition::Zero), ai = adjoint_inverse(w, x);
    const bool same = same_bits(fwd.s, aip.s) && same_bits(fwd.d, aip.d) && same_bits(inv, afp) &&
                      same_bits(zero.s, ai.s) && same_bits(zero.d, ai.d);
    // Indices 0 to 14 must be the orthogonal wavelets, so this bound depends on the order of the
    // wavelet tables and has to move if an orthogonal one is added. From 15 on a lane may coincide
    // or differ, and differences are only counted.
    if (w < 15) {
      EXPECT_TRUE(same) << where(name, n);
    } else if (!same) {
      ++biorthogonal_differences;
    }
  });
  // At least one biorthogonal lane has to differ. Without this, tables whose adjoint entries
  // simply repeated the primal ones would pass the test.
  EXPECT_GT(biorthogonal_differences, 0u);
}

// For an even lane the periodic analysis is the non-periodic analysis in
// Periodic mode shifted by floor(W/4) coefficients, bit for bit.
TYPED_TEST(DwtProperties, PeriodicModeIsShiftedPeriodicTransform) {
  using T = TypeParam;
  for_all_lanes([&](const Filters& f, std::size_t w, const char* name, std::size_t n, std::uint64_t seed) {
    // An odd lane has no whole number of coefficient pairs per period, so the relation is checked
    // for even lanes only. This also keeps half at 1 or more for the modulo below.
    if (n % 2 == 1) return;
    const auto x = random_lane<T>(n, seed);
    const auto wrapped = forward(w, x, BoundaryCondition::Periodic);
    const auto per = per_analysis(DWT_PER_OP_TABLE<T>.forward_per[w], x);
    const std::size_t shift = f.width / 4, half = n / 2;
    // Runs over the non-periodic coefficients; where there are more than half of them, j wraps
    // round and periodic entries are compared again.
    for (std::size_t k = 0; k < wrapped.s.size(); ++k) {
      // Reducing shift first and adding half keeps the unsigned subtraction from going below zero.
      // With width 8 and n = 6, shift is 2 and half is 3, so k = 0, 1, 2 map to j = 1, 2, 0.
      const std::size_t j = (k + half - shift % half) % half;
      ASSERT_TRUE(std::memcmp(&wrapped.s[k], &per.s[j], sizeof(T)) == 0 &&
                  std::memcmp(&wrapped.d[k], &per.d[j], sizeof(T)) == 0)
          << where(name, n) << " k=" << k;
    }
  });
}

}  // namespace
