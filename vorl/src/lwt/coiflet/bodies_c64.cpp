// Scalar-path lifting bodies of the coiflet family for c64 lanes.
#include "../scalar_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Scalar, vorl::c64, Coiflet);
