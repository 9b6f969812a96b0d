#include "engine.hpp"

#include <string>

#include "../panic.hpp"

namespace vorl::lwt {

void lifting_not_built(std::size_t wavelet) {
  panic("lifting kernels for " + std::string(WAVELET_NAMES[wavelet]) + " are not built");
}

void incompatible_lengths(const std::source_location& where) {
  panic("detail and scaling coefficient arrays must have compatible lengths", where);
}

void path_not_available(simd::SimdLevel path) {
  panic("instruction-set level " + std::to_string(static_cast<int>(path)) +
        " is not available on this processor");
}

}  // namespace vorl::lwt

namespace vorl::lwt {

// The mirrors are followed one reflection at a time: j is never more than a
// few step offsets away, so this beats any division.
template <class R, std::size_t Width>
bool half_extension(const HalfView<R>& x, std::int64_t n, std::int64_t j, boundarys::BoundaryCondition bc, R* v) {
  using BC = boundarys::BoundaryCondition;
  const std::size_t width = Width ? Width : x.width;
  // A known width is a lane's, whose elements follow each other.
  const auto at = [&](std::int64_t i, std::size_t c) { return Width ? x.p[Width * i + c] : x.row(i)[c]; };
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
        const R end = at(e, c);
        const R diff = left ? at(e2, c) - end : end - at(e2, c);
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
          const R sample = at(static_cast<std::int64_t>(parts[k].index), c);
          const R term = parts[k].weight ? *parts[k].weight * sample : sample;
          v[c] = k == 0 ? term : v[c] + term;
        }
      }
      return true;
    }
  }
  for (std::size_t c = 0; c < width; ++c) v[c] = negate ? -at(j, c) : at(j, c);
  return true;
}

#define VORL_HALF_EXTENSION(R, W)                                                                        \
  template bool half_extension<R, W>(const HalfView<R>&, std::int64_t, std::int64_t, boundarys::BoundaryCondition, \
                                     R*);
VORL_HALF_EXTENSION(float, 0)
VORL_HALF_EXTENSION(float, 1)
VORL_HALF_EXTENSION(float, 2)
VORL_HALF_EXTENSION(double, 0)
VORL_HALF_EXTENSION(double, 1)
VORL_HALF_EXTENSION(double, 2)

}  // namespace vorl::lwt
