// The lifting helpers every wavelet's tests share, compiled once: each takes
// the wavelet as a value and runs it from its plan, so nothing here is
// compiled per wavelet but the tables read from the definitions.
#include "lifting_properties.hpp"

#include <cstddef>
#include <tuple>

#include "lwt/definitions.hpp"

namespace vorl::testing {

namespace {

// A step of a definition as written: its target half and its taps.
struct DefinedStep {
  // True when the step updates s from d, false when it updates d from s.
  bool target_s;
  std::vector<double> c;
  // Runs parallel to c. model_direct takes the first and last entries as the smallest and largest
  // offsets, so the taps must be in ascending order.
  std::vector<int> o;
};

// What the tests read from a wavelet's definition, at run time.
struct Definition {
  // Stays false for a wavelet without a lifting definition, which then also has no steps and a
  // scale pair of 1 and 1.
  bool defined = false;
  std::vector<DefinedStep> steps;
  lwt::ScalePair scale{1, 1};
};

// Copies the compile-time definitions into a table on the first call. Initialisation of a local
// static is thread-safe, and the returned reference stays valid until the program ends. An index
// of WAVELET_COUNT or more throws std::out_of_range.
const Definition& definition(std::size_t w) {
  static const std::array<Definition, WAVELET_COUNT> table = [] {
    std::array<Definition, WAVELET_COUNT> t{};
    for_each_wavelet([&]<class W>(std::size_t k) {
      // Discards the body for other wavelets at compile time, so LiftingDefinition is not named
      // for a type that lacks one.
      if constexpr (lwt::has_lifting_definition_v<W>) {
        using Def = lwt::LiftingDefinition<W>;
        t[k].defined = true;
        t[k].scale = Def::scale;
        // The steps form a tuple whose elements may differ in type, so a fold over the comma
        // operator visits them. It runs strictly from left to right, which keeps the steps in the
        // order that model_direct replays.
        std::apply(
            [&](const auto&... st) {
              ([&] {
                DefinedStep step{st.target == lwt::Half::S, {}, {}};
                for (const auto& tap : st.taps) {
                  step.c.push_back(tap.coef);
                  step.o.push_back(tap.offset);
                }
                t[k].steps.push_back(step);
              }(),
               ...);
            },
            Def::steps);
      }
    });
    return t;
  }();
  return table.at(w);
}

}  // namespace

bool has_lifting_definition(std::size_t w) { return definition(w).defined; }

lwt::ScalePair definition_scale(std::size_t w) { return definition(w).scale; }

template <class T>
void run_on_strips(std::size_t w, LiftingOp op, iter::Strip<T> s, iter::Strip<T> d, BoundaryCondition bc,
                   const lwt::LiftingRun& how) {
  using R = component_t<T>;
  // Plans exist per real component type: complex strips use the plan of their component type, and
  // LiftingHalves<R>::of presents them to it.
  const auto* plan = lwt::lifting_plan<R>(w);
  // Accepts only the lengths that splitting a lane into even and odd samples can give: 8 samples
  // give 4 and 4, 7 give 4 and 3. Anything else is recorded as a test failure and both halves stay
  // as they were.
  if (plan == nullptr || !(s.len == d.len || s.len == d.len + 1) || s.lanes != d.lanes) {
    ADD_FAILURE() << "no lifting run for " << (w < WAVELET_COUNT ? WAVELET_NAMES[w] : "an unknown wavelet")
                  << " on halves of " << s.len << " and " << d.len;
    return;
  }
  lwt::run_lifting(*plan, op, lwt::LiftingHalves<R>::of(s, d), bc, how);
}

// The header only declares this template, so these instantiations provide the code that other
// translation units link to. Using another element type needs another one here.
template void run_on_strips(std::size_t, LiftingOp, iter::Strip<float>, iter::Strip<float>, BoundaryCondition,
                            const lwt::LiftingRun&);
template void run_on_strips(std::size_t, LiftingOp, iter::Strip<double>, iter::Strip<double>, BoundaryCondition,
                            const lwt::LiftingRun&);
template void run_on_strips(std::size_t, LiftingOp, iter::Strip<c64>, iter::Strip<c64>, BoundaryCondition,
                            const lwt::LiftingRun&);
template void run_on_strips(std::size_t, LiftingOp, iter::Strip<c128>, iter::Strip<c128>, BoundaryCondition,
                            const lwt::LiftingRun&);

template <class T>
void expect_entries_stop_on_lengths(const std::source_location& where, const std::array<LiftingEntry<T>, 4>& entries) {
  // Each pair breaks the rule that s is as long as d or one longer. The list has s too short, s
  // too long and one half empty.
  const std::vector<std::pair<std::size_t, std::size_t>> lengths = {{0, 1}, {1, 2}, {2, 0}, {3, 1},
                                                                    {5, 3}, {6, 3}, {2, 5}};
  for (const SimdLevel path : lifting_paths()) {
    for (const LiftingOp op : ALL_LIFTING_OPS) {
      for (const auto& [ns, nd] : lengths) {
        // Different fill values for the two halves, so that a write to either of them, or an
        // exchange of values, shows in the comparison at the end.
        std::vector<T> s(ns, T(1)), d(nd, T(2));
        try {
          // The operation's enumerator value is the index, so entries must be in the order that
          // lifting_entries builds.
          entries[static_cast<std::size_t>(op)](path, s, d, BoundaryCondition::Symmetric);
          // Reached only when the entry returns normally. An exception other than Panic is not
          // caught here and leaves the function.
          ADD_FAILURE() << where.file_name() << ": no failure for lengths " << ns << ", " << nd;
        } catch (const Panic& p) {
          EXPECT_EQ(p.message(), "detail and scaling coefficient arrays must have compatible lengths");
          // The report must point at the wavelet's definition, passed in as where, and not at the
          // engine's own check.
          EXPECT_STREQ(p.where().file_name(), where.file_name());
          EXPECT_EQ(p.where().line(), where.line());
        }
        // Runs after the catch, so it proves that the entry stopped before it changed either half.
        EXPECT_EQ(s, std::vector<T>(ns, T(1)));
        EXPECT_EQ(d, std::vector<T>(nd, T(2)));
      }
    }
  }
}

template void expect_entries_stop_on_lengths(const std::source_location&, const std::array<LiftingEntry<float>, 4>&);
template void expect_entries_stop_on_lengths(const std::source_location&, const std::array<LiftingEntry<double>, 4>&);
template void expect_entries_stop_on_lengths(const std::source_location&, const std::array<LiftingEntry<c64>, 4>&);
template void expect_entries_stop_on_lengths(const std::source_location&, const std::array<LiftingEntry<c128>, 4>&);

// ---- Generic properties ---------------------------------------------------

void expect_lifting_properties(std::size_t w, Orthogonal orthogonal, PropertyTolerance tol, std::size_t max_len) {
  // A fixed seed repeats the same data on each run. All loops below draw from this one generator,
  // so adding or reordering cases changes the data of those that follow.
  std::mt19937_64 rng(20240611);
  for_each_element_type([&]<class T>() {
    const double eps = std::numeric_limits<component_t<T>>::epsilon();
    for (const SimdLevel path : lifting_paths()) {
      for (const BoundaryCondition bc : ALL_BOUNDARY_CONDITIONS) {
        for (std::size_t n = 0; n <= max_len; ++n) {
          // The even samples get the extra one: n = 5 gives 3 and 2, n = 1 gives 1 and 0, and n =
          // 0 tests two empty halves.
          const std::size_t ns = (n + 1) / 2, nd = n / 2;
          std::ostringstream trace;
          trace << type_name<T>() << ' ' << path_name(path) << ' ' << bc_name(bc) << " n=" << n;
          const std::string where = trace.str();
          const auto s0 = random_half<T>(ns, rng), d0 = random_half<T>(nd, rng);

          auto s = s0, d = d0;
          apply_op(w, LiftingOp::Forward, path, s, d, bc);
          // Keeps the forward result for the norm check, as the inverse is about to overwrite it.
          const auto fs = s, fd = d;
          apply_op(w, LiftingOp::Inverse, path, s, d, bc);
          // The comparison must admit equality, because for n = 0 both sides are 0.
          EXPECT_LE(distance(s, d, s0, d0), tol.round_trip * eps * norm(s, d))
              << "inverse(forward(x)) != x, " << where;

          if (orthogonal == Orthogonal::Yes && bc == BoundaryCondition::Periodic && n % 2 == 0) {
            const double in = norm(s0, d0);
            EXPECT_LE(std::abs(norm(fs, fd) - in), tol.norm * eps * in) << "norm changed, " << where;
          }

          const auto v_s = random_half<T>(ns, rng), v_d = random_half<T>(nd, rng);
          for (const auto& [op, adj] : {std::pair{LiftingOp::Forward, LiftingOp::AdjointForward},
                                       std::pair{LiftingOp::Inverse, LiftingOp::AdjointInverse}}) {
            // Starts again from the untouched input; s and d have been through the round trip and
            // carry its rounding.
            auto as = s0, ad = d0;
            apply_op(w, op, path, as, ad, bc);
            auto bs = v_s, bd = v_d;
            apply_op(w, adj, path, bs, bd, bc);
            // By the Cauchy-Schwarz inequality the product of the norms bounds the inner product
            // itself. Using it keeps the tolerance meaningful when the inner product happens to
            // cancel to nearly zero.
            EXPECT_LE(std::abs(dot(as, ad, v_s, v_d) - dot(s0, d0, bs, bd)),
                      tol.adjoint * eps * norm(as, ad) * norm(v_s, v_d))
                << "<" << op_name(op) << " u, v> != <u, " << op_name(adj) << " v>, " << where;
          }
        }
      }
    }
  });
}

// Applies the operation to one unit vector per column, with the halves built anew each time
// because apply_op works in place. With ns = 3 and nd = 2, column 3 sets d[0]. Lengths that
// run_on_strips rejects record a failure per column and yield the identity matrix.
std::vector<std::vector<double>> lifting_matrix(std::size_t w, LiftingOp op, SimdLevel path, std::size_t ns,
                                                std::size_t nd, BoundaryCondition bc) {
  const std::size_t n = ns + nd;
  std::vector<std::vector<double>> m(n, std::vector<double>(n));
  for (std::size_t col = 0; col < n; ++col) {
    std::vector<double> s(ns), d(nd);
    (col < ns ? s[col] : d[col - ns]) = 1;
    apply_op(w, op, path, s, d, bc);
    for (std::size_t row = 0; row < n; ++row) m[row][col] = row < ns ? s[row] : d[row - ns];
  }
  return m;
}

// ---- A plain model of forward and inverse ---------------------------------

namespace {

// Conditions whose extension value is one sample, possibly negated, so that
// the model can read it from get_parts without a rounding of its own.
constexpr std::array<BoundaryCondition, 6> SINGLE_PART_CONDITIONS = {
    BoundaryCondition::Zero,    BoundaryCondition::Periodic, BoundaryCondition::Constant,
    BoundaryCondition::Symmetric, BoundaryCondition::Reflect, BoundaryCondition::Antisymmetric};

// Forward or inverse of wavelet w evaluated element by element from the
// steps of its definition, with the rounding class of every element decided
// on its own: inside the interior [lo, hi) of a step fused (one rounding per
// tap), except, on the vector path, the last (hi - lo) mod P elements (P
// elements per 128-bit group); everything else a rounded product and a
// rounded sum per tap.
template <class T>
void model_direct(std::size_t w, LiftingOp op, SimdLevel path, std::vector<T>& s_el, std::vector<T>& d_el,
                  BoundaryCondition bc) {
  using R = component_t<T>;
  const Definition& def = definition(w);
  constexpr std::size_t C = components_v<T>;
  // Counts whole elements, not components: 4 for float, 2 for double and 1 for a 16-byte complex.
  const std::ptrdiff_t group = 16 / sizeof(T);
  auto* s = reinterpret_cast<R*>(s_el.data());
  auto* d = reinterpret_cast<R*>(d_el.data());
  const auto ns = static_cast<std::ptrdiff_t>(s_el.size()), nd = static_cast<std::ptrdiff_t>(d_el.size());
  // Narrows the factor to R before multiplying, so each component gets one rounding in its own
  // precision.
  const auto scale = [&](R* x, std::ptrdiff_t n, double k) {
    for (std::ptrdiff_t i = 0; i < n * std::ptrdiff_t(C); ++i) x[i] = x[i] * static_cast<R>(k);
  };
  // Adds sign times the step's filter to one half while reading only the other. No element read
  // here is changed by the step, so the order of the targets does not matter.
  const auto apply = [&](const DefinedStep& st, double sign) {
    R* t = st.target_s ? s : d;
    const R* x = st.target_s ? d : s;
    const std::ptrdiff_t nt = st.target_s ? ns : nd, nx = st.target_s ? nd : ns;
    // An empty half has no sample to extend from, so the step does nothing; for n = 1 this is
    // every step, as d is empty.
    if (nt == 0 || nx == 0) return;
    const int o_min = st.o.front(), o_max = st.o.back();
    // The first target whose leftmost tap falls inside the source: with a smallest offset of -2
    // this is index 2.
    const std::ptrdiff_t lo = std::min<std::ptrdiff_t>(nt, std::max(0, -o_min));
    const bool right = st.target_s ? o_max >= 0 : o_max >= 1;
    // The limit comes from nd for both targets and stops one short of the last index that fits in
    // d: for a step on s with nd = 8 and a largest offset of 1, hi is 6, although i = 6 would read
    // d[7]. It selects only the kind of rounding; the reads below test their own range.
    const std::ptrdiff_t hi = right ? std::min<std::ptrdiff_t>(nt, nd - o_max - 1) : nt;
    // On short lanes hi can lie below lo or even below zero, which means that there is no
    // interior.
    std::ptrdiff_t fused = std::max<std::ptrdiff_t>(0, hi - lo);
    // Only whole groups are fused on the vector path: 7 interior floats leave 4 fused and 3 with
    // separate roundings.
    if (path != SimdLevel::Scalar) fused -= fused % group;
    for (std::ptrdiff_t i = 0; i < nt; ++i) {
      const bool is_fused = i >= lo && i < lo + fused;
      for (std::size_t comp = 0; comp < C; ++comp) {
        R a = t[i * std::ptrdiff_t(C) + std::ptrdiff_t(comp)];
        // Taps are added in the order of the definition. Each addition rounds, so another order
        // could change the last bits.
        for (std::size_t k = 0; k < st.c.size(); ++k) {
          const R c = static_cast<R>(sign * st.c[k]);
          std::ptrdiff_t j = i + st.o[k];
          R v;
          if (j >= 0 && j < nx) {
            v = x[j * std::ptrdiff_t(C) + std::ptrdiff_t(comp)];
          } else {
            // Reading just the first part is enough because callers keep to
            // SINGLE_PART_CONDITIONS. No part means no contribution, and the tap is skipped rather
            // than added as zero, since adding +0 would turn a -0 into +0.
            const auto parts = boundarys::get_parts<R>(bc, std::uint64_t(nx), j);
            if (parts.empty()) continue;
            const R e = x[parts[0].index * C + comp];
            // The weight serves as a flag here: nonzero negates the sample.
            v = parts[0].weight ? -e : e;
          }
          // For coefficients of 1 and -1 the product is exact, so fused and separate evaluation
          // agree and a plain sum or difference covers both.
          if (c == R(1)) a = a + v;
          else if (c == R(-1)) a = a - v;
          else if (is_fused) a = std::fma(c, v, a);
          else {
            // Volatile stops the compiler from merging this product with the next addition into a
            // fused operation, which would round once instead of twice.
            const volatile R product = c * v;
            a = a + product;
          }
        }
        t[i * std::ptrdiff_t(C) + std::ptrdiff_t(comp)] = a;
      }
    }
  };
  // Any operation other than Forward is evaluated as Inverse; the adjoints are not modelled.
  if (op == LiftingOp::Forward) {
    for (const auto& st : def.steps) apply(st, 1);
    scale(s, ns, def.scale.ks);
    scale(d, nd, def.scale.kd);
  } else {
    scale(s, ns, def.scale.kd);
    scale(d, nd, def.scale.ks);
    // Each step leaves its source half unchanged, so subtracting the same sum undoes it, provided
    // the steps are taken from last to first and the scaling is undone before them.
    for (auto it = def.steps.rbegin(); it != def.steps.rend(); ++it) apply(*it, -1);
  }
}

}  // namespace

void expect_matches_model(std::size_t w, std::size_t max_len) {
  std::mt19937_64 rng(99);
  for_each_element_type([&]<class T>() {
    for (const SimdLevel path : lifting_paths())
      for (const BoundaryCondition bc : SINGLE_PART_CONDITIONS)
        for (std::size_t n = 0; n <= max_len; ++n)
          for (const LiftingOp op : {LiftingOp::Forward, LiftingOp::Inverse}) {
            const auto s0 = random_half<T>((n + 1) / 2, rng), d0 = random_half<T>(n / 2, rng);
            // The engine and the model start from equal copies, so differing bits can only come
            // from the arithmetic.
            auto s = s0, d = d0, ms = s0, md = d0;
            apply_op(w, op, path, s, d, bc);
            model_direct(w, op, path, ms, md, bc);
            EXPECT_TRUE(same_bits(s, ms) && same_bits(d, md))
                << op_name(op) << ' ' << type_name<T>() << ' ' << path_name(path) << ' '
                << bc_name(bc) << " n=" << n << ": s=" << show(s) << " d=" << show(d)
                << ", model s=" << show(ms) << " d=" << show(md);
          }
  });
}

}  // namespace vorl::testing
