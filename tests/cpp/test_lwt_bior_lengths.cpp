// The bior lifting kernels reject halves of incompatible lengths before any
// write, reporting the line of the wavelet's own definition.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "lifting_properties.hpp"

namespace {

using namespace vorl::testing;
using namespace vorl::bior;

// Halves fit when s is as long as d or one longer. The pairs below sit just outside that range: ns
// - nd is -1 for (0, 1) and (1, 2), and 2 for (2, 0), (3, 1) and (5, 3).
template <class W> void expect_rejected(const char* name) {
  const auto& where = vorl::lwt::LiftingDefinition<W>::where;
  // The later checks only compare the panic with this same location, so this one ties the location
  // itself to the bior sources.
  EXPECT_NE(std::string(where.file_name()).find("vorl/src/lwt/bior"), std::string::npos) << name;
  for (const SimdLevel path : lifting_paths())
    for (const LiftingOp op : ALL_LIFTING_OPS)
      for (const auto& [ns, nd] : {std::pair<std::size_t, std::size_t>{0, 1}, {2, 0}, {3, 1}, {1, 2}, {5, 3}}) {
        // The two halves get different fill values, so a partial update or a mix-up between them
        // would show in the comparisons after the call.
        std::vector<double> s(ns, 1.0), d(nd, 2.0);
        try {
          apply_op<W>(op, path, s, d, BoundaryCondition::Symmetric);
          ADD_FAILURE() << name << " accepted (" << ns << ", " << nd << ")";
        } catch (const vorl::Panic& e) {
          EXPECT_EQ(e.message(), "detail and scaling coefficient arrays must have compatible lengths");
          EXPECT_STREQ(e.where().file_name(), where.file_name()) << name;
          EXPECT_EQ(e.where().line(), where.line()) << name;
        }
        // Placed after the try block, so the contents are compared even when the call did not
        // throw.
        EXPECT_EQ(s, std::vector<double>(ns, 1.0)) << name;
        EXPECT_EQ(d, std::vector<double>(nd, 2.0)) << name;
      }
}

TEST(LwtBiorFamily, IncompatibleLengthsReportTheDefinition) {
  expect_rejected<Bior1_5>("Bior1_5");
  expect_rejected<Bior3_1>("Bior3_1");
  expect_rejected<Bior2_2>("Bior2_2");
  expect_rejected<Bior2_4>("Bior2_4");
  expect_rejected<Bior2_6>("Bior2_6");
  expect_rejected<Bior2_8>("Bior2_8");
  expect_rejected<Bior3_3>("Bior3_3");
  expect_rejected<Bior4_2>("Bior4_2");
  expect_rejected<Bior3_5>("Bior3_5");
  expect_rejected<Bior3_7>("Bior3_7");
  expect_rejected<Bior3_9>("Bior3_9");
  expect_rejected<Bior4_4>("Bior4_4");
  expect_rejected<Bior4_6>("Bior4_6");
  expect_rejected<Bior5_5>("Bior5_5");
  expect_rejected<Bior6_8>("Bior6_8");
}

}  // namespace
