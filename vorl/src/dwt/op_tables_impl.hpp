/*
 * Builds the constant tables of one element type by walking for_each_wavelet and storing the
 * addresses of each wavelet's DiscreteTransform functions at the index the walk supplies.
 * VORL_DWT_OP_TABLES turns the two builders into definitions of the OpTables members, once for
 * lanes and once for strips. A compile-time check ties the same index to WAVELET_WIDTHS.
 */
#pragma once
// Fills the operation tables of one element type; included by the
// op_tables_<type>.cpp units only.
#include <cstddef>

#include "dwt/discrete_transform.hpp"
#include "dwt/op_tables.hpp"

namespace vorl::dwt::detail {

template <class T, class F = LaneForm> constexpr DwtOps<T, F> make_dwt_ops() {
  // Value-initialised, so a slot the walk did not reach would hold a null pointer.
  DwtOps<T, F> ops{};
  for_each_wavelet([&]<class Wavelet>(std::size_t w) {
    using D = DiscreteTransform<Wavelet>;
    // The kernels take both filters at one width W, so unequal lengths must not compile.
    static_assert(D::analysis_lowpass.size() == D::analysis_highpass.size());
    ops.adjoint_forward[w] = &D::template adjoint_forward<T, F>;
    ops.adjoint_inverse[w] = &D::template adjoint_inverse<T, F>;
    ops.forward[w] = &D::template forward<T, F>;
    ops.inverse[w] = &D::template inverse<T, F>;
  });
  return ops;
}

template <class T, class F = LaneForm> constexpr DwtPerOps<T, F> make_dwt_per_ops() {
  DwtPerOps<T, F> ops{};
  for_each_wavelet([&]<class Wavelet>(std::size_t w) {
    using D = DiscreteTransform<Wavelet>;
    ops.adjoint_forward_per[w] = &D::template adjoint_forward_per<T, F>;
    ops.adjoint_inverse_per[w] = &D::template adjoint_inverse_per<T, F>;
    ops.forward_per[w] = &D::template forward_per<T, F>;
    ops.inverse_per[w] = &D::template inverse_per<T, F>;
  });
  return ops;
}

// Every wavelet's filters are as wide as its Wavelet width says.
constexpr bool widths_agree() {
  bool ok = true;
  for_each_wavelet([&]<class Wavelet>(std::size_t w) {
    // Keeps a mismatch found at an earlier wavelet, since the walk goes on after it.
    ok = ok && DiscreteTransform<Wavelet>::width == WAVELET_WIDTHS[w];
  });
  return ok;
}
static_assert(widths_agree());

}  // namespace vorl::dwt::detail

// Invoke at global scope and once per element type, as a second use would define the same members
// again.
#define VORL_DWT_OP_TABLES(T)                                                                \
  template <> const vorl::dwt::DwtOps<T> vorl::dwt::OpTables<T>::dwt =                       \
      vorl::dwt::detail::make_dwt_ops<T>();                                                  \
  template <> const vorl::dwt::DwtPerOps<T> vorl::dwt::OpTables<T>::dwt_per =                \
      vorl::dwt::detail::make_dwt_per_ops<T>();                                              \
  template <> const vorl::dwt::DwtOps<T, vorl::dwt::StripForm> vorl::dwt::OpTables<T>::dwt_strip =  \
      vorl::dwt::detail::make_dwt_ops<T, vorl::dwt::StripForm>();                                \
  template <> const vorl::dwt::DwtPerOps<T, vorl::dwt::StripForm> vorl::dwt::OpTables<T>::dwt_per_strip = \
      vorl::dwt::detail::make_dwt_per_ops<T, vorl::dwt::StripForm>();
