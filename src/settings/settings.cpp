/*
 * Moves the preferences between an INI file, the Settings and NumFormat in memory, and the main
 * window behind SettingsTarget. Get_INI reads the values, replaces unusable ones by defaults and
 * applies them; Write_INI collects the same keys again, asking the target for menu checks and
 * window placement because Settings does not hold them. DefaultSettings applies built-in values
 * without a file. A new preference therefore needs a line in each of the three functions, and its
 * default must agree between Get_INI and DefaultSettings.
 */
#include "settings/settings.h"

#include "platform/numbers.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr QByteArrayView Options = "Options";
constexpr QByteArrayView DataFormat = "Data Format";
constexpr QByteArrayView WindowPosition = "Window Position";
constexpr QByteArrayView Snaps = "Snaps";

// A key read into a 16-bit variable; a value beyond 16 bits is treated as missing.
std::int16_t read16(const platform::IniFile& ini, QByteArrayView section, QByteArrayView key,
                    std::int16_t defaultValue) {
    // The value is read in 32 bits and checked before narrowing: 40000 gives the default, where a
    // bare cast would give -25536.
    const std::int32_t value = ini.readInt(section, key, defaultValue);
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return defaultValue;
    return static_cast<std::int16_t>(value);
}

// A palette index 0..15 of a mark colour; any other value is treated as missing, since no
// colour could be painted with it.
std::int32_t readColour(const platform::IniFile& ini, QByteArrayView key,
                        std::int32_t defaultValue) {
    const std::int32_t value = ini.readInt(Options, key, defaultValue);
    return value >= 0 && value <= 15 ? value : defaultValue;
}

// The long long parameter takes 16-bit settings, 32-bit colours and bounds, and the result of
// flag() without narrowing.
void write(platform::IniFile& ini, QByteArrayView section, QByteArrayView key, long long value) {
    ini.writeString(section, key, QByteArray::number(value));
}

// Booleans are written as 1 or 0 whatever nonzero value they hold (-1 or 1).
long long flag(std::int16_t value) {
    // Widening to int comes before abs, so -1 gives 1 and even -32768 has a positive counterpart.
    return std::abs(int(value));
}

} // namespace

QSize screenTwips(QSize screenPixels) {
    // A screen of 1920 x 1080 pixels gives 28800 x 16200 twips.
    return screenPixels * TwipsPerPixel;
}

WindowBounds placementDefaults(QSize screenTwips) {
    const double width = screenTwips.width();
    const double height = screenTwips.height();
    // The fields go in the order top, left, width, height, so the first value comes from the
    // height. For 28800 x 16200 twips the result is top 810, left 1440, width 25920 and height
    // 14580.
    return WindowBounds{numbers::toInt32(height * 0.05), numbers::toInt32(width * 0.05),
                        numbers::toInt32(width * 0.9), numbers::toInt32(height * 0.9)};
}

void Get_INI(const platform::IniFile& ini, Settings& settings, NumFormat& format, QString& DelimStr,
             SettingsTarget& target, QSize screenTwips) {
    settings.ZoomWindow = read16(ini, Options, "Zoom", 1);
    settings.RefreshList = read16(ini, Options, "RefreshList", 0);
    settings.XJump = read16(ini, Options, "XJump", 50);
    settings.YJump = read16(ini, Options, "YJump", 50);
    settings.TraceColor = readColour(ini, "TraceColor", 14);
    settings.BlockColor = readColour(ini, "BlockColor", 4);
    settings.TraceType = read16(ini, Options, "Trace", 0);
    settings.CursorType = read16(ini, Options, "CursorType", 0);

    // A missing key gives -1 and a saved one 1, as Write_INI passes this field and the two Exp
    // fields through flag(); both count as true.
    format.DecimalPoint = read16(ini, DataFormat, "DecimalPoint", -1);
    format.XDigits = read16(ini, DataFormat, "XDigits", 1);
    format.XDecimals = read16(ini, DataFormat, "XDecimals", 5);
    format.XExp = read16(ini, DataFormat, "XExp", -1);
    format.YDigits = read16(ini, DataFormat, "YDigits", 1);
    format.YDecimals = read16(ini, DataFormat, "YDecimals", 5);
    format.YExp = read16(ini, DataFormat, "YExp", -1);
    format.Delimiter = read16(ini, DataFormat, "Delimiter", 0);

    settings.SnapMode = read16(ini, Snaps, "SnapMode", 0);
    settings.SnapDistance = read16(ini, Snaps, "SnapDistance", 10);

    // The formats are built from the fields just read, and must be ready before RedrawLines paints
    // the list with them.
    BuildFormats(format, DelimStr);
    target.RedrawLines();
    target.ApplyTraceType(settings.TraceType);

    target.setShowLastPointChecked(ini.readInt(Options, "LastPoint", 1) != 0);
    target.setOverlayChecked(ini.readInt(Options, "OverlayData", 0) != 0);

    const WindowBounds defaults = placementDefaults(screenTwips);
    // A maximised or minimised window cannot be placed.
    target.setWindowState(0);
    // The bounds are read in 32 bits, not with read16: a screen 2560 pixels wide is 38400 twips,
    // and 90 % of it, 34560, is already beyond 16 bits.
    target.setWindowTop(float(ini.readInt(WindowPosition, "WindowTop", defaults.top)));
    target.setWindowLeft(float(ini.readInt(WindowPosition, "WindowLeft", defaults.left)));
    target.setWindowWidth(float(ini.readInt(WindowPosition, "WindowWidth", defaults.width)));
    target.setWindowHeight(float(ini.readInt(WindowPosition, "WindowHeight", defaults.height)));
    // The stored state is applied after the bounds, which need a normal window. A missing state or
    // one outside 0..2, such as 3, gives 2, maximised.
    const std::int16_t state = read16(ini, WindowPosition, "WindowState", 2);
    target.setWindowState(state >= 0 && state <= 2 ? state : std::int16_t(2));

    ApplyZoomWindow(settings.ZoomWindow, target);
    // The second pass lays out with the sizes the first one settled.
    target.LayoutWindow();
    target.LayoutWindow();
    ApplyCursor(settings.CursorType, target);
}

void Write_INI(platform::IniFile& ini, const Settings& settings, const NumFormat& format,
               const SettingsTarget& target) {
    write(ini, Options, "Zoom", settings.ZoomWindow);
    write(ini, Options, "RefreshList", settings.RefreshList);
    write(ini, Options, "XJump", settings.XJump);
    write(ini, Options, "YJump", settings.YJump);
    write(ini, Options, "TraceColor", settings.TraceColor);
    write(ini, Options, "BlockColor", settings.BlockColor);
    write(ini, Options, "Trace", settings.TraceType);
    // The check marks exist only in the window, so they are asked for here; Get_INI reads them
    // back as zero or nonzero.
    write(ini, Options, "LastPoint", target.showLastPointChecked() ? 1 : 0);
    write(ini, Options, "OverlayData", target.overlayChecked() ? 1 : 0);
    write(ini, Options, "CursorType", settings.CursorType);

    write(ini, DataFormat, "DecimalPoint", flag(format.DecimalPoint));
    write(ini, DataFormat, "XDigits", format.XDigits);
    write(ini, DataFormat, "XDecimals", format.XDecimals);
    write(ini, DataFormat, "XExp", flag(format.XExp));
    write(ini, DataFormat, "YDigits", format.YDigits);
    write(ini, DataFormat, "YDecimals", format.YDecimals);
    write(ini, DataFormat, "YExp", flag(format.YExp));
    write(ini, DataFormat, "Delimiter", format.Delimiter);

    // One snapshot supplies all five keys, so state and bounds belong to the same moment. The
    // float bounds are rounded to whole twips.
    const WindowPlacement placement = target.windowPlacement();
    write(ini, WindowPosition, "WindowState", placement.WindowState);
    write(ini, WindowPosition, "WindowTop", numbers::toInt32(placement.Top));
    write(ini, WindowPosition, "WindowLeft", numbers::toInt32(placement.Left));
    write(ini, WindowPosition, "WindowWidth", numbers::toInt32(placement.Width));
    write(ini, WindowPosition, "WindowHeight", numbers::toInt32(placement.Height));

    write(ini, Snaps, "SnapMode", settings.SnapMode);
    write(ini, Snaps, "SnapDistance", settings.SnapDistance);
}

void DefaultSettings(Settings& settings, NumFormat& format, QString& DelimStr,
                     SettingsTarget& target, QSize screenTwips) {
    settings.ZoomWindow = 1;
    settings.RefreshList = 0;
    target.setShowLastPointChecked(true);
    target.setOverlayChecked(false);

    settings.TraceType = 0;
    target.ApplyTraceType(settings.TraceType);

    settings.XJump = 50;
    settings.YJump = 50;
    settings.TraceColor = 14;
    settings.BlockColor = 4;
    // The blocker size has no field in Settings and no key in the file; Get_INI does not set it.
    target.setBlockSize(4);

    ApplyZoomWindow(settings.ZoomWindow, target);
    target.LayoutWindow();

    const WindowBounds bounds = placementDefaults(screenTwips);

    format.DecimalPoint = -1;
    format.XDigits = 1;
    format.XDecimals = 5;
    format.XExp = -1;
    format.YDigits = 1;
    format.YDecimals = 5;
    format.YExp = -1;
    format.Delimiter = 0;
    settings.CursorType = 0;
    ApplyCursor(settings.CursorType, target);
    BuildFormats(format, DelimStr);

    target.setWindowState(0);
    // moveWindow takes left before top, the reverse of WindowBounds. All four arguments are
    // floats, so a swap would compile unnoticed.
    target.moveWindow(float(bounds.left), float(bounds.top), float(bounds.width),
                      float(bounds.height));
    // Maximising comes after the move, so that the bounds just set are those of the normal window.
    target.setWindowState(2);

    // The redraw waits until the colours, formats and placement are all set, and is left out when
    // there is no image or the window is minimised.
    if (!target.windowMinimised() && target.imageShown())
        target.RedrawPlotView();
}

void ApplyZoomWindow(std::int16_t ZoomWindow, SettingsTarget& target) {
    // Only exactly 1 shows the magnifier. The -1 that means true for other booleans would hide it,
    // so code that switches it on must store 1.
    target.setZoomWindowVisible(ZoomWindow == 1);
}

PlotCursor plotCursorFor(std::int16_t cursorSetting) {
    switch (cursorSetting) {
    case 1:
        return PlotCursor::Image0;
    case 2:
        return PlotCursor::Image1;
    case 3:
        return PlotCursor::Image2;
    // Only the pointer falls back: a setting of 7 shows the cross-hair but stays 7 in Settings,
    // and Write_INI saves it as it is.
    default:
        return PlotCursor::CrossHair;
    }
}

void ApplyCursor(std::int16_t cursorSetting, SettingsTarget& target) {
    target.setPlotCursor(plotCursorFor(cursorSetting));
}

CursorPicture plotCursorPicture(PlotCursor cursor) {
    switch (cursor) {
    case PlotCursor::Image0:
        // The hot spot counts from 0 in the 32 x 32 pixmap made by cursorFor, so 15, 15 lies next
        // to its centre.
        return {QStringLiteral(":/cursors/open_cross.svg"), 15, 15};
    case PlotCursor::Image1:
        return {QStringLiteral(":/cursors/ring.svg"), 15, 15};
    case PlotCursor::Image2:
        return {QStringLiteral(":/cursors/corners.svg"), 15, 15};
    // The cross-hair has no picture and gives an empty resource path, so cursorFor handles it
    // before calling here.
    case PlotCursor::CrossHair:
        break;
    }
    return {};
}
