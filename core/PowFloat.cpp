#include "core/PowFloat.h"

#include <cmath>

float PowFloat(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
