// Scalar-path lifting bodies of the coiflet family for f64 lanes.
#include "../scalar_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Scalar, double, Coiflet);
