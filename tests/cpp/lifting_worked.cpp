// The worked-value checks of lifting_worked.hpp, compiled once for every
// wavelet.
#include "lifting_worked.hpp"

#include <cstddef>

namespace vorl::testing {

// Feeds table rows through apply_op and compares the two halves it rewrites in place. The row's
// element type is a runtime value, so with_elem turns it into a template argument before the
// inputs are converted and the operation runs. Worked rows and round trips compare with written
// values, while the path check compares the scalar and vector results with each other. The
// one-sample chains compute their own expected values and then go through check_worked, so they
// share its comparison rules.
void check_worked(std::size_t w, std::span<const WorkedCase> cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const WorkedCase& c = cases[k];
    SCOPED_TRACE("case " + std::to_string(k));
    with_elem(c.elem, [&]<class T>() {
      SCOPED_TRACE(std::string(op_name(c.op)) + ' ' + type_name<T>());
      for_each_path_and_mode(
          c.modes,
          [&](SimdLevel path, B bc) {
            auto s = worked_detail::elements<T>(c.s), d = worked_detail::elements<T>(c.d);
            apply_op(w, c.op, path, s, d, bc);
            worked_detail::expect_half("s", s, c.want_s, c.tol);
            worked_detail::expect_half("d", d, c.want_d, c.tol);
          },
          c.paths);
    });
  }
}

// The empty tolerance makes both comparisons bit-exact, with NaN matching NaN.
void check_round_trips(std::size_t w, std::initializer_list<RoundTripCase> cases) {
  std::size_t k = 0;
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE("round trip " + std::to_string(k++));
    with_elem(c.elem, [&]<class T>() {
      SCOPED_TRACE(type_name<T>());
      for_each_path_and_mode(c.modes, [&](SimdLevel path, B bc) {
        auto s = worked_detail::elements<T>(c.s), d = worked_detail::elements<T>(c.d);
        apply_op(w, Fwd, path, s, d, bc);
        // Takes the s and d that Forward has just overwritten, so the order of these two calls
        // matters.
        apply_op(w, Inv, path, s, d, bc);
        worked_detail::expect_half("s", s, c.want_s, {});
        worked_detail::expect_half("d", d, c.want_d, {});
      });
    });
  }
}

void check_paths(std::size_t w, std::span<const PathCase> cases) {
  using worked_detail::element;
  // The skip returns from this function, so below here levels[1] is a real vector level.
  if (!has_vector_path()) GTEST_SKIP() << "no vector path on this processor";
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const PathCase& c = cases[k];
    SCOPED_TRACE("path case " + std::to_string(k) + ", " + bc_name(c.bc));
    with_elem(c.elem, [&]<class T>() {
      const auto same = [](const T& a, const T& b) {
        if constexpr (is_complex_v<T>)
          return worked_detail::same_value_bits(a.real(), b.real()) &&
                 worked_detail::same_value_bits(a.imag(), b.imag());
        else return worked_detail::same_value_bits(a, b);
      };
      std::vector<T> s[2], d[2];
      // Index 0 holds the scalar results and index 1 the vector results, in s and d alike.
      const SimdLevel levels[2] = {SimdLevel::Scalar, simd::ARCH.level()};
      for (int p = 0; p < 2; ++p) {
        s[p] = worked_detail::elements<T>(c.s);
        d[p] = worked_detail::elements<T>(c.d);
        apply_op(w, c.op, levels[p], s[p], d[p], c.bc);
      }
      for (const bool on_s : {true, false}) {
        const char* name = on_s ? "s" : "d";
        const auto& sc = on_s ? s[0] : d[0];
        const auto& vc = on_s ? s[1] : d[1];
        for (std::size_t i = 0; i < sc.size(); ++i) {
          bool spotted = false;
          for (const PathSpot& spot : c.spots) {
            if (spot.on_s != on_s || spot.index != i) continue;
            spotted = true;
            // A spot value is a plain double, so on a complex type the imaginary part is expected
            // to be zero.
            EXPECT_TRUE(same(sc[i], element<T>(spot.scalar_value)))
                << name << "[" << i << "] on the scalar path = " << sc[i] << ", want "
                << element<T>(spot.scalar_value);
            EXPECT_TRUE(same(vc[i], element<T>(spot.vector_value)))
                << name << "[" << i << "] on the vector path = " << vc[i] << ", want "
                << element<T>(spot.vector_value);
          }
          // An element without a spot has no written value; it only has to agree between the
          // paths.
          if (!spotted) {
            EXPECT_TRUE(same(sc[i], vc[i])) << name << "[" << i << "]: " << sc[i] << " vs " << vc[i];
          }
        }
      }
    });
  }
}

void expect_one_sample_sequences(std::size_t w, const std::vector<OneSampleSequence>& seqs) {
  const std::pair<double, double> inputs[] = {{0.3, -0.7}, {1.0, 0.0}, {0.0, 1.0}, {-2.5, 1.75}};
  for (std::size_t k = 0; k < seqs.size(); ++k) {
    const OneSampleSequence& q = seqs[k];
    SCOPED_TRACE("sequence " + std::to_string(k));
    const auto run = [&](double s, double d) {
      s *= q.pre_s;
      d *= q.pre_d;
      // Updates run in sequence, each seeing the earlier ones: from s = 1, d = 2, the updates
      // {'s', 0.5} and {'d', 1} give s = 2, then d = 4.
      for (const Update& u : q.updates) (u.target == 's' ? s : d) += u.c * (u.target == 's' ? d : s);
      return std::pair{s * q.post_s, d * q.post_d};
    };
    for (const auto& [s0, d0] : inputs) {
      const auto [rs, rd] = run(s0, d0);
      // Real coefficients act on each component separately, so a second real run predicts the
      // imaginary parts: for (0.3, -0.7) the complex input is s = 0.3 - 0.7i, d = -0.7 + 0.3i.
      const auto [is, id] = run(d0, s0);  // the imaginary parts carry the inputs swapped
      check_worked(w, {{q.op, q.modes, F64, {s0}, {d0}, {rs}, {rd}},
                       {q.op, q.modes, C128, {c(s0, d0)}, {c(d0, s0)}, {c(rs, is)}, {c(rd, id)}}});
    }
  }
}

}  // namespace vorl::testing
