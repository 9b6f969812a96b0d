#pragma once
// Every wavelet's lifting definition.
#include "bior.hpp"
#include "coiflet.hpp"
#include "daubechies.hpp"
#include "symlet.hpp"
