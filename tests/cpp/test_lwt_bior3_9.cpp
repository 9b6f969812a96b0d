// Bior3_9 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
// Here the wavelet is a std::size_t value and goes to the checks as their first argument, not as a
// template argument.
constexpr std::size_t W = wavelet_v<vorl::bior::Bior3_9>;

// Under Zero with one sample per half, Inverse turns {1}, {3} into s = 0.4714 and d = 6.3640 by
// unscaling, takes 4/9*d off s to get -2.3570, and adds 9/8 of that s to d to get 3.7123. The
// adjoint rows with a 1 in one half and a 0 in the other read off one column of the scaled map at
// a time, for example 4/9*3/sqrt(2) = 0.9428.
const WorkedCase kWorked[] = {
    {Inv, {Zero}, F64, {1}, {3}, {-2.357022603955158}, {3.7123106012293747}},
    {Inv, {Zero}, F32, {1}, {3}, {-2.3570225}, {3.7123103}},
    {Inv, all_but({Zero, Antisymmetric}), F64, {1}, {3}, {-1.4142135623730947}, {2.8284271247461903}},
    {Inv, all_but({Zero, Antisymmetric}), F32, {1}, {3}, {-1.4142135}, {2.8284268}},
    {Inv, {Antisymmetric}, F64, {1}, {3}, {-3.8890872965260117}, {4.596194077712559}},
    {Inv, {Antisymmetric}, F32, {1}, {3}, {-3.8890872}, {4.5961933}},
    // The only tap of the last update falls outside d and is skipped.
    {Inv, {Zero}, F64, {-0.0}, {0.0}, {-0.0}, {0.0}},
    {Inv, {Periodic, Symmetric}, F64, {-0.0}, {0.0}, {0.0}, {0.0}},
    {Inv, ALL_MODES, C128, {c(1.5, -2.5)}, {}, {c(0.7071067811865476, -1.1785113019775793)}, {}},
    {Inv, ALL_MODES, C64, {c(1.5, -2.5)}, {}, {c(0.70710677, -1.1785113)}, {}},
    {AdjF, {Zero}, C128, {1}, {0}, {1.0606601717798212}, {0.9428090415820632}},
    {AdjF, {Zero}, C128, {0}, {1}, {-0.5303300858899107}, {0.47140452079103173}},
    {AdjF, ALL_MODES, C128, {c(1, -1)}, {}, {c(2.1213203435596424, -2.1213203435596424)}, {}},
    {AdjI, {Zero}, F64, {1}, {0}, {0.47140452079103173}, {-0.9428090415820632}},
    {AdjI, {Zero}, F64, {0}, {1}, {0.5303300858899107}, {1.0606601717798212}},
    {AdjI, {Periodic, Symmetric}, F64, {1}, {0}, {0.7071067811865476}, {-0.7071067811865475}},
    {AdjI, {Periodic, Symmetric}, F64, {0}, {1}, {0.7071067811865476}, {0.7071067811865475}},
    {AdjI, ALL_MODES, C128, {c(1, -1)}, {}, {c(0.47140452079103173, -0.47140452079103173)}, {}},
};

// These expected values include the scaling, unlike those of the near and impulse tables below.
TEST(LwtBior3_9, WorkedValues) { check_worked(W, kWorked); }

// Unit inputs on the shortest halves: the exact values before the scaling.
const NearCase kNear[] = {
    {Fwd, {Zero}, {1}, {0}, {1.0 / 2}, {-9.0 / 8}},
    {Fwd, {Periodic}, {1}, {0}, {1.0 / 3}, {-3.0 / 2}},
    {Fwd, {Constant}, {1}, {0}, {1.0 / 3}, {-3.0 / 2}},
    {Fwd, {Symmetric}, {1}, {0}, {1.0 / 3}, {-3.0 / 2}},
    {Fwd, {Reflect}, {1}, {0}, {1.0 / 3}, {-3.0 / 2}},
    {Fwd, {Antisymmetric}, {1}, {0}, {2.0 / 3}, {-3.0 / 4}},
    {Fwd, {Smooth}, {1}, {0}, {1.0 / 3}, {-3.0 / 2}},
    {Fwd, {Antireflect}, {1}, {0}, {1.0 / 3}, {-3.0 / 2}},
    {Fwd, {Zero}, {1, 0}, {0}, {1.0 / 2, 5493.0 / 32768}, {-9.0 / 8}},
    {Fwd, {Periodic}, {1, 0}, {0}, {1.0 / 2, -1.0 / 2}, {-9.0 / 8}},
    {Fwd, {Constant}, {1, 0}, {0}, {1.0 / 3, -2.0 / 3}, {-3.0 / 2}},
    {Fwd, {Symmetric}, {1, 0}, {0}, {1.0 / 3, -2.0 / 3}, {-3.0 / 2}},
    {Fwd, {Reflect}, {1, 0}, {0}, {1.0 / 2, -1.0 / 2}, {-9.0 / 8}},
    {Fwd, {Antisymmetric}, {1, 0}, {0}, {2.0 / 3, 1.0 / 3}, {-3.0 / 4}},
    {Fwd, {Smooth}, {1, 0}, {0}, {1.0 / 6, -5.0 / 6}, {-15.0 / 8}},
    {Fwd, {Antireflect}, {1, 0}, {0}, {1.0 / 6, -5.0 / 6}, {-15.0 / 8}},
    {Fwd, {Zero}, {0, 0}, {1, 0}, {4.0 / 9, -1831.0 / 12288}, {1, 0}},
    {Fwd, {Periodic}, {0, 0}, {1, 0}, {1.0 / 2, -1.0 / 6}, {9.0 / 8, 3.0 / 8}},
    {Fwd, {Constant}, {0, 0}, {1, 0}, {24469.0 / 73728, -8299.0 / 73728}, {1, 0}},
    {Fwd, {Symmetric}, {0, 0}, {1, 0}, {935.0 / 3072, -1291.0 / 9216}, {1, 0}},
    {Fwd, {Reflect}, {0, 0}, {1, 0}, {1.0 / 2, -1.0 / 6}, {9.0 / 8, 3.0 / 8}},
    {Fwd, {Antisymmetric}, {0, 0}, {1, 0}, {5387.0 / 9216, -1291.0 / 9216}, {1, 0}},
    {Fwd, {Smooth}, {0, 0}, {1, 0}, {1.0 / 4, -1.0 / 12}, {9.0 / 8, -3.0 / 8}},
    {Fwd, {Antireflect}, {0, 0}, {1, 0}, {1.0 / 4, -1.0 / 12}, {9.0 / 8, -3.0 / 8}},
    {Fwd, {Zero}, {1, 0}, {0, 0}, {14553.0 / 32768, 95.0 / 98304}, {-9.0 / 8, -3.0 / 8}},
    {Fwd, {Periodic}, {1, 0}, {0, 0}, {1.0 / 2, -1.0 / 6}, {-9.0 / 8, -3.0 / 8}},
    {Fwd, {Constant}, {1, 0}, {0, 0}, {90433.0 / 196608, -7871.0 / 196608}, {-3.0 / 2, -3.0 / 8}},
    {Fwd, {Symmetric}, {1, 0}, {0, 0}, {12065.0 / 24576, -223.0 / 24576}, {-3.0 / 2, -3.0 / 8}},
    {Fwd, {Reflect}, {1, 0}, {0, 0}, {1.0 / 2, -1.0 / 6}, {-9.0 / 8, -3.0 / 8}},
    {Fwd, {Antisymmetric}, {1, 0}, {0, 0}, {12511.0 / 24576, -223.0 / 24576}, {-3.0 / 4, -3.0 / 8}},
    {Fwd, {Smooth}, {1, 0}, {0, 0}, {5.0 / 12, 1.0 / 12}, {-15.0 / 8, -3.0 / 8}},
    {Fwd, {Antireflect}, {1, 0}, {0, 0}, {5.0 / 12, 1.0 / 12}, {-15.0 / 8, -3.0 / 8}},
};

// For {1, 0}, {0} under Smooth, s[-1] continues the line through s[0] and s[1] and is 2. So d[0] =
// -9/8 - 3/8*2 = -15/8, and adding 4/9 of it to s gives 1/6 and -5/6. Under Zero the tap that s[1]
// has on d[0] is -1831/12288, which times -9/8 gives the 5493/32768 in the table.
TEST(LwtBior3_9, UnitResponsesOnShortHalves) { check_near(W, kNear); }

// One even sample of a 64-sample periodic lane: the columns of the two
// filters, exact before the scaling.
TEST(LwtBior3_9, PeriodicImpulseResponse) {
  // Builds a half of 32 elements with the given values placed from index first onwards; an empty
  // list gives the zero half used for d.
  const auto at = [](std::size_t first, std::initializer_list<double> values) {
    Lane v(32);
    std::size_t i = first;
    // Nothing checks the index, so first plus the number of values must not exceed 32. The longest
    // use starts at 12 with ten values and ends at 21.
    for (double x : values) v[i++] = x;
    return v;
  };
  // The unit s[16] reaches d[16] through the 9/8 tap and d[17] through the 3/8 tap. The last
  // update spreads these two over s[12] to s[21], as s[i] reads d[i-4] to d[i+4]. For s[16] that
  // is 1 - 4/9*9/8 - 1831/12288*3/8 = 14553/32768.
  const NearCase impulse[] = {
      {Fwd, {Periodic}, at(16, {1}), at(0, {}),
       at(12, {63.0 / 65536, -637.0 / 65536, 2297.0 / 49152, -2473.0 / 16384, 14553.0 / 32768, 95.0 / 98304,
               95.0 / 16384, -109.0 / 16384, 469.0 / 196608, -21.0 / 65536}),
       at(16, {-9.0 / 8, -3.0 / 8})},
  };
  // The impulse sits far enough from both ends that its response, indices 12 to 21, never wraps
  // round, so the values are the plain filter columns.
  check_near(W, impulse);
}

}  // namespace
