#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// What the program's command line asks for.
struct CommandLineRequest {
    // Set when the program is to end at once with this exit status instead of showing its
    // window: 0 after printing its usage (--help) or version (--version), 2 after saying what is
    // wrong with the command line.
    std::optional<int> exitStatus;
    // The image to open at start, as "File > Open..." would: the one file name given, made
    // absolute against the current folder. An empty name asks for nothing.
    std::optional<QString> image;
};

// Reads the command line: args as main() gets them (program name first). Qt's own options
// (-platform, -style, -display, ...) are left to QApplication. Usage and version go to out, what
// is wrong to err. A name that starts with '-' is given after "--". Call this before start-up
// makes the program's own folder current.
CommandLineRequest readCommandLine(const QStringList& args, QTextStream& out, QTextStream& err);

// The same for main(), before the application connects to a display (so that a terminal with
// none gets the usage, the version or what is wrong), on argv printing to standard output and
// standard error. File names are taken byte for byte, valid UTF-8 or not.
CommandLineRequest readCommandLine(int argc, const char* const* argv);
