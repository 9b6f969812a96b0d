// The lifting engine for float64 and complex128 data, both paths.
#include "engine_impl.hpp"

VORL_LIFTING_ENGINE(double);
