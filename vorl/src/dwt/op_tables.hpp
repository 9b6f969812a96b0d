#pragma once
// The only road from a call to a DiscreteTransform operation: per element
// type, four tables of 33 operations indexed by the Wavelet value.
//
//   DWT_OP_TABLE<T>.forward[w](x, s, d, bc)         (also .inverse, .adjoint_forward,
//   DWT_PER_OP_TABLE<T>.forward_per[w](x, s, d)      .adjoint_inverse and the _per forms)
//
// T is float, double, vorl::c64 or vorl::c128.  The tables are constants,
// filled when the module is built.  Beside them stand the same operations in
// strip form (StripForm: DWT_STRIP_OP_TABLE and DWT_PER_STRIP_OP_TABLE), which
// the drivers run where many lanes lie side by side in memory.
#include <array>
#include <span>

#include "boundarys.hpp"
#include "dwt/kernels.hpp"
#include "lib.hpp"
#include "wavelets.hpp"

namespace vorl::dwt {

// Samples to coefficients, under a boundary condition: forward.
template <class T, class F = LaneForm>
using ForwardOp = void (*)(typename F::template view<const T> x, typename F::template view<T> s, typename F::template view<T> d,
                           const boundarys::BoundaryCondition& bc);
// Coefficients to samples: inverse, inverse_per, adjoint_forward_per.
template <class T, class F = LaneForm>
using InverseOp = void (*)(typename F::template view<const T> s, typename F::template view<const T> d, typename F::template view<T> x);
// Coefficients to samples, under a boundary condition: adjoint_forward.
template <class T, class F = LaneForm>
using AdjointForwardOp = void (*)(typename F::template view<const T> s, typename F::template view<const T> d, typename F::template view<T> x,
                                  const boundarys::BoundaryCondition& bc);
// Samples to coefficients: adjoint_inverse, forward_per, adjoint_inverse_per.
template <class T, class F = LaneForm>
using AdjointInverseOp = void (*)(typename F::template view<const T> x, typename F::template view<T> s, typename F::template view<T> d);

template <class T, class F = LaneForm> using ForwardPerOp = AdjointInverseOp<T, F>;
template <class T, class F = LaneForm> using InversePerOp = InverseOp<T, F>;
template <class T, class F = LaneForm> using AdjointForwardPerOp = InverseOp<T, F>;
template <class T, class F = LaneForm> using AdjointInversePerOp = AdjointInverseOp<T, F>;

template <class T, class F = LaneForm> struct DwtOps {
  std::array<AdjointForwardOp<T, F>, WAVELET_COUNT> adjoint_forward;  // table 0
  std::array<AdjointInverseOp<T, F>, WAVELET_COUNT> adjoint_inverse;  // table 1
  std::array<ForwardOp<T, F>, WAVELET_COUNT> forward;                 // table 2
  std::array<InverseOp<T, F>, WAVELET_COUNT> inverse;                 // table 3
};

template <class T, class F = LaneForm> struct DwtPerOps {
  std::array<AdjointForwardPerOp<T, F>, WAVELET_COUNT> adjoint_forward_per;  // table 0
  std::array<AdjointInversePerOp<T, F>, WAVELET_COUNT> adjoint_inverse_per;  // table 1
  std::array<ForwardPerOp<T, F>, WAVELET_COUNT> forward_per;                 // table 2
  std::array<InversePerOp<T, F>, WAVELET_COUNT> inverse_per;                 // table 3
};

template <class T> struct OpTables {
  static const DwtOps<T> dwt;
  static const DwtPerOps<T> dwt_per;
  static const DwtOps<T, StripForm> dwt_strip;
  static const DwtPerOps<T, StripForm> dwt_per_strip;
};
// One definition per element type, in op_tables_<type>.cpp.
template <> const DwtOps<float> OpTables<float>::dwt;
template <> const DwtOps<double> OpTables<double>::dwt;
template <> const DwtOps<c64> OpTables<c64>::dwt;
template <> const DwtOps<c128> OpTables<c128>::dwt;
template <> const DwtPerOps<float> OpTables<float>::dwt_per;
template <> const DwtOps<float, StripForm> OpTables<float>::dwt_strip;
template <> const DwtPerOps<float, StripForm> OpTables<float>::dwt_per_strip;
template <> const DwtPerOps<double> OpTables<double>::dwt_per;
template <> const DwtOps<double, StripForm> OpTables<double>::dwt_strip;
template <> const DwtPerOps<double, StripForm> OpTables<double>::dwt_per_strip;
template <> const DwtPerOps<c64> OpTables<c64>::dwt_per;
template <> const DwtOps<c64, StripForm> OpTables<c64>::dwt_strip;
template <> const DwtPerOps<c64, StripForm> OpTables<c64>::dwt_per_strip;
template <> const DwtPerOps<c128> OpTables<c128>::dwt_per;
template <> const DwtOps<c128, StripForm> OpTables<c128>::dwt_strip;
template <> const DwtPerOps<c128, StripForm> OpTables<c128>::dwt_per_strip;

template <class T> inline constexpr const DwtOps<T>& DWT_OP_TABLE = OpTables<T>::dwt;
template <class T> inline constexpr const DwtPerOps<T>& DWT_PER_OP_TABLE = OpTables<T>::dwt_per;
template <class T> inline constexpr const DwtOps<T, StripForm>& DWT_STRIP_OP_TABLE = OpTables<T>::dwt_strip;
template <class T> inline constexpr const DwtPerOps<T, StripForm>& DWT_PER_STRIP_OP_TABLE = OpTables<T>::dwt_per_strip;

}  // namespace vorl::dwt
