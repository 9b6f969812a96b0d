// The generic lifting engine: extension values, rounding classes on both
// paths, the length check, wavelets without a definition, and the process-wide
// path choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lifting_properties.hpp"
#include "panic.hpp"

namespace {

using namespace vorl::testing;
using vorl::daubechies::Daubechies1;
using vorl::daubechies::Daubechies2;
using vorl::daubechies::Daubechies3;
using B = BoundaryCondition;

// The extension of a half of n elements of C components at j.
template <std::size_t C> bool extension(const double* x, std::int64_t n, std::int64_t j, B bc, double* v) {
  return vorl::lwt::half_extension<double>({const_cast<double*>(x), C, C}, n, j, bc, v);
}

TEST(SimdArch, DetectedOnceAndStable) {
  const SimdLevel first = vorl::simd::ARCH.level();
  EXPECT_EQ(first, vorl::simd::detect_level());
  EXPECT_EQ(vorl::simd::ARCH.level(), first);
  EXPECT_TRUE(vorl::simd::available(SimdLevel::Scalar));
  EXPECT_TRUE(vorl::simd::available(first));
#if defined(__x86_64__)
  EXPECT_NE(first, SimdLevel::Neon);
  EXPECT_EQ(first == SimdLevel::Avx2,
            __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
#endif
}

// Extension value of a half, or nothing.
std::optional<double> ext(const std::vector<double>& x, std::int64_t j, B bc) {
  double v = 0;
  if (!extension<1>(x.data(), std::int64_t(x.size()), j, bc, &v)) return std::nullopt;
  return v;
}

TEST(LiftingExtension, HalfOfOneElement) {
  const std::vector<double> x = {5};
  for (const std::int64_t j : {-3, -2, -1, 1, 2, 3}) {
    EXPECT_EQ(ext(x, j, B::Zero), std::nullopt);
    for (const B bc : {B::Periodic, B::Constant, B::Symmetric, B::Reflect, B::Smooth, B::Antireflect})
      EXPECT_EQ(ext(x, j, bc), 5.0) << bc_name(bc) << " j=" << j;
  }
  const std::vector<std::pair<std::int64_t, double>> anti = {{-3, -5}, {-2, 5}, {-1, -5},
                                                             {1, -5},  {2, 5},  {3, -5}};
  for (const auto& [j, v] : anti) EXPECT_EQ(ext(x, j, B::Antisymmetric), v) << j;
}

TEST(LiftingExtension, HalfOfTwoElements) {
  const double x0 = 2, x1 = 7;
  const std::vector<double> x = {x0, x1};
  const std::vector<std::int64_t> js = {-3, -2, -1, 2, 3, 4};
  const std::vector<std::pair<B, std::vector<double>>> table = {
      {B::Periodic, {x1, x0, x1, x0, x1, x0}},
      {B::Constant, {x0, x0, x0, x1, x1, x1}},
      {B::Symmetric, {x1, x1, x0, x1, x0, x0}},
      {B::Reflect, {x1, x0, x1, x0, x1, x0}},
      {B::Antisymmetric, {x1, -x1, -x0, -x1, -x0, x0}},
      {B::Smooth, {4 * x0 - 3 * x1, 3 * x0 - 2 * x1, 2 * x0 - x1, 2 * x1 - x0, 3 * x1 - 2 * x0, 4 * x1 - 3 * x0}},
      {B::Antireflect, {4 * x0 - 3 * x1, 3 * x0 - 2 * x1, 2 * x0 - x1, 2 * x1 - x0, 3 * x1 - 2 * x0, 4 * x1 - 3 * x0}},
  };
  for (const auto& [bc, want] : table)
    for (std::size_t k = 0; k < js.size(); ++k) EXPECT_EQ(ext(x, js[k], bc), want[k]) << bc_name(bc) << " j=" << js[k];
  for (const std::int64_t j : js) EXPECT_EQ(ext(x, j, B::Zero), std::nullopt);
}

// Smooth and Antireflect round in their own orders; on inexact data the two
// differ, and each must follow its own.
TEST(LiftingExtension, SmoothAndAntireflectRoundingOrders) {
  const double x0 = 0.1, x1 = 0.7, x2 = 1.3;
  const std::vector<double> x = {x0, x1, x2};
  volatile double diff = x1 - x0;
  volatile double prod = diff * -2.0;
  EXPECT_EQ(ext(x, -2, B::Smooth), x0 + prod);
  volatile double tail = x2 - x1;
  volatile double prod3 = tail * 3.0;
  EXPECT_EQ(ext(x, 5, B::Smooth), x2 + prod3);
  // j = -2 on length 3: one reflection to 2, weight 2 on x0, sign -1.
  volatile double a = x0 * 2.0;
  EXPECT_EQ(ext(x, -2, B::Antireflect), a + -x2);
  // j = -5 on length 3: -5 -> 5 -> -1 -> 1: weights +2 on x0, -2 on x2, +2 on x0.
  volatile double a4 = x0 * 4.0, b2 = x2 * -2.0;
  volatile double sum = a4 + b2;
  EXPECT_EQ(ext(x, -5, B::Antireflect), sum + -x1);
}

// Complex halves are extended part by part with the same index and sign.
TEST(LiftingExtension, ComplexPartsAlike) {
  const std::vector<double> x = {1, -2, 3, -4};  // (1 - 2i), (3 - 4i)
  double v[2];
  ASSERT_TRUE(extension<2>(x.data(), 2, -1, B::Antisymmetric, v));
  EXPECT_EQ(v[0], -1);
  EXPECT_EQ(v[1], 2);
  ASSERT_TRUE(extension<2>(x.data(), 2, 3, B::Smooth, v));
  EXPECT_EQ(v[0], 3 + (3 - 1) * 2.0);
  EXPECT_EQ(v[1], -4 + (-4 + 2) * 2.0);
}

// Daubechies2 on one sample per half: d[0] is the single interior element of
// the first predict step (fused on the scalar path, a vector leftover on the
// vector path) and s[0] an edge of the update step (separate on both).  A
// compiler that contracted a separate multiply and add would change the bits.
double separate(double c, double v, double a) {
  volatile double product = c * v;
  return a + product;
}

TEST(LiftingEngine, SeparateClassIsNotContracted) {
  const double c1 = -1.7320508075688772, c2 = 0.4330127018922193;
  const double ks = 1.9318516525781366, kd = 0.5176380902050415;
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int checked = 0; checked < 20;) {
    const double s0 = u(rng), d0 = u(rng);
    const double d_fused = std::fma(c1, s0, d0), d_sep = separate(c1, s0, d0);
    const auto s_of = [&](double d_mid) { return separate(c2, d_mid, s0) * ks; };
    const auto s_contracted = [&](double d_mid) { return std::fma(c2, d_mid, s0) * ks; };
    // Only inputs on which every contraction would show.
    if (d_fused * kd == d_sep * kd || s_of(d_fused) == s_contracted(d_fused) ||
        s_of(d_sep) == s_contracted(d_sep))
      continue;
    ++checked;
    for (const SimdLevel path : lifting_paths()) {
      const double d_mid = path == SimdLevel::Scalar ? d_fused : d_sep;
      std::vector<double> s = {s0}, d = {d0};
      apply_op(wavelet_v<Daubechies2>, LiftingOp::Forward, path, s, d, B::Zero);
      EXPECT_EQ(s[0], s_of(d_mid)) << path_name(path);
      EXPECT_EQ(d[0], d_mid * kd) << path_name(path);
    }
  }
}

TEST(LiftingEngine, EmptyLaneChangesNothing) {
  for (const SimdLevel path : lifting_paths())
    for (const LiftingOp op : ALL_LIFTING_OPS)
      for (const B bc : ALL_BOUNDARY_CONDITIONS) {
        std::vector<double> s, d;
        apply_op(wavelet_v<Daubechies3>, op, path, s, d, bc);
        EXPECT_TRUE(s.empty() && d.empty());
      }
}

// Complex lanes are two independent real lanes, bit for bit on the scalar
// path; on the vector path the groups hold fewer complex elements, so only
// complex128 (one element per group, no leftovers) is compared there.
TEST(LiftingEngine, ComplexIsTwoRealLanes) {
  std::mt19937_64 rng(11);
  for (const SimdLevel path : lifting_paths())
    for (const B bc : ALL_BOUNDARY_CONDITIONS)
      for (const LiftingOp op : ALL_LIFTING_OPS) {
        const auto re_s = random_half<double>(12, rng), im_s = random_half<double>(12, rng);
        const auto re_d = random_half<double>(11, rng), im_d = random_half<double>(11, rng);
        std::vector<vorl::c128> s(12), d(11);
        for (std::size_t i = 0; i < 12; ++i) s[i] = {re_s[i], im_s[i]};
        for (std::size_t i = 0; i < 11; ++i) d[i] = {re_d[i], im_d[i]};
        auto rs = re_s, rd = re_d, is = im_s, id = im_d;
        apply_op(wavelet_v<Daubechies3>, op, path, s, d, bc);
        apply_op(wavelet_v<Daubechies3>, op, SimdLevel::Scalar, rs, rd, bc);
        apply_op(wavelet_v<Daubechies3>, op, SimdLevel::Scalar, is, id, bc);
        for (std::size_t i = 0; i < 12; ++i) {
          EXPECT_EQ(s[i].real(), rs[i]);
          EXPECT_EQ(s[i].imag(), is[i]);
        }
        for (std::size_t i = 0; i < 11; ++i) {
          EXPECT_EQ(d[i].real(), rd[i]);
          EXPECT_EQ(d[i].imag(), id[i]);
        }
      }
}

// A wavelet without a lifting definition stops every call, naming it.
TEST(LiftingEngine, WaveletsWithoutDefinitionAreNotBuilt) {
  vorl::for_each_wavelet([]<class W>(std::size_t k) {
    if constexpr (!vorl::lwt::has_lifting_definition_v<W>) {
      for (const LiftingOp op : ALL_LIFTING_OPS) {
        std::vector<double> s(3, 1.0), d(2, 1.0);
        try {
          apply_entry<W>(op, SimdLevel::Scalar, s, d, B::Symmetric);
          ADD_FAILURE() << vorl::WAVELET_NAMES[k] << " ran";
        } catch (const vorl::Panic& e) {
          EXPECT_EQ(e.message(), "lifting kernels for " + std::string(vorl::WAVELET_NAMES[k]) + " are not built");
        }
      }
    }
  });
}

}  // namespace
