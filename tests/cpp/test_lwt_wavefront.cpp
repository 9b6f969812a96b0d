// Long lanes run their lifting stages as a wavefront over segments of the
// lane: every element must come out with the bits of the stages run one
// after another, whatever the tile, the number of segments, the lengths of
// the halves and the boundary rule (the rules that read the far end keep
// the sweeps).
#include <gtest/gtest.h>

#include <vector>

#include "lifting_properties.hpp"
#include "lwt/op_table.hpp"
#include "lwt/scalar_path.hpp"

namespace {

using namespace vorl::testing;
using B = BoundaryCondition;
using Engine = vorl::lwt::Engine<vorl::lwt::ScalarPath>;
using vorl::lwt::BodyPath;
using vorl::lwt::Family;
using vorl::lwt::FamilyBodies;

// The stages one after another: the strip form on a strip of one lane.
template <class W, LiftingOp Op, class T> void sweeps(std::vector<T>& s, std::vector<T>& d, B bc) {
  Engine::run_strips<W, Op, T>({s.data(), s.size(), 1, 1}, {d.data(), d.size(), 1, 1}, bc);
}

template <class W, LiftingOp Op, class T> void wavefront(std::vector<T>& s, std::vector<T>& d, B bc, std::size_t tile,
                                                         std::size_t segments) {
  using R = vorl::component_t<T>;
  constexpr std::size_t C = vorl::components_v<T>;
  using L = vorl::lwt::LaneHalf<R, C>;
  Engine::run_wavefront<W, Op>(vorl::lwt::Halves<L>{L{reinterpret_cast<R*>(s.data())}, s.size(),
                                                    L{reinterpret_cast<R*>(d.data())}, d.size()},
                               bc, tile, segments);
}

TEST(LiftingWavefront, GivesTheSweepsBitsOnTheScalarPath) {
  std::mt19937_64 rng(41);
  for_each_element_type([&]<class T>() {
    vorl::for_each_wavelet([&]<class W>(std::size_t w) {
      if constexpr (vorl::lwt::has_lifting_definition_v<W>) {
        for (const B bc : ALL_BOUNDARY_CONDITIONS) {
          if (!Engine::wavefront_applies(bc)) continue;
          for (const auto& [ns, nd] : {std::pair<std::size_t, std::size_t>{701, 700}, {1200, 1200}})
            for (const auto& [tile, segments] : {std::pair<std::size_t, std::size_t>{1, 1}, {5, 3}, {37, 2}, {64, 7}}) {
              const auto s0 = random_half<T>(ns, rng), d0 = random_half<T>(nd, rng);
              const auto check = [&]<LiftingOp Op>() {
                auto s = s0, d = d0, ws = s0, wd = d0;
                sweeps<W, Op>(ws, wd, bc);
                wavefront<W, Op>(s, d, bc, tile, segments);
                ASSERT_TRUE(same_bits(s, ws) && same_bits(d, wd))
                    << vorl::WAVELET_NAMES[w] << ' ' << op_name(Op) << ' ' << type_name<T>() << " ns " << ns
                    << " tile " << tile << " segments " << segments;
              };
              check.template operator()<LiftingOp::Forward>();
              check.template operator()<LiftingOp::Inverse>();
            }
        }
      }
    });
  });
}

// The process-wide path on lanes long enough for it, through the bodies a
// call reaches, against the strip form (the sweeps) of the same path.
template <class T, Family F, std::size_t Wv> void check_long_lane(std::mt19937_64& rng) {
  const auto& lanes = FamilyBodies<BodyPath::Vector, T, F>::table;
  const auto& strips = FamilyBodies<BodyPath::Vector, T, F>::strips;
  for (const B bc : {B::Symmetric, B::Smooth, B::Periodic})
    for (const std::size_t ns : {std::size_t{1} << 16, (std::size_t{1} << 18) + 3}) {
      const std::size_t nd = ns - ns % 2;
      const auto s0 = random_half<T>(ns, rng), d0 = random_half<T>(nd, rng);
      for (const LiftingOp op : {LiftingOp::Forward, LiftingOp::Inverse}) {
        auto s = s0, d = d0, ws = s0, wd = d0;
        lanes[static_cast<std::size_t>(op)][Wv](std::span<T>(s), std::span<T>(d), bc);
        strips[static_cast<std::size_t>(op)][Wv]({ws.data(), ws.size(), 1, 1}, {wd.data(), wd.size(), 1, 1}, bc);
        ASSERT_TRUE(same_bits(s, ws) && same_bits(d, wd))
            << vorl::WAVELET_NAMES[Wv] << ' ' << op_name(op) << ' ' << type_name<T>() << " ns " << ns;
      }
    }
}

TEST(LiftingWavefront, LongLanesOnTheVectorPathGiveTheSweepsBits) {
  if (vorl::simd::detect_level() == SimdLevel::Scalar) GTEST_SKIP();
  std::mt19937_64 rng(43);
  // Daubechies4, Symlet6, Coiflet3 and CDF9_7 (one of each family).
  check_long_lane<double, Family::Daubechies, 3>(rng);
  check_long_lane<float, Family::Daubechies, 3>(rng);
  check_long_lane<vorl::c64, Family::Symlet, 12>(rng);
  check_long_lane<vorl::c128, Family::Coiflet, 14>(rng);
  check_long_lane<float, Family::Bior, 32>(rng);
}

}  // namespace
