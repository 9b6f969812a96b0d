// 256-bit engines, compiled for AVX2 and chosen at run time (has_vec256).
#include "engine_impl.hpp"

#if defined(__x86_64__)
VORL_DWT_ENGINE_INSTANCES(vorl::dwt::engine::Vec256)
#endif
