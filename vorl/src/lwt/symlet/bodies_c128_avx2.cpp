// Vector-path lifting bodies of the symlet family for c128 lanes.
#include "../vector_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Vector, vorl::c128, Symlet);
