#pragma once
#include <climits>
#include <cmath>
#include <string>

// Float to int, truncated toward zero, without the undefined cases of a plain
// cast: not-a-number gives 0, values past int's range give its nearest end.
inline int SaturatingInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}

// A number word read as the C library's atof reads it (a leading number, 0
// for none), then as an int, saturated.
int NumberWordToInt(const std::string& word);
// The same as a float: magnitudes beyond float's range become infinities.
float NumberWordToFloat(const std::string& word);
