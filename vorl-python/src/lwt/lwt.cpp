// lwt, ilwt, lwt_adj and ilwt_adj: entries and their detached bodies.
#include <cstdint>
#include <source_location>
#include <vector>

#include "binding/detach.hpp"
#include "docstrings.hpp"
#include "functions.hpp"
#include "operation_tables.hpp"
#include "transform_args.hpp"
#include "transforms.hpp"
#include "wavelets.hpp"

namespace vorl::py {
namespace {

// The values index LIFTING_NAMES, so both lists must keep the same order.
enum class Lifting { Lwt, Ilwt, LwtAdj, IlwtAdj };

// Runs with the interpreter released; the guard re-attaches on every way out.
template <class T>
void run_lwt_detached(Lifting which, std::uint8_t bc, std::uint8_t wavelet, const NdView<const T>& input,
                      const NdView<T>& output, const std::vector<std::uint64_t>& axes,
                      std::uint64_t level) {
  // From here until the function ends no Python object may be touched; checks therefore go through
  // VORL_ASSERT instead of raising Python errors.
  Detached detached;
  const auto record = lifting_record<T>(wavelet, static_cast<boundarys::BoundaryCondition>(bc));
  // Checked before resolve_level, which uses each axis as an index into the shape.
  for (auto a : axes) VORL_ASSERT(a < input.ndim(), "assertion failed: every axis is below the input's rank");
  // A level of 0 becomes the largest level that all axes allow; any other value passes through
  // unchanged.
  level = resolve_level(level, input.shape, axes, record.width);
  // Lifting keeps the array shape, and input.shape is passed below as the one shape for both
  // views.
  VORL_ASSERT(input.shape == output.shape, "input shape and output shape must be equal. " +
                                               format_extents(input.shape) + " " +
                                               format_extents(output.shape));
  // Captured once, so all four operations are handed the same source position.
  const auto where = std::source_location::current();
  switch (which) {
    case Lifting::Lwt:
      return record.par_forward_ndarray_multilevel(input, output, input.shape, axes, level, where);
    case Lifting::Ilwt:
      return record.par_inverse_ndarray_multilevel(input, output, input.shape, axes, level, where);
    case Lifting::LwtAdj:
      return record.par_adj_forward_ndarray_multilevel(input, output, input.shape, axes, level, where);
    case Lifting::IlwtAdj:
      return record.par_adj_inverse_ndarray_multilevel(input, output, input.shape, axes, level, where);
  }
}

// Indexed by the Lifting value; the name is passed to the argument conversion.
constexpr const char* LIFTING_NAMES[] = {"lwt", "ilwt", "lwt_adj", "ilwt_adj"};

// The Python function itself, in the fast-call convention.
template <Lifting which>
PyObject* lifting_function(PyObject*, PyObject* const* args, Py_ssize_t nargsf,
                           PyObject* kwnames) {
  return guarded<PyObject*>(nullptr, [&] {
    // Form A is the parameter order wavelet, x, bc, axes, level, out.
    TransformArgs a = convert_transform_args(LIFTING_NAMES[static_cast<int>(which)], Form::A, args, nargsf, kwnames);
    // The element type of x picks the instantiation; an out array of another type was already
    // refused during conversion.
    return with_element_type(a.x.dtype(), [&]<class T>() {
      return same_shape_entry<T>(a, [&](const NdView<const T>& in, const NdView<T>& out,
                                        const std::vector<std::uint64_t>& axes) {
        run_lwt_detached<T>(which, a.bc, a.wavelet, in, out, axes, a.level);
      });
    });
  });
}

}  // namespace

// The function table addresses these rows by position, 0 to 3, so the length and order matter
// there too.
const FunctionEntry LIFTING_FUNCTIONS[4] = {
    {"lwt", lifting_function<Lifting::Lwt>, LWT_DOC},
    {"ilwt", lifting_function<Lifting::Ilwt>, ILWT_DOC},
    {"lwt_adj", lifting_function<Lifting::LwtAdj>, LWT_ADJ_DOC},
    {"ilwt_adj", lifting_function<Lifting::IlwtAdj>, ILWT_ADJ_DOC},
};

}  // namespace vorl::py
