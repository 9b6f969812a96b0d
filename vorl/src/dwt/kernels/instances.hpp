#pragma once
// Explicit instantiation of the kernels, one unit per element type and
// direction so that the builds stay small and parallel.
#include <source_location>
#include <span>

#include "dwt/kernels/adjoint_analysis.hpp"
#include "dwt/kernels/analysis.hpp"
#include "dwt/kernels/periodic.hpp"
#include "dwt/kernels/synthesis.hpp"

// Samples to coefficients: dwt_forward (both extensions) and dwt_per_forward.
#define VORL_DWT_ANALYSIS_INSTANCE(T, W)                                                     \
  template void vorl::dwt::dwt_forward<T, W>(                                                \
      const Taps<W>&, const Taps<W>&, std::span<const T>, std::span<T>, std::span<T>,        \
      const vorl::boundarys::BoundaryCondition&, std::source_location);                      \
  template void vorl::dwt::dwt_forward<T, W>(const Taps<W>&, const Taps<W>&,                 \
                                             std::span<const T>, std::span<T>, std::span<T>, \
                                             const ZeroExtension&, std::source_location);    \
  template void vorl::dwt::dwt_per_forward<T, W>(const Taps<W>&, const Taps<W>&,             \
                                                 std::span<const T>, std::span<T>,           \
                                                 std::span<T>, std::source_location);             \
  template void vorl::dwt::dwt_forward<T, W>(                                          \
      const Taps<W>&, const Taps<W>&, const Strip<const T>&, const Strip<T>&, const Strip<T>&, \
      const vorl::boundarys::BoundaryCondition&, std::source_location);                      \
  template void vorl::dwt::dwt_forward<T, W>(                                          \
      const Taps<W>&, const Taps<W>&, const Strip<const T>&, const Strip<T>&, const Strip<T>&, \
      const ZeroExtension&, std::source_location);                                           \
  template void vorl::dwt::dwt_per_forward<T, W>(                                      \
      const Taps<W>&, const Taps<W>&, const Strip<const T>&, const Strip<T>&, const Strip<T>&, \
      std::source_location);

// Coefficients to samples: dwt_inverse, dwt_adjoint_forward, dwt_per_inverse.
#define VORL_DWT_SYNTHESIS_INSTANCE(T, W)                                                    \
  template void vorl::dwt::dwt_inverse<T, W>(const Taps<W>&, const Taps<W>&,                 \
                                             std::span<const T>, std::span<const T>,         \
                                             std::span<T>, std::source_location);            \
  template void vorl::dwt::dwt_adjoint_forward<T, W>(                                        \
      const Taps<W>&, const Taps<W>&, std::span<const T>, std::span<const T>, std::span<T>,  \
      const vorl::boundarys::BoundaryCondition&, std::source_location);                      \
  template void vorl::dwt::dwt_per_inverse<T, W>(const Taps<W>&, const Taps<W>&,             \
                                                 std::span<const T>, std::span<const T>,     \
                                                 std::span<T>, std::source_location);             \
  template void vorl::dwt::dwt_inverse<T, W>(const Taps<W>&, const Taps<W>&,           \
                                                   const Strip<const T>&, const Strip<const T>&, \
                                                   const Strip<T>&, std::source_location);   \
  template void vorl::dwt::dwt_adjoint_forward<T, W>(                                  \
      const Taps<W>&, const Taps<W>&, const Strip<const T>&, const Strip<const T>&, const Strip<T>&, \
      const vorl::boundarys::BoundaryCondition&, std::source_location);                      \
  template void vorl::dwt::dwt_per_inverse<T, W>(                                      \
      const Taps<W>&, const Taps<W>&, const Strip<const T>&, const Strip<const T>&, const Strip<T>&, \
      std::source_location);
