#pragma once
// Publishes the bodies of one family, element type and path as a constant
// table.  Included by the body units only, after the header of their path;
// elsewhere FamilyBodies<...>::table is only declared.
#include "engine_impl.hpp"

namespace vorl::lwt {

// The bodies of one family for one element type on one path.
// Strips: the strip forms (Engine::run_strips) instead of the lane forms.
template <class Path, class T, Family F, bool Strips> constexpr auto make_body_table() {
  BodyTable<std::conditional_t<Strips, LiftingStripFn<T>, LiftingFn<T>>> table{};
  for_each_wavelet([&]<class W>(std::size_t k) {
    if constexpr (has_lifting_definition_v<W> && family_of(wavelet_index<W>()) == F) {
      const auto set = [&]<LiftingOp Op>() {
        if constexpr (Strips) table[static_cast<std::size_t>(Op)][k] = &Engine<Path>::template run_strips<W, Op, T>;
        else table[static_cast<std::size_t>(Op)][k] = &Engine<Path>::template run<W, Op, T>;
      };
      set.template operator()<LiftingOp::Forward>();
      set.template operator()<LiftingOp::Inverse>();
      set.template operator()<LiftingOp::AdjointForward>();
      set.template operator()<LiftingOp::AdjointInverse>();
    }
  });
  return table;
}

struct ScalarPath;
struct VectorPath;

template <BodyPath P> struct PathImpl;
template <> struct PathImpl<BodyPath::Scalar> { using type = ScalarPath; };
template <> struct PathImpl<BodyPath::Vector> { using type = VectorPath; };

template <BodyPath P, class T, Family F>
const BodyTable<LiftingFn<T>> FamilyBodies<P, T, F>::table =
    make_body_table<typename PathImpl<P>::type, T, F, false>();
template <BodyPath P, class T, Family F>
const BodyTable<LiftingStripFn<T>> FamilyBodies<P, T, F>::strips =
    make_body_table<typename PathImpl<P>::type, T, F, true>();

}  // namespace vorl::lwt

// Publishes the bodies of one family, element type and path; one line per
// body unit.
#define VORL_LIFTING_BODIES(PATH, TYPE, FAMILY) \
  template struct vorl::lwt::FamilyBodies<vorl::lwt::BodyPath::PATH, TYPE, vorl::lwt::Family::FAMILY>
