#pragma once
// The four methods that the lifting and the periodic discrete records share
// (analysis, the transpose of synthesis, synthesis, the transpose of
// analysis), run from strided copies, and the checks both drivers pass.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

#include "driver_test_util.hpp"

namespace driver_test {

using Axes = std::vector<std::uint64_t>;

inline constexpr std::uint64_t HUGE_LEVEL = std::numeric_limits<std::uint64_t>::max();

enum class Method { Forward, AdjointInverse, Inverse, AdjointForward };

// Calls method m of record r; the lifting records also take the caller's
// location.
template <template <class> class Record, class T>
void call_method(const Record<T>& r, Method m, const vorl::NdView<const T>& input, const vorl::NdView<T>& output,
                 const Shape& shape, const Axes& axes, std::uint64_t level) {
  const auto invoke = [&](auto method) {
    if constexpr (std::is_invocable_v<decltype(method), const Record<T>&, const vorl::NdView<const T>&,
                                      const vorl::NdView<T>&, const Shape&, const Axes&, std::uint64_t,
                                      std::source_location>)
      (r.*method)(input, output, shape, axes, level, std::source_location::current());
    else (r.*method)(input, output, shape, axes, level);
  };
  switch (m) {
    case Method::Forward: return invoke(&Record<T>::par_forward_ndarray_multilevel);
    case Method::AdjointInverse: return invoke(&Record<T>::par_adj_inverse_ndarray_multilevel);
    case Method::Inverse: return invoke(&Record<T>::par_inverse_ndarray_multilevel);
    case Method::AdjointForward: return invoke(&Record<T>::par_adj_forward_ndarray_multilevel);
  }
}

// Runs one record method from `x` laid out as `in_layout` into an output
// laid out as `out_layout` and prefilled with a stale value; checks that the
// input is left as it was.
template <template <class> class Record, class T>
Dense<T> run(const Record<T>& r, Method m, const Dense<T>& x, const Axes& axes, std::uint64_t level,
             const Layout& in_layout = c_order(), const Layout& out_layout = c_order()) {
  auto in = strided_copy(x, in_layout, value_of<T>(5));
  const auto before = in.storage;
  auto out = make_array<T>(x.shape, out_layout, value_of<T>(99));
  call_method(r, m, in.view.as_const(), out.view, x.shape, axes, level);
  EXPECT_EQ(in.storage, before) << "the input was written";
  return to_dense(out.view);
}

// Both analysis methods agree with the plain reference (forward_lane,
// adjoint_inverse_lane) in every memory order, for any axes and the given
// levels; both synthesis methods undo them exactly.
template <template <class> class Record, class T>
void expect_matches_reference_and_round_trips(const Record<T>& record, const std::vector<Shape>& shapes,
                                              const std::vector<std::uint64_t>& levels, Rule rule,
                                              const RefLane<T>& forward_lane,
                                              const RefLane<T>& adjoint_inverse_lane) {
  for (const auto& shape : shapes) {
    const auto x = sample<T>(shape, shape.size());
    const auto layouts = driver_layouts(shape.size());
    for (std::size_t li = 0; li < layouts.size(); ++li) {
      const Layout& in_layout = layouts[li];
      const Layout& out_layout = layouts[(li + 1) % layouts.size()];
      for (const auto& axes : axis_lists(shape.size())) {
        for (const auto level : levels) {
          const std::string what = in_layout.name + " -> " + out_layout.name + " rank " +
                                   std::to_string(shape.size()) + " level " + std::to_string(level) +
                                   " axes " + std::to_string(axes.size());
          const auto fwd = run(record, Method::Forward, x, axes, level, in_layout, out_layout);
          EXPECT_EQ(fwd, reference_analysis(x, shape, axes, level, rule, forward_lane)) << what;
          EXPECT_EQ(run(record, Method::Inverse, fwd, axes, level, out_layout, in_layout), x) << what;
          const auto adj = run(record, Method::AdjointInverse, x, axes, level, in_layout, out_layout);
          EXPECT_EQ(adj, reference_analysis(x, shape, axes, level, rule, adjoint_inverse_lane)) << what;
          EXPECT_EQ(run(record, Method::AdjointForward, adj, axes, level, out_layout, in_layout), x) << what;
        }
      }
    }
  }
}

// The synthesis-direction methods are the transposes of the analysis ones:
// <F x, y> = <x, F* y> and <I x, y> = <x, I* y>, exactly for small integers.
template <template <class> class Record, class T> void expect_adjoint_methods_are_transposes(const Record<T>& record) {
  for (const Shape& shape : {Shape{11}, Shape{6, 9}, Shape{5, 4, 7}}) {
    const auto x = sample<T>(shape, 1), y = sample<T>(shape, 2);
    for (const auto& axes : axis_lists(shape.size())) {
      for (std::uint64_t level : {1, 2, 5}) {
        EXPECT_EQ(dot(run(record, Method::Forward, x, axes, level), y),
                  dot(x, run(record, Method::AdjointForward, y, axes, level)));
        EXPECT_EQ(dot(run(record, Method::Inverse, x, axes, level), y),
                  dot(x, run(record, Method::AdjointInverse, y, axes, level)));
      }
    }
  }
}

// Operation calls of forward and of inverse on one array.
struct CallCount {
  Shape shape;
  Axes axes;
  std::uint64_t level, calls;
};

template <template <class> class Record, class T>
void expect_call_counts(const Record<T>& record, const std::vector<CallCount>& cases) {
  for (const auto& c : cases) {
    const auto x = sample<T>(c.shape, 3);
    for (auto m : {Method::Forward, Method::Inverse}) {
      op_calls = 0;
      run(record, m, x, c.axes, c.level);
      EXPECT_EQ(op_calls.load(), c.calls) << c.shape.size() << " " << c.level;
    }
  }
}

// Arrays, axes and levels with nothing to transform.
struct Untransformed {
  Shape shape;
  Axes axes;
  std::uint64_t level;
};

// Every method makes the output a copy of the input, whatever it held,
// without calling an operation.
template <template <class> class Record, class T>
void expect_copies_when_nothing_is_transformed(const Record<T>& record, const std::vector<Untransformed>& cases) {
  for (const auto& c : cases) {
    const auto x = sample<T>(c.shape, 4);
    for (auto m : {Method::Forward, Method::AdjointInverse, Method::Inverse, Method::AdjointForward}) {
      op_calls = 0;
      EXPECT_EQ(run(record, m, x, c.axes, c.level, f_order(c.shape.size())), x);
      EXPECT_EQ(op_calls.load(), 0u);
    }
  }
}

// An array that stops both directions with an internal error.
struct Stop {
  Shape shape;
  Axes axes;
  std::string message;
};

template <template <class> class Record, class T>
void expect_stops(const Record<T>& record, const std::vector<Stop>& cases, std::initializer_list<std::uint64_t> levels) {
  for (const auto& c : cases) {
    std::vector<T> in(1), out(1);
    const vorl::NdView<const T> input{in.data(), c.shape, vorl::c_strides(c.shape)};
    const vorl::NdView<T> output{out.data(), c.shape, vorl::c_strides(c.shape)};
    for (const std::uint64_t level : levels)
      for (auto m : {Method::Forward, Method::Inverse})
        EXPECT_EQ(panic_message([&] { call_method(record, m, input, output, c.shape, c.axes, level); }), c.message)
            << c.shape.size() << " level " << level;
  }
}

}  // namespace driver_test
