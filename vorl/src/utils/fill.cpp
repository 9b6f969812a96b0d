/*
 * Zeroes an array lane by lane through the parallel lane pass, with empty scratch since nothing is
 * gathered.
 */
#include "utils/fill.hpp"

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "iter/parallel.hpp"

namespace vorl::utils {
namespace {
struct NoScratch {};
}  // namespace

template <class T> void fill_zero(const NdView<T>& array) {
  // Rank 0 still holds one element, as the empty product in size() is 1, but it has no axis to
  // choose.
  if (array.ndim() == 0) {
    *array.data = T{};
    return;
  }
  if (array.size() == 0) return;
  // Lanes run along the axis of smallest absolute stride, the first one on a tie: strides {12, -1,
  // 4} pick axis 1.
  std::size_t axis = 0;
  for (std::size_t k = 1; k < array.ndim(); ++k)
    if (std::llabs(array.strides[k]) < std::llabs(array.strides[axis])) axis = k;
  const auto none = [] { return NoScratch{}; };
  iter::parallel::lane_pass<NoScratch, NoScratch>(
      array, array.shape, axis, none,
      [](NoScratch&, const auto& chunk) {
        constexpr std::size_t N = std::remove_cvref_t<decltype(chunk)>::width;
        for (std::uint64_t i = 0; i < chunk.length; ++i)
          for (std::size_t k = 0; k < N; ++k) chunk.at(k, i) = T{};
      },
      none, [](NoScratch&, iter::StridedSlice<T> lane) { lane.copy_from({}); });
}

template void fill_zero<float>(const NdView<float>&);
template void fill_zero<double>(const NdView<double>&);
template void fill_zero<c64>(const NdView<c64>&);
template void fill_zero<c128>(const NdView<c128>&);

}  // namespace vorl::utils
