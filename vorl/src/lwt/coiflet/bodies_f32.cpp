// Scalar-path lifting bodies of the coiflet family for f32 lanes.
#include "../scalar_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Scalar, float, Coiflet);
