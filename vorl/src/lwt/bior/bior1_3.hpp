#pragma once
// Lifting definition of Bior1_3: not written yet, so its lifting slots
// report that the kernel is not built.
#include "../step.hpp"
#include "../../wavelets.hpp"
