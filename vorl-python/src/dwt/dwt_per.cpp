// dwt_per, idwt_per, dwt_per_adj and idwt_per_adj: same-shape entries and
// their detached bodies.
#include <cstdint>
#include <vector>

#include "binding/detach.hpp"
#include "docstrings.hpp"
#include "operation_tables.hpp"
#include "transforms.hpp"

namespace vorl::py {
namespace {

enum class Periodic { DwtPer, IdwtPer, DwtPerAdj, IdwtPerAdj };

// Shared body of the four periodic functions. It holds no interpreter, so its checks use
// VORL_ASSERT and not raise(), which would set a Python exception.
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
  // The entry below hands over a.level as it stands, so it is resolved here, after the axes are
  // known to lie below the input's rank.
  level = resolve_level(level, input.shape, axes, record.width);
  // Input and output have equal shapes, so one shape serves all four drivers and no case needs the
  // expanding or contracting split. A new enumerator needs its own case: there is no default, and
  // the function would return without writing the output.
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

// Looked up by the value of Periodic, so both lists must keep the same order.
constexpr const char* PERIODIC_NAMES[] = {"dwt_per", "idwt_per", "dwt_per_adj", "idwt_per_adj"};

// The Python function itself, in the fast-call convention.
template <Periodic which>
PyObject* periodic_function(PyObject*, PyObject* const* args, Py_ssize_t nargsf,
                            PyObject* kwnames) {
  return guarded<PyObject*>(nullptr, [&] {
    TransformArgs a = convert_transform_args(PERIODIC_NAMES[static_cast<int>(which)], Form::C, args, nargsf, kwnames);
    // The dtype of x selects T, and the whole path below is instantiated for that element type.
    return with_element_type(a.x.dtype(), [&]<class T>() {
      // The axes come from same_shape_entry, not from `a`; the wavelet and level are read from `a`
      // through the reference capture.
      return same_shape_entry<T>(a, [&](const NdView<const T>& in, const NdView<T>& out,
                                        const std::vector<std::uint64_t>& axes) {
        run_dwt_per_detached<T>(which, a.wavelet, in, out, axes, a.level);
      });
    });
  });
}

}  // namespace

// The template argument on each row decides which driver runs, so name, enumerator and docstring
// must agree within a row.
const FunctionEntry DWT_PER_FUNCTIONS[4] = {
    {"dwt_per", periodic_function<Periodic::DwtPer>, DWT_PER_DOC},
    {"idwt_per", periodic_function<Periodic::IdwtPer>, IDWT_PER_DOC},
    {"dwt_per_adj", periodic_function<Periodic::DwtPerAdj>, DWT_PER_ADJ_DOC},
    {"idwt_per_adj", periodic_function<Periodic::IdwtPerAdj>, IDWT_PER_ADJ_DOC},
};

}  // namespace vorl::py
