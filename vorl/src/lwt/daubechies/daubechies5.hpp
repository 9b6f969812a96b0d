#pragma once
// Lifting definition of Daubechies5: not written yet, so its lifting slots
// report that the kernel is not built.
#include "../step.hpp"
#include "../../wavelets.hpp"
