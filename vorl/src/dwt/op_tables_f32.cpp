/*
 * Defines the operation tables of float, in lane and strip form.
 */
#include "dwt/op_tables_impl.hpp"

VORL_DWT_OP_TABLES(float)
