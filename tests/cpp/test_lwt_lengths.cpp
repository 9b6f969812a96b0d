// Every wavelet's lifting kernels reject halves of incompatible lengths before
// any write, reporting the line of the wavelet's own definition.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

#include "lifting_properties.hpp"
#include "wavelets.hpp"

namespace {

using namespace vorl::testing;

// The header that defines a wavelet's lifting steps: its family's folder and
// its name in lower case (the CDF pairs live with the bior family).
std::string definition_file(std::string_view name) {
  std::string lower;
  for (const char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const char* family : {"daubechies", "symlet", "coiflet", "bior"})
    if (lower.starts_with(family)) return "vorl/src/lwt/" + std::string(family) + "/" + lower + ".hpp";
  return "vorl/src/lwt/bior/" + lower + ".hpp";
}

TEST(LiftingLengths, IncompatibleLengthsStopAtTheDefinition) {
  vorl::for_each_wavelet([]<class W>(std::size_t k) {
    SCOPED_TRACE(std::string(vorl::WAVELET_NAMES[k]));
    expect_length_failures<W>(definition_file(vorl::WAVELET_NAMES[k]));
  });
}

}  // namespace
