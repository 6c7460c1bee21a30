#pragma once

#include <array>
#include <utility>

namespace testing {

// The sections and keys the program reads from its settings file at start-up.
constexpr std::array<std::pair<const char*, const char*>, 25> ProgramKeys{{
    {"Options", "Zoom"},
    {"Options", "RefreshList"},
    {"Options", "XJump"},
    {"Options", "YJump"},
    {"Options", "TraceColor"},
    {"Options", "BlockColor"},
    {"Options", "Trace"},
    {"Options", "LastPoint"},
    {"Options", "OverlayData"},
    {"Options", "CursorType"},
    {"Data Format", "DecimalPoint"},
    {"Data Format", "XDigits"},
    {"Data Format", "XDecimals"},
    {"Data Format", "XExp"},
    {"Data Format", "YDigits"},
    {"Data Format", "YDecimals"},
    {"Data Format", "YExp"},
    {"Data Format", "Delimiter"},
    {"Window Position", "WindowState"},
    {"Window Position", "WindowTop"},
    {"Window Position", "WindowLeft"},
    {"Window Position", "WindowWidth"},
    {"Window Position", "WindowHeight"},
    {"Snaps", "SnapMode"},
    {"Snaps", "SnapDistance"},
}};

} // namespace testing
