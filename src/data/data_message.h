#pragma once

#include <QString>

// A message box that core data code asks the user interface to show: its text and its style
// (buttons plus icon, as the platform::Msg numbers add up). The title is always the program's.
struct DataMessage {
    QString text;
    int style = 0;

    bool operator==(const DataMessage&) const = default;
};
