// Vector-path lifting bodies of the bior family for f32 lanes.
#include "../vector_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Vector, float, Bior);
