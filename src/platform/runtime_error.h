#pragma once

#include <QString>
#include <stdexcept>

// A run-time error of the program: a number and a description, as the message boxes show them.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description);

    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The error numbers the program raises and tests for.
namespace ErrorNumber {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int PathFileAccess = 75;
inline constexpr int CantCreateImage = 480;
} // namespace ErrorNumber

// Errors with their standard descriptions.
RuntimeError overflowError();
RuntimeError divisionByZeroError();
RuntimeError outOfMemoryError();
RuntimeError invalidCallError();
