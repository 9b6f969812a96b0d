// Vector-path interior loops of the symlet family for f64 components.
#include "../vector_path.hpp"

VORL_LIFTING_INTERIORS(Vector, double, Symlet);
