#pragma once
// The notation every wavelet's lifting definition is written in: an ordered
// list of steps, each a target half and its taps (coefficient @ offset), and a
// scale pair.  Definitions are compile-time constants; the engine folds every
// coefficient and offset into the code of each instance.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <tuple>
#include <type_traits>

namespace vorl::lwt {

// A predict step targets d (reads s); an update step targets s (reads d).
enum class Half : std::uint8_t { S, D };

struct LiftingTap {
  double coef;  // the f32 instances use it rounded once to float
  int offset;
};

template <std::size_t K> struct LiftingStep {
  Half target;
  std::array<LiftingTap, K> taps;  // distinct offsets, increasing

  static constexpr std::size_t size() { return K; }
  constexpr int o_min() const { return taps[0].offset; }
  constexpr int o_max() const { return taps[K - 1].offset; }
};

struct ScalePair {
  double ks;  // applied to s by the forward operation
  double kd;  // applied to d by the forward operation
};

// A double given by its exact bit pattern.
constexpr double bits(std::uint64_t pattern) { return std::bit_cast<double>(pattern); }

template <std::size_t K>
constexpr LiftingStep<K> predict(const LiftingTap (&taps)[K]) {
  LiftingStep<K> s{Half::D, {}};
  for (std::size_t k = 0; k < K; ++k) s.taps[k] = taps[k];
  return s;
}
template <std::size_t K>
constexpr LiftingStep<K> update(const LiftingTap (&taps)[K]) {
  LiftingStep<K> s{Half::S, {}};
  for (std::size_t k = 0; k < K; ++k) s.taps[k] = taps[k];
  return s;
}

// Checks a definition at compile time: offsets distinct and increasing.
template <class Step> constexpr bool well_formed(const Step& s) {
  for (std::size_t k = 1; k < Step::size(); ++k)
    if (s.taps[k - 1].offset >= s.taps[k].offset) return false;
  return Step::size() > 0;
}

// Specialised once per wavelet marker type W, as
//   template <> struct LiftingDefinition<W> {
//     static constexpr auto steps = std::tuple{predict({{c, o}, ...}), update(...), ...};
//     static constexpr ScalePair scale{ks, kd};
//     static constexpr std::source_location where = std::source_location::current();
//   };
// `where` is the location internal errors of that wavelet report.  A wavelet
// without a specialisation has no lifting kernels yet.
template <class W> struct LiftingDefinition;

template <class W, class = void> struct has_lifting_definition : std::false_type {};
template <class W>
struct has_lifting_definition<W, std::void_t<decltype(LiftingDefinition<W>::steps)>> : std::true_type {};
template <class W> inline constexpr bool has_lifting_definition_v = has_lifting_definition<W>::value;

}  // namespace vorl::lwt
