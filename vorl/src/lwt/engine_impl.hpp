#pragma once
// The one generic lifting engine.  The body units of vorl/src/lwt/<family>/
// include it through exactly one of scalar_path.hpp and vector_path.hpp, which
// supply the interior loop.
//
// Every helper is a member of Engine<Path>, so the scalar and the vector
// instances never share a symbol: a vector-compiled copy can never be linked
// into the scalar path.
//
// Complex elements are handled as C = 2 interleaved real components: a step's
// interior over elements [lo, hi) is one run of C * (hi - lo) components, with
// every tap offset scaled by C.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "../iter/strip.hpp"

#include "../iter/pool.hpp"
#include "engine.hpp"

namespace vorl::lwt {

using boundarys::BoundaryCondition;

constexpr Half other(Half h) { return h == Half::S ? Half::D : Half::S; }

template <class W>
inline constexpr std::size_t step_count_v =
    std::tuple_size_v<std::remove_cvref_t<decltype(LiftingDefinition<W>::steps)>>;

// Step I of W's definition with its coefficients in precision R, negated for
// the inverse operation.  Evaluated with the extension of its source half.
template <class W, std::size_t I, class R, bool Negate> struct DirectStep {
  static constexpr auto def = std::get<I>(LiftingDefinition<W>::steps);
  static constexpr std::size_t K = std::remove_cvref_t<decltype(def)>::size();
  static_assert(well_formed(def), "tap offsets must be distinct and increasing");
  static constexpr Half target = def.target;
  static constexpr std::array<R, K> coef = [] {
    std::array<R, K> c{};
    for (std::size_t k = 0; k < K; ++k) c[k] = static_cast<R>(Negate ? -def.taps[k].coef : def.taps[k].coef);
    return c;
  }();
  static constexpr std::array<int, K> off = [] {
    std::array<int, K> o{};
    for (std::size_t k = 0; k < K; ++k) o[k] = def.taps[k].offset;
    return o;
  }();
};

// The gather of step I's transpose: it writes the step's source half from its
// target half, with the taps reversed and their offsets negated (so offsets
// still increase), coefficients negated for the adjoint of the inverse.
template <class W, std::size_t I, class R, bool Negate> struct GatherStep {
  using Step = DirectStep<W, I, R, Negate>;
  static constexpr std::size_t K = Step::K;
  static constexpr Half target = other(Step::target);
  static constexpr std::array<R, K> coef = [] {
    std::array<R, K> c{};
    for (std::size_t k = 0; k < K; ++k) c[k] = Step::coef[K - 1 - k];
    return c;
  }();
  static constexpr std::array<int, K> off = [] {
    std::array<int, K> o{};
    for (std::size_t k = 0; k < K; ++k) o[k] = -Step::off[K - 1 - k];
    return o;
  }();
};

// Where the engine finds component c of element i of a half.  A lane half:
// its elements next to each other, C components each.  A strip half: the
// halves of `lanes` adjacent lanes, one row of lanes * C components per
// element, rows `step` components apart.  Rounding classes are chosen per
// element, so every component of a row shares its element's class.
template <class R, std::size_t C> struct LaneHalf {
  R* p;
  static constexpr std::size_t components = C;
  static constexpr std::size_t width() { return C; }
  R* row(std::int64_t i) const { return p + static_cast<std::int64_t>(C) * i; }
  R& operator()(std::int64_t i, std::size_t c) const { return row(i)[c]; }
};

template <class R, std::size_t C> struct StripHalf {
  R* p;
  std::ptrdiff_t step;
  std::size_t channels;
  static constexpr std::size_t components = C;
  std::size_t width() const { return channels; }
  R* row(std::int64_t i) const { return p + step * i; }
  R& operator()(std::int64_t i, std::size_t c) const { return row(i)[c]; }
};

// The two halves of a lane, or of a strip of lanes.
template <class L> struct Halves {
  L s;
  std::size_t ns;
  L d;
  std::size_t nd;
};

template <class Path> struct Engine {
  // ---- Arithmetic of one tap ----------------------------------------------
  // The tap loops run over a step's constant arrays; unrolled, they fold
  // every coefficient and offset into the code, the +-1 tests too.

  // Fused class: a + c*v with one rounding.
  template <class R> static R fused(R c, R a, R v) {
    if (c == R(1)) return a + v;
    if (c == R(-1)) return a - v;
    return std::fma(c, v, a);
  }

  // The rounded product c*v (exact for c = +-1).
  template <class R> static R product(R c, R v) {
    if (c == R(1)) return v;
    if (c == R(-1)) return -v;
    return c * v;
  }

  // Separate class: the product rounded, then the sum rounded.
  template <class R> static R separate(R c, R a, R v) { return a + product(c, v); }

  // All taps of one component in the fused class; tap k reads x[step * off[k]].
  template <class S, std::ptrdiff_t C, class R> static R fused_taps(R a, const R* x, std::ptrdiff_t step = C) {
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k) a = fused(S::coef[k], a, x[step * S::off[k]]);
    return a;
  }

  template <class S, std::ptrdiff_t C, class R> static R separate_taps(R a, const R* x, std::ptrdiff_t step = C) {
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k) a = separate(S::coef[k], a, x[step * S::off[k]]);
    return a;
  }

  // ---- Extension of a half ------------------------------------------------

  // The value of the length-n half x (n >= 1) at j outside [0, n), written
  // component by component to v; false when there is none (Zero).  The
  // mirrors are followed one reflection at a time: j is never more than a few
  // step offsets away, so this beats any division.
  template <class L, class R>
  [[gnu::noinline]] static bool extension(const L& x, std::int64_t n, std::int64_t j, BoundaryCondition bc,
                                          R* v) {
    using BC = BoundaryCondition;
    const std::size_t width = x.width();
    bool negate = false;
    switch (bc) {
      case BC::Zero:
        return false;
      case BC::Periodic:
        while (j < 0) j += n;
        while (j >= n) j -= n;
        break;
      case BC::Constant:
        j = j < 0 ? 0 : n - 1;
        break;
      case BC::Symmetric:
      case BC::Antisymmetric:
        while (j < 0 || j >= n) {
          j = j < 0 ? -j - 1 : 2 * n - 1 - j;
          negate = !negate;
        }
        negate = negate && bc == BC::Antisymmetric;
        break;
      case BC::Reflect:
        while (n > 1 && (j < 0 || j >= n)) j = j < 0 ? -j : 2 * n - 2 - j;
        if (n == 1) j = 0;
        break;
      case BC::Smooth: {
        if (n == 1) {
          j = 0;
          break;
        }
        // End sample + (difference * distance), each operation rounded.
        const bool left = j < 0;
        const std::int64_t e = left ? 0 : n - 1, e2 = left ? 1 : n - 2;
        const R factor = static_cast<R>(left ? j : j - n + 1);
        for (std::size_t c = 0; c < width; ++c) {
          const R end = x(e, c);
          const R diff = left ? x(e2, c) - end : end - x(e2, c);
          v[c] = end + diff * factor;
        }
        return true;
      }
      case BC::Antireflect: {
        // (a x[0] + b x[n-1]) + sign x[m]: the extension parts in list order,
        // each product and sum rounded.
        const auto parts = boundarys::get_parts<R>(bc, static_cast<std::uint64_t>(n), j);
        for (std::size_t c = 0; c < width; ++c) {
          for (std::size_t k = 0; k < parts.size(); ++k) {
            const R sample = x(static_cast<std::int64_t>(parts[k].index), c);
            const R term = parts[k].weight ? *parts[k].weight * sample : sample;
            v[c] = k == 0 ? term : v[c] + term;
          }
        }
        return true;
      }
    }
    for (std::size_t c = 0; c < width; ++c) v[c] = negate ? -x(j, c) : x(j, c);
    return true;
  }

  template <std::size_t C, class R>
  static bool extension(const R* x, std::int64_t n, std::int64_t j, BoundaryCondition bc, R* v) {
    return extension(LaneHalf<R, C>{const_cast<R*>(x)}, n, j, bc, v);
  }

  // ---- Long runs on the worker pool -------------------------------------
  // A lane of millions of samples (a 1-d array) is one job of its pass; its
  // steps and scalings then split over the workers.  Every piece but the
  // last is a whole number of 128-bit groups from the run's start, so each
  // component keeps its rounding class: f(j, len) computes components
  // [j, j + len) exactly as one call over the whole run would.
  static constexpr std::size_t PIECE = std::size_t{1} << 15;  // components

  template <class F> static void in_pieces(std::size_t n, const F& f) {
    if (n <= PIECE) {
      f(0, n);
      return;
    }
    iter::pool::for_each_stretch(
        (n + PIECE - 1) / PIECE,
        [&](std::uint64_t b, std::uint64_t e) { f(b * PIECE, std::min<std::size_t>(n, e * PIECE) - b * PIECE); },
        PIECE);
  }

  // ---- One lifting step ---------------------------------------------------
  // Edges, extensions and scatters touch a few elements per step: they stay
  // out of line, so that each instance is mostly its interior loops.

  // Edge element i of target t: separate class; a tap outside the source reads
  // the extension (Extend) or is skipped (the gather of a transpose).  v holds
  // room for one element of the half.
  template <class S, bool Extend, class L, class R>
  [[gnu::noinline]] static void edge(const L& t, std::size_t i, const L& x, std::size_t nx, BoundaryCondition bc,
                                     R* v) {
    R* e = t.row(static_cast<std::int64_t>(i));
    const std::size_t width = t.width();
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k) {
      const std::int64_t j = static_cast<std::int64_t>(i) + S::off[k];
      if (j >= 0 && j < static_cast<std::int64_t>(nx)) {
        const R* xj = x.row(j);
        for (std::size_t c = 0; c < width; ++c) e[c] = separate(S::coef[k], e[c], xj[c]);
      } else if constexpr (Extend) {
        if (extension(x, static_cast<std::int64_t>(nx), j, bc, v))
          for (std::size_t c = 0; c < width; ++c) e[c] = separate(S::coef[k], e[c], v[c]);
      }
    }
  }

  // The interior elements [0, n) of a step: a lane's components run on the
  // path's loop; a strip's rows take the class their element has in a lane
  // of the same length.
  template <class S, class R, std::size_t C>
  static void interior(const LaneHalf<R, C>& t, const LaneHalf<R, C>& x, std::size_t n) {
    in_pieces(C * n, [&](std::size_t j, std::size_t len) {
      Path::template interior<S, C>(t.p + j, static_cast<const R*>(x.p) + j, len);
    });
  }
  template <class S, class R, std::size_t C>
  static void interior(const StripHalf<R, C>& t, const StripHalf<R, C>& x, std::size_t n) {
    const std::size_t fused = Path::template fused_components<R>(C * n) / C;
    for (std::size_t i = 0; i < n; ++i) {
      const auto row = static_cast<std::int64_t>(i);
      if (i < fused) Path::template strip_row<S, true>(t.row(row), x.row(row), x.step, t.channels);
      else Path::template strip_row<S, false>(t.row(row), x.row(row), x.step, t.channels);
    }
  }

  // The interior [lo, hi) of step S on a target of nt elements, nd the
  // length of d.  An update step (target s) reads past d's end from
  // o_max >= 0 on, a predict step from o_max >= 1; the interior stops one or
  // two short of the first such index.
  template <class S> static std::pair<std::size_t, std::size_t> interior_of(std::size_t nt, std::size_t nd) {
    constexpr int o_min = S::off[0];
    constexpr int o_max = S::off[S::K - 1];
    constexpr bool right_edge = S::target == Half::S ? o_max >= 0 : o_max >= 1;
    const auto snt = static_cast<std::int64_t>(nt);
    const auto lo = static_cast<std::size_t>(std::min<std::int64_t>(snt, std::max(0, -o_min)));
    const auto hi = static_cast<std::size_t>(std::max<std::int64_t>(
        0, right_edge ? std::min<std::int64_t>(snt, static_cast<std::int64_t>(nd) - o_max - 1) : snt));
    return {lo, hi};
  }

  // Step S on target t (length nt) from source x (length nx); nd is the
  // length of d.  The interior reads only inside the source and goes to the
  // path's loop; the elements around it are edges.
  template <class S, bool Extend, class L, class R>
  static void step(const L& t, std::size_t nt, const L& x, std::size_t nx, std::size_t nd, BoundaryCondition bc,
                   R* v) {
    if (nt == 0 || nx == 0) return;
    const auto [lo, hi] = interior_of<S>(nt, nd);
    for (std::size_t i = 0; i < lo; ++i) edge<S, Extend>(t, i, x, nx, bc, v);
    if (hi > lo) {
      L ti = t, xi = x;
      ti.p = t.row(static_cast<std::int64_t>(lo));
      xi.p = x.row(static_cast<std::int64_t>(lo));
      interior<S>(ti, xi, hi - lo);
    }
    for (std::size_t i = std::max(lo, hi); i < nt; ++i) edge<S, Extend>(t, i, x, nx, bc, v);
  }

  // Step S on target rows [a, b) only (a lane's halves): every row as step()
  // computes it, edges and rounding classes included, so that a step can run
  // a piece at a time.
  template <class S, bool Extend, class R, std::size_t C>
  static void step_rows(const LaneHalf<R, C>& t, std::size_t nt, const LaneHalf<R, C>& x, std::size_t nx,
                        std::size_t nd, BoundaryCondition bc, R* v, std::size_t a, std::size_t b) {
    b = std::min(b, nt);
    if (a >= b || nx == 0) return;
    const auto [lo, hi] = interior_of<S>(nt, nd);
    for (std::size_t i = a; i < std::min(b, lo); ++i) edge<S, Extend>(t, i, x, nx, bc, v);
    if (hi > lo) {
      // Rows [lo, lo + fused) are fused, the rest of the interior separate.
      const std::size_t fused = lo + Path::template fused_components<R>(C * (hi - lo)) / C;
      const std::size_t f0 = std::max(a, lo), f1 = std::min({b, hi, fused});
      if (f1 > f0) {
        const std::size_t n = C * (f1 - f0), whole = n - n % (16 / sizeof(R));
        R* tp = t.row(static_cast<std::int64_t>(f0));
        const R* xp = x.row(static_cast<std::int64_t>(f0));
        Path::template interior<S, C>(tp, xp, whole);
        for (std::size_t j = whole; j < n; ++j) tp[j] = fused_taps<S, C>(tp[j], xp + j);
      }
      const std::size_t s0 = std::max({a, lo, fused}), s1 = std::min(b, hi);
      for (std::size_t i = s0; i < s1; ++i) {
        R* tp = t.row(static_cast<std::int64_t>(i));
        const R* xp = x.row(static_cast<std::int64_t>(i));
        for (std::size_t c = 0; c < C; ++c) tp[c] = separate_taps<S, C>(tp[c], xp + c);
      }
    }
    for (std::size_t i = std::max({a, lo, hi}); i < b; ++i) edge<S, Extend>(t, i, x, nx, bc, v);
  }

  // ---- Transposed step (adjoint operations) -------------------------------

  // Carries the contributions that step S read at position p outside its
  // source X back into X through the extension's parts: t = sum of c*T[p - o]
  // in increasing index into T, each product and sum rounded; then each part
  // adds (or, for the adjoint of the inverse, subtracts) w*t.  v holds room
  // for one element.
  template <class S, bool Subtract, class L, class R>
  [[gnu::noinline]] static void scatter(const L& X, std::size_t nX, const L& T, std::size_t nT, std::int64_t p,
                                        BoundaryCondition bc, R* v) {
    const std::size_t width = X.width();
    bool any = false;
    #pragma GCC unroll 16
    for (std::size_t r = 0; r < S::K; ++r) {
      const std::size_t k = S::K - 1 - r;  // decreasing offset = increasing index
      const std::int64_t q = p - S::off[k];
      if (q < 0 || q >= static_cast<std::int64_t>(nT)) continue;
      const R* tq = T.row(q);
      for (std::size_t c = 0; c < width; ++c) {
        const R prod = product(S::coef[k], tq[c]);
        v[c] = any ? v[c] + prod : prod;
      }
      any = true;
    }
    if (!any) return;
    for (const auto& part : boundarys::get_parts<R>(bc, nX, p)) {
      R* e = X.row(static_cast<std::int64_t>(part.index));
      for (std::size_t c = 0; c < width; ++c) {
        const R contribution = part.weight ? *part.weight * v[c] : v[c];
        e[c] = Subtract ? e[c] - contribution : e[c] + contribution;
      }
    }
  }

  // The transpose of step I (negated for the adjoint of the inverse): left
  // scatter, gather, right scatter, in this order.
  template <class W, std::size_t I, bool Negate, class L, class R>
  static void transposed_step(const Halves<L>& h, BoundaryCondition bc, R* v) {
    using S = DirectStep<W, I, R, false>;
    using G = GatherStep<W, I, R, Negate>;
    constexpr bool s_is_target = S::target == Half::S;
    const L& X = s_is_target ? h.d : h.s;
    const std::size_t nX = s_is_target ? h.nd : h.ns;
    const L& T = s_is_target ? h.s : h.d;
    const std::size_t nT = s_is_target ? h.ns : h.nd;
    for (std::int64_t p = S::off[0]; p < 0; ++p) scatter<S, Negate>(X, nX, T, nT, p, bc, v);
    step<G, false>(X, nX, T, nT, h.nd, bc, v);
    const std::int64_t last = static_cast<std::int64_t>(nT) - 1 + S::off[S::K - 1];
    for (auto p = static_cast<std::int64_t>(nX); p <= last; ++p) scatter<S, Negate>(X, nX, T, nT, p, bc, v);
  }

  template <class W, std::size_t I, bool Negate, class L, class R>
  static void direct_step(const Halves<L>& h, BoundaryCondition bc, R* v) {
    using S = DirectStep<W, I, R, Negate>;
    if constexpr (S::target == Half::S)
      step<S, true>(h.s, h.ns, h.d, h.nd, h.nd, bc, v);
    else
      step<S, true>(h.d, h.nd, h.s, h.ns, h.nd, bc, v);
  }

  template <class R, std::size_t C> static void scale(const LaneHalf<R, C>& x, std::size_t n, R k) {
    in_pieces(C * n, [&](std::size_t j0, std::size_t len) {
      for (std::size_t j = j0; j < j0 + len; ++j) x.p[j] = x.p[j] * k;
    });
  }
  template <class R, std::size_t C> static void scale(const StripHalf<R, C>& x, std::size_t n, R k) {
    for (std::size_t i = 0; i < n; ++i) {
      R* row = x.row(static_cast<std::int64_t>(i));
      for (std::size_t c = 0; c < x.channels; ++c) row[c] = row[c] * k;
    }
  }

// ---- The four operations ------------------------------------------------

  // ---- Long lanes: the steps as a wavefront -----------------------------
  // Run one after another, the steps and scalings of a long lane each sweep
  // it through memory.  Here they advance together instead, a tile at a
  // time: stage k (a step or a scaling) stays lag(k) = k * REACH rows behind
  // the front, so that it reads only rows the stages before it have finished
  // and that the stages after it have not reached yet.  The lane is cut into
  // segments that run this way side by side on the pool; the rows around
  // each cut, which need both neighbours, are finished afterwards, stage by
  // stage.  Every row is computed exactly as step() computes it.  Only
  // boundary rules that read near their own end qualify (Periodic and
  // Antireflect read the far end), and only the direct operations (the
  // adjoints scatter across edges).
  static constexpr std::size_t WAVE_TILE = 4096;        // rows per front advance
  static constexpr std::size_t WAVE_MIN_ROWS = 1 << 16;  // shorter lanes sweep
  static constexpr std::size_t WAVE_SEGMENT_ROWS = 1 << 17;

  static bool wavefront_applies(BoundaryCondition bc) {
    return bc != BoundaryCondition::Periodic && bc != BoundaryCondition::Antireflect;
  }

  template <class W> static constexpr std::size_t wave_reach() {
    std::size_t r = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((r = std::max<std::size_t>({r, static_cast<std::size_t>(std::abs(std::get<I>(LiftingDefinition<W>::steps).o_min())),
                                   static_cast<std::size_t>(std::abs(std::get<I>(LiftingDefinition<W>::steps).o_max()))})),
       ...);
    }(std::make_index_sequence<step_count_v<W>>{});
    return r + 2;
  }

  // Stage k of operation Op on rows [a, b): the scalings and the steps in
  // the order the operation runs them.
  template <class W, LiftingOp Op, class R, std::size_t C>
  static void wave_stage(std::size_t k, const Halves<LaneHalf<R, C>>& h, BoundaryCondition bc, R* v, std::size_t a,
                         std::size_t b) {
    constexpr std::size_t N = step_count_v<W>;
    constexpr R ks = static_cast<R>(LiftingDefinition<W>::scale.ks);
    constexpr R kd = static_cast<R>(LiftingDefinition<W>::scale.kd);
    constexpr bool forward = Op == LiftingOp::Forward;
    const auto scale_rows = [&](const LaneHalf<R, C>& x, std::size_t n, R f) {
      for (std::size_t j = C * std::min(a, n); j < C * std::min(b, n); ++j) x.p[j] = x.p[j] * f;
    };
    // Forward: steps 0 ... N-1, then s * ks and d * kd.  Inverse: s * kd and
    // d * ks, then the negated steps N-1 ... 0.
    const std::size_t first_step = forward ? 0 : 2;
    if (k < first_step || k >= first_step + N) {
      const bool on_s = forward ? k == N : k == 0;
      if (on_s) scale_rows(h.s, h.ns, forward ? ks : kd);
      else scale_rows(h.d, h.nd, forward ? kd : ks);
      return;
    }
    const std::size_t j = k - first_step;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((j == I ? wave_step<W, forward ? I : N - 1 - I, !forward>(h, bc, v, a, b) : void()), ...);
    }(std::make_index_sequence<N>{});
  }

  template <class W, std::size_t I, bool Negate, class R, std::size_t C>
  static void wave_step(const Halves<LaneHalf<R, C>>& h, BoundaryCondition bc, R* v, std::size_t a, std::size_t b) {
    using S = DirectStep<W, I, R, Negate>;
    if constexpr (S::target == Half::S)
      step_rows<S, true>(h.s, h.ns, h.d, h.nd, h.nd, bc, v, a, b);
    else
      step_rows<S, true>(h.d, h.nd, h.s, h.ns, h.nd, bc, v, a, b);
  }

  // The operation on a lane's halves as a wavefront of `tile` rows, over
  // `segments` segments (at least one; fewer where the lane is short).
  template <class W, LiftingOp Op, class R, std::size_t C>
  static void run_wavefront(const Halves<LaneHalf<R, C>>& h, BoundaryCondition bc, std::size_t tile,
                            std::size_t segments) {
    constexpr std::size_t stages = step_count_v<W> + 2;
    constexpr std::size_t reach = wave_reach<W>();
    const std::size_t rows = h.ns;
    const auto lag = [](std::size_t k) { return k * reach; };
    // Segments longer than every zone around a cut, and than the margin the
    // last one keeps from the lane's end.
    const std::size_t min_segment = 2 * lag(stages) + 2 * reach + tile;
    segments = std::max<std::size_t>(1, std::min(segments, rows / min_segment));
    const auto cut = [&](std::size_t j) { return j * rows / segments; };
    iter::pool::for_each_stretch(
        segments,
        [&](std::uint64_t j0, std::uint64_t j1) {
          R v[C] = {};
          for (std::uint64_t j = j0; j < j1; ++j) {
            const std::size_t begin = cut(j), end = cut(j + 1);
            const bool first = j == 0, last = j + 1 == segments;
            std::array<std::size_t, stages> done{};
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
                  wave_stage<W, Op>(k, h, bc, v, done[k], lim);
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
            R v[C] = {};
            for (std::uint64_t j = j0 + 1; j < j1 + 1; ++j) {
              const std::size_t at = cut(j);
              for (std::size_t k = 1; k < stages; ++k) wave_stage<W, Op>(k, h, bc, v, at - lag(k), at + lag(k));
            }
          },
          std::uint64_t{1} << 62);
  }

  // The operation on halves h; v holds room for one element of a half.
  template <class W, LiftingOp Op, class L, class R>
  static void run_halves(const Halves<L>& h, const BoundaryCondition& bc_ref, R* v) {
    constexpr std::size_t N = step_count_v<W>;
    constexpr R ks = static_cast<R>(LiftingDefinition<W>::scale.ks);
    constexpr R kd = static_cast<R>(LiftingDefinition<W>::scale.kd);
    const BoundaryCondition bc = bc_ref;
    const auto steps = [&]<std::size_t... I>(std::index_sequence<I...>) {
      if constexpr (Op == LiftingOp::Forward) {
        (direct_step<W, I, false>(h, bc, v), ...);
      } else if constexpr (Op == LiftingOp::Inverse) {
        (direct_step<W, N - 1 - I, true>(h, bc, v), ...);
      } else if constexpr (Op == LiftingOp::AdjointForward) {
        (transposed_step<W, N - 1 - I, false>(h, bc, v), ...);
      } else {
        (transposed_step<W, I, true>(h, bc, v), ...);
      }
    };
    // Forward and the adjoint of the inverse scale last; the others first.
    constexpr bool scale_first = Op == LiftingOp::Inverse || Op == LiftingOp::AdjointForward;
    // Forward and its adjoint use (Ks, Kd); the inverse and its adjoint swap them.
    constexpr bool swapped = Op == LiftingOp::Inverse || Op == LiftingOp::AdjointInverse;
    const auto scaling = [&] {
      scale(h.s, h.ns, swapped ? kd : ks);
      scale(h.d, h.nd, swapped ? ks : kd);
    };
    if constexpr (scale_first) scaling();
    steps(std::make_index_sequence<N>{});
    if constexpr (!scale_first) scaling();
  }

  // Lengths are checked by the caller (LiftingKernel) before any write.
  template <class W, LiftingOp Op, class T>
  static void run(std::span<T> s, std::span<T> d, const BoundaryCondition& bc) {
    using R = component_t<T>;
    constexpr std::size_t C = components_v<T>;
    using L = LaneHalf<R, C>;
    const Halves<L> h{L{reinterpret_cast<R*>(s.data())}, s.size(), L{reinterpret_cast<R*>(d.data())}, d.size()};
    if constexpr (Op == LiftingOp::Forward || Op == LiftingOp::Inverse) {
      if (s.size() >= WAVE_MIN_ROWS && wavefront_applies(bc)) {
        const std::size_t segments = std::max<std::size_t>(
            1, std::min(s.size() / WAVE_SEGMENT_ROWS, 4 * iter::pool::current_num_threads()));
        run_wavefront<W, Op>(h, bc, WAVE_TILE, segments);
        return;
      }
    }
    R v[C] = {};
    run_halves<W, Op>(h, bc, v);
  }

  // The same operation on every lane of two strips, the halves of their
  // lanes (lengths checked by the caller).
  template <class W, LiftingOp Op, class T>
  static void run_strips(iter::Strip<T> s, iter::Strip<T> d, const BoundaryCondition& bc) {
    using R = component_t<T>;
    constexpr std::size_t C = components_v<T>;
    using L = StripHalf<R, C>;
    const std::size_t channels = C * s.lanes;
    std::vector<R> v(channels);
    run_halves<W, Op>(Halves<L>{L{reinterpret_cast<R*>(s.data), static_cast<std::ptrdiff_t>(C) * s.step, channels},
                                s.len,
                                L{reinterpret_cast<R*>(d.data), static_cast<std::ptrdiff_t>(C) * d.step, channels},
                                d.len},
                      bc, v.data());
  }
};

}  // namespace vorl::lwt
