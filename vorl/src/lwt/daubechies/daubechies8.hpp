#pragma once
// Lifting definition of Daubechies8: nine steps and a scale pair.  Under
// Periodic on an even lane it is the orthonormal Daubechies8 analysis.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies8> {
  static constexpr auto steps = std::tuple{
      predict({{bits(0xC016FFA20CFD75CE), 0}}),               // -5.7496416120242895
      update({{bits(0x3FC59BCDAE629714), 0},                  // 0.16881724371813134
              {bits(0xBFAAC307606375C8), 1}}),                // -0.05226920177095057
      predict({{bits(0xC01D9BC1E49484D6), -2},                // -7.402106830181955
               {bits(0x402D15ECA21E26A5), -1}}),              // 14.542820993595635
      update({{bits(0x3FAF2F7F817ECE0A), 2},                  // 0.06090925651315267
              {bits(0xBFA0970130222295), 3}}),                // -0.032402073979999425
      predict({{bits(0xC0060BABCD51C15A), -4},                // -2.755698780114625
               {bits(0x4017465D9D8E37BA), -3}}),              // 5.818716489606169
      update({{bits(0x3F9267CDCAD02C52), 4},                  // 0.017974105361684707
              {bits(0xBF7ADCCA76ECC3BE), 5}}),                // -0.006558218838834172
      predict({{bits(0xBFCFA71594CA9DAE), -6},                // -0.24728650822838233
               {bits(0x3FF0CF2EE64907B1), -5}}),              // 1.0505818362730504
      update({{bits(0x3F597510AE0C7C2F), 6},                  // 0.001553789414351813
              {bits(0xBF266D04ED4ACE9A), 7}}),                // -0.00017109570639705225
      predict({{bits(0x3F9BE4E32130E7AA), -7}}),              // 0.02724032297212601
  };
  // Ks = 3.5521621249988424, Kd = 0.28151868209008785; their rounded double
  // product is 1, their rounded float product one ulp below 1.
  static constexpr ScalePair scale{bits(0x400C6AD3F9E7ADDC), bits(0x3FD20466EF328E83)};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
