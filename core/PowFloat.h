// A power function that gives the same bits on every platform. The C libraries' powf differ
// in the last bit (glibc's and mingw-w64's do), and sample evaluation must not: this one uses
// nothing but IEEE arithmetic in double precision and exact scaling, so its result is the
// same wherever the plug-in is built, and is the correctly rounded power except where the
// exact value lies within about 1e-16 of a rounding boundary.
#pragma once

// base raised to exponent, for exponent above zero (+infinity included), with std::pow's
// results for the special cases: NaN for a NaN base or a negative base under a non-integer
// exponent, the sign of a negative base kept under an odd integer exponent.
float PowFloat(float base, float exponent);
