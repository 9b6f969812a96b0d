#pragma once
// Boundary extension: the value of a signal beyond its ends, as a short list
// of (weight, index) parts.  Forward code evaluates the rule, adjoint code
// scatters back through the same list, so both stay exact transposes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "panic.hpp"

namespace vorl::boundarys {

enum class BoundaryCondition : std::uint8_t {
  Zero = 0,
  Periodic = 1,
  Constant = 2,
  Symmetric = 3,
  Reflect = 4,
  Antisymmetric = 5,
  Smooth = 6,
  Antireflect = 7,
};
inline constexpr int BOUNDARY_CONDITION_COUNT = 8;

// One term of an extended value; an absent weight means 1.
template <class W> struct BoundaryPart {
  std::optional<W> weight;
  std::uint64_t index;

  friend bool operator==(const BoundaryPart&, const BoundaryPart&) = default;
};

// At most three parts; a fixed-capacity list so adjoint kernels never allocate.
template <class W> class PartList {
 public:
  void push(std::optional<W> weight, std::uint64_t index) { parts_[size_++] = {weight, index}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const BoundaryPart<W>& operator[](std::size_t k) const { return parts_[k]; }
  const BoundaryPart<W>* begin() const { return parts_.data(); }
  const BoundaryPart<W>* end() const { return parts_.data() + size_; }

 private:
  std::array<BoundaryPart<W>, 3> parts_{};
  std::size_t size_ = 0;
};

namespace detail {
// Euclidean remainder, result in [0, n).
inline std::int64_t rem_euclid(std::int64_t i, std::int64_t n) {
  std::int64_t r = i % n;
  return r < 0 ? r + n : r;
}
}  // namespace detail

// The extended value of a signal of length n at position i, for weight
// precision W (float for float32/complex64 data, double otherwise).
template <class W>
PartList<W> get_parts(const BoundaryCondition& bc, std::uint64_t n, std::int64_t i) {
  using BC = BoundaryCondition;
  PartList<W> out;
  if (n == 0) return out;
  const auto sn = static_cast<std::int64_t>(n);
  const auto w = [](std::int64_t v) { return std::optional<W>(static_cast<W>(v)); };
  switch (bc) {
    case BC::Zero:
      if (i >= 0 && i < sn) out.push(std::nullopt, static_cast<std::uint64_t>(i));
      return out;
    case BC::Periodic:
      if (sn == -1 && i == INT64_MIN) panic("attempt to calculate the remainder with overflow");
      out.push(std::nullopt, static_cast<std::uint64_t>(detail::rem_euclid(i, sn)));
      return out;
    case BC::Constant: {
      const std::int64_t hi = sn - 1;
      if (hi < 0) panic("min > max. min = 0, max = " + std::to_string(hi));
      out.push(std::nullopt, static_cast<std::uint64_t>(i < 0 ? 0 : (i < hi ? i : hi)));
      return out;
    }
    default:
      break;
  }
  if (n == 1 && (bc == BC::Reflect || bc == BC::Smooth || bc == BC::Antireflect)) {
    out.push(std::nullopt, 0);
    return out;
  }
  if (i >= 0 && i < sn) {
    out.push(std::nullopt, static_cast<std::uint64_t>(i));
    return out;
  }
  switch (bc) {
    case BC::Symmetric:
    case BC::Antisymmetric: {
      // Fold with period 2n; each whole period of n is one reflection.
      const std::int64_t j = detail::rem_euclid(i, 2 * sn);
      const std::int64_t idx = j < sn ? j : 2 * sn - 1 - j;
      // floor(i / n) odd <=> odd number of reflections.
      std::int64_t q = i / sn;
      if (i % sn != 0 && i < 0) --q;
      const bool flip = bc == BC::Antisymmetric && (q % 2 != 0);
      out.push(flip ? w(-1) : std::nullopt, static_cast<std::uint64_t>(idx));
      return out;
    }
    case BC::Reflect: {
      const std::int64_t j = detail::rem_euclid(i, 2 * sn - 2);
      out.push(std::nullopt, static_cast<std::uint64_t>(j < sn ? j : 2 * sn - 2 - j));
      return out;
    }
    case BC::Smooth:
      if (i < 0) {
        out.push(w(1 - i), 0);
        out.push(w(i), 1);
      } else {
        out.push(w(sn - 1 - i), n - 2);
        out.push(w(i - sn + 2), n - 1);
      }
      return out;
    case BC::Antireflect: {
      std::int64_t left = 0, right = 0, k = 0;
      while (i < 0 || i >= sn) {
        const std::int64_t c = (k % 2 == 0) ? 2 : -2;
        if (i < 0) {
          left += c;
          i = -i;
        } else {
          right += c;
          i = 2 * sn - 2 - i;
        }
        ++k;
      }
      if (left != 0) out.push(w(left), 0);
      if (right != 0) out.push(w(right), n - 1);
      out.push(k % 2 == 1 ? w(-1) : std::nullopt, static_cast<std::uint64_t>(i));
      return out;
    }
    default:
      return out;  // Zero, Periodic, Constant handled above
  }
}

}  // namespace vorl::boundarys

namespace vorl::boundarys {
// Both flavours are compiled once, in boundarys.cpp.
extern template PartList<float> get_parts<float>(const BoundaryCondition&, std::uint64_t, std::int64_t);
extern template PartList<double> get_parts<double>(const BoundaryCondition&, std::uint64_t, std::int64_t);
}  // namespace vorl::boundarys
