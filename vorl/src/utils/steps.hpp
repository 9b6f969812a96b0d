#pragma once
// One-level operations bound to a call's record, in the form the jobs of
// utils/moves.hpp call them: op(scratch) on a lane scratch, op(scratch, k)
// on lane k of a chunk scratch.  F is a plain function pointer (a table
// entry); the boundary condition is the record's, passed by reference.
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "boundarys.hpp"
#include "iter/strip.hpp"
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

// Lifting: f(evens, odds, bc) in place; G, where given, the same operation
// in strip form (null: every lane to f).
template <class F, class G = std::nullptr_t> struct LiftingStep {
  F f;
  const BC* bc;
  G strip = nullptr;

  template <class S> void operator()(S& s) const { run(first_part(s).span(), second_part(s).span()); }
  template <class S> void operator()(S& s, std::size_t k) const {
    run(first_part(s)[k].span(), second_part(s)[k].span());
  }
  // On halves anywhere in memory (a contiguous lane's own halves).
  template <class T> void run(std::span<T> evens, std::span<T> odds) const { f(evens, odds, *bc); }
  bool has_strips() const { return strip != nullptr; }
  template <class T> void run(iter::Strip<T> evens, iter::Strip<T> odds) const {
    if constexpr (!std::is_same_v<G, std::nullptr_t>) strip(evens, odds, *bc);
  }
};

// Calls f(args..., bc) when f takes a boundary condition, f(args...) otherwise.
template <class F, class... A> void call_with_bc(const F& f, const BC* bc, const A&... args) {
  if constexpr (std::is_invocable_v<F, A..., const BC&>) f(args..., *bc);
  else f(args...);
}

// Discrete analysis: f(signal, first, second[, bc]), signal read only.  The
// boundary condition is passed when F takes one.  G, where given, is the
// same operation in strip form (iter::Strip), run on strips of neighbouring
// lanes; a null G leaves every lane to f.
template <class F, class G = std::nullptr_t> struct AnalysisStep {
  F f;
  const BC* bc = nullptr;
  G strip = nullptr;

  template <class S> void operator()(S& s) const { apply(signal_part(s), first_part(s), second_part(s)); }
  template <class S> void operator()(S& s, std::size_t k) const {
    apply(signal_part(s)[k], first_part(s)[k], second_part(s)[k]);
  }
  // On spans anywhere in memory (a contiguous lane read or written in place).
  template <class T> void run(std::span<const T> x, std::span<T> a, std::span<T> d) const {
    call_with_bc(f, bc, x, a, d);
  }
  bool has_strips() const { return strip != nullptr; }
  template <class T> void run(iter::Strip<const T> x, iter::Strip<T> a, iter::Strip<T> d) const {
    if constexpr (!std::is_same_v<G, std::nullptr_t>) call_with_bc(strip, bc, x, a, d);
  }

 private:
  template <class B> void apply(B& x, B& a, B& d) const {
    run(detail::const_view(x), detail::view(a), detail::view(d));
  }
};

// Discrete synthesis: f(first, second, signal[, bc]), first and second read
// only; G as for AnalysisStep.
template <class F, class G = std::nullptr_t> struct SynthesisStep {
  F f;
  const BC* bc = nullptr;
  G strip = nullptr;

  template <class S> void operator()(S& s) const { apply(first_part(s), second_part(s), signal_part(s)); }
  template <class S> void operator()(S& s, std::size_t k) const {
    apply(first_part(s)[k], second_part(s)[k], signal_part(s)[k]);
  }
  // On spans anywhere in memory (a contiguous lane read in place).
  template <class T> void run(std::span<const T> a, std::span<const T> d, std::span<T> x) const {
    call_with_bc(f, bc, a, d, x);
  }
  bool has_strips() const { return strip != nullptr; }
  template <class T> void run(iter::Strip<const T> a, iter::Strip<const T> d, iter::Strip<T> x) const {
    if constexpr (!std::is_same_v<G, std::nullptr_t>) call_with_bc(strip, bc, a, d, x);
  }

 private:
  template <class B> void apply(B& a, B& d, B& x) const {
    run(detail::const_view(a), detail::const_view(d), detail::view(x));
  }
};

}  // namespace vorl::utils
