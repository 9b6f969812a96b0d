// Scalar-path lifting bodies of the symlet family for f32 lanes.
#include "../scalar_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Scalar, float, Symlet);
