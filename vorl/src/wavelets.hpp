#pragma once
// The 33 wavelets: one empty marker type each, and their order, which is the
// value of the Python Wavelet class and the index of every per-wavelet table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace vorl {
namespace daubechies {
struct Daubechies1 {}; struct Daubechies2 {}; struct Daubechies3 {}; struct Daubechies4 {};
struct Daubechies5 {}; struct Daubechies6 {}; struct Daubechies7 {}; struct Daubechies8 {};
struct Daubechies9 {}; struct Daubechies10 {};
}  // namespace daubechies
namespace symlet {
struct Symlet4 {}; struct Symlet5 {}; struct Symlet6 {};
}  // namespace symlet
namespace coiflet {
struct Coiflet2 {}; struct Coiflet3 {};
}  // namespace coiflet
namespace bior {
struct Bior1_3 {}; struct Bior1_5 {}; struct Bior2_2 {}; struct Bior2_4 {}; struct Bior2_6 {};
struct Bior2_8 {}; struct Bior3_1 {}; struct Bior3_3 {}; struct Bior3_5 {}; struct Bior3_7 {};
struct Bior3_9 {}; struct Bior4_2 {}; struct Bior4_4 {}; struct Bior4_6 {}; struct Bior5_5 {};
struct Bior6_8 {}; struct CDF5_3 {}; struct CDF9_7 {};
}  // namespace bior

inline constexpr std::size_t WAVELET_COUNT = 33;

// Names in Wavelet value order.
inline constexpr std::array<std::string_view, WAVELET_COUNT> WAVELET_NAMES = {
    "Daubechies1", "Daubechies2", "Daubechies3", "Daubechies4", "Daubechies5", "Daubechies6",
    "Daubechies7", "Daubechies8", "Daubechies9", "Daubechies10", "Symlet4", "Symlet5",
    "Symlet6", "Coiflet2", "Coiflet3", "Bior1_3", "Bior1_5", "Bior2_2", "Bior2_4", "Bior2_6",
    "Bior2_8", "Bior3_1", "Bior3_3", "Bior3_5", "Bior3_7", "Bior3_9", "Bior4_2", "Bior4_4",
    "Bior4_6", "Bior5_5", "Bior6_8", "CDF5_3", "CDF9_7"};

// Filter width W in Wavelet value order.
inline constexpr std::array<std::uint64_t, WAVELET_COUNT> WAVELET_WIDTHS = {
    2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 8, 10, 12, 12, 18, 6, 10,
    6, 10, 14, 18, 4, 8, 12, 16, 20, 8, 12, 16, 14, 22, 6, 10};

// Calls f.template operator()<Marker, index>() for every wavelet in value order.
template <class F> constexpr void for_each_wavelet(F&& f) {
  using namespace daubechies;
  using namespace symlet;
  using namespace coiflet;
  using namespace bior;
  [&]<class... W>(std::tuple<W...>*) {
    std::size_t k = 0;
    ((f.template operator()<W>(k++)), ...);
  }(static_cast<std::tuple<Daubechies1, Daubechies2, Daubechies3, Daubechies4, Daubechies5,
                           Daubechies6, Daubechies7, Daubechies8, Daubechies9, Daubechies10,
                           Symlet4, Symlet5, Symlet6, Coiflet2, Coiflet3, Bior1_3, Bior1_5,
                           Bior2_2, Bior2_4, Bior2_6, Bior2_8, Bior3_1, Bior3_3, Bior3_5,
                           Bior3_7, Bior3_9, Bior4_2, Bior4_4, Bior4_6, Bior5_5, Bior6_8,
                           CDF5_3, CDF9_7>*>(nullptr));
}

}  // namespace vorl
