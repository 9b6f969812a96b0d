#pragma once
// Lifting definition of Bior2_4: not written yet, so its lifting slots
// report that the kernel is not built.
#include "../step.hpp"
#include "../../wavelets.hpp"
