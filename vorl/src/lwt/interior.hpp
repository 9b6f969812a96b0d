#pragma once
// The interior loops of the steps: the only code a path compiles for itself,
// with every coefficient and offset of a step folded in.  The engine
// (engine_impl.hpp, compiled once for both paths) reaches a step's interior
// through the tables declared here; each path's units (scalar_path.hpp,
// vector_path.hpp) define them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine.hpp"
#include "taps.hpp"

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
// Rows [a, b) of a step on the target half t (nt elements) of a lane whose
// elements follow each other, from its source half x (nx elements); nd is
// the length of d (see lane_step).
template <class R>
using LaneStepFn = void (*)(R* t, std::size_t nt, const R* x, std::size_t nx, std::size_t nd,
                            boundarys::BoundaryCondition bc, std::size_t a, std::size_t b);

template <class T, std::size_t N> using PerStep = std::array<std::array<std::array<T, N>, MAX_LIFTING_STEPS>, STEP_FORM_COUNT>;

// One path's loops for every step form of a family's wavelets: the
// interiors of strips, and, on the vector path, whole forward and inverse
// steps on lanes of real and of complex elements (null elsewhere: those
// take the engine's generic step, which costs a look-up per step but keeps
// the units small).
template <class R> struct InteriorTable {
  std::array<PerStep<InteriorFn<R>, 1>, WAVELET_COUNT> steps;
  std::array<PerStep<LaneStepFn<R>, 2>, WAVELET_COUNT> lane_steps;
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
    if (fused_rows > 0) Path::template fused<S>(t, x, xs, fused);
    if (rows > fused_rows) Path::separate(t + fused, x + fused, xs, (rows - fused_rows) * width, taps);
    return;
  }
  for (std::size_t i = 0; i < rows; ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (i < fused_rows) Path::template fused<S>(t + at * ts, x + at * xs, xs, width);
    else Path::separate(t + at * ts, x + at * xs, xs, width, taps);
  }
}

// The rows of an interior of n rows of c components each that the vector
// path fuses: whole 128-bit groups of components, the leftovers at the end
// separate (a whole number of rows: a group is a multiple of c).  The scalar
// path fuses every row.
template <class R> constexpr std::size_t vector_fused_rows(std::size_t n, std::size_t c) {
  constexpr std::size_t G = 16 / sizeof(R);
  return (c * n - c * n % G) / c;
}

// The interior [lo, hi) of step S on a target of nt elements, nd the length
// of d.  An update step (target s) reads past d's end from o_max >= 0 on, a
// predict step from o_max >= 1; the interior stops one or two short of the
// first such index.
template <class R> std::pair<std::size_t, std::size_t> interior_of(const TapsView<R>& s, std::size_t nt, std::size_t nd) {
  const int o_min = s.o_min(), o_max = s.o_max();
  const bool right_edge = s.target == Half::S ? o_max >= 0 : o_max >= 1;
  const auto snt = static_cast<std::int64_t>(nt);
  const auto lo = static_cast<std::size_t>(std::min<std::int64_t>(snt, std::max(0, -o_min)));
  const auto hi = static_cast<std::size_t>(std::max<std::int64_t>(
      0, right_edge ? std::min<std::int64_t>(snt, static_cast<std::int64_t>(nd) - o_max - 1) : snt));
  return {lo, hi};
}

// Edge rows [r0, r1) of a lane's step S (see lane_step).
template <class Path, class S, std::size_t C, class R>
[[gnu::noinline]] void lane_edges(R* t, std::size_t r0, std::size_t r1, const R* x, std::size_t nx,
                                  boundarys::BoundaryCondition bc) {
  using Arith = TapArith<Path>;
  for (std::size_t i = r0; i < r1; ++i) {
    // Unrolled, each tap's coefficient is a constant, so its class (plain,
    // unit, negated unit) is chosen at compile time.
    R e[C];
    for (std::size_t c = 0; c < C; ++c) e[c] = t[C * i + c];
#pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k) {
      const std::int64_t j = static_cast<std::int64_t>(i) + S::off[k];
      if (j >= 0 && j < static_cast<std::int64_t>(nx)) {
        for (std::size_t c = 0; c < C; ++c) e[c] = Arith::separate(S::coef[k], e[c], x[C * j + c]);
      } else if constexpr (is_direct_step_v<S>) {
        R v[C];
        if (half_extension<R, C>({const_cast<R*>(x), C, C}, static_cast<std::int64_t>(nx), j, bc, v))
          for (std::size_t c = 0; c < C; ++c) e[c] = Arith::separate(S::coef[k], e[c], v[c]);
      }
    }
    for (std::size_t c = 0; c < C; ++c) t[C * i + c] = e[c];
  }
}

// A lane's step S on rows [a, b) of its target, elements of C components (C
// = 1, 2) one after another, every coefficient and offset folded in: the
// edges in the separate class, where a tap outside the source reads its
// extension (direct steps) or is skipped (the gathers of transposes), and
// the interior on Path's loops, its first Path::fused_rows rows fused.
// Lanes are most of the steps a call runs, many of them short, so each is
// one call with nothing left to look up.
template <class Path, class S, std::size_t C, class R>
void lane_step(R* t, std::size_t nt, const R* x, std::size_t nx, std::size_t nd, boundarys::BoundaryCondition bc,
               std::size_t a, std::size_t b) {
  using Arith = TapArith<Path>;
  static constexpr TapsView<R> taps = taps_view<S, R>();
  b = std::min(b, nt);
  if (a >= b || nx == 0) return;
  // interior_of with the offsets as constants.
  constexpr int o_min = S::off[0], o_max = S::off[S::K - 1];
  constexpr bool right_edge = S::target == Half::S ? o_max >= 0 : o_max >= 1;
  const std::size_t lo = std::min<std::size_t>(nt, o_min < 0 ? -o_min : 0);
  const auto reach = static_cast<std::int64_t>(nd) - o_max - 1;
  const std::size_t hi = !right_edge ? nt : reach <= 0 ? 0 : std::min(nt, static_cast<std::size_t>(reach));
  const auto edges = [&](std::size_t r0, std::size_t r1) { lane_edges<Path, S, C>(t, r0, r1, x, nx, bc); };
  edges(a, std::min(b, lo));
  const std::size_t r0 = std::max(a, lo), r1 = std::min(b, hi);
  if (r1 > r0) {
    const std::size_t fused_end = lo + Path::template fused_rows<R>(hi - lo, C);
    const std::size_t f1 = std::clamp(fused_end, r0, r1);
    if (f1 > r0) Path::template fused<S>(t + C * r0, x + C * r0, C, C * (f1 - r0));
    // The vector path leaves fewer than a group of components separate.
    if (r1 - f1 <= 3) {
      for (std::size_t j = C * f1; j < C * r1; ++j) t[j] = Arith::template taps<S, false>(t[j], x + j, C);
    } else if (r1 > f1) {
      Path::separate(t + C * f1, x + C * f1, C, C * (r1 - f1), taps);
    }
  }
  edges(std::max({a, lo, hi}), b);
}

// Fills a family's table with Path's loops.
template <class Path, class R, Family F> constexpr InteriorTable<R> make_interior_table() {
  InteriorTable<R> table{};
  table.scale = &Path::template scale<R>;
  for_each_wavelet([&]<class W>(std::size_t w) {
    if constexpr (has_lifting_definition_v<W> && family_of(wavelet_index<W>()) == F) {
      static_assert(step_count_v<W> <= MAX_LIFTING_STEPS);
      const auto fill = [&]<StepForm Form, std::size_t... I>(std::index_sequence<I...>) {
        constexpr auto f = static_cast<std::size_t>(Form);
        ((table.steps[w][f][I][0] = &walk_interior<Path, StepOf<W, Form, I, R>, R>), ...);
        if constexpr (Path::lane_code && (Form == StepForm::Direct || Form == StepForm::DirectNegated)) {
          ((table.lane_steps[w][f][I][0] = &lane_step<Path, StepOf<W, Form, I, R>, 1, R>), ...);
          ((table.lane_steps[w][f][I][1] = &lane_step<Path, StepOf<W, Form, I, R>, 2, R>), ...);
        }
      };
      constexpr auto steps = std::make_index_sequence<step_count_v<W>>{};
      fill.template operator()<StepForm::Direct>(steps);
      fill.template operator()<StepForm::DirectNegated>(steps);
      fill.template operator()<StepForm::Gather>(steps);
      fill.template operator()<StepForm::GatherNegated>(steps);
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

// The same instantiations, declared for every unit that reads the tables
// without seeing their definition (the engine's).
#define VORL_LIFTING_INTERIORS_ELSEWHERE(PATH, TYPE)   \
  extern VORL_LIFTING_INTERIORS(PATH, TYPE, Daubechies); \
  extern VORL_LIFTING_INTERIORS(PATH, TYPE, Symlet);     \
  extern VORL_LIFTING_INTERIORS(PATH, TYPE, Coiflet);    \
  extern VORL_LIFTING_INTERIORS(PATH, TYPE, Bior)
VORL_LIFTING_INTERIORS_ELSEWHERE(Scalar, float);
VORL_LIFTING_INTERIORS_ELSEWHERE(Scalar, double);
VORL_LIFTING_INTERIORS_ELSEWHERE(Vector, float);
VORL_LIFTING_INTERIORS_ELSEWHERE(Vector, double);
#undef VORL_LIFTING_INTERIORS_ELSEWHERE
