#pragma once
// Selection of one wavelet's operations for an element type: four table
// reads indexed by the Wavelet value, no search.
#include <cstdint>

#include "dwt/driver/driver.hpp"
#include "lwt/driver/driver.hpp"

namespace vorl::py {

template <class T>
lwt::driver::WaveletTransform<T> lifting_record(std::uint8_t wavelet, boundarys::BoundaryCondition bc);
template <class T>
dwt::driver::WaveletTransform<T> dwt_record(std::uint8_t wavelet, boundarys::BoundaryCondition bc);
template <class T> dwt::driver::WaveletTransformPer<T> dwt_per_record(std::uint8_t wavelet);

}  // namespace vorl::py
