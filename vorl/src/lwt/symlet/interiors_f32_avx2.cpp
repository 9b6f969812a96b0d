// Vector-path interior loops of the symlet family for f32 components.
#include "../vector_path.hpp"

VORL_LIFTING_INTERIORS(Vector, float, Symlet);
