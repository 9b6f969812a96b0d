// Symlet4 lifting: its worked values on both paths and the order of the
// one-element adjoint updates.
#include <cstddef>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;
// The wavelet is passed as its index here, the same kind of value that selects a slot in the
// operation tables.
constexpr std::size_t W = wavelet_v<vorl::symlet::Symlet4>;

TEST(LiftingSymlet4, WorkedValues) {
  // Tolerances follow the digits written in each row; an expected 0 needs the absolute bound,
  // since a relative one vanishes there. The inputs (1, 0) and (0, 1) read out the columns of a 2
  // by 2 matrix, and AdjI's matrix is the inverse of AdjF's: under Zero, (2.029, 0.7936) and
  // (-0.5006, 0.2971) against (0.2971, -0.7936) and (0.5006, 2.0289).
  check_worked(W, {
      {Inv, ALL_MODES, F64, {3}, {}, {1.2824259206719577}, {}},
      {AdjI, SAME_ON_ONE, F64, {1}, {1}, {1.4142135623730956}, {-1.298581469770311e-16}},
      {Fwd, {B::Symmetric}, F64, {0, 2, 4, 6}, {1, 3, 5, 7}, {4.22208942823, 7.01127828629, 6.27397056516, 8.31904943119}, {12.0788367368, 7.7887712975, 1.20292789483, 0}, Paths::Both, {.abs = 1e-11, .rel = 1e-11}},
      {Fwd, {B::Periodic}, F64, {0, 2, 4, 6}, {1, 3, 5, 7}, {4.22208942823, 6.89356348624, 8.13288459476, 0.550452363999}, {0.369041497148, 2.81800217053, -0.358616542929, 0}, Paths::Both, {.abs = 1e-11, .rel = 1e-11}},
      {Inv, {B::Symmetric}, F64, {0, 2, 4, 6}, {1, 3, 5, 7}, {1.96987957732, -3.76058233927, -4.21525185761, -4.76150214191}, {-6.29051627134, 4.21462497786, 7.61902339522, 12.3573754525}, Paths::Both, {.abs = 1e-11, .rel = 1e-11}},
      {Inv, {B::Periodic}, F64, {0, 2, 4, 6}, {1, 3, 5, 7}, {2.04089053958, -1.68227399665, -4.85889271011, 1.67184904243}, {7.30815203303, 3.80750088143, 5.04682198995, 3.6365149688}, Paths::Both, {.abs = 1e-11, .rel = 1e-11}},
      {AdjF, {B::Zero}, F64, {1}, {0}, {2.029}, {0.7936}, Paths::Both, {.abs = 0.0005, .rel = 0.0005}},
      {AdjF, {B::Zero}, F64, {0}, {1}, {-0.5006}, {0.2971}, Paths::Both, {.abs = 0.0005, .rel = 0.0005}},
      {AdjF, {B::Antisymmetric}, F64, {1}, {0}, {-0.2629}, {-0.9648}, Paths::Both, {.abs = 0.0005, .rel = 0.0005}},
      {AdjF, {B::Antisymmetric}, F64, {0}, {1}, {0.9648}, {-0.2629}, Paths::Both, {.abs = 0.0005, .rel = 0.0005}},
      {AdjI, {B::Zero}, F64, {1}, {0}, {0.2971}, {-0.7936}, Paths::Both, {.abs = 0.0005, .rel = 0.0005}},
      {AdjI, {B::Zero}, F64, {0}, {1}, {0.5006}, {2.0289}, Paths::Both, {.abs = 0.0005, .rel = 0.0005}},
      {AdjI, {B::Antisymmetric}, F64, {1}, {0}, {-0.2629}, {0.9648}, Paths::Both, {.abs = 0.0005, .rel = 0.0005}},
      {AdjI, {B::Antisymmetric}, F64, {0}, {1}, {-0.9648}, {-0.2629}, Paths::Both, {.abs = 0.0005, .rel = 0.0005}},
  });
}


// One-element halves: the adjoints apply their updates in the stated order,
// each product and sum rounded separately.
TEST(LiftingSymlet4, OneSampleAdjointsFollowTheStatedOrder) {
  // Both scale factors apply first, then each step adds its coefficient times the other half to
  // the half it names. From (1, 0): s = 2.3393, the first step adds nothing as d is 0, d = 0.3392
  // * 2.3393 = 0.7936, then s = 2.3393 - 0.3911 * 0.7936 = 2.0289, matching the AdjF row under
  // Zero above.
  expect_one_sample_sequences(W, {
      {AdjF, {B::Zero}, 2.3393164093471213, 0.42747530689065255,
       {{'s', -0.8991460629763234}, {'d', 0.3392439918648426}, {'s', -0.3911469419689111}},
       1, 1},
  });
}

}  // namespace
