/*
 * Collects the operations of one wavelet from static tables into the record that a transform
 * driver runs. Each table array is indexed by the wavelet's value byte, and every record combines
 * the lane operations, the filter width and the matching strip operations. Lifting and
 * non-periodic records also carry the boundary mode. The templates are defined here and
 * instantiated at the end for the four element types.
 */
#include "operation_tables.hpp"

#include "dwt/op_tables.hpp"
#include "lwt/op_table.hpp"
#include "wavelets.hpp"

namespace vorl::py {

namespace {
// A record of the four operations of wavelet w from a lane table and its
// strip twin (the lifting and non-periodic discrete records share the form).
template <class Record, class Lane, class Strip>
Record record_from(const Lane& g, const Strip& s, std::uint8_t w, boundarys::BoundaryCondition bc) {
  // The initialisers are positional, so their order must follow the record's fields. The index is
  // not checked; w must be a valid Wavelet value.
  return {g.forward[w],
          g.inverse[w],
          g.adjoint_forward[w],
          g.adjoint_inverse[w],
          WAVELET_WIDTHS[w],
          bc,
          {s.forward[w], s.inverse[w], s.adjoint_forward[w], s.adjoint_inverse[w]}};
}
}  // namespace

template <class T>
lwt::driver::WaveletTransform<T> lifting_record(std::uint8_t wavelet, boundarys::BoundaryCondition bc) {
  return record_from<lwt::driver::WaveletTransform<T>>(lwt::LIFTING_OP_TABLE.get<T>(),
                                                       lwt::LIFTING_STRIP_OP_TABLE.get<T>(), wavelet, bc);
}

template <class T>
dwt::driver::WaveletTransform<T> dwt_record(std::uint8_t wavelet, boundarys::BoundaryCondition bc) {
  return record_from<dwt::driver::WaveletTransform<T>>(dwt::DWT_OP_TABLE<T>, dwt::DWT_STRIP_OP_TABLE<T>, wavelet,
                                                       bc);
}

// Written out separately because the periodic tables use other field names and the record has no
// boundary mode.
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

// The header only declares the templates, so callers link against these instantiations; a further
// element type needs its own line below.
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
