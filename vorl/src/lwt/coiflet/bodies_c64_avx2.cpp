// Vector-path lifting bodies of the coiflet family for c64 lanes.
#include "../vector_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Vector, vorl::c64, Coiflet);
