#pragma once
// The one generic lifting engine, compiled once per real type for both
// paths (engine_f32.cpp, engine_f64.cpp).  It runs any wavelet from its plan
// on the halves of a lane or of a strip of lanes, complex elements as two
// real components that share the taps: the edges, extensions, scatters and
// scalings itself, each step's interior on the loop of its path, where the
// step's coefficients and offsets are folded into the code (interior.hpp).
#include <algorithm>
#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <type_traits>
#include <utility>
#include <vector>

#include "../iter/pool.hpp"
#include "interior.hpp"
#include "taps.hpp"

namespace vorl::lwt {

using boundarys::BoundaryCondition;

template <class R> struct Engine {
  using Arith = TapArith<Engine>;
  using View = HalfView<R>;
  using Taps = TapsView<R>;

  // ---- The call's context -----------------------------------------------
  struct Context {
    const LiftingPlan<R>& plan;
    const InteriorTable<R>* table;  // the loops of the path and family
    BodyPath path;
    std::size_t comps;  // components per element
    bool lane;          // a single lane: long interiors split over the pool
    BoundaryCondition bc;

    // The rows of an interior in the fused class (see vector_fused_rows).
    std::size_t fused_rows(std::size_t rows) const {
      return path == BodyPath::Scalar ? rows : vector_fused_rows<R>(rows, comps);
    }
    const Taps& taps(StepForm form, std::size_t i) const { return plan.forms[static_cast<std::size_t>(form)][i]; }
    InteriorFn<R> interior(StepForm form, std::size_t i) const {
      return table->steps[plan.wavelet][static_cast<std::size_t>(form)][i][0];
    }
    LaneStepFn<R> lane_step(StepForm form, std::size_t i) const {
      return table->lane_steps[plan.wavelet][static_cast<std::size_t>(form)][i][comps - 1];
    }
  };

  template <BodyPath P> static const InteriorTable<R>* table_of(Family f) {
    switch (f) {
      case Family::Daubechies: return &FamilyInteriors<P, R, Family::Daubechies>::table;
      case Family::Symlet: return &FamilyInteriors<P, R, Family::Symlet>::table;
      case Family::Coiflet: return &FamilyInteriors<P, R, Family::Coiflet>::table;
      case Family::Bior: break;
    }
    return &FamilyInteriors<P, R, Family::Bior>::table;
  }

  // ---- Long runs on the worker pool -------------------------------------
  // A lane of millions of samples (a 1-d array) is one job of its pass; its
  // steps and scalings then split over the workers.  Each row keeps the class
  // the engine gave it, so any split gives the bits of one call.
  static constexpr std::size_t PIECE = std::size_t{1} << 15;  // components

  template <class F> static void in_pieces(const Context& cx, std::size_t rows, std::size_t width, const F& f) {
    const std::size_t piece = std::max<std::size_t>(1, PIECE / width);
    if (!cx.lane || rows <= piece) {
      f(0, rows);
      return;
    }
    iter::pool::for_each_stretch(
        (rows + piece - 1) / piece,
        [&](std::uint64_t b, std::uint64_t e) { f(b * piece, std::min<std::size_t>(rows, e * piece)); }, PIECE);
  }

  // ---- One lifting step ---------------------------------------------------

  // Calls f with the row width as a constant for lanes of real (1) and
  // complex (2) elements, where edges are a few components per row, and as
  // 0 (read the half's width) for strips.
  template <class F> static void by_width(std::size_t width, const F& f) {
    if (width == 1) f(std::integral_constant<std::size_t, 1>{});
    else if (width == 2) f(std::integral_constant<std::size_t, 2>{});
    else f(std::integral_constant<std::size_t, 0>{});
  }

  // Edge rows [r0, r1) of target t: separate class; a tap outside the source
  // reads the extension (extend) or is skipped (the gather of a transpose).
  // v holds room for one row of the half.
  template <std::size_t Width>
  [[gnu::noinline]] static void edges(const Taps& s, bool extend, const View& t, std::size_t r0, std::size_t r1,
                                      const View& x, std::size_t nx, BoundaryCondition bc, R* v) {
    const std::size_t width = Width ? Width : t.width;
    for (std::size_t i = r0; i < r1; ++i) {
      R* e = t.row(static_cast<std::int64_t>(i));
      for (std::size_t k = 0; k < s.size; ++k) {
        const R c = s.coef[k];
        const std::int64_t j = static_cast<std::int64_t>(i) + s.off[k];
        if (j >= 0 && j < static_cast<std::int64_t>(nx)) {
          const R* xj = x.row(j);
          for (std::size_t m = 0; m < width; ++m) e[m] = Arith::separate(c, e[m], xj[m]);
        } else if (extend && half_extension<R>(x, static_cast<std::int64_t>(nx), j, bc, v)) {
          for (std::size_t m = 0; m < width; ++m) e[m] = Arith::separate(c, e[m], v[m]);
        }
      }
    }
  }

  static void edges(const Context& cx, StepForm form, std::size_t i, const View& t, std::size_t r0, std::size_t r1,
                    const View& x, std::size_t nx, R* v) {
    if (r1 <= r0) return;
    const bool extend = form == StepForm::Direct || form == StepForm::DirectNegated;
    by_width(t.width, [&](auto w) { edges<w()>(cx.taps(form, i), extend, t, r0, r1, x, nx, cx.bc, v); });
  }

  // Step i in form `form` on target rows [a, b) of t (length nt) from source
  // x (length nx); nd is the length of d.  The interior reads only inside
  // the source and goes to the path's loop, its first rows fused; the rows
  // around it are edges.  Every row comes out as a run over all rows would
  // compute it, so a step can also run a piece at a time.  A lane whose
  // elements follow each other runs the step's own code for lanes.
  static void step(const Context& cx, StepForm form, std::size_t i, const View& t, std::size_t nt, const View& x,
                   std::size_t nx, std::size_t nd, R* v, std::size_t a = 0, std::size_t b = SIZE_MAX) {
    b = std::min(b, nt);
    if (a >= b || nx == 0) return;
    const auto c = static_cast<std::ptrdiff_t>(cx.comps);
    if (const LaneStepFn<R> fn = cx.lane_step(form, i); fn && t.step == c && x.step == c && t.width == cx.comps) {
      if (!cx.lane || b - a <= PIECE) return fn(t.p, nt, x.p, nx, nd, cx.bc, a, b);
      in_pieces(cx, b - a, t.width, [&](std::size_t p0, std::size_t p1) {
        fn(t.p, nt, x.p, nx, nd, cx.bc, a + p0, a + p1);
      });
      return;
    }
    const auto [lo, hi] = interior_of(cx.taps(form, i), nt, nd);
    edges(cx, form, i, t, a, std::min(b, lo), x, nx, v);
    const std::size_t r0 = std::max(a, lo), r1 = std::min(b, hi);
    if (r1 > r0) {
      const InteriorFn<R> fn = cx.interior(form, i);
      const std::size_t fused_end = lo + cx.fused_rows(hi - lo);
      in_pieces(cx, r1 - r0, t.width, [&](std::size_t p0, std::size_t p1) {
        const std::size_t q0 = r0 + p0, q1 = r0 + p1;
        const std::size_t fused = fused_end > q0 ? std::min(fused_end, q1) - q0 : 0;
        fn(t.row(static_cast<std::int64_t>(q0)), t.step, x.row(static_cast<std::int64_t>(q0)), x.step, t.width,
           q1 - q0, fused);
      });
    }
    edges(cx, form, i, t, std::max({a, lo, hi}), b, x, nx, v);
  }

  // Step i as written (negated for the inverse) on its target's rows [a, b).
  static void direct_step(const Context& cx, const LiftingHalves<R>& h, std::size_t i, bool negate, R* v,
                          std::size_t a = 0, std::size_t b = SIZE_MAX) {
    const StepForm form = negate ? StepForm::DirectNegated : StepForm::Direct;
    if (cx.taps(form, i).target == Half::S)
      step(cx, form, i, h.s, h.ns, h.d, h.nd, h.nd, v, a, b);
    else
      step(cx, form, i, h.d, h.nd, h.s, h.ns, h.nd, v, a, b);
  }

  // ---- Transposed step (adjoint operations) -------------------------------

  // Carries the contributions that step s read at positions p in [p0, p1),
  // outside its source X, back into X through the extension's parts: t =
  // sum of c*T[p - o] in increasing index into T, each product and sum
  // rounded; then each part adds (or, for the adjoint of the inverse,
  // subtracts) w*t.  v holds room for one row.
  template <std::size_t Width>
  [[gnu::noinline]] static void scatters(const Taps& s, bool subtract, const View& X, std::size_t nX, const View& T,
                                         std::size_t nT, std::int64_t p0, std::int64_t p1, BoundaryCondition bc, R* v) {
    const std::size_t width = Width ? Width : X.width;
    for (std::int64_t p = p0; p < p1; ++p) {
      bool any = false;
      for (std::size_t r = 0; r < s.size; ++r) {
        const std::size_t k = s.size - 1 - r;  // decreasing offset = increasing index
        const std::int64_t q = p - s.off[k];
        if (q < 0 || q >= static_cast<std::int64_t>(nT)) continue;
        const R* tq = T.row(q);
        for (std::size_t m = 0; m < width; ++m) {
          const R prod = Arith::product(s.coef[k], tq[m]);
          v[m] = any ? v[m] + prod : prod;
        }
        any = true;
      }
      if (!any) continue;
      for (const auto& part : boundarys::get_parts<R>(bc, nX, p)) {
        R* e = X.row(static_cast<std::int64_t>(part.index));
        for (std::size_t m = 0; m < width; ++m) {
          const R contribution = part.weight ? *part.weight * v[m] : v[m];
          e[m] = subtract ? e[m] - contribution : e[m] + contribution;
        }
      }
    }
  }

  static void scatters(const Taps& s, bool subtract, const View& X, std::size_t nX, const View& T, std::size_t nT,
                       std::int64_t p0, std::int64_t p1, BoundaryCondition bc, R* v) {
    if (p1 > p0) by_width(X.width, [&](auto w) { scatters<w()>(s, subtract, X, nX, T, nT, p0, p1, bc, v); });
  }

  // The transpose of step i (negated for the adjoint of the inverse): left
  // scatter, gather, right scatter, in this order.
  static void transposed_step(const Context& cx, const LiftingHalves<R>& h, std::size_t i, bool negate, R* v) {
    const Taps& s = cx.taps(StepForm::Direct, i);
    const bool s_is_target = s.target == Half::S;
    const View& X = s_is_target ? h.d : h.s;
    const std::size_t nX = s_is_target ? h.nd : h.ns;
    const View& T = s_is_target ? h.s : h.d;
    const std::size_t nT = s_is_target ? h.ns : h.nd;
    scatters(s, negate, X, nX, T, nT, s.o_min(), 0, cx.bc, v);
    step(cx, negate ? StepForm::GatherNegated : StepForm::Gather, i, X, nX, T, nT, h.nd, v);
    const std::int64_t last = static_cast<std::int64_t>(nT) - 1 + s.o_max();
    scatters(s, negate, X, nX, T, nT, static_cast<std::int64_t>(nX), last + 1, cx.bc, v);
  }

  // Rows [a, b) of x (n rows) times k.
  static void scale(const Context& cx, const View& x, std::size_t n, R k, std::size_t a = 0,
                    std::size_t b = SIZE_MAX) {
    b = std::min(b, n);
    if (a >= b) return;
    if (x.step == static_cast<std::ptrdiff_t>(x.width)) {
      in_pieces(cx, b - a, x.width, [&](std::size_t p0, std::size_t p1) {
        cx.table->scale(x.row(static_cast<std::int64_t>(a + p0)), (p1 - p0) * x.width, k);
      });
      return;
    }
    for (std::size_t r = a; r < b; ++r) cx.table->scale(x.row(static_cast<std::int64_t>(r)), x.width, k);
  }

  // ---- Long lanes: the steps as a wavefront -----------------------------
  // Run one after another, the steps and scalings of a long lane each sweep
  // it through memory.  Here they advance together instead, a tile at a
  // time: stage k (a step or a scaling) stays lag(k) = k * reach rows behind
  // the front, so that it reads only rows the stages before it have finished
  // and that the stages after it have not reached yet.  The lane is cut into
  // segments that run this way side by side on the pool; the rows around
  // each cut, which need both neighbours, are finished afterwards, stage by
  // stage.  Every row is computed exactly as a sweep computes it.  Only
  // boundary rules that read near their own end qualify (Periodic and
  // Antireflect read the far end), and only the direct operations (the
  // adjoints scatter across edges).
  static constexpr std::size_t WAVE_TILE = 4096;        // rows per front advance
  static constexpr std::size_t WAVE_MIN_ROWS = 1 << 16;  // shorter lanes sweep
  static constexpr std::size_t WAVE_SEGMENT_ROWS = 1 << 17;

  static bool wavefront_applies(BoundaryCondition bc) {
    return bc != BoundaryCondition::Periodic && bc != BoundaryCondition::Antireflect;
  }

  // Stage k of the forward (or inverse) operation on rows [a, b): the
  // scalings and the steps in the order the operation runs them.
  static void wave_stage(const Context& cx, bool forward, std::size_t k, const LiftingHalves<R>& h, R* v,
                         std::size_t a, std::size_t b) {
    const std::size_t N = cx.plan.count;
    const R ks = cx.plan.ks, kd = cx.plan.kd;
    // Forward: steps 0 ... N-1, then s * ks and d * kd.  Inverse: s * kd and
    // d * ks, then the negated steps N-1 ... 0.
    const std::size_t first_step = forward ? 0 : 2;
    if (k < first_step || k >= first_step + N) {
      const bool on_s = forward ? k == N : k == 0;
      if (on_s) scale(cx, h.s, h.ns, forward ? ks : kd, a, b);
      else scale(cx, h.d, h.nd, forward ? kd : ks, a, b);
      return;
    }
    const std::size_t j = k - first_step;
    direct_step(cx, h, forward ? j : N - 1 - j, !forward, v, a, b);
  }

  // The operation on a lane's halves as a wavefront of `tile` rows, over
  // `segments` segments (at least one; fewer where the lane is short).
  static void run_wavefront(const Context& cx, bool forward, const LiftingHalves<R>& h, std::size_t tile,
                            std::size_t segments) {
    const std::size_t stages = cx.plan.count + 2;
    const std::size_t reach = cx.plan.reach;
    const std::size_t rows = h.ns;
    const std::size_t width = h.s.width;
    const auto lag = [&](std::size_t k) { return k * reach; };
    // Segments longer than every zone around a cut, and than the margin the
    // last one keeps from the lane's end.
    const std::size_t min_segment = 2 * lag(stages) + 2 * reach + tile;
    segments = std::max<std::size_t>(1, std::min(segments, rows / min_segment));
    const auto cut = [&](std::size_t j) { return j * rows / segments; };
    // The segments run on the pool already: no pieces within them.
    Context serial = cx;
    serial.lane = false;
    iter::pool::for_each_stretch(
        segments,
        [&](std::uint64_t j0, std::uint64_t j1) {
          std::vector<R> v(width);
          std::array<std::size_t, MAX_LIFTING_STEPS + 2> done{};
          for (std::uint64_t j = j0; j < j1; ++j) {
            const std::size_t begin = cut(j), end = cut(j + 1);
            const bool first = j == 0, last = j + 1 == segments;
            for (std::size_t k = 0; k < stages; ++k) done[k] = first ? 0 : begin + lag(k);
            // The front advances to `front` rows; the last pass takes every
            // stage to its upper bound.  The last segment stops its finite
            // fronts short of the lane's end, whose edges read back from it.
            const std::size_t stop = last ? (end > lag(stages) + 2 * reach ? end - lag(stages) - 2 * reach : 0) : end;
            for (std::size_t front = begin + tile;; front += tile) {
              const bool final = front >= stop;
              for (std::size_t k = 0; k < stages; ++k) {
                const std::size_t upper = last ? rows : end - lag(k);
                const std::size_t lim = final ? upper : std::min(upper, front > lag(k) ? front - lag(k) : 0);
                if (lim > done[k]) {
                  wave_stage(serial, forward, k, h, v.data(), done[k], lim);
                  done[k] = lim;
                }
              }
              if (final) break;
            }
          }
        },
        std::uint64_t{1} << 62);
    // The rows around each cut, stage by stage.
    if (segments > 1)
      iter::pool::for_each_stretch(
          segments - 1,
          [&](std::uint64_t j0, std::uint64_t j1) {
            std::vector<R> v(width);
            for (std::uint64_t j = j0 + 1; j < j1 + 1; ++j) {
              const std::size_t at = cut(j);
              for (std::size_t k = 1; k < stages; ++k) wave_stage(serial, forward, k, h, v.data(), at - lag(k), at + lag(k));
            }
          },
          std::uint64_t{1} << 62);
  }

  // The forward or inverse operation on a lane whose elements follow each
  // other and that needs no pieces: each step straight to its lane code.
  static void run_lane(const Context& cx, LiftingOp op, const LiftingHalves<R>& h) {
    const std::size_t N = cx.plan.count, c = cx.comps - 1;
    const auto& lane = cx.table->lane_steps[cx.plan.wavelet];
    const bool forward = op == LiftingOp::Forward;
    const auto f = static_cast<std::size_t>(forward ? StepForm::Direct : StepForm::DirectNegated);
    const auto scale = [&](R* x, std::size_t n, R k) { cx.table->scale(x, cx.comps * n, k); };
    if (!forward) {
      scale(h.s.p, h.ns, cx.plan.kd);
      scale(h.d.p, h.nd, cx.plan.ks);
    }
    for (std::size_t j = 0; j < N; ++j) {
      const std::size_t i = forward ? j : N - 1 - j;
      if (cx.plan.forms[f][i].target == Half::S) lane[f][i][c](h.s.p, h.ns, h.d.p, h.nd, h.nd, cx.bc, 0, h.ns);
      else lane[f][i][c](h.d.p, h.nd, h.s.p, h.ns, h.nd, cx.bc, 0, h.nd);
    }
    if (forward) {
      scale(h.s.p, h.ns, cx.plan.ks);
      scale(h.d.p, h.nd, cx.plan.kd);
    }
  }

  // The operation on halves h, one step after another; v holds room for one
  // row of a half.
  static void run_sweeps(const Context& cx, LiftingOp op, const LiftingHalves<R>& h, R* v) {
    const std::size_t N = cx.plan.count;
    const R ks = cx.plan.ks, kd = cx.plan.kd;
    // Forward and the adjoint of the inverse scale last; the others first.
    const bool scale_first = op == LiftingOp::Inverse || op == LiftingOp::AdjointForward;
    // Forward and its adjoint use (Ks, Kd); the inverse and its adjoint swap them.
    const bool swapped = op == LiftingOp::Inverse || op == LiftingOp::AdjointInverse;
    const auto scaling = [&] {
      scale(cx, h.s, h.ns, swapped ? kd : ks);
      scale(cx, h.d, h.nd, swapped ? ks : kd);
    };
    if (scale_first) scaling();
    for (std::size_t j = 0; j < N; ++j) {
      switch (op) {
        case LiftingOp::Forward: direct_step(cx, h, j, false, v); break;
        case LiftingOp::Inverse: direct_step(cx, h, N - 1 - j, true, v); break;
        case LiftingOp::AdjointForward: transposed_step(cx, h, N - 1 - j, false, v); break;
        case LiftingOp::AdjointInverse: transposed_step(cx, h, j, true, v); break;
      }
    }
    if (!scale_first) scaling();
  }

  static void run(const LiftingPlan<R>& plan, LiftingOp op, const LiftingHalves<R>& h, BoundaryCondition bc,
                  const LiftingRun& run) {
    const Family family = family_of(plan.wavelet);
    const bool lane = h.s.width == h.comps;
    const Context cx{plan,
                     run.path == BodyPath::Scalar ? table_of<BodyPath::Scalar>(family) : table_of<BodyPath::Vector>(family),
                     run.path, h.comps, lane, bc};
    if (op == LiftingOp::Forward || op == LiftingOp::Inverse) {
      // A rule that reads the far end would race with the segments that
      // write it, so even a forced wavefront refuses it.
      VORL_ASSERT(run.wave != LiftingRun::Wave::Always || wavefront_applies(bc),
                  "the lifting wavefront cannot run under a boundary condition that reads the lane's far end");
      const bool wave = run.wave == LiftingRun::Wave::Always ||
                        (run.wave == LiftingRun::Wave::Auto && lane && h.ns >= WAVE_MIN_ROWS && wavefront_applies(bc));
      if (wave) {
        const std::size_t segments =
            run.wave_segments ? run.wave_segments
                              : std::max<std::size_t>(
                                    1, std::min(h.ns / WAVE_SEGMENT_ROWS, 4 * iter::pool::current_num_threads()));
        run_wavefront(cx, op == LiftingOp::Forward, h, run.wave_tile ? run.wave_tile : WAVE_TILE, segments);
        return;
      }
    }
    const auto c = static_cast<std::ptrdiff_t>(h.comps);
    if ((op == LiftingOp::Forward || op == LiftingOp::Inverse) && lane && h.s.step == c && h.d.step == c &&
        h.ns <= PIECE && cx.lane_step(StepForm::Direct, 0))
      return run_lane(cx, op, h);
    R small[2];
    std::vector<R> large;
    R* v = small;
    if (h.s.width > 2) {
      large.resize(h.s.width);
      v = large.data();
    }
    run_sweeps(cx, op, h, v);
  }
};

template <class R>
void run_lifting(const LiftingPlan<R>& plan, LiftingOp op, const LiftingHalves<R>& h, BoundaryCondition bc,
                 const LiftingRun& run) {
  Engine<R>::run(plan, op, h, bc, run);
}

template <class T>
void run_lifting_checked(const LiftingPlan<component_t<T>>& plan, LiftingOp op, const std::source_location& where,
                         iter::Strip<T> s, iter::Strip<T> d, BoundaryCondition bc, const LiftingRun& run) {
  using R = component_t<T>;
  // Checked before any write, whichever path runs.
  if (!(s.len == d.len || s.len == d.len + 1) || s.lanes != d.lanes) [[unlikely]]
    incompatible_lengths(where);
  Engine<R>::run(plan, op, LiftingHalves<R>::of(s, d), bc, run);
}

}  // namespace vorl::lwt

// Compiles the engine for one real type, and its entries for the real and
// the complex element type made of it; one line per unit.
#define VORL_LIFTING_ENGINE(TYPE)                                                                             \
  template void vorl::lwt::run_lifting<TYPE>(const vorl::lwt::LiftingPlan<TYPE>&, vorl::lwt::LiftingOp,     \
                                             const vorl::lwt::LiftingHalves<TYPE>&,                            \
                                             vorl::boundarys::BoundaryCondition, const vorl::lwt::LiftingRun&); \
  VORL_LIFTING_ENTRIES(TYPE);                                                                                 \
  VORL_LIFTING_ENTRIES(std::complex<TYPE>)

#define VORL_LIFTING_ENTRIES(T)                                                                         \
  template void vorl::lwt::run_lifting_checked<T>(                                                     \
      const vorl::lwt::LiftingPlan<vorl::component_t<T>>&, vorl::lwt::LiftingOp, const std::source_location&, \
      vorl::iter::Strip<T>, vorl::iter::Strip<T>, vorl::boundarys::BoundaryCondition, const vorl::lwt::LiftingRun&)
