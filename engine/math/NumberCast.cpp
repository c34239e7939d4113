/*
 * Parses a number word with atof, then narrows the double, saturating for int and overflowing to
 * infinity for float.
 */
#include "engine/math/NumberCast.h"

#include <cfloat>
#include <cstdlib>

int NumberWordToInt(const std::string& word) { return SaturatingInt(std::atof(word.c_str())); }

float NumberWordToFloat(const std::string& word) {
    const double value = std::atof(word.c_str());
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}
