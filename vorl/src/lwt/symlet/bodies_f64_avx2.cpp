// Vector-path lifting bodies of the symlet family for f64 lanes.
#include "../vector_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Vector, double, Symlet);
