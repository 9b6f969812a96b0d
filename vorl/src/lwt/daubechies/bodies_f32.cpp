// Scalar-path lifting bodies of the daubechies family for f32 lanes.
#include "../scalar_path.hpp"
#include "../bodies.hpp"

VORL_LIFTING_BODIES(Scalar, float, Daubechies);
