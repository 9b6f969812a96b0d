#pragma once
// Lifting definitions of the symlet family, one file per wavelet.
#include "symlet/symlet4.hpp"
#include "symlet/symlet5.hpp"
#include "symlet/symlet6.hpp"
