/*
 * Applies the synthesis instance macro to vorl::c128 through the width-list macro.
 */
#include "dwt/kernels/instances.hpp"

namespace vorl::dwt {
VORL_DWT_WIDTHS(VORL_DWT_SYNTHESIS_INSTANCE, vorl::c128)
}  // namespace vorl::dwt
