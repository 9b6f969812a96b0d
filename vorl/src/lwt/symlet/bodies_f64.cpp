// Scalar-path lifting bodies of the symlet family for f64 lanes.
#include "../scalar_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Scalar, double, Symlet);
