#pragma once
// Publishes the bodies of one family, element type and path as a constant
// table.  Included by the body units only, after the header of their path;
// elsewhere FamilyBodies<...>::table is only declared.
#include "engine_impl.hpp"

namespace vorl::lwt {

// The bodies of one family for one element type on one path.
template <class Path, class T, Family F> constexpr BodyTable<T> make_body_table() {
  BodyTable<T> table{};
  for_each_wavelet([&]<class W>(std::size_t k) {
    if constexpr (has_lifting_definition_v<W> && family_of(wavelet_index<W>()) == F) {
      table[static_cast<std::size_t>(LiftingOp::Forward)][k] =
          &Engine<Path>::template run<W, LiftingOp::Forward, T>;
      table[static_cast<std::size_t>(LiftingOp::Inverse)][k] =
          &Engine<Path>::template run<W, LiftingOp::Inverse, T>;
      table[static_cast<std::size_t>(LiftingOp::AdjointForward)][k] =
          &Engine<Path>::template run<W, LiftingOp::AdjointForward, T>;
      table[static_cast<std::size_t>(LiftingOp::AdjointInverse)][k] =
          &Engine<Path>::template run<W, LiftingOp::AdjointInverse, T>;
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
const BodyTable<T> FamilyBodies<P, T, F>::table =
    make_body_table<typename PathImpl<P>::type, T, F>();

}  // namespace vorl::lwt

// Publishes the bodies of one family, element type and path; one line per
// body unit.
#define VORL_LIFTING_BODIES(PATH, TYPE, FAMILY) \
  template struct vorl::lwt::FamilyBodies<vorl::lwt::BodyPath::PATH, TYPE, vorl::lwt::Family::FAMILY>
