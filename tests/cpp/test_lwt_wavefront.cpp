// Long lanes run their lifting stages as a wavefront over segments of the
// lane: every element must come out with the bits of the stages run one
// after another, whatever the tile, the number of segments, the lengths of
// the halves and the boundary rule (the rules that read the far end keep
// the sweeps).
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "lifting_properties.hpp"

namespace {

using namespace vorl::testing;
using B = BoundaryCondition;
using vorl::lwt::BodyPath;
using vorl::lwt::LiftingRun;
using Wave = LiftingRun::Wave;

bool wavefront_applies(B bc) { return bc != B::Periodic && bc != B::Antireflect; }

TEST(LiftingWavefront, GivesTheSweepsBitsOnTheScalarPath) {
  std::mt19937_64 rng(41);
  for_each_element_type([&]<class T>() {
    for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w) {
      if (!has_lifting_definition(w)) continue;
      for (const B bc : ALL_BOUNDARY_CONDITIONS) {
        if (!wavefront_applies(bc)) continue;
        for (const auto& [ns, nd] : {std::pair<std::size_t, std::size_t>{701, 700}, {1200, 1200}})
          for (const auto& [tile, segments] : {std::pair<std::size_t, std::size_t>{1, 1}, {5, 3}, {37, 2}, {64, 7}}) {
            const auto s0 = random_half<T>(ns, rng), d0 = random_half<T>(nd, rng);
            for (const LiftingOp op : {LiftingOp::Forward, LiftingOp::Inverse}) {
              auto s = s0, d = d0, ws = s0, wd = d0;
              run_on_lane(w, op, ws, wd, bc, {BodyPath::Scalar, Wave::Never});
              run_on_lane(w, op, s, d, bc, {BodyPath::Scalar, Wave::Always, tile, segments});
              ASSERT_TRUE(same_bits(s, ws) && same_bits(d, wd))
                  << vorl::WAVELET_NAMES[w] << ' ' << op_name(op) << ' ' << type_name<T>() << ' ' << bc_name(bc)
                  << " ns " << ns << " tile " << tile << " segments " << segments;
            }
          }
      }
    }
  });
}

// Forcing the wavefront under a rule that reads the far end would give
// results that depend on thread timing: the call stops instead.
TEST(LiftingWavefront, ForcedUnderFarEndRulesStops) {
  std::mt19937_64 rng(47);
  for (const B bc : {B::Periodic, B::Antireflect})
    for (const LiftingOp op : {LiftingOp::Forward, LiftingOp::Inverse}) {
      auto s = random_half<double>(301, rng), d = random_half<double>(300, rng);
      EXPECT_THROW(run_on_lane(3, op, s, d, bc, {BodyPath::Scalar, Wave::Always, 5, 3}), vorl::Panic)
          << bc_name(bc) << ' ' << op_name(op);
    }
}

// The process-wide path on lanes long enough for it, as a call runs it,
// against the sweeps of the same path.
template <class T> void check_long_lane(std::size_t w, std::mt19937_64& rng) {
  for (const B bc : {B::Symmetric, B::Smooth, B::Periodic})
    for (const std::size_t ns : {std::size_t{1} << 16, (std::size_t{1} << 18) + 3}) {
      const std::size_t nd = ns - ns % 2;
      const auto s0 = random_half<T>(ns, rng), d0 = random_half<T>(nd, rng);
      for (const LiftingOp op : {LiftingOp::Forward, LiftingOp::Inverse}) {
        auto s = s0, d = d0, ws = s0, wd = d0;
        run_on_lane(w, op, s, d, bc, {BodyPath::Vector});
        run_on_lane(w, op, ws, wd, bc, {BodyPath::Vector, Wave::Never});
        ASSERT_TRUE(same_bits(s, ws) && same_bits(d, wd))
            << vorl::WAVELET_NAMES[w] << ' ' << op_name(op) << ' ' << type_name<T>() << " ns " << ns;
      }
    }
}

TEST(LiftingWavefront, LongLanesOnTheVectorPathGiveTheSweepsBits) {
  if (vorl::simd::detect_level() == SimdLevel::Scalar) GTEST_SKIP();
  std::mt19937_64 rng(43);
  // Daubechies4, Symlet6, Coiflet3 and CDF9_7 (one of each family).
  check_long_lane<double>(3, rng);
  check_long_lane<float>(3, rng);
  check_long_lane<vorl::c64>(12, rng);
  check_long_lane<vorl::c128>(14, rng);
  check_long_lane<float>(32, rng);
}

}  // namespace
