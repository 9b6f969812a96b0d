// Scalar-path interior loops of the bior family for f32 components.
#include "../scalar_path.hpp"

VORL_LIFTING_INTERIORS(Scalar, float, Bior);
