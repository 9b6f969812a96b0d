// dwt_per, idwt_per, dwt_per_adj and idwt_per_adj: same-shape entries and
// their detached bodies.
#include "binding/detach.hpp"
#include "docstrings.hpp"
#include "operation_tables.hpp"
#include "transforms.hpp"

namespace vorl::py {
namespace {

enum class Periodic { DwtPer, IdwtPer, DwtPerAdj, IdwtPerAdj };

template <class T>
void run_dwt_per_detached(Periodic which, std::uint8_t wavelet, const NdView<const T>& input,
                          const NdView<T>& output, const std::vector<std::uint64_t>& axes,
                          std::uint64_t level) {
  Detached detached;
  const auto record = dwt_per_record<T>(wavelet);
  VORL_ASSERT(input.shape == output.shape, "input and output shapes must be the same. " +
                                               format_extents(input.shape) + " " +
                                               format_extents(output.shape));
  for (auto a : axes) VORL_ASSERT(a < input.ndim(), "assertion failed: every axis is below the input's rank");
  level = resolve_level(level, input.shape, axes, record.width);
  switch (which) {
    case Periodic::DwtPer:
      return record.par_forward_ndarray_multilevel(input, output, input.shape, axes, level);
    case Periodic::IdwtPer:
      return record.par_inverse_ndarray_multilevel(input, output, input.shape, axes, level);
    case Periodic::DwtPerAdj:
      return record.par_adj_forward_ndarray_multilevel(input, output, input.shape, axes, level);
    case Periodic::IdwtPerAdj:
      return record.par_adj_inverse_ndarray_multilevel(input, output, input.shape, axes, level);
  }
}

template <Periodic which>
PyObject* periodic_function(const char* name, PyObject* const* args, Py_ssize_t nargsf,
                            PyObject* kwnames) {
  return guarded<PyObject*>(nullptr, [&] {
    TransformArgs a = convert_transform_args(name, Form::C, args, nargsf, kwnames);
    return with_element_type(a.x.dtype(), [&]<class T>() {
      return same_shape_entry<T>(a, [&](const NdView<const T>& in, const NdView<T>& out,
                                        const std::vector<std::uint64_t>& axes) {
        run_dwt_per_detached<T>(which, a.wavelet, in, out, axes, a.level);
      });
    });
  });
}

PyObject* dwt_per(PyObject*, PyObject* const* args, Py_ssize_t n, PyObject* kw) {
  return periodic_function<Periodic::DwtPer>("dwt_per", args, n, kw);
}
PyObject* idwt_per(PyObject*, PyObject* const* args, Py_ssize_t n, PyObject* kw) {
  return periodic_function<Periodic::IdwtPer>("idwt_per", args, n, kw);
}
PyObject* dwt_per_adj(PyObject*, PyObject* const* args, Py_ssize_t n, PyObject* kw) {
  return periodic_function<Periodic::DwtPerAdj>("dwt_per_adj", args, n, kw);
}
PyObject* idwt_per_adj(PyObject*, PyObject* const* args, Py_ssize_t n, PyObject* kw) {
  return periodic_function<Periodic::IdwtPerAdj>("idwt_per_adj", args, n, kw);
}

}  // namespace

const FunctionEntry DWT_PER_FUNCTIONS[4] = {
    {"dwt_per", dwt_per, DWT_PER_DOC},
    {"idwt_per", idwt_per, IDWT_PER_DOC},
    {"dwt_per_adj", dwt_per_adj, DWT_PER_ADJ_DOC},
    {"idwt_per_adj", idwt_per_adj, IDWT_PER_ADJ_DOC},
};

}  // namespace vorl::py
