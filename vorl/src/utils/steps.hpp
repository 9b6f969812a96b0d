#pragma once
// One-level operations bound to a call's record, in the form the jobs of
// utils/moves.hpp call them: op(scratch) on a lane scratch, op(scratch, k)
// on lane k of a chunk scratch.  F is a plain function pointer (a table
// entry); the boundary condition is the record's, passed by reference.
#include <cstddef>
#include <span>
#include <type_traits>

#include "boundarys.hpp"
#include "utils/moves.hpp"

namespace vorl::utils {

using BC = boundarys::BoundaryCondition;

namespace detail {
template <class B> auto view(B& buffer) { return buffer.span(); }
template <class B> auto const_view(B& buffer) {
  using T = std::remove_reference_t<decltype(*buffer.data())>;
  return std::span<const T>(buffer.data(), buffer.size());
}
}  // namespace detail

// Lifting: f(evens, odds, bc) in place.
template <class F> struct LiftingStep {
  F f;
  const BC* bc;

  template <class S> void operator()(S& s) const { f(first_part(s).span(), second_part(s).span(), *bc); }
  template <class S> void operator()(S& s, std::size_t k) const {
    f(first_part(s)[k].span(), second_part(s)[k].span(), *bc);
  }
};

// Discrete analysis: f(signal, first, second[, bc]), signal read only.  The
// boundary condition is passed when F takes one.
template <class F> struct AnalysisStep {
  F f;
  const BC* bc = nullptr;

  template <class S> void operator()(S& s) const { apply(signal_part(s), first_part(s), second_part(s)); }
  template <class S> void operator()(S& s, std::size_t k) const {
    apply(signal_part(s)[k], first_part(s)[k], second_part(s)[k]);
  }

 private:
  template <class B> void apply(B& x, B& a, B& d) const {
    if constexpr (std::is_invocable_v<F, decltype(detail::const_view(x)), decltype(detail::view(a)),
                                      decltype(detail::view(d)), const BC&>)
      f(detail::const_view(x), detail::view(a), detail::view(d), *bc);
    else
      f(detail::const_view(x), detail::view(a), detail::view(d));
  }
};

// Discrete synthesis: f(first, second, signal[, bc]), first and second read only.
template <class F> struct SynthesisStep {
  F f;
  const BC* bc = nullptr;

  template <class S> void operator()(S& s) const { apply(first_part(s), second_part(s), signal_part(s)); }
  template <class S> void operator()(S& s, std::size_t k) const {
    apply(first_part(s)[k], second_part(s)[k], signal_part(s)[k]);
  }

 private:
  template <class B> void apply(B& a, B& d, B& x) const {
    if constexpr (std::is_invocable_v<F, decltype(detail::const_view(a)), decltype(detail::const_view(d)),
                                      decltype(detail::view(x)), const BC&>)
      f(detail::const_view(a), detail::const_view(d), detail::view(x), *bc);
    else
      f(detail::const_view(a), detail::const_view(d), detail::view(x));
  }
};

}  // namespace vorl::utils
