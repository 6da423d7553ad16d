// The gamma step's power with the same bits on every platform. The C libraries' single-
// precision powf differ in the last bit (glibc's and mingw-w64's do, for about one argument
// pair in 1500), and sample evaluation must not. The power is taken in double precision and
// rounded once to float: the double-precision pow of both libraries is accurate far below a
// float's last bit, so the rounded results agree except where the exact power lies within
// about 1e-16 (relative) of a rounding boundary between two floats. It costs about twice powf.
#pragma once

// base raised to exponent, with std::pow's results for the special cases: NaN for a NaN base
// or a negative base under a non-integer exponent, the sign of a negative base kept under an
// odd integer exponent.
float PowFloat(float base, float exponent);
