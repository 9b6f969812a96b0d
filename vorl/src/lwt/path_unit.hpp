#pragma once
// The definition of the interior tables, seen only by the units of a path:
// each includes exactly one path's header, which completes PathImpl<P>::type
// and then includes this file.
#include "interior.hpp"

namespace vorl::lwt {

template <BodyPath P, class R, Family F>
const InteriorTable<R> FamilyInteriors<P, R, F>::table = make_interior_table<typename PathImpl<P>::type, R, F>();

}  // namespace vorl::lwt
