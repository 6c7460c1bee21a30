#pragma once

#include "data/num_format.h"
#include "platform/ini_file.h"
#include "settings/settings_target.h"

#include <QSize>
#include <QString>
#include <cstdint>

// The user's preferences held in memory; the menu check marks and the window placement live in
// the main window itself (see SettingsTarget). Booleans are 16-bit: zero is false, anything else
// true (-1 when the program sets them, 1 when read from the file). Everything holds zero until
// the settings are first read.
struct Settings {
    // 1 shows the magnifier; any other value hides it.
    std::int16_t ZoomWindow = 0;
    // Repaint the count and the list while points are added in bulk.
    std::int16_t RefreshList = 0;
    // The tracers' horizontal and vertical scroll jumps, in pixels.
    std::int16_t XJump = 0;
    std::int16_t YJump = 0;
    // Palette indexes 0..15 of the trace marks and of the blockers.
    std::int32_t TraceColor = 0;
    std::int32_t BlockColor = 0;
    // 0 "Peaks, Edges, smooth", 1 "Smooth", 2 "Scan (all black points)".
    std::int16_t TraceType = 0;
    // 0 the system cross-hair, 1..3 the custom plot pointers.
    std::int16_t CursorType = 0;
    // 0 no snap, 1 snap to X, 2 snap to Y, 3 snap centre; and the search distance in pixels.
    std::int16_t SnapMode = 0;
    std::int16_t SnapDistance = 0;
};

// Twips in one screen pixel at 96 dots per inch.
inline constexpr int TwipsPerPixel = 15;

// Bounds of the main window in twips.
struct WindowBounds {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The screen's size in twips from its size in pixels.
QSize screenTwips(QSize screenPixels);

// The placement defaults: 5 % of the screen from the top and left, 90 % of its width and
// height, rounded half to even. Computed in 32 bits: today's screens exceed 32767 twips.
WindowBounds placementDefaults(QSize screenTwips);

// Reads every key of the settings file (missing keys take their read defaults), stores the
// values, rebuilds the formats and applies everything to the window: list lines, trace
// controls, menu checks, window placement, magnifier, layout, plot pointer. A value outside the
// range of its variable (16 bits for all but the colours and the placement; 0..15 for the
// colours; 0..2 for the window state) counts as missing.
void Get_INI(const platform::IniFile& ini, Settings& settings, NumFormat& format, QString& DelimStr,
             SettingsTarget& target, QSize screenTwips);

// Writes the 25 keys from the current state into ini, as decimal text; the caller saves it.
void Write_INI(platform::IniFile& ini, const Settings& settings, const NumFormat& format,
               const SettingsTarget& target);

// Resets the settings to the built-in defaults and applies them, leaving SnapMode, SnapDistance
// and the settings file alone; the window ends maximised, at 90 % of the screen when restored.
void DefaultSettings(Settings& settings, NumFormat& format, QString& DelimStr,
                     SettingsTarget& target, QSize screenTwips);

// Shows the magnifier when ZoomWindow is 1, hides it otherwise.
void ApplyZoomWindow(std::int16_t ZoomWindow, SettingsTarget& target);

// The plot pointer for a cursor setting: below 1 the cross-hair, 1..3 the custom picture
// setting - 1; above 3 (only from a hand-edited file) the cross-hair as well.
PlotCursor plotCursorFor(std::int16_t cursorSetting);
// Sets the plot pointer for a cursor setting.
void ApplyCursor(std::int16_t cursorSetting, SettingsTarget& target);

// A custom plot pointer's picture (a Qt resource path) and the pixel that marks the position.
struct CursorPicture {
    QString resource;
    int hotX = 0;
    int hotY = 0;
};
// The picture of custom pointer image 0..2.
CursorPicture plotCursorPicture(PlotCursor cursor);
