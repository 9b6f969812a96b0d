// 128-bit engines: SSE2 on x86-64, NEON on AArch64; every processor has them.
#include "engine_impl.hpp"

VORL_DWT_ENGINE_INSTANCES(vorl::dwt::engine::Vec128)
