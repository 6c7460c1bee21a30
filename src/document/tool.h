#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>

// The tool the plot works with: one of the five mode buttons pressed, or none.
enum class Tool { None, AxisDef, Graphize, BlockTest, DrawErase, GridBuster };

// Each tool's toolbar key (the button's object name and picture toolbar/<key>.svg) and its tip,
// which is also the button's name for screen readers. In toolbar order.
struct ToolEntry {
    Tool tool;
    const char* key;
    const char* tip;
};
inline constexpr std::array<ToolEntry, 5> ToolEntries{{
    {Tool::AxisDef, "axisdef", "Define Axis"},
    {Tool::Graphize, "graphize", "Graphize"},
    {Tool::BlockTest, "blocktest", "Auto-Trace Test/Block"},
    {Tool::DrawErase, "drawerase", "Draw/Erase"},
    {Tool::GridBuster, "gridbuster", "Grid Buster"},
}};

// Whether the tool edits the picture itself: then, and only then, the plot's drawing is
// persistent (a trace's marks must never become part of the image).
inline bool editsThePicture(Tool tool) {
    return tool == Tool::DrawErase || tool == Tool::GridBuster;
}

// The tool's toolbar key; an empty text for none.
inline QString toolKey(Tool tool) {
    for (const ToolEntry& e : ToolEntries)
        if (e.tool == tool)
            return QLatin1StringView(e.key);
    return {};
}
