// The lifting engine for float32 and complex64 data, both paths.
#include "engine_impl.hpp"

VORL_LIFTING_ENGINE(float);
