#pragma once
// The steps of a lifting definition in the forms the operations run them,
// and a wavelet's plan: the compile-time table of those steps and its scale
// pair, as the engine reads it at run time.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "../wavelets.hpp"
#include "definitions.hpp"

namespace vorl::lwt {

// The Wavelet value of marker type W.
template <class W> constexpr std::size_t wavelet_index() {
  std::size_t index = WAVELET_COUNT;
  for_each_wavelet([&]<class V>(std::size_t k) {
    if (std::is_same_v<V, W>) index = k;
  });
  return index;
}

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

template <class S> struct is_direct_step : std::false_type {};
template <class W, std::size_t I, class R, bool Negate>
struct is_direct_step<DirectStep<W, I, R, Negate>> : std::true_type {};
template <class S> inline constexpr bool is_direct_step_v = is_direct_step<S>::value;

// The forms a step runs in: as written (forward), negated (inverse), and the
// gathers of its transpose (adjoints).
enum class StepForm : std::uint8_t { Direct, DirectNegated, Gather, GatherNegated };
inline constexpr std::size_t STEP_FORM_COUNT = 4;

template <class W, StepForm Form, std::size_t I, class R>
using StepOf = std::conditional_t<Form == StepForm::Direct || Form == StepForm::DirectNegated,
                                  DirectStep<W, I, R, Form == StepForm::DirectNegated>,
                                  GatherStep<W, I, R, Form == StepForm::GatherNegated>>;

// One step form as data: its target half and its taps.
template <class R> struct TapsView {
  Half target;
  std::size_t size;
  const R* coef;
  const int* off;  // increasing
  constexpr int o_min() const { return off[0]; }
  constexpr int o_max() const { return off[size - 1]; }
};

inline constexpr std::size_t MAX_LIFTING_STEPS = 11;

// A wavelet's steps in every form, its scale pair in precision R, and how
// far its taps reach.
template <class R> struct LiftingPlan {
  std::size_t wavelet;  // Wavelet value
  std::size_t count;    // steps
  std::array<std::array<TapsView<R>, MAX_LIFTING_STEPS>, STEP_FORM_COUNT> forms;
  R ks, kd;
  std::size_t reach;  // largest |offset| of any tap, plus 2
};

template <class S, class R> constexpr TapsView<R> taps_view() { return {S::target, S::K, S::coef.data(), S::off.data()}; }

template <class W, class R> constexpr LiftingPlan<R> make_plan(std::size_t wavelet) {
  constexpr std::size_t N = step_count_v<W>;
  static_assert(N <= MAX_LIFTING_STEPS);
  LiftingPlan<R> plan{wavelet, N, {}, static_cast<R>(LiftingDefinition<W>::scale.ks),
                      static_cast<R>(LiftingDefinition<W>::scale.kd), 0};
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((plan.forms[0][I] = taps_view<StepOf<W, StepForm::Direct, I, R>, R>()), ...);
    ((plan.forms[1][I] = taps_view<StepOf<W, StepForm::DirectNegated, I, R>, R>()), ...);
    ((plan.forms[2][I] = taps_view<StepOf<W, StepForm::Gather, I, R>, R>()), ...);
    ((plan.forms[3][I] = taps_view<StepOf<W, StepForm::GatherNegated, I, R>, R>()), ...);
  }(std::make_index_sequence<N>{});
  for (std::size_t i = 0; i < N; ++i) {
    const auto& t = plan.forms[0][i];
    const std::size_t lo = static_cast<std::size_t>(t.o_min() < 0 ? -t.o_min() : t.o_min());
    const std::size_t hi = static_cast<std::size_t>(t.o_max() < 0 ? -t.o_max() : t.o_max());
    plan.reach = std::max({plan.reach, lo, hi});
  }
  plan.reach += 2;
  return plan;
}

// The plan of wavelet W (which has a lifting definition) in precision R.
template <class W, class R> struct PlanOf {
  static constexpr LiftingPlan<R> plan = make_plan<W, R>(wavelet_index<W>());
};

}  // namespace vorl::lwt
