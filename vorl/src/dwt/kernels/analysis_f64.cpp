/*
 * Instantiates the double-precision analysis kernels for even filter widths 2 to 22.
 */
#include "dwt/kernels/instances.hpp"

namespace vorl::dwt {
VORL_DWT_WIDTHS(VORL_DWT_ANALYSIS_INSTANCE, double)
}  // namespace vorl::dwt
