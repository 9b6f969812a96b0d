// The filter table of dwt_test_support.hpp: the only place the discrete
// tests instantiate every wavelet's DiscreteTransform for its filters.
#include "dwt_test_support.hpp"

#include "dwt/discrete_transform.hpp"

namespace dwt_test {

const Filters& filters_of(std::size_t w) {
  static const std::vector<Filters> table = [] {
    std::vector<Filters> t;
    vorl::for_each_wavelet([&]<class Wavelet>(std::size_t) {
      using D = vorl::dwt::DiscreteTransform<Wavelet>;
      using vorl::dwt::reversed;
      const auto v = [](const auto& f) { return std::vector<double>(f.begin(), f.end()); };
      t.push_back({D::width, v(D::analysis_lowpass), v(D::analysis_highpass), v(D::synthesis_lowpass),
                   v(D::synthesis_highpass), v(reversed(D::analysis_lowpass)), v(reversed(D::analysis_highpass)),
                   v(reversed(D::synthesis_lowpass)), v(reversed(D::synthesis_highpass))});
    });
    return t;
  }();
  return table.at(w);
}

}  // namespace dwt_test
