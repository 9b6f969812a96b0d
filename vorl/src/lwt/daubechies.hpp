#pragma once
// Lifting definitions of the daubechies family, one file per wavelet.
#include "daubechies/daubechies1.hpp"
#include "daubechies/daubechies2.hpp"
#include "daubechies/daubechies3.hpp"
#include "daubechies/daubechies4.hpp"
#include "daubechies/daubechies5.hpp"
#include "daubechies/daubechies6.hpp"
#include "daubechies/daubechies7.hpp"
#include "daubechies/daubechies8.hpp"
#include "daubechies/daubechies9.hpp"
#include "daubechies/daubechies10.hpp"
