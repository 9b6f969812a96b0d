#pragma once
// The four element types every transform takes, as a googletest type list and
// as a loop, with their short names for failure messages.
#include <gtest/gtest.h>

#include <type_traits>

#include "lib.hpp"

namespace vorl::testing {

using ElementTypes = ::testing::Types<float, double, c64, c128>;

// Calls f.template operator()<T>() for f32, f64, complex64 and complex128.
template <class F> void for_each_element_type(F&& f) {
  f.template operator()<float>();
  f.template operator()<double>();
  f.template operator()<c64>();
  f.template operator()<c128>();
}

template <class T> const char* type_name() {
  if constexpr (std::is_same_v<T, float>) return "f32";
  else if constexpr (std::is_same_v<T, double>) return "f64";
  else if constexpr (std::is_same_v<T, c64>) return "complex64";
  else return "complex128";
}

}  // namespace vorl::testing
