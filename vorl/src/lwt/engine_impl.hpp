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
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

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

// The two halves of a lane as runs of real components.
template <class R> struct Halves {
  R* s;
  std::size_t ns;
  R* d;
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

  // All taps of one component in the fused class; tap k reads x[C * off[k]].
  template <class S, std::size_t C, class R> static R fused_taps(R a, const R* x) {
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k)
      a = fused(S::coef[k], a, x[static_cast<std::ptrdiff_t>(C) * S::off[k]]);
    return a;
  }

  template <class S, std::size_t C, class R> static R separate_taps(R a, const R* x) {
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k)
      a = separate(S::coef[k], a, x[static_cast<std::ptrdiff_t>(C) * S::off[k]]);
    return a;
  }

  // ---- Extension of a half ------------------------------------------------

  // The value of the length-n half x (n >= 1) at j outside [0, n), written
  // component by component to v; false when there is none (Zero).  The
  // mirrors are followed one reflection at a time: j is never more than a few
  // step offsets away, so this beats any division.
  template <std::size_t C, class R>
  [[gnu::noinline]] static bool extension(const R* x, std::int64_t n, std::int64_t j,
                                          BoundaryCondition bc, R* v) {
    using BC = BoundaryCondition;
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
        for (std::size_t c = 0; c < C; ++c) {
          const R end = x[C * e + c];
          const R diff = left ? x[C * e2 + c] - end : end - x[C * e2 + c];
          v[c] = end + diff * factor;
        }
        return true;
      }
      case BC::Antireflect: {
        // (a x[0] + b x[n-1]) + sign x[m]: the extension parts in list order,
        // each product and sum rounded.
        const auto parts = boundarys::get_parts<R>(bc, static_cast<std::uint64_t>(n), j);
        for (std::size_t c = 0; c < C; ++c) {
          for (std::size_t k = 0; k < parts.size(); ++k) {
            const R sample = x[C * parts[k].index + c];
            const R term = parts[k].weight ? *parts[k].weight * sample : sample;
            v[c] = k == 0 ? term : v[c] + term;
          }
        }
        return true;
      }
    }
    for (std::size_t c = 0; c < C; ++c) v[c] = negate ? -x[C * j + c] : x[C * j + c];
    return true;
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
  // the extension (Extend) or is skipped (the gather of a transpose).
  template <class S, std::size_t C, bool Extend, class R>
  [[gnu::noinline]] static void edge(R* t, std::size_t i, const R* x, std::size_t nx,
                                     BoundaryCondition bc) {
    R* e = t + C * i;
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k) {
      const std::int64_t j = static_cast<std::int64_t>(i) + S::off[k];
      if (j >= 0 && j < static_cast<std::int64_t>(nx)) {
        for (std::size_t c = 0; c < C; ++c) e[c] = separate(S::coef[k], e[c], x[C * j + c]);
      } else if constexpr (Extend) {
        R v[C] = {};
        if (extension<C>(x, static_cast<std::int64_t>(nx), j, bc, v))
          for (std::size_t c = 0; c < C; ++c) e[c] = separate(S::coef[k], e[c], v[c]);
      }
    }
  }

  // Step S on target t (length nt) from source x (length nx); nd is the
  // length of d.  The interior [lo, hi) reads only inside the source and goes
  // to the path's loop; the elements around it are edges.
  template <class S, std::size_t C, bool Extend, class R>
  static void step(R* t, std::size_t nt, const R* x, std::size_t nx, std::size_t nd,
                   BoundaryCondition bc) {
    if (nt == 0 || nx == 0) return;
    constexpr int o_min = S::off[0];
    constexpr int o_max = S::off[S::K - 1];
    // An update step (target s) reads past d's end from o_max >= 0 on, a
    // predict step from o_max >= 1; the interior stops one or two short of
    // the first such index.
    constexpr bool right_edge = S::target == Half::S ? o_max >= 0 : o_max >= 1;
    const auto snt = static_cast<std::int64_t>(nt);
    const auto lo = static_cast<std::size_t>(std::min<std::int64_t>(snt, std::max(0, -o_min)));
    const auto hi = static_cast<std::size_t>(std::max<std::int64_t>(
        0, right_edge ? std::min<std::int64_t>(snt, static_cast<std::int64_t>(nd) - o_max - 1) : snt));
    for (std::size_t i = 0; i < lo; ++i) edge<S, C, Extend>(t, i, x, nx, bc);
    if (hi > lo) {
      R* ti = t + C * lo;
      const R* xi = x + C * lo;
      in_pieces(C * (hi - lo), [&](std::size_t j, std::size_t len) {
        Path::template interior<S, C>(ti + j, xi + j, len);
      });
    }
    for (std::size_t i = std::max(lo, hi); i < nt; ++i) edge<S, C, Extend>(t, i, x, nx, bc);
  }

  // ---- Transposed step (adjoint operations) -------------------------------

  // Carries the contributions that step S read at position p outside its
  // source X back into X through the extension's parts: t = sum of c*T[p - o]
  // in increasing index into T, each product and sum rounded; then each part
  // adds (or, for the adjoint of the inverse, subtracts) w*t.
  template <class S, std::size_t C, bool Subtract, class R>
  [[gnu::noinline]] static void scatter(R* X, std::size_t nX, const R* T, std::size_t nT, std::int64_t p,
                      BoundaryCondition bc) {
    R t[C] = {};
    bool any = false;
    #pragma GCC unroll 16
    for (std::size_t r = 0; r < S::K; ++r) {
      const std::size_t k = S::K - 1 - r;  // decreasing offset = increasing index
      const std::int64_t q = p - S::off[k];
      if (q < 0 || q >= static_cast<std::int64_t>(nT)) continue;
      for (std::size_t c = 0; c < C; ++c) {
        const R prod = product(S::coef[k], T[C * q + c]);
        t[c] = any ? t[c] + prod : prod;
      }
      any = true;
    }
    if (!any) return;
    for (const auto& part : boundarys::get_parts<R>(bc, nX, p)) {
      R* e = X + C * part.index;
      for (std::size_t c = 0; c < C; ++c) {
        const R contribution = part.weight ? *part.weight * t[c] : t[c];
        e[c] = Subtract ? e[c] - contribution : e[c] + contribution;
      }
    }
  }

  // The transpose of step I (negated for the adjoint of the inverse): left
  // scatter, gather, right scatter, in this order.
  template <class W, std::size_t I, bool Negate, std::size_t C, class R>
  static void transposed_step(const Halves<R>& h, BoundaryCondition bc) {
    using S = DirectStep<W, I, R, false>;
    using G = GatherStep<W, I, R, Negate>;
    constexpr bool s_is_target = S::target == Half::S;
    R* X = s_is_target ? h.d : h.s;
    const std::size_t nX = s_is_target ? h.nd : h.ns;
    const R* T = s_is_target ? h.s : h.d;
    const std::size_t nT = s_is_target ? h.ns : h.nd;
    for (std::int64_t p = S::off[0]; p < 0; ++p) scatter<S, C, Negate>(X, nX, T, nT, p, bc);
    step<G, C, false>(X, nX, T, nT, h.nd, bc);
    const std::int64_t last = static_cast<std::int64_t>(nT) - 1 + S::off[S::K - 1];
    for (auto p = static_cast<std::int64_t>(nX); p <= last; ++p)
      scatter<S, C, Negate>(X, nX, T, nT, p, bc);
  }

  template <class W, std::size_t I, bool Negate, std::size_t C, class R>
  static void direct_step(const Halves<R>& h, BoundaryCondition bc) {
    using S = DirectStep<W, I, R, Negate>;
    if constexpr (S::target == Half::S)
      step<S, C, true>(h.s, h.ns, h.d, h.nd, h.nd, bc);
    else
      step<S, C, true>(h.d, h.nd, h.s, h.ns, h.nd, bc);
  }

  template <std::size_t C, class R> static void scale(R* x, std::size_t n, R k) {
    in_pieces(C * n, [&](std::size_t j0, std::size_t len) {
      for (std::size_t j = j0; j < j0 + len; ++j) x[j] = x[j] * k;
    });
  }

  // ---- The four operations ------------------------------------------------

  // Lengths are checked by the caller (LiftingKernel) before any write.
  template <class W, LiftingOp Op, class T>
  static void run(std::span<T> s, std::span<T> d, const BoundaryCondition& bc_ref) {
    using R = component_t<T>;
    constexpr std::size_t C = components_v<T>;
    constexpr std::size_t N = step_count_v<W>;
    constexpr R ks = static_cast<R>(LiftingDefinition<W>::scale.ks);
    constexpr R kd = static_cast<R>(LiftingDefinition<W>::scale.kd);
    const Halves<R> h{reinterpret_cast<R*>(s.data()), s.size(), reinterpret_cast<R*>(d.data()),
                      d.size()};
    const BoundaryCondition bc = bc_ref;
    const auto steps = [&]<std::size_t... I>(std::index_sequence<I...>) {
      if constexpr (Op == LiftingOp::Forward) {
        (direct_step<W, I, false, C>(h, bc), ...);
      } else if constexpr (Op == LiftingOp::Inverse) {
        (direct_step<W, N - 1 - I, true, C>(h, bc), ...);
      } else if constexpr (Op == LiftingOp::AdjointForward) {
        (transposed_step<W, N - 1 - I, false, C>(h, bc), ...);
      } else {
        (transposed_step<W, I, true, C>(h, bc), ...);
      }
    };
    // Forward and the adjoint of the inverse scale last; the others first.
    constexpr bool scale_first = Op == LiftingOp::Inverse || Op == LiftingOp::AdjointForward;
    // Forward and its adjoint use (Ks, Kd); the inverse and its adjoint swap them.
    constexpr bool swapped = Op == LiftingOp::Inverse || Op == LiftingOp::AdjointInverse;
    const auto scaling = [&] {
      scale<C>(h.s, h.ns, swapped ? kd : ks);
      scale<C>(h.d, h.nd, swapped ? ks : kd);
    };
    if constexpr (scale_first) scaling();
    steps(std::make_index_sequence<N>{});
    if constexpr (!scale_first) scaling();
  }
};

}  // namespace vorl::lwt
