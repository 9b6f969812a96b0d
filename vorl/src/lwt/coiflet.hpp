#pragma once
// Lifting definitions of the coiflet family, one file per wavelet.
#include "coiflet/coiflet2.hpp"
#include "coiflet/coiflet3.hpp"
