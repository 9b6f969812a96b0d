// Scalar-path interior loops of the daubechies family for f32 components.
#include "../scalar_path.hpp"

VORL_LIFTING_INTERIORS(Scalar, float, Daubechies);
