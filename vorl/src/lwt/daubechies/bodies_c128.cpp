// Scalar-path lifting bodies of the daubechies family for c128 lanes.
#include "../scalar_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Scalar, vorl::c128, Daubechies);
