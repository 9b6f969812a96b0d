// Scalar-path interior loops of the symlet family for f64 components.
#include "../scalar_path.hpp"

VORL_LIFTING_INTERIORS(Scalar, double, Symlet);
