// Scalar-path interior loops of the bior family for f64 components.
#include "../scalar_path.hpp"

VORL_LIFTING_INTERIORS(Scalar, double, Bior);
