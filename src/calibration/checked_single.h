#pragma once

#include "platform/runtime_error.h"

#include <cmath>
#include <limits>

// The checked steps of the calibration arithmetic: intermediate results are doubles, every
// stored value is a single, and leaving the single range or dividing by zero is a run-time error
// rather than an infinity that would travel on into the read-outs and the point store.
namespace checked_single {

// A double stored as single; RuntimeError(Overflow) beyond the single range or for NaN.
inline float store(double value) {
    if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
        throw overflowError();
    return static_cast<float>(value);
}

// A quotient; RuntimeError(DivisionByZero) for a zero divisor.
inline double divide(double dividend, double divisor) {
    if (divisor == 0)
        throw divisionByZeroError();
    return dividend / divisor;
}

} // namespace checked_single
