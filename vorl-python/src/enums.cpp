/*
 * Builds two Python classes at run time, each with a fixed set of instances that hold one byte,
 * and turns such instances back into that byte for the C++ side. A static ClassInfo describes each
 * class. The first request for a class runs create_class on that description and stores the result
 * in an atomic cell, and later requests read the cell. The byte is the member's index in its name
 * table, so repr, int, width and pickling are all lookups or conversions starting from it. Callers
 * outside use the two type getters and the two value functions, which check the object's class
 * before reading the byte.
 */
#include "enums.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "binding/errors.hpp"
#include "wavelets.hpp"

namespace vorl::py {
namespace {

// Instance layout shared by both classes. PyObject_HEAD has to come first so that a PyObject
// pointer can be cast to Member and back.
struct Member {
  PyObject_HEAD
  std::uint8_t value;
};

// The position is the member's value: Zero is 0, Periodic 1, Antireflect 7. The lifting code casts
// that byte straight to boundarys::BoundaryCondition, so reordering this list would change which
// mode a Python name selects.
constexpr std::array<std::string_view, 8> BOUNDARY_NAMES = {
    "Zero", "Periodic", "Constant", "Symmetric", "Reflect", "Antisymmetric", "Smooth", "Antireflect"};

const char WAVELET_DOC[] =
    "Wavelets supported for transformations.\n"
    "\n"
    "Members\n"
    "-------\n"
    "Daubechies1 ... Daubechies10\n"
    "    The Daubechies family; ``Daubechies1`` is the Haar wavelet.\n"
    "Symlet4, Symlet5, Symlet6\n"
    "    Symlets: near-symmetric, least-asymmetric modifications of the\n"
    "    Daubechies wavelets.\n"
    "Coiflet2, Coiflet3\n"
    "    Coiflets: vanishing moments for both the analysis and the\n"
    "    synthesis filters.\n"
    "BiorA_B\n"
    "    Biorthogonal wavelets with separate analysis and synthesis filters;\n"
    "    ``A`` and ``B`` name the orders of the synthesis/analysis filter\n"
    "    pair (``A`` from 1 to 6, ``B`` from 1 to 9, only certain\n"
    "    combinations, generally both even or both odd).\n"
    "CDF5_3, CDF9_7\n"
    "    Cohen-Daubechies-Feauveau variants, also biorthogonal.";

const char BOUNDARY_DOC[] =
    "Boundary extension mode used by non-periodic wavelet transforms.\n"
    "\n"
    "The mode determines how the signal is extended beyond its edges before\n"
    "convolution with the wavelet filter.\n"
    "\n"
    "Members\n"
    "-------\n"
    "Zero\n"
    "    Extension with zeros (zero-padding).\n"
    "Periodic\n"
    "    The signal is treated as periodic (circular extension).\n"
    "Constant\n"
    "    The boundary sample is repeated.\n"
    "Symmetric\n"
    "    Mirror extension in which the boundary sample is repeated.\n"
    "Reflect\n"
    "    Mirror extension about the boundary sample, which is not repeated.\n"
    "Antisymmetric\n"
    "    The Symmetric mirror with a sign flip.\n"
    "Smooth\n"
    "    Linear extrapolation from the two outermost samples.\n"
    "Antireflect\n"
    "    Odd-symmetric extension about the boundary sample that preserves the\n"
    "    first derivative.\n"
    "\n"
    "Notes\n"
    "-----\n"
    "The lifting transform applies the modes separately to the even and the\n"
    "odd elements and at each lifting step independently, so that each\n"
    "update step stays triangular and trivially invertible.";

// Everything create_class needs to build one class, kept in static objects because member_reduce
// also reads them later.
struct ClassInfo {
  const char* qualified_name;  // "builtins.Wavelet"
  const char* name;
  const char* doc;
  // Number of members; their values run from 0 to count - 1.
  std::size_t count;
  // Maps a value to its name by unchecked index, so the argument must be below count.
  std::string_view (*member_name)(std::size_t);
  // Selects the method table: with true the class also gets the width method.
  bool has_width;
};

std::string_view wavelet_member_name(std::size_t k) { return WAVELET_NAMES[k]; }
std::string_view boundary_member_name(std::size_t k) { return BOUNDARY_NAMES[k]; }

const ClassInfo WAVELET_INFO = {"builtins.Wavelet", "Wavelet", WAVELET_DOC, WAVELET_COUNT,
                                wavelet_member_name, true};
const ClassInfo BOUNDARY_INFO = {"builtins.BoundaryCondition", "BoundaryCondition", BOUNDARY_DOC,
                                 BOUNDARY_NAMES.size(), boundary_member_name, false};

// Declared ahead because the slot functions below call it, while its definition comes after the
// class cells.
std::uint8_t member_value(PyObject* o, PyObject* type, const char* class_name);

// The value is used as an index into the name table without a range check; it is in range because
// create_class gives members no values but table positions.
PyObject* wavelet_repr(PyObject* self) {
  return guarded<PyObject*>(nullptr, [&] {
    const auto v = member_value(self, wavelet_type(), "Wavelet");
    const std::string text = "Wavelet." + std::string(WAVELET_NAMES[v]);
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
  });
}

// Same scheme as wavelet_repr. A member with value 1 prints as BoundaryCondition.Periodic.
PyObject* boundary_repr(PyObject* self) {
  return guarded<PyObject*>(nullptr, [&] {
    const auto v = member_value(self, boundary_condition_type(), "BoundaryCondition");
    const std::string text = "BoundaryCondition." + std::string(BOUNDARY_NAMES[v]);
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
  });
}

// Makes int(member) return the stored byte, which is also the index into the wavelet tables.
PyObject* wavelet_int(PyObject* self) {
  return guarded<PyObject*>(nullptr, [&] {
    return PyLong_FromUnsignedLong(member_value(self, wavelet_type(), "Wavelet"));
  });
}

PyObject* boundary_int(PyObject* self) {
  return guarded<PyObject*>(nullptr, [&] {
    return PyLong_FromUnsignedLong(member_value(self, boundary_condition_type(), "BoundaryCondition"));
  });
}

// Reads the filter width from the table that runs parallel to WAVELET_NAMES; both must keep the
// same order.
PyObject* wavelet_width(PyObject* self, PyObject*) {
  return guarded<PyObject*>(nullptr, [&] {
    return PyLong_FromUnsignedLongLong(WAVELET_WIDTHS[member_value(self, wavelet_type(), "Wavelet")]);
  });
}

// Members are singletons: a copy is the member itself, and pickle rebuilds
// one by its names through vorl._member_by_name, since the classes' module
// attribute ("builtins") does not lead back to them.
PyObject* member_itself(PyObject* self, PyObject*) { return Py_NewRef(self); }

// Returns the pair that pickle expects: a callable and its argument tuple. For the boundary member
// with value 4 the arguments are ("BoundaryCondition", "Reflect"), so a pickle depends on names
// and survives a renumbering of the values.
PyObject* member_reduce(PyObject* self, PyObject*) {
  return guarded<PyObject*>(nullptr, [&] {
    // An exact type comparison is enough, since the classes are created without the base-type flag
    // and cannot be subclassed. Whatever is not Wavelet is taken to be BoundaryCondition, because
    // these are the two classes that use this method.
    const bool wavelet = reinterpret_cast<PyObject*>(Py_TYPE(self)) == wavelet_type();
    const ClassInfo& info = wavelet ? WAVELET_INFO : BOUNDARY_INFO;
    const std::string member(info.member_name(reinterpret_cast<Member*>(self)->value));
    Ref package = Ref::check(PyImport_ImportModule("vorl"));
    Ref rebuild = Ref::check(PyObject_GetAttrString(package.get(), "_member_by_name"));
    // The O format takes its own reference to the callable, so the Ref may drop its reference on
    // return.
    return Py_BuildValue("(O(ss))", rebuild.get(), info.name, member.c_str());
  });
}

// Wavelet's methods: width, then those of every member.
PyMethodDef WAVELET_METHODS[] = {
    {"width", wavelet_width, METH_NOARGS,
     "width($self)\n--\n\nNumber of filter coefficients for this wavelet.\n\nReturns\n-------\nint\n"
     "    Filter width (number of taps)."},
    {"__copy__", member_itself, METH_NOARGS, "The member itself: members are singletons."},
    {"__deepcopy__", member_itself, METH_O, "The member itself: members are singletons."},
    {"__reduce__", member_reduce, METH_NOARGS, "Pickles the member by its class and member names."},
    {nullptr, nullptr, 0, nullptr}};
// The same table entered one row later, which hides width from BoundaryCondition. This works only
// while width stays the first row.
PyMethodDef* const MEMBER_METHODS = WAVELET_METHODS + 1;

// Creates the type, then allocates one instance per name and stores it as a class attribute.
// Returns a new reference; on failure a Python error is set and PyErrorSet is thrown.
PyObject* create_class(const ClassInfo& info, reprfunc repr, unaryfunc to_int) {
  // Four slots plus the zero terminator; adding a slot means enlarging the array.
  std::array<PyType_Slot, 5> slots{};
  std::size_t n = 0;
  slots[n++] = {Py_tp_repr, reinterpret_cast<void*>(repr)};
  slots[n++] = {Py_nb_int, reinterpret_cast<void*>(to_int)};
  slots[n++] = {Py_tp_doc, const_cast<char*>(info.doc)};
  slots[n++] = {Py_tp_methods, info.has_width ? WAVELET_METHODS : MEMBER_METHODS};
  slots[n] = {0, nullptr};
  // The flags forbid calling the class from Python, so the instances made below remain its only
  // ones. The method table outlives this call because the type keeps pointing to it.
  PyType_Spec spec = {info.qualified_name, static_cast<int>(sizeof(Member)), 0,
                      Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots.data()};
  Ref type = Ref::check(PyType_FromSpec(&spec));
  auto* t = reinterpret_cast<PyTypeObject*>(type.get());
  for (std::size_t k = 0; k < info.count; ++k) {
    const std::string member(info.member_name(k));
    // Allocation goes straight through tp_alloc because a class that disallows instantiation has
    // no usable constructor.
    Ref obj = Ref::steal(t->tp_alloc(t, 0));
    if (!obj) {
      // The original error is taken out of the interpreter first, so that the RuntimeError naming
      // the member can be raised and then carry it as its cause.
      CaughtError cause = CaughtError::fetch();
      const std::string text = std::string("An error occurred while initializing `") + info.name +
                               "." + member + "`";
      PyErr_SetString(PyExc_RuntimeError, text.c_str());
      CaughtError err = CaughtError::fetch();
      // PyException_SetCause steals the reference it is given, hence the extra one made here for
      // the cause.
      PyException_SetCause(err.value(), Py_XNewRef(cause.value()));
      err.restore();
      throw PyErrorSet{};
    }
    // The cast keeps one byte, so a class can have at most 256 members.
    reinterpret_cast<Member*>(obj.get())->value = static_cast<std::uint8_t>(k);
    // Class attributes go straight into the type's dict: the class is
    // immutable from Python.
    if (PyDict_SetItemString(t->tp_dict, member.c_str(), obj.get()) < 0) {
      // Same wrapping as above, but the message names the class dict rather than the member.
      CaughtError cause = CaughtError::fetch();
      const std::string text =
          std::string("An error occurred while initializing `") + info.name + ".__dict__`";
      PyErr_SetString(PyExc_RuntimeError, text.c_str());
      CaughtError err = CaughtError::fetch();
      PyException_SetCause(err.value(), Py_XNewRef(cause.value()));
      err.restore();
      throw PyErrorSet{};
    }
  }
  // Marks the class immutable once its attributes are in place, so Python code cannot replace or
  // delete a member.
  t->tp_flags |= Py_TPFLAGS_IMMUTABLETYPE;
  // The direct dict writes bypassed the type's attribute setter, so its lookup caches have to be
  // invalidated by hand.
  PyType_Modified(t);
  return type.release();
}

// Created once under the interpreter and published with one atomic store;
// a concurrent first caller that loses the race drops its own copy.
PyObject* cached_class(std::atomic<PyObject*>& cell, const ClassInfo& info, reprfunc repr,
                       unaryfunc to_int) {
  // The acquire load pairs with the release half of the exchange below, so a reader that sees the
  // pointer also sees the finished class.
  PyObject* t = cell.load(std::memory_order_acquire);
  if (t != nullptr) return t;
  PyObject* made = create_class(info, repr, to_int);
  // A failed exchange overwrites this with the pointer already in the cell, which is then the
  // class to return. Members of two different copies would fail each other's instance checks, so
  // all callers must get the same one.
  PyObject* expected = nullptr;
  if (!cell.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
    Py_DECREF(made);
    return expected;
  }
  // The cell keeps the reference from create_class; callers get a borrowed one and must not
  // release it.
  return made;
}

// One cell per class, shared by the whole process and not released here.
std::atomic<PyObject*> wavelet_cell{nullptr};
std::atomic<PyObject*> boundary_cell{nullptr};

// The one checked way from a Python object to its byte: the instance test must come before the
// cast, as the cast itself accepts any pointer.
std::uint8_t member_value(PyObject* o, PyObject* type, const char* class_name) {
  const int is = PyObject_IsInstance(o, type);
  // A negative result means the test itself failed with a Python error already set, which is
  // passed on unchanged.
  if (is < 0) throw PyErrorSet{};
  if (is == 0) {
    // None gets its own wording instead of the type name NoneType.
    if (o == Py_None) raise(PyExc_TypeError, std::string("'None' is not an instance of '") + class_name + "'");
    raise(PyExc_TypeError, std::string("'") + Py_TYPE(o)->tp_name + "' object is not an instance of '" +
                               class_name + "'");
  }
  return reinterpret_cast<Member*>(o)->value;
}

}  // namespace

// Returns a borrowed reference. The first call may fail with a Python error while the class is
// being built.
PyObject* wavelet_type() {
  return cached_class(wavelet_cell, WAVELET_INFO, wavelet_repr, wavelet_int);
}

PyObject* boundary_condition_type() {
  return cached_class(boundary_cell, BOUNDARY_INFO, boundary_repr, boundary_int);
}

std::uint8_t wavelet_value(PyObject* o) { return member_value(o, wavelet_type(), "Wavelet"); }

std::uint8_t boundary_condition_value(PyObject* o) {
  return member_value(o, boundary_condition_type(), "BoundaryCondition");
}

}  // namespace vorl::py
