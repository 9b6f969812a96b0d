#pragma once
// The lifting engine as the rest of the core reaches it: the four operations
// of every wavelet with a lifting definition, for the four element types, on
// the scalar path and on the vector path.
//
// One engine per real type runs every wavelet from its plan (the
// compile-time table of its steps and scale pair) and every form: a lane is a
// strip of one lane, and a complex element is two real components that share
// the taps.  It is compiled once for both paths; only the interior loops of
// the steps, specialised per step, differ between the paths (interior.hpp).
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
#include "plan.hpp"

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

enum class BodyPath : std::uint8_t { Scalar, Vector };

// A half as a body walks it: element i is the row of `width` components at
// p + step * i (one element of a lane, or one element of each lane of a
// strip).
template <class R> struct HalfView {
  R* p;
  std::ptrdiff_t step;
  std::size_t width;
  R* row(std::int64_t i) const { return p + step * i; }
};

// The halves of a lane or of a strip of lanes; an element has `comps`
// components (2 for complex data), which sets the rounding class of each
// row on the vector path.
template <class R> struct LiftingHalves {
  HalfView<R> s;
  std::size_t ns;
  HalfView<R> d;
  std::size_t nd;
  std::size_t comps;

  template <class T> static LiftingHalves of(iter::Strip<T> s, iter::Strip<T> d) {
    constexpr auto C = components_v<T>;
    return {{reinterpret_cast<R*>(s.data), static_cast<std::ptrdiff_t>(C) * s.step, C * s.lanes},
            s.len,
            {reinterpret_cast<R*>(d.data), static_cast<std::ptrdiff_t>(C) * d.step, C * d.lanes},
            d.len,
            C};
  }
};

// How a body runs: its path, and whether a long lane runs as a wavefront
// (Auto: lanes long enough, under the rules that allow it).  Tests force
// either form, with a tile and segment count of their own.
struct LiftingRun {
  enum class Wave : std::uint8_t { Auto, Never, Always };
  BodyPath path = BodyPath::Scalar;
  Wave wave = Wave::Auto;
  std::size_t wave_tile = 0;      // 0: the engine's own
  std::size_t wave_segments = 0;  // 0: from the lane's length and the pool
};

// Stops a call: "lifting kernels for <name> are not built".
[[noreturn]] void lifting_not_built(std::size_t wavelet);
// Stops a call on halves of incompatible lengths, at the wavelet's definition.
[[noreturn]] void incompatible_lengths(const std::source_location& where);

// Runs operation op of the wavelet planned by `plan` on halves h of
// compatible lengths.  Defined for float and double in engine_<type>.cpp.
template <class R>
void run_lifting(const LiftingPlan<R>& plan, LiftingOp op, const LiftingHalves<R>& h, boundarys::BoundaryCondition bc,
                 const LiftingRun& run);

// Checks the lengths of halves given as strips (a lane is a strip of one
// lane), stopping at `where` when they do not fit, and runs operation op of
// the planned wavelet on them.  Defined for the four element types in
// engine_<type>.cpp, so that each (wavelet, operation, element type) entry
// is a call with constants.
template <class T>
void run_lifting_checked(const LiftingPlan<component_t<T>>& plan, LiftingOp op, const std::source_location& where,
                         iter::Strip<T> s, iter::Strip<T> d, boundarys::BoundaryCondition bc, const LiftingRun& run);

// The plan of the wavelet of value `wavelet` in precision R; null for a
// wavelet without a lifting definition.
template <class R> const LiftingPlan<R>* lifting_plan(std::size_t wavelet) {
  static constexpr auto plans = [] {
    std::array<const LiftingPlan<R>*, WAVELET_COUNT> p{};
    for_each_wavelet([&]<class W>(std::size_t k) {
      if constexpr (has_lifting_definition_v<W>) p[k] = &PlanOf<W, R>::plan;
    });
    return p;
  }();
  return wavelet < WAVELET_COUNT ? plans[wavelet] : nullptr;
}

// Runs operation Op of wavelet W on halves given as strips (a lane is a strip
// of one lane), after checking their lengths.
template <class W, LiftingOp Op, class T>
void lifting_run(iter::Strip<T> s, iter::Strip<T> d, const boundarys::BoundaryCondition& bc, const LiftingRun& run) {
  if constexpr (!has_lifting_definition_v<W>) {
    lifting_not_built(wavelet_index<W>());
  } else {
    run_lifting_checked<T>(PlanOf<W, component_t<T>>::plan, Op, LiftingDefinition<W>::where, s, d, bc, run);
  }
}

template <class T> iter::Strip<T> lane_strip(T* data, std::size_t len) {
  return {data, len, 1, 1};
}

// One (wavelet, operation, element type) instance as vorl::simd::Dispatch runs it.
template <class W, LiftingOp Op, class T> struct LiftingKernel {
  static void scalar(const simd::KernelArgs<T>& a) { run(a, BodyPath::Scalar); }
  static void vector(const simd::KernelArgs<T>& a) { run(a, BodyPath::Vector); }

 private:
  static void run(const simd::KernelArgs<T>& a, BodyPath path) {
    lifting_run<W, Op, T>(lane_strip(a.s, a.ns), lane_strip(a.d, a.nd), *a.bc, LiftingRun{path});
  }
};

// The path a call takes on this processor.
inline BodyPath process_path() {
  return simd::ARCH.level() == simd::SimdLevel::Scalar ? BodyPath::Scalar : BodyPath::Vector;
}

// The strip form of operation Op of wavelet W on the process-wide path.
template <class W, LiftingOp Op, class T>
void lifting_strip_entry(iter::Strip<T> s, iter::Strip<T> d, const boundarys::BoundaryCondition& bc) {
  lifting_run<W, Op, T>(s, d, bc, LiftingRun{process_path()});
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

// The value of the length-n half x (n >= 1) at j outside [0, n), written
// component by component to v; false when there is none (Zero).  Width is
// the row width of a lane whose elements follow each other (1 or 2, for
// real or complex data), or 0 for any half.  Defined for float and double in
// engine.cpp.
template <class R, std::size_t Width = 0>
bool half_extension(const HalfView<R>& x, std::int64_t n, std::int64_t j, boundarys::BoundaryCondition bc, R* v);

}  // namespace vorl::lwt
