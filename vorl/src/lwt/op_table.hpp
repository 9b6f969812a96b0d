#pragma once
// LIFTING_OP_TABLE: per element type, the four lifting operations of every
// wavelet, indexed by Wavelet value.  Each entry checks the half lengths and
// runs the process-wide path (vorl::simd::ARCH); an entry of a wavelet without
// a lifting definition stops the call naming the wavelet.
#include <array>
#include <span>
#include <type_traits>

#include "engine.hpp"

namespace vorl::lwt {

template <class T, class Fn = LiftingFn<T>> struct LiftingOpGroup {
  using Row = std::array<Fn, WAVELET_COUNT>;
  Row adjoint_forward;
  Row adjoint_inverse;
  Row forward;
  Row inverse;

  constexpr const Row& operator[](LiftingOp op) const {
    switch (op) {
      case LiftingOp::Forward: return forward;
      case LiftingOp::Inverse: return inverse;
      case LiftingOp::AdjointForward: return adjoint_forward;
      case LiftingOp::AdjointInverse: break;
    }
    return adjoint_inverse;
  }
};

// Strips: the strip forms (LiftingStripFn) instead of the lane forms.
template <bool Strips = false> struct LiftingOpTableOf {
  template <class T> using Group = LiftingOpGroup<T, std::conditional_t<Strips, LiftingStripFn<T>, LiftingFn<T>>>;
  Group<float> float32;
  Group<double> float64;
  Group<c64> complex64;
  Group<c128> complex128;

  template <class T> constexpr const Group<T>& get() const {
    if constexpr (std::is_same_v<T, float>) return float32;
    else if constexpr (std::is_same_v<T, double>) return float64;
    else if constexpr (std::is_same_v<T, c64>) return complex64;
    else return complex128;
  }
};

using LiftingOpTable = LiftingOpTableOf<false>;
extern const LiftingOpTable LIFTING_OP_TABLE;
// The strip forms, used by the drivers where neighbouring lanes form strips.
extern const LiftingOpTableOf<true> LIFTING_STRIP_OP_TABLE;

// The entry behind one slot.
template <class W, LiftingOp Op, class T>
void lifting_entry(std::span<T> s, std::span<T> d, const boundarys::BoundaryCondition& bc) {
  lifting_dispatch<W, Op, T>(simd::ARCH.level(), s, d, bc);
}

}  // namespace vorl::lwt
