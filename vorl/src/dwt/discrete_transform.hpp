#pragma once
// DiscreteTransform<Wavelet>: one level of the discrete transform on one lane
// for one wavelet.  The operations do no arithmetic of their own: each binds
// the wavelet's filters, as stored or reversed, to one kernel instance of its
// element type and width, and passes its own call site for failure reports.
// The adjoints run the kernel of the opposite direction with reversed
// filters, except adjoint_forward, whose kernel scatters through the
// boundary rule.
#include <cstddef>
#include <source_location>
#include <span>

#include "boundarys.hpp"
#include "dwt/filters.hpp"
#include "dwt/kernels.hpp"

namespace vorl::dwt {

template <class Wavelet> struct DiscreteTransform {
  static constexpr std::size_t width = FilterBank<Wavelet>::analysis_lowpass.size();
  using Filter = Taps<width>;

  static constexpr Filter analysis_lowpass = FilterBank<Wavelet>::analysis_lowpass;
  static constexpr Filter analysis_highpass = FilterBank<Wavelet>::analysis_highpass;
  // synthesis_lowpass[n] = (-1)^(n+1) analysis_highpass[n],
  // synthesis_highpass[n] = (-1)^n analysis_lowpass[n].
  static constexpr Filter synthesis_lowpass = alternate_signs(analysis_highpass, true);
  static constexpr Filter synthesis_highpass = alternate_signs(analysis_lowpass, false);

  // len(s) = len(d) = floor((len(x) + W - c) / 2) for the four non-periodic
  // operations; ceil(len(x)/2) and floor(len(x)/2) for the periodic ones.
  template <class T, class F = LaneForm>
  static void forward(typename F::template view<const T> x, typename F::template view<T> s, typename F::template view<T> d,
                      const boundarys::BoundaryCondition& bc) {
    dwt_forward<T, width>(analysis_lowpass, analysis_highpass, x, s, d, bc,
                          std::source_location::current());
  }
  template <class T, class F = LaneForm>
  static void inverse(typename F::template view<const T> s, typename F::template view<const T> d, typename F::template view<T> x) {
    dwt_inverse<T, width>(synthesis_lowpass, synthesis_highpass, s, d, x,
                          std::source_location::current());
  }
  template <class T, class F = LaneForm>
  static void adjoint_forward(typename F::template view<const T> s, typename F::template view<const T> d, typename F::template view<T> x,
                              const boundarys::BoundaryCondition& bc) {
    dwt_adjoint_forward<T, width>(analysis_lowpass, analysis_highpass, s, d, x, bc,
                                  std::source_location::current());
  }
  template <class T, class F = LaneForm>
  static void adjoint_inverse(typename F::template view<const T> x, typename F::template view<T> s, typename F::template view<T> d) {
    dwt_forward<T, width>(reversed_synthesis_lowpass, reversed_synthesis_highpass, x, s, d,
                          ZeroExtension{}, std::source_location::current());
  }
  template <class T, class F = LaneForm>
  static void forward_per(typename F::template view<const T> x, typename F::template view<T> s, typename F::template view<T> d) {
    dwt_per_forward<T, width>(analysis_lowpass, analysis_highpass, x, s, d,
                              std::source_location::current());
  }
  template <class T, class F = LaneForm>
  static void inverse_per(typename F::template view<const T> s, typename F::template view<const T> d, typename F::template view<T> x) {
    dwt_per_inverse<T, width>(synthesis_lowpass, synthesis_highpass, s, d, x,
                              std::source_location::current());
  }
  template <class T, class F = LaneForm>
  static void adjoint_forward_per(typename F::template view<const T> s, typename F::template view<const T> d, typename F::template view<T> x) {
    dwt_per_inverse<T, width>(reversed_analysis_lowpass, reversed_analysis_highpass, s, d, x,
                              std::source_location::current());
  }
  template <class T, class F = LaneForm>
  static void adjoint_inverse_per(typename F::template view<const T> x, typename F::template view<T> s, typename F::template view<T> d) {
    dwt_per_forward<T, width>(reversed_synthesis_lowpass, reversed_synthesis_highpass, x, s, d,
                              std::source_location::current());
  }

 private:
  static constexpr Filter reversed_analysis_lowpass = reversed(analysis_lowpass);
  static constexpr Filter reversed_analysis_highpass = reversed(analysis_highpass);
  static constexpr Filter reversed_synthesis_lowpass = reversed(synthesis_lowpass);
  static constexpr Filter reversed_synthesis_highpass = reversed(synthesis_highpass);
};

}  // namespace vorl::dwt
