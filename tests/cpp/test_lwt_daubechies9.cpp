// Daubechies9 lifting: its worked values on both paths.
#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;
using W = vorl::daubechies::Daubechies9;

// A row gives the operation, the modes, the element type, the s and d halves going in and the two
// halves expected back. Rows with an empty d half leave only the scaling of s, whatever the mode:
// Inverse turns 1 into 3.748..., AdjointForward turns it into the reciprocal 0.2668...
TEST(LiftingDaubechies9, WorkedValues) {
  // On one-element halves the extensions other than Zero and Antisymmetric repeat the element, so
  // those modes share a row: Inverse takes (1, 0.5) to (1 - 0.5)/sqrt(2) = 0.3535... and (1 +
  // 0.5)/sqrt(2) = 1.0606... The -0.0 rows expect the sign back, which holds only if terms outside
  // a Zero half are left out, as -0.0 + 0.0 is +0.0. Smooth and Antireflect extend alike in exact
  // arithmetic but round in different orders, so their rows differ in the last digits and must not
  // be merged.
  check_worked<W>({
      {Op::Inverse, ALL_MODES, F64, {1}, {}, {3.7480349700008464}, {}},
      {Op::AdjointInverse, ALL_MODES, F64, {1}, {}, {3.7480349700008464}, {}},
      {Op::Inverse, ALL_MODES, F32, {1}, {}, {3.748034954071045f}, {}},
      {Op::AdjointInverse, ALL_MODES, F32, {1}, {}, {3.748034954071045f}, {}},
      {Op::AdjointForward, ALL_MODES, F64, {1}, {}, {0.2668064753941648}, {}},
      {Op::AdjointForward, ALL_MODES, F32, {1}, {}, {0.2668064832687378f}, {}},
      {Op::AdjointForward, ALL_MODES, C128, {1}, {}, {0.2668064753941648}, {}},
      {Op::Inverse, {B::Zero}, F64, {1}, {0.5}, {-0.7650296361161688}, {0.7047735798632502}},
      {Op::Inverse, SAME_ON_ONE, F64, {1}, {0.5}, {0.35355339059327306}, {1.0606601717798212}},
      {Op::Inverse, {B::Antisymmetric}, F64, {1}, {0.5}, {0.16181239693983773}, {-1.1062625132384194}},
      {Op::Inverse, {B::Symmetric}, F64, {1, 2}, {0.5}, {-0.04067171640185485, 3.7073632535989915}, {1.2649484133147753}},
      {Op::Inverse, {B::Zero}, F32, {1, -0.0}, {1}, {ANY, -0.0f}, {ANY}},
      {Op::Inverse, {B::Zero}, F64, {1, -0.0}, {1}, {ANY, -0.0}, {ANY}},
      {Op::Inverse, {B::Smooth}, C128, {c(1, 1), c(2, -1)}, {c(0.5, 0.25)}, {ANY, c(3.7867977160995743, -6.33615856512269)}, {c(0.6208167256941325, 1.7635703686545623)}},
      {Op::Inverse, {B::Antireflect}, C128, {c(1, 1), c(2, -1)}, {c(0.5, 0.25)}, {ANY, c(3.7867977160995743, -6.336158565122691)}, {c(0.6208167256941325, 1.7635703686545625)}},
      {Op::AdjointInverse, {B::Zero}, C128, {1}, {0.5}, {0.37491206159343426}, {-1.5751098155559558}},
      {Op::AdjointInverse, SAME_ON_ONE, C128, {1}, {0.5}, {1.0606601717798214}, {-0.35355339059327356}},
      {Op::AdjointInverse, {B::Antisymmetric}, C128, {1}, {0.5}, {-0.7879225724268325}, {0.7932074254949223}},
      {Op::AdjointInverse, {B::Symmetric}, C128, {1, 2}, {0.5}, {-3.940665005630866, 6.4155387397837815}, {-1.767766952966369}},
      {Op::AdjointForward, {B::Zero}, C128, {1}, {0}, {0.2668064753941648}, {1.7085130532530381}},
      {Op::AdjointForward, {B::Zero}, C128, {0}, {1}, {-0.5713703421661678}, {0.08922689051035022}},
      {Op::AdjointForward, SAME_ON_ONE, C128, {1}, {0}, {0.7071067811865472}, {0.7071067811865476}},
      {Op::AdjointForward, SAME_ON_ONE, C128, {0}, {1}, {-0.7071067811865475}, {0.7071067811865477}},
      {Op::AdjointForward, {B::Antisymmetric}, C128, {1}, {0}, {-0.313055087743497}, {-0.9497349693666707}},
      {Op::AdjointForward, {B::Antisymmetric}, C128, {0}, {1}, {0.9497349693666708}, {-0.3130550877434974}},
      {Op::AdjointInverse, {B::Zero}, F64, {1}, {1}, {0.660597232676518}, {-1.4417065778588734}},
  });
}

}  // namespace
