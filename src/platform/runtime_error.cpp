/*
 * Builds the program's run-time errors. The description is kept twice, as UTF-8 for what() and as
 * a QString for display; the helper functions only return an error, and the caller throws it.
 */
#include "platform/runtime_error.h"

RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

RuntimeError overflowError() {
    return RuntimeError(ErrorNumber::Overflow, "Overflow");
}

RuntimeError divisionByZeroError() {
    return RuntimeError(ErrorNumber::DivisionByZero, "Division by zero");
}

RuntimeError outOfMemoryError() {
    return RuntimeError(ErrorNumber::OutOfMemory, "Out of memory");
}

RuntimeError invalidCallError() {
    return RuntimeError(ErrorNumber::InvalidCall, "Invalid procedure call or argument");
}
