// The closed-form checks of lifting_forms.hpp, compiled once for every
// wavelet.
#include "lifting_forms.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <stdexcept>

namespace vorl::testing {

namespace {

// Brings real and complex elements to one type, a real one with imaginary part 0, so that the
// checks below need a single comparison for every element type and compare in long double rather
// than in the precision under test.
template <class T> std::complex<long double> wide(const T& v) {
  return {static_cast<long double>(std::real(v)), static_cast<long double>(std::imag(v))};
}

// The scale factors operation op of wavelet w applies to its inputs first
// and to its results last (1 where it applies none).
struct ScaleSet {
  double in_s = 1, in_d = 1, out_s = 1, out_d = 1;
};
// The factors swap for the inverse: Forward leaves s times ks, and Inverse starts with s times kd,
// which restores s only where ks * kd is 1. An adjoint keeps its operation's factors but applies
// them at the other end, as transposing a product reverses its order.
ScaleSet scales_of(std::size_t w, Op op) {
  const auto k = definition_scale(w);
  switch (op) {
    case Op::Forward: return {1, 1, k.ks, k.kd};
    case Op::Inverse: return {k.kd, k.ks, 1, 1};
    case Op::AdjointForward: return {k.ks, k.kd, 1, 1};
    case Op::AdjointInverse: return {1, 1, k.kd, k.ks};
  }
  // Reached only by a value outside the four enumerators; all factors are then 1.
  return {};
}

}  // namespace

void check_near(std::size_t w, std::span<const NearCase> cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const NearCase& c = cases[k];
    SCOPED_TRACE("near case " + std::to_string(k));
    for_each_element_type([&]<class T>() {
      using R = component_t<T>;
      const long double eps = std::numeric_limits<R>::epsilon();
      const ScaleSet sc = scales_of(w, c.op);
      for_each_path_and_mode(c.modes, [&](SimdLevel path, B bc) {
        // Built afresh for each path and condition, because apply_op overwrites both halves with
        // the results.
        auto s = worked_detail::elements<T>(c.s), d = worked_detail::elements<T>(c.d);
        apply_op(w, c.op, path, s, d, bc);
        for (const bool on_s : {true, false}) {
          const auto& got = on_s ? s : d;
          const Lane& exact = on_s ? c.s_exact : c.d_exact;
          const double scale = on_s ? sc.out_s : sc.out_d;
          // Guards the indexing of exact below. Inside this lambda a failed assertion leaves only
          // the current path and condition; the others still run.
          ASSERT_EQ(got.size(), exact.size());
          for (std::size_t i = 0; i < got.size(); ++i) {
            if (c.rounded_once) {
              // The factor is narrowed to R before the multiplication, so the product in T is the
              // one rounding left when exact[i] is representable in T.
              const T once = worked_detail::element<T>(exact[i]) * static_cast<R>(scale);
              EXPECT_TRUE(worked_detail::matches(got[i], Expect(std::complex<double>(once)), {}))
                  << (on_s ? "s[" : "d[") << i << "] = " << got[i] << ", want " << once;
              continue;
            }
            const std::complex<long double> want = wide(exact[i]) * static_cast<long double>(scale);
            // The bound is relative for values above 1 in magnitude and absolute below: a wanted
            // 10 allows 320 eps, a wanted 0.01 still allows 32 eps.
            EXPECT_LE(std::abs(wide(got[i]) - want), 32 * eps * std::max<long double>(1, std::abs(want)))
                << (on_s ? "s[" : "d[") << i << "] = " << got[i];
          }
        }
      });
    });
  }
}

// Compares the lifting steps with direct convolution. n must be positive, since the indices are
// taken modulo n, and even, so that wrapping around keeps even and odd samples apart.
void check_periodic_filters(std::size_t w, const PeriodicFilters& f, std::size_t n) {
  for_each_element_type([&]<class T>() {
    using R = component_t<T>;
    std::vector<T> x(n);
    for (std::size_t q = 0; q < n; ++q) {
      const double v = std::sin(1.7 * static_cast<double>(q) + 0.3) + 0.25 * static_cast<double>(q % 5);
      // The imaginary part follows a different curve from the real part, so results that mix the
      // two components do not go unnoticed.
      if constexpr (is_complex_v<T>) x[q] = T(static_cast<R>(v), static_cast<R>(std::cos(0.9 * q)));
      else x[q] = static_cast<R>(v);
    }
    const long double eps = std::numeric_limits<R>::epsilon();
    const auto m = static_cast<long>(n);
    for (const SimdLevel path : lifting_paths()) {
      SCOPED_TRACE(std::string(type_name<T>()) + ' ' + path_name(path));
      const auto [s, d] = on_lane(w, Op::Forward, path, x, B::Periodic);
      for (const bool on_s : {true, false}) {
        const auto& taps = on_s ? f.s_taps : f.d_taps;
        const auto& out = on_s ? s : d;
        for (std::size_t i = 0; i < out.size(); ++i) {
          std::complex<long double> want = 0;
          long double size = 0;
          for (const auto& [k, c] : taps) {
            // The remainder of a negative number is negative or zero in C++, hence the second
            // step: with n = 32, i = 0 and k = -3 the index is (-3 + 32) % 32 = 29.
            const auto q = static_cast<std::size_t>(((2 * static_cast<long>(i) + k) % m + m) % m);
            want += static_cast<long double>(c) * wide(x[q]);
            // Adds up magnitudes without cancellation. The error bound scales with this sum, so an
            // output near zero made from large terms is still allowed the rounding of those terms.
            size += std::fabs(static_cast<long double>(c)) * std::abs(wide(x[q]));
          }
          EXPECT_LE(std::abs(wide(out[i]) - want), 64 * eps * size) << (on_s ? "s[" : "d[") << i << "]";
        }
      }
    }
  });
}

namespace {

// One input element and its factor; coef already includes the sign and both divisors.
struct Term {
  bool on_s;
  std::size_t index;
  long double coef;
};

// Parses sums of terms [sign] [p[/q]*] (S|D)[_]k [/q].
std::vector<Term> parse_formula(const std::string& text) {
  // For example, "15/32*S0 - D1/12" becomes {true, 0, 0.46875} and {false, 1, -1/12}. Spaces may
  // stand only between terms and after a sign; "3 *S0" throws.
  std::vector<Term> terms;
  std::size_t i = 0;
  const auto skip = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  // Reads digits from position i onwards and leaves i at the first other character. With no digit
  // there it returns 0 and i stays put.
  const auto number = [&] {
    long double v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) v = v * 10 + (text[i++] - '0');
    return v;
  };
  while (true) {
    skip();
    // Blank text therefore gives no terms, which run_formula takes as an expected value of 0.
    if (i >= text.size()) break;
    long double sign = 1;
    if (text[i] == '+' || text[i] == '-') {
      if (text[i] == '-') sign = -1;
      ++i;
      skip();
    }
    long double coef = 1;
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      coef = number();
      if (i < text.size() && text[i] == '/') {
        ++i;
        coef /= number();
      }
      // A leading number is accepted only as a factor, so "2S0" and a lone constant such as "3"
      // both throw.
      if (i >= text.size() || text[i] != '*') throw std::runtime_error("expected '*' in " + text);
      ++i;
    }
    if (i >= text.size() || (text[i] != 'S' && text[i] != 'D')) throw std::runtime_error("expected S or D in " + text);
    const bool on_s = text[i++] == 'S';
    if (i < text.size() && text[i] == '_') ++i;
    const auto index = static_cast<std::size_t>(number());
    // A trailing divisor combines with the leading fraction: "3/4*D1/2" has the coefficient 0.375.
    if (i < text.size() && text[i] == '/') {
      ++i;
      coef /= number();
    }
    terms.push_back({on_s, index, sign * coef});
  }
  return terms;
}

// cols holds the parsed form of c.columns in the same order; the original text serves only for the
// failure message. The coefficients are real, so real and imaginary parts never mix and each is
// checked as a lane of its own.
template <class T> void run_formula(std::size_t w, const FormulaCase& c, const std::vector<std::vector<Term>>& cols) {
  using R = component_t<T>;
  constexpr std::size_t C = components_v<T>;
  const ScaleSet sc = scales_of(w, c.op);
  // Inputs with distinct, non-dyadic values, real and imaginary parts apart.
  const auto in_value = [](bool on_s, std::size_t i, std::size_t part) {
    // For example, s[1] has the real part 0.75 - 0.37 = 0.38 and the imaginary part 0.38 + 0.42 =
    // 0.80, while d[2] has the real part -0.4 + 0.74 = 0.34.
    return (on_s ? 0.75 : -0.4) + 0.37 * static_cast<double>(i) * (i % 2 ? -1 : 1) +
           static_cast<double>(part) * (0.29 + 0.13 * static_cast<double>(i));
  };
  const long double eps = std::numeric_limits<R>::epsilon();
  for_each_path_and_mode(c.modes, [&](SimdLevel path, B bc) {
    std::vector<T> s(c.ns), d(c.nd);
    for (std::size_t part = 0; part < C; ++part) {
      for (std::size_t i = 0; i < c.ns; ++i) reinterpret_cast<R*>(s.data())[i * C + part] = static_cast<R>(in_value(true, i, part));
      for (std::size_t i = 0; i < c.nd; ++i) reinterpret_cast<R*>(d.data())[i * C + part] = static_cast<R>(in_value(false, i, part));
    }
    // The expected values need the inputs after apply_op has overwritten s and d.
    const std::vector<T> s_in = s, d_in = d;
    apply_op(w, c.op, path, s, d, bc);
    for (std::size_t part = 0; part < C; ++part) {
      // Gives an input as the formulas see it, after the scaling the operation applies first. The
      // product is formed in long double, so it adds no rounding in R.
      const auto in = [&](bool on_s, std::size_t i) -> long double {
        const R* base = reinterpret_cast<const R*>(on_s ? s_in.data() : d_in.data());
        return static_cast<long double>(base[i * C + part]) * (on_s ? sc.in_s : sc.in_d);
      };
      for (std::size_t k = 0; k < cols.size(); ++k) {
        // Columns list all of s and then all of d: with ns = 3, column 4 is d[1].
        const bool out_s = k < c.ns;
        const std::size_t idx = out_s ? k : k - c.ns;
        long double want = 0, size = 0;
        for (const Term& t : cols[k]) {
          want += t.coef * in(t.on_s, t.index);
          size += std::fabs(t.coef * in(t.on_s, t.index));
        }
        const long double scale = out_s ? sc.out_s : sc.out_d;
        want *= scale;
        // The added 1 keeps the bound above zero for a column without terms or with tiny ones; the
        // scale factor enters because the operation's last scaling magnifies earlier rounding
        // errors too.
        size = (size + 1) * std::fabs(scale);
        const R* base = reinterpret_cast<const R*>(out_s ? s.data() : d.data());
        const long double got = base[idx * C + part];
        EXPECT_LE(std::fabs(got - want), 32 * eps * size)
            << (out_s ? "s[" : "d[") << idx << "] part " << part << " = " << static_cast<double>(got)
            << ", want " << static_cast<double>(want) << " (" << c.columns[k] << ")";
      }
    }
  });
}

}  // namespace

void check_formulas(std::size_t w, std::span<const FormulaCase> cases) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const FormulaCase& c = cases[k];
    SCOPED_TRACE("formula case " + std::to_string(k) + " (" + std::to_string(c.ns) + ", " + std::to_string(c.nd) + ")");
    // Must hold before run_formula, which turns a column number into an index of s or d without
    // checking it. A failure here returns from check_formulas, so later cases do not run.
    ASSERT_EQ(c.columns.size(), c.ns + c.nd);
    std::vector<std::vector<Term>> cols;
    // Parsed once per case and shared by all element types. A malformed formula throws out of this
    // function instead of recording a test failure.
    for (const char* col : c.columns) cols.push_back(parse_formula(col));
    for_each_element_type([&]<class T>() { run_formula<T>(w, c, cols); });
  }
}

}  // namespace vorl::testing
