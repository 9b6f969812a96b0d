// Daubechies9 lifting: its worked values on both paths and the generic
// properties of a lifting definition.
#include "lifting_worked_values.hpp"

namespace {

using namespace vorl::testing;
using W = vorl::daubechies::Daubechies9;

TEST(LiftingDaubechies9, WorkedValues) {
  expect_worked_table<W>({
      {LiftingOp::Inverse, Elem::F64, ALL_BCS, {1}, {}, {3.7480349700008464}, {}},
      {LiftingOp::AdjointInverse, Elem::F64, ALL_BCS, {1}, {}, {3.7480349700008464}, {}},
      {LiftingOp::Inverse, Elem::F32, ALL_BCS, {1}, {}, {3.748034954071045f}, {}},
      {LiftingOp::AdjointInverse, Elem::F32, ALL_BCS, {1}, {}, {3.748034954071045f}, {}},
      {LiftingOp::AdjointForward, Elem::F64, ALL_BCS, {1}, {}, {0.2668064753941648}, {}},
      {LiftingOp::AdjointForward, Elem::F32, ALL_BCS, {1}, {}, {0.2668064832687378f}, {}},
      {LiftingOp::AdjointForward, Elem::C128, ALL_BCS, {1}, {}, {0.2668064753941648}, {}},
      {LiftingOp::Inverse, Elem::F64, {B::Zero}, {1}, {0.5}, {-0.7650296361161688}, {0.7047735798632502}},
      {LiftingOp::Inverse, Elem::F64, SAME_ON_ONE, {1}, {0.5}, {0.35355339059327306}, {1.0606601717798212}},
      {LiftingOp::Inverse, Elem::F64, {B::Antisymmetric}, {1}, {0.5}, {0.16181239693983773}, {-1.1062625132384194}},
      {LiftingOp::Inverse, Elem::F64, {B::Symmetric}, {1, 2}, {0.5}, {-0.04067171640185485, 3.7073632535989915}, {1.2649484133147753}},
      {LiftingOp::Inverse, Elem::F32, {B::Zero}, {1, -0.0}, {1}, {ANY, -0.0f}, {ANY}},
      {LiftingOp::Inverse, Elem::F64, {B::Zero}, {1, -0.0}, {1}, {ANY, -0.0}, {ANY}},
      {LiftingOp::Inverse, Elem::C128, {B::Smooth}, {V{1, 1}, V{2, -1}}, {V{0.5, 0.25}}, {ANY, V{3.7867977160995743, -6.33615856512269}}, {V{0.6208167256941325, 1.7635703686545623}}},
      {LiftingOp::Inverse, Elem::C128, {B::Antireflect}, {V{1, 1}, V{2, -1}}, {V{0.5, 0.25}}, {ANY, V{3.7867977160995743, -6.336158565122691}}, {V{0.6208167256941325, 1.7635703686545625}}},
      {LiftingOp::AdjointInverse, Elem::C128, {B::Zero}, {1}, {0.5}, {0.37491206159343426}, {-1.5751098155559558}},
      {LiftingOp::AdjointInverse, Elem::C128, SAME_ON_ONE, {1}, {0.5}, {1.0606601717798214}, {-0.35355339059327356}},
      {LiftingOp::AdjointInverse, Elem::C128, {B::Antisymmetric}, {1}, {0.5}, {-0.7879225724268325}, {0.7932074254949223}},
      {LiftingOp::AdjointInverse, Elem::C128, {B::Symmetric}, {1, 2}, {0.5}, {-3.940665005630866, 6.4155387397837815}, {-1.767766952966369}},
      {LiftingOp::AdjointForward, Elem::C128, {B::Zero}, {1}, {0}, {0.2668064753941648}, {1.7085130532530381}},
      {LiftingOp::AdjointForward, Elem::C128, {B::Zero}, {0}, {1}, {-0.5713703421661678}, {0.08922689051035022}},
      {LiftingOp::AdjointForward, Elem::C128, SAME_ON_ONE, {1}, {0}, {0.7071067811865472}, {0.7071067811865476}},
      {LiftingOp::AdjointForward, Elem::C128, SAME_ON_ONE, {0}, {1}, {-0.7071067811865475}, {0.7071067811865477}},
      {LiftingOp::AdjointForward, Elem::C128, {B::Antisymmetric}, {1}, {0}, {-0.313055087743497}, {-0.9497349693666707}},
      {LiftingOp::AdjointForward, Elem::C128, {B::Antisymmetric}, {0}, {1}, {0.9497349693666708}, {-0.3130550877434974}},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Zero}, {1}, {1}, {0.660597232676518}, {-1.4417065778588734}},
  });
}

// Its factorisation is kept as given, which is not orthogonal.
TEST(LiftingDaubechies9, Properties) { expect_lifting_properties<W>(Orthogonal::No); }

}  // namespace
