#include "operation_tables.hpp"

#include "dwt/op_tables.hpp"
#include "lwt/op_table.hpp"
#include "wavelets.hpp"

namespace vorl::py {

template <class T>
lwt::driver::WaveletTransform<T> lifting_record(std::uint8_t wavelet, boundarys::BoundaryCondition bc) {
  const auto& g = lwt::LIFTING_OP_TABLE.get<T>();
  const auto& s = lwt::LIFTING_STRIP_OP_TABLE.get<T>();
  return {g.forward[wavelet],
          g.inverse[wavelet],
          g.adjoint_forward[wavelet],
          g.adjoint_inverse[wavelet],
          WAVELET_WIDTHS[wavelet],
          bc,
          {s.forward[wavelet], s.inverse[wavelet], s.adjoint_forward[wavelet], s.adjoint_inverse[wavelet]}};
}

template <class T>
dwt::driver::WaveletTransform<T> dwt_record(std::uint8_t wavelet, boundarys::BoundaryCondition bc) {
  const auto& g = dwt::DWT_OP_TABLE<T>;
  const auto& s = dwt::DWT_STRIP_OP_TABLE<T>;
  return {g.forward[wavelet],
          g.inverse[wavelet],
          g.adjoint_forward[wavelet],
          g.adjoint_inverse[wavelet],
          WAVELET_WIDTHS[wavelet],
          bc,
          {s.forward[wavelet], s.inverse[wavelet], s.adjoint_forward[wavelet], s.adjoint_inverse[wavelet]}};
}

template <class T> dwt::driver::WaveletTransformPer<T> dwt_per_record(std::uint8_t wavelet) {
  const auto& g = dwt::DWT_PER_OP_TABLE<T>;
  const auto& s = dwt::DWT_PER_STRIP_OP_TABLE<T>;
  return {g.forward_per[wavelet],
          g.inverse_per[wavelet],
          g.adjoint_forward_per[wavelet],
          g.adjoint_inverse_per[wavelet],
          WAVELET_WIDTHS[wavelet],
          {s.forward_per[wavelet], s.inverse_per[wavelet], s.adjoint_forward_per[wavelet],
           s.adjoint_inverse_per[wavelet]}};
}

#define VORL_RECORDS(T)                                                                        \
  template lwt::driver::WaveletTransform<T> lifting_record<T>(std::uint8_t,                    \
                                                              boundarys::BoundaryCondition);   \
  template dwt::driver::WaveletTransform<T> dwt_record<T>(std::uint8_t,                        \
                                                          boundarys::BoundaryCondition);       \
  template dwt::driver::WaveletTransformPer<T> dwt_per_record<T>(std::uint8_t);
VORL_RECORDS(float)
VORL_RECORDS(double)
VORL_RECORDS(c64)
VORL_RECORDS(c128)
#undef VORL_RECORDS

}  // namespace vorl::py
