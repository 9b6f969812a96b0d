// LIFTING_OP_TABLE: every slot reaches its own entry, which runs the
// process-wide path; slots of wavelets without a definition stop the call.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lifting_properties.hpp"
#include "lwt/op_table.hpp"
#include "panic.hpp"

namespace {

using namespace vorl::testing;
using vorl::lwt::LIFTING_OP_TABLE;
using B = BoundaryCondition;

TEST(LiftingOpTable, AllSlotsDistinct) {
  std::set<const void*> seen;
  for_each_element_type([&]<class T>() {
    const auto& g = LIFTING_OP_TABLE.get<T>();
    for (const auto* row : {&g.adjoint_forward, &g.adjoint_inverse, &g.forward, &g.inverse})
      for (const auto fn : *row) {
        // A null slot ends the lambda for this element type only; the other types are still
        // visited, and the count below then falls short as well.
        ASSERT_NE(fn, nullptr);
        seen.insert(reinterpret_cast<const void*>(fn));
      }
  });
  // Four element types times four operations, for each wavelet. A slot filled twice with one
  // function collapses in the set and lowers the count. Wavelets without a definition are counted
  // too, so their stopping entries must also be separate functions.
  EXPECT_EQ(seen.size(), 4u * 4u * vorl::WAVELET_COUNT);
}

// Each slot of a built wavelet is its own operation on the process-wide path.
TEST(LiftingOpTable, SlotsRunTheirOperationOnTheProcessPath) {
  std::mt19937_64 rng(17);
  for_each_element_type([&]<class T>() {
    const auto& g = LIFTING_OP_TABLE.get<T>();
    for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w) {
      if (!has_lifting_definition(w)) continue;
      for (const LiftingOp op : ALL_LIFTING_OPS)
        for (const B bc : ALL_BOUNDARY_CONDITIONS)
          for (const auto& [ns, nd] : {std::pair<std::size_t, std::size_t>{13, 12}, {11, 10}}) {
            const auto s0 = random_half<T>(ns, rng), d0 = random_half<T>(nd, rng);
            auto s = s0, d = d0, ws = s0, wd = d0;
            // Distinct addresses alone would not notice two swapped rows or wavelets. Running the
            // slot on one copy and apply_op with the same w and op on another ties each slot to
            // its position. The operations work in place, hence the two copies of s0 and d0.
            g[op][w](std::span<T>(s), std::span<T>(d), bc);
            apply_op(w, op, vorl::simd::ARCH.level(), ws, wd, bc);
            EXPECT_TRUE(same_bits(s, ws) && same_bits(d, wd))
                << vorl::WAVELET_NAMES[w] << ' ' << op_name(op) << ' ' << type_name<T>();
          }
    }
  });
}

TEST(LiftingOpTable, LengthsThroughTheEntries) {
  // Lengths are compatible when s is as long as d or one longer, and the empty lane counts as
  // valid. The bad pairs break this from both sides: (3, 1) has s two longer, (1, 2) has d longer.
  const std::vector<std::pair<std::size_t, std::size_t>> good = {{0, 0}, {1, 0}, {4, 4}, {5, 4}};
  const std::vector<std::pair<std::size_t, std::size_t>> bad = {{3, 1}, {1, 2}, {0, 1},
                                                                {2, 0}, {6, 3}, {2, 5}};
  for_each_element_type([&]<class T>() {
    const auto& g = LIFTING_OP_TABLE.get<T>();
    for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w) {
      if (!has_lifting_definition(w)) continue;
      for (const LiftingOp op : ALL_LIFTING_OPS) {
        for (const auto& [ns, nd] : good) {
          std::vector<T> s(ns, T(1)), d(nd, T(1));
          EXPECT_NO_THROW(g[op][w](std::span<T>(s), std::span<T>(d), B::Symmetric));
        }
        for (const auto& [ns, nd] : bad) {
          // The halves get different fills, so a stray exchange of values between them would show
          // in the comparisons below.
          std::vector<T> s(ns, T(1)), d(nd, T(2));
          try {
            g[op][w](std::span<T>(s), std::span<T>(d), B::Symmetric);
            ADD_FAILURE() << vorl::WAVELET_NAMES[w] << " accepted (" << ns << ", " << nd << ")";
          } catch (const vorl::Panic& e) {
            EXPECT_EQ(e.message(), "detail and scaling coefficient arrays must have compatible lengths");
          }
          // Unchanged halves show that the length check comes before the first write.
          EXPECT_EQ(s, std::vector<T>(ns, T(1)));
          EXPECT_EQ(d, std::vector<T>(nd, T(2)));
        }
      }
    }
  });
}

TEST(LiftingOpTable, SlotsOfWaveletsWithoutDefinitionStop) {
  for_each_element_type([&]<class T>() {
    const auto& g = LIFTING_OP_TABLE.get<T>();
    for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w) {
      if (has_lifting_definition(w)) continue;
      for (const LiftingOp op : ALL_LIFTING_OPS) {
        // Lengths 3 and 2 are compatible, so the stop can only be put down to the absent
        // definition and not to the length check.
        std::vector<T> s(3), d(2);
        try {
          g[op][w](std::span<T>(s), std::span<T>(d), B::Symmetric);
          ADD_FAILURE() << vorl::WAVELET_NAMES[w] << " ran";
        } catch (const vorl::Panic& e) {
          // The name in the message also shows that slot w belongs to wavelet w.
          EXPECT_EQ(e.message(), "lifting kernels for " + std::string(vorl::WAVELET_NAMES[w]) + " are not built");
        }
      }
    }
  });
}

}  // namespace
