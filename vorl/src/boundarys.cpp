/*
 * Compiles the float and double bodies of get_parts that the header declares extern.
 */
#include "boundarys.hpp"

namespace vorl::boundarys {
template PartList<float> get_parts<float>(const BoundaryCondition&, std::uint64_t, std::int64_t);
template PartList<double> get_parts<double>(const BoundaryCondition&, std::uint64_t, std::int64_t);
}  // namespace vorl::boundarys
