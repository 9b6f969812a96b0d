#pragma once
// The only road from a call to a DiscreteTransform operation: per element
// type, four tables of 33 operations indexed by the Wavelet value.
//
//   DWT_OP_TABLE<T>.forward[w](x, s, d, bc)         (also .inverse, .adjoint_forward,
//   DWT_PER_OP_TABLE<T>.forward_per[w](x, s, d)      .adjoint_inverse and the _per forms)
//
// T is float, double, vorl::c64 or vorl::c128.  The tables are constants,
// filled when the module is built.
#include <array>
#include <span>

#include "boundarys.hpp"
#include "lib.hpp"
#include "wavelets.hpp"

namespace vorl::dwt {

// Samples to coefficients, under a boundary condition: forward.
template <class T>
using ForwardOp = void (*)(std::span<const T> x, std::span<T> s, std::span<T> d,
                           const boundarys::BoundaryCondition& bc);
// Coefficients to samples: inverse, inverse_per, adjoint_forward_per.
template <class T>
using InverseOp = void (*)(std::span<const T> s, std::span<const T> d, std::span<T> x);
// Coefficients to samples, under a boundary condition: adjoint_forward.
template <class T>
using AdjointForwardOp = void (*)(std::span<const T> s, std::span<const T> d, std::span<T> x,
                                  const boundarys::BoundaryCondition& bc);
// Samples to coefficients: adjoint_inverse, forward_per, adjoint_inverse_per.
template <class T>
using AdjointInverseOp = void (*)(std::span<const T> x, std::span<T> s, std::span<T> d);

template <class T> using ForwardPerOp = AdjointInverseOp<T>;
template <class T> using InversePerOp = InverseOp<T>;
template <class T> using AdjointForwardPerOp = InverseOp<T>;
template <class T> using AdjointInversePerOp = AdjointInverseOp<T>;

template <class T> struct DwtOps {
  std::array<AdjointForwardOp<T>, WAVELET_COUNT> adjoint_forward;  // table 0
  std::array<AdjointInverseOp<T>, WAVELET_COUNT> adjoint_inverse;  // table 1
  std::array<ForwardOp<T>, WAVELET_COUNT> forward;                 // table 2
  std::array<InverseOp<T>, WAVELET_COUNT> inverse;                 // table 3
};

template <class T> struct DwtPerOps {
  std::array<AdjointForwardPerOp<T>, WAVELET_COUNT> adjoint_forward_per;  // table 0
  std::array<AdjointInversePerOp<T>, WAVELET_COUNT> adjoint_inverse_per;  // table 1
  std::array<ForwardPerOp<T>, WAVELET_COUNT> forward_per;                 // table 2
  std::array<InversePerOp<T>, WAVELET_COUNT> inverse_per;                 // table 3
};

template <class T> struct OpTables {
  static const DwtOps<T> dwt;
  static const DwtPerOps<T> dwt_per;
};
// One definition per element type, in op_tables_<type>.cpp.
template <> const DwtOps<float> OpTables<float>::dwt;
template <> const DwtOps<double> OpTables<double>::dwt;
template <> const DwtOps<c64> OpTables<c64>::dwt;
template <> const DwtOps<c128> OpTables<c128>::dwt;
template <> const DwtPerOps<float> OpTables<float>::dwt_per;
template <> const DwtPerOps<double> OpTables<double>::dwt_per;
template <> const DwtPerOps<c64> OpTables<c64>::dwt_per;
template <> const DwtPerOps<c128> OpTables<c128>::dwt_per;

template <class T> inline constexpr const DwtOps<T>& DWT_OP_TABLE = OpTables<T>::dwt;
template <class T> inline constexpr const DwtPerOps<T>& DWT_PER_OP_TABLE = OpTables<T>::dwt_per;

}  // namespace vorl::dwt
