#pragma once
// The interior loops of the steps: the only code a path compiles for itself,
// with every coefficient and offset of a step folded in.  The engine
// (engine_impl.hpp, compiled once for both paths) reaches a step's interior
// through the tables declared here; each path's units (scalar_path.hpp,
// vector_path.hpp) define them.
#include <array>
#include <cstddef>
#include <utility>

#include "engine.hpp"

namespace vorl::lwt {

// The interior of a step: rows [0, rows) of the target, each of `width`
// components; component c of row i becomes its value plus the taps, tap k
// reading x[(i + off[k]) * xs + c].  Rows below fused_rows are in the fused
// class (one rounding per tap), the others in the separate class (product
// and sum each rounded).  Every tap reads inside the source.
template <class R>
using InteriorFn = void (*)(R* t, std::ptrdiff_t ts, const R* x, std::ptrdiff_t xs, std::size_t width,
                            std::size_t rows, std::size_t fused_rows);
// x[j] = x[j] * k for j < n.
template <class R> using ScaleFn = void (*)(R* x, std::size_t n, R k);

// One path's loops for every step form of a family's wavelets.
template <class R> struct InteriorTable {
  std::array<std::array<std::array<InteriorFn<R>, MAX_LIFTING_STEPS>, STEP_FORM_COUNT>, WAVELET_COUNT> steps;
  ScaleFn<R> scale;
};

// Defined by explicit instantiation in the family's units of path P.
template <BodyPath P, class R, Family F> struct FamilyInteriors {
  static const InteriorTable<R> table;
};

struct ScalarPath;
struct VectorPath;
template <BodyPath P> struct PathImpl;
template <> struct PathImpl<BodyPath::Scalar> { using type = ScalarPath; };
template <> struct PathImpl<BodyPath::Vector> { using type = VectorPath; };

// An InteriorFn on Path's loops, which apply step S to the n components
// t[0, n), component j reading x[j + xs * off]: fused(t, x, xs, n), with
// the step's coefficients and offsets folded in, and separate(t, x, xs, n,
// taps), which reads them at run time (separate rows are the few at the end
// of an interior).  Rows that follow each other without a gap in both halves
// (a lane, or a strip whose rows are whole) are one run of components; other
// strips run row by row.
template <class Path, class S, class R>
void walk_interior(R* t, std::ptrdiff_t ts, const R* x, std::ptrdiff_t xs, std::size_t width, std::size_t rows,
                   std::size_t fused_rows) {
  static constexpr TapsView<R> taps = taps_view<S, R>();
  if (ts == xs && xs == static_cast<std::ptrdiff_t>(width)) {
    const std::size_t fused = fused_rows * width;
    Path::template fused<S>(t, x, xs, fused);
    Path::separate(t + fused, x + fused, xs, (rows - fused_rows) * width, taps);
    return;
  }
  for (std::size_t i = 0; i < rows; ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (i < fused_rows) Path::template fused<S>(t + at * ts, x + at * xs, xs, width);
    else Path::separate(t + at * ts, x + at * xs, xs, width, taps);
  }
}

// Fills a family's table with Path's loops.
template <class Path, class R, Family F> constexpr InteriorTable<R> make_interior_table() {
  InteriorTable<R> table{};
  table.scale = &Path::template scale<R>;
  for_each_wavelet([&]<class W>(std::size_t w) {
    if constexpr (has_lifting_definition_v<W> && family_of(wavelet_index<W>()) == F) {
      static_assert(step_count_v<W> <= MAX_LIFTING_STEPS);
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((table.steps[w][0][I] = &walk_interior<Path, StepOf<W, StepForm::Direct, I, R>, R>), ...);
        ((table.steps[w][1][I] = &walk_interior<Path, StepOf<W, StepForm::DirectNegated, I, R>, R>), ...);
        ((table.steps[w][2][I] = &walk_interior<Path, StepOf<W, StepForm::Gather, I, R>, R>), ...);
        ((table.steps[w][3][I] = &walk_interior<Path, StepOf<W, StepForm::GatherNegated, I, R>, R>), ...);
      }(std::make_index_sequence<step_count_v<W>>{});
    }
  });
  return table;
}


}  // namespace vorl::lwt

// Publishes the interior loops of one path, real type and family; one line
// per unit, after the header of its path (which defines the table through
// path_unit.hpp).
#define VORL_LIFTING_INTERIORS(PATH, TYPE, FAMILY) \
  template struct vorl::lwt::FamilyInteriors<vorl::lwt::BodyPath::PATH, TYPE, vorl::lwt::Family::FAMILY>
