#pragma once
// The lifting engine as the rest of the core reaches it: the four operations
// of every wavelet with a lifting definition, for the four element types, on
// the scalar path and on the vector path.
//
// The bodies are compiled in per-family units (the vector ones with the wider
// instruction set) and published as constant tables; this header only routes
// a call to the body of its path.
#include <array>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>

#include "../boundarys.hpp"
#include "../iter/strip.hpp"
#include "../lib.hpp"
#include "../simd.hpp"
#include "../wavelets.hpp"
#include "definitions.hpp"

namespace vorl::lwt {

// The order of the fields of a lifting transform record.
enum class LiftingOp : std::uint8_t { Forward, Inverse, AdjointForward, AdjointInverse };
inline constexpr std::size_t LIFTING_OP_COUNT = 4;

// One lifting operation of one wavelet on the halves s (even samples) and d
// (odd samples) of a lane, in place.
template <class T>
using LiftingFn = void (*)(std::span<T> s, std::span<T> d, const boundarys::BoundaryCondition& bc);
// The same operation on every lane of a strip, s and d the strips of the
// lanes' halves.
template <class T>
using LiftingStripFn = void (*)(iter::Strip<T> s, iter::Strip<T> d, const boundarys::BoundaryCondition& bc);

// Wavelet families, each compiled in its own units.
enum class Family : std::uint8_t { Daubechies, Symlet, Coiflet, Bior };

constexpr Family family_of(std::size_t wavelet) {
  if (wavelet < 10) return Family::Daubechies;
  if (wavelet < 13) return Family::Symlet;
  if (wavelet < 15) return Family::Coiflet;
  return Family::Bior;
}

// The Wavelet value of marker type W.
template <class W> constexpr std::size_t wavelet_index() {
  std::size_t index = WAVELET_COUNT;
  for_each_wavelet([&]<class V>(std::size_t k) {
    if (std::is_same_v<V, W>) index = k;
  });
  return index;
}

enum class BodyPath : std::uint8_t { Scalar, Vector };

// Bodies by [operation][Wavelet value]; null outside the family and for
// wavelets without a lifting definition.
template <class Fn> using BodyTable = std::array<std::array<Fn, WAVELET_COUNT>, LIFTING_OP_COUNT>;

// Defined by explicit instantiation in vorl/src/lwt/<family>/bodies_*.cpp:
// the lane forms and the strip forms.
template <BodyPath P, class T, Family F> struct FamilyBodies {
  static const BodyTable<LiftingFn<T>> table;
  static const BodyTable<LiftingStripFn<T>> strips;
};

// Stops a call: "lifting kernels for <name> are not built".
[[noreturn]] void lifting_not_built(std::size_t wavelet);
// Stops a call on halves of incompatible lengths, at the wavelet's definition.
[[noreturn]] void incompatible_lengths(const std::source_location& where);

// One (wavelet, operation, element type) instance as vorl::simd::Dispatch runs it.
template <class W, LiftingOp Op, class T> struct LiftingKernel {
  static constexpr std::size_t wavelet = wavelet_index<W>();
  static constexpr Family family = family_of(wavelet);
  static constexpr auto op = static_cast<std::size_t>(Op);

  static void scalar(const simd::KernelArgs<T>& a) { run<BodyPath::Scalar>(a); }
  static void vector(const simd::KernelArgs<T>& a) { run<BodyPath::Vector>(a); }

 private:
  template <BodyPath P> static void run(const simd::KernelArgs<T>& a) {
    // Checked before any write, whichever path runs.
    if (!(a.ns == a.nd || a.ns == a.nd + 1)) [[unlikely]]
      incompatible_lengths(LiftingDefinition<W>::where);
    FamilyBodies<P, T, family>::table[op][wavelet](std::span<T>(a.s, a.ns), std::span<T>(a.d, a.nd),
                                                   *a.bc);
  }
};

// The strip form of operation Op of wavelet W on the process-wide path.
template <class W, LiftingOp Op, class T>
void lifting_strip_entry(iter::Strip<T> s, iter::Strip<T> d, const boundarys::BoundaryCondition& bc) {
  if constexpr (!has_lifting_definition_v<W>) {
    lifting_not_built(wavelet_index<W>());
  } else {
    constexpr std::size_t wavelet = wavelet_index<W>();
    constexpr Family family = family_of(wavelet);
    constexpr auto op = static_cast<std::size_t>(Op);
    if (!(s.len == d.len || s.len == d.len + 1) || s.lanes != d.lanes) [[unlikely]]
      incompatible_lengths(LiftingDefinition<W>::where);
    if (simd::ARCH.level() == simd::SimdLevel::Scalar)
      FamilyBodies<BodyPath::Scalar, T, family>::strips[op][wavelet](s, d, bc);
    else
      FamilyBodies<BodyPath::Vector, T, family>::strips[op][wavelet](s, d, bc);
  }
}

// Runs operation Op of wavelet W on the body of `level` (Scalar, or the vector
// level of this processor).
template <class W, LiftingOp Op, class T>
void lifting_dispatch(simd::SimdLevel level, std::span<T> s, std::span<T> d,
                      const boundarys::BoundaryCondition& bc) {
  if constexpr (!has_lifting_definition_v<W>) {
    lifting_not_built(wavelet_index<W>());
  } else {
    const simd::KernelArgs<T> args{s.data(), s.size(), d.data(), d.size(), &bc};
    simd::Dispatch<LiftingKernel<W, Op, T>>::dispatch_wvlt(level, args);
  }
}

// Stops a call that asks for a path this processor cannot run.
[[noreturn]] void path_not_available(simd::SimdLevel path);

// Runs one path explicitly, whatever the process-wide choice, so that tests
// can check both paths in one process.  `path` must be Scalar or a level that
// this processor runs (see vorl::simd::available).
template <class W, LiftingOp Op, class T>
void lifting_apply(simd::SimdLevel path, std::span<T> s, std::span<T> d,
                   const boundarys::BoundaryCondition& bc) {
  if (!simd::available(path)) path_not_available(path);
  lifting_dispatch<W, Op, T>(path, s, d, bc);
}

}  // namespace vorl::lwt
