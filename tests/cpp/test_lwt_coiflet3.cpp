// Coiflet3 lifting: its worked values on both paths.
#include <cstddef>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;
// Compares Coiflet3 lifting with a table of expected halves for all four operations, on lanes of
// one to four samples. Full-precision rows cover the forward and the inverse, while the adjoints
// are fed unit impulses, so each such row reads out one column of the adjoint's matrix. The rows
// do not depend on each other, and check_worked receives them together with the wavelet index W.
constexpr std::size_t W = wavelet_v<vorl::coiflet::Coiflet3>;

// The adjoint values are written to nine decimals, which is why those rows carry explicit 1e-08
// tolerances. In the three-sample lanes ANY leaves both s outputs open and only d is compared.
TEST(LiftingCoiflet3, WorkedValues) {
  // The blocks can be checked against each other. Under Zero the (1, 1) matrix has determinant
  // 1.13609 * 0.60898 + 0.47062 * 0.65476 = 1, so AdjI holds the same four magnitudes with the
  // diagonal swapped. Periodic and Reflect share rows because both extend two elements a, b as a,
  // b, a, b. There the matrix is orthogonal: the squares of 0.85290, 0.14580, 0.37906 and 0.32805
  // add up to 1, and AdjI differs from AdjF only in the sign of the terms crossing between s and
  // d.
  check_worked(W, {
      {Fwd, ALL_MODES, F64, {1.5}, {}, {1.763798516838001}, {}},
      {Inv, ALL_MODES, F64, {1.5}, {}, {1.2756559088356774}, {}},
      {Inv, ALL_MODES, F32, {2}, {}, {1.7008746f}, {}},
      {Fwd, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865476}, {-0.7071067811865471}},
      {Fwd, {B::Antisymmetric}, F64, {1}, {0}, {0.998698149038038}, {-0.05100987265223345}},
      {Fwd, {B::Zero}, F64, {1}, {0}, {1.1360923842077832}, {-0.4706151982946084}},
      {AdjF, {B::Zero}, F64, {1}, {0}, {1.136092384}, {0.654755595}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Zero}, F64, {0}, {1}, {-0.470615198}, {0.608983983}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Antisymmetric}, F64, {1}, {0}, {0.998698149}, {0.051009873}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Antisymmetric}, F64, {0}, {1}, {-0.051009873}, {0.998698149}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Zero}, F64, {1, 0}, {0}, {ANY, ANY}, {0.675752372}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Zero}, F64, {0, 1}, {0}, {ANY, ANY}, {0.276999051}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Zero}, F64, {0, 0}, {1}, {ANY, ANY}, {0.783301209}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Zero}, F64, {1}, {0}, {0.608983983}, {-0.654755595}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Zero}, F64, {0}, {1}, {0.470615198}, {1.136092384}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Antisymmetric}, F64, {1}, {0}, {0.998698149}, {-0.051009873}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Antisymmetric}, F64, {0}, {1}, {0.051009873}, {0.998698149}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Zero}, F64, {1, 0}, {0}, {ANY, ANY}, {-0.461878466}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Zero}, F64, {0, 1}, {0}, {ANY, ANY}, {-0.342812156}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Zero}, F64, {0, 0}, {1}, {ANY, ANY}, {0.740394542}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Periodic, B::Reflect}, F64, {1, 0}, {0, 0}, {0.852902465, -0.145795684}, {0.379058327, 0.328048454}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Periodic, B::Reflect}, F64, {0, 1}, {0, 0}, {-0.145795684, 0.852902465}, {0.328048454, 0.379058327}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Periodic, B::Reflect}, F64, {0, 0}, {1, 0}, {-0.379058327, -0.328048454}, {0.852902465, -0.145795684}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjF, {B::Periodic, B::Reflect}, F64, {0, 0}, {0, 1}, {-0.328048454, -0.379058327}, {-0.145795684, 0.852902465}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Periodic, B::Reflect}, F64, {1, 0}, {0, 0}, {0.852902465, -0.145795684}, {-0.379058327, -0.328048454}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Periodic, B::Reflect}, F64, {0, 1}, {0, 0}, {-0.145795684, 0.852902465}, {-0.328048454, -0.379058327}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Periodic, B::Reflect}, F64, {0, 0}, {1, 0}, {0.379058327, 0.328048454}, {0.852902465, -0.145795684}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
      {AdjI, {B::Periodic, B::Reflect}, F64, {0, 0}, {0, 1}, {0.328048454, 0.379058327}, {-0.145795684, 0.852902465}, Paths::Both, {.abs = 1e-08, .rel = 1e-08}},
  });
}

}  // namespace
