// Scalar-path lifting bodies of the bior family for c64 lanes.
#include "../scalar_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Scalar, vorl::c64, Bior);
