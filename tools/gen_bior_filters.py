#!/usr/bin/env python3
"""Prints the analysis filters of the rational biorthogonal wavelets as C++
literals.  Each tap is (k/D)*sqrt(2) rounded once to the nearest double;
k/D * 1.4142135623730951 computed in doubles is one ulp off for a quarter of
the magnitudes, hence the exact arithmetic here.  Run once, paste the output."""
import textwrap
from decimal import Decimal, getcontext

getcontext().prec = 80
SQRT2 = Decimal(2).sqrt()

# name: (D_lo, lowpass numerators, D_hi, highpass numerators), position 0 first.
RATIONAL = {
    "Bior1_3": (16, [-1, 1, 8, 8, 1, -1], 2, [0, 0, -1, 1, 0, 0]),
    "Bior1_5": (256, [3, -3, -22, 22, 128, 128, 22, -22, -3, 3], 2, [0, 0, 0, 0, -1, 1, 0, 0, 0, 0]),
    "Bior2_2": (8, [0, -1, 2, 6, 2, -1], 4, [0, 1, -2, 1, 0, 0]),
    "Bior2_4": (128, [0, 3, -6, -16, 38, 90, 38, -16, -6, 3], 4, [0, 0, 0, 1, -2, 1, 0, 0, 0, 0]),
    "Bior2_6": (1024, [0, -5, 10, 34, -78, -123, 324, 700, 324, -123, -78, 34, 10, -5], 4,
                [0, 0, 0, 0, 0, 1, -2, 1, 0, 0, 0, 0, 0, 0]),
    "Bior2_8": (32768, [0, 35, -70, -300, 670, 1228, -3126, -3796, 10718, 22050, 10718, -3796,
                        -3126, 1228, 670, -300, -70, 35], 4,
                [0, 0, 0, 0, 0, 0, 0, 1, -2, 1, 0, 0, 0, 0, 0, 0, 0, 0]),
    "Bior3_1": (4, [-1, 3, 3, -1], 8, [-1, 3, -3, 1]),
    "Bior3_3": (64, [3, -9, -7, 45, 45, -7, -9, 3], 8, [0, 0, -1, 3, -3, 1, 0, 0]),
    "Bior3_5": (512, [-5, 15, 19, -97, -26, 350, 350, -26, -97, 19, 15, -5], 8,
                [0, 0, 0, 0, -1, 3, -3, 1, 0, 0, 0, 0]),
    "Bior3_7": (16384, [35, -105, -195, 865, 363, -3489, -307, 11025, 11025, -307, -3489, 363,
                        865, -195, -105, 35], 8, [0, 0, 0, 0, 0, 0, -1, 3, -3, 1, 0, 0, 0, 0, 0, 0]),
    "Bior3_9": (131072, [-63, 189, 469, -1911, -1308, 9188, 1140, -29676, 190, 87318, 87318, 190,
                         -29676, 1140, 9188, -1308, -1911, 469, 189, -63], 8,
                [0, 0, 0, 0, 0, 0, 0, 0, -1, 3, -3, 1, 0, 0, 0, 0, 0, 0, 0, 0]),
    "Bior4_2": (32, [0, 3, -12, 5, 40, 5, -12, 3], 16, [0, 1, -4, 6, -4, 1, 0, 0]),
    "Bior4_4": (256, [0, -5, 20, -1, -96, 70, 280, 70, -96, -1, 20, -5], 16,
                [0, 0, 0, 1, -4, 6, -4, 1, 0, 0, 0, 0]),
    "Bior4_6": (8192, [0, 35, -140, -55, 920, -557, -2932, 2625, 8400, 2625, -2932, -557, 920,
                       -55, -140, 35], 16, [0, 0, 0, 0, 0, 1, -4, 6, -4, 1, 0, 0, 0, 0, 0, 0]),
    "Bior5_5": (4096, [35, -175, 120, 800, -1357, -1575, 4200, 4200, -1575, -1357, 800, 120,
                       -175, 35], 32, [0, 0, 0, 0, -1, 5, -10, 10, -5, 1, 0, 0, 0, 0]),
    "Bior6_8": (262144, [0, 231, -1386, 1302, 8358, -19397, -15624, 83400, -9896, -210210, 84084,
                         420420, 84084, -210210, -9896, 83400, -15624, -19397, 8358, 1302, -1386,
                         231], 64,
                [0, 0, 0, 0, 0, 0, 0, 1, -6, 15, -20, 15, -6, 1, 0, 0, 0, 0, 0, 0, 0, 0]),
    "CDF5_3": (4, [0, 0, 1, 2, 1, 0], 8, [1, 2, -6, 2, 1, 0]),
}


def tap(k, den):
    # float(Decimal) rounds correctly; 80 digits leave no doubt about ties.
    return float(Decimal(k) / Decimal(den) * SQRT2)


def literals(den, ks):
    body = textwrap.fill(", ".join(repr(tap(k, den)) for k in ks), width=92,
                         initial_indent="      ", subsequent_indent="      ")
    return "{\n" + body + "}"


def main():
    for name, (dlo, lo, dhi, hi) in RATIONAL.items():
        print(f"template <> struct FilterBank<bior::{name}> {{")
        print(f"  static constexpr Taps<{len(lo)}> analysis_lowpass = {literals(dlo, lo)};")
        print(f"  static constexpr Taps<{len(hi)}> analysis_highpass = {literals(dhi, hi)};")
        print("};")


if __name__ == "__main__":
    main()
