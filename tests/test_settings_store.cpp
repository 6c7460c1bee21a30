// Reading, writing and resetting the settings, and what they apply to the window, in order.
#include "settings/settings.h"
#include "support/test_support.h"

#include <QTemporaryDir>

using platform::IniFile;

namespace {

// A window that records every call the settings make, in order.
class RecordingTarget : public SettingsTarget {
public:
    // Only calls that change something are logged here. The const queries leave no entry, so code
    // that merely reads the target keeps the list empty, which writesTheKeysInOrderAndForm relies
    // on.
    QStringList calls;
    bool lastPoint = false;
    bool overlay = false;
    // Updated by the window setters below and handed back by windowPlacement(), so a write after a
    // read stores the placement that the read applied, as a real window would.
    WindowPlacement placement;
    bool minimised = false;
    bool image = false;
    // When set, RedrawLines records the X pattern it would paint with.
    const NumFormat* format = nullptr;

    void RedrawLines() override {
        // Putting the pattern into the entry shows whether the formats were already built when the
        // redraw was requested. With the pointer left null the entry is the bare name, so expected
        // lists differ between the two setups.
        calls << (format != nullptr ? QStringLiteral("RedrawLines[%1]").arg(format->XFormat)
                                    : QStringLiteral("RedrawLines"));
    }
    void ApplyTraceType(std::int16_t TraceType) override {
        calls << QStringLiteral("ApplyTraceType(%1)").arg(TraceType);
    }
    bool showLastPointChecked() const override { return lastPoint; }
    void setShowLastPointChecked(bool checked) override {
        lastPoint = checked;
        // A bool is formatted as a number here, so the entries end in (1) or (0) and the expected
        // lists use those digits.
        calls << QStringLiteral("setShowLastPointChecked(%1)").arg(checked);
    }
    bool overlayChecked() const override { return overlay; }
    void setOverlayChecked(bool checked) override {
        overlay = checked;
        calls << QStringLiteral("setOverlayChecked(%1)").arg(checked);
    }
    WindowPlacement windowPlacement() const override { return placement; }
    void setWindowState(std::int16_t state) override {
        placement.WindowState = state;
        calls << QStringLiteral("setWindowState(%1)").arg(state);
    }
    void setWindowTop(float twips) override {
        placement.Top = twips;
        // The default number form drops an empty fraction, so 810.0f is logged as 810 and the
        // expected entries can be written as whole twips.
        calls << QStringLiteral("setWindowTop(%1)").arg(double(twips));
    }
    void setWindowLeft(float twips) override {
        placement.Left = twips;
        calls << QStringLiteral("setWindowLeft(%1)").arg(double(twips));
    }
    void setWindowWidth(float twips) override {
        placement.Width = twips;
        calls << QStringLiteral("setWindowWidth(%1)").arg(double(twips));
    }
    void setWindowHeight(float twips) override {
        placement.Height = twips;
        calls << QStringLiteral("setWindowHeight(%1)").arg(double(twips));
    }
    // Logged as one entry, unlike the four separate setters, so a test can tell which route placed
    // the window: Get_INI uses the single setters, DefaultSettings uses this call. The argument
    // order is left, top, width, height.
    void moveWindow(float left, float top, float width, float height) override {
        placement.Left = left;
        placement.Top = top;
        placement.Width = width;
        placement.Height = height;
        calls << QStringLiteral("moveWindow(%1,%2,%3,%4)")
                     .arg(double(left))
                     .arg(double(top))
                     .arg(double(width))
                     .arg(double(height));
    }
    bool windowMinimised() const override { return minimised; }
    void setZoomWindowVisible(bool visible) override {
        calls << QStringLiteral("setZoomWindowVisible(%1)").arg(visible);
    }
    void setPlotCursor(PlotCursor cursor) override {
        static const char* const names[] = {"CrossHair", "Image0", "Image1", "Image2"};
        // The cursor value is used directly as an index, so the table must follow the order of the
        // PlotCursor values. A new cursor needs a name here and in cursorSettingChoosesThePointer,
        // otherwise the lookup runs past the end.
        calls << QStringLiteral("setPlotCursor(%1)").arg(names[int(cursor)]);
    }
    void setBlockSize(int size) override { calls << QStringLiteral("setBlockSize(%1)").arg(size); }
    void LayoutWindow() override { calls << QStringLiteral("LayoutWindow"); }
    bool imageShown() const override { return image; }
    void RedrawPlotView() override { calls << QStringLiteral("RedrawPlotView"); }
};

// The shared state the settings work on, as a fresh main window holds it.
struct Store {
    Settings settings;
    NumFormat format;
    QString DelimStr;
    RecordingTarget target;
};

// 1920 x 1080 pixels.
const QSize screen = screenTwips(QSize(1920, 1080));

// Loads through Get_INI with the fixed screen size, so the placement defaults come out the same on
// every machine that runs the tests.
void read(Store& store, const IniFile& ini) {
    Get_INI(ini, store.settings, store.format, store.DelimStr, store.target, screen);
}

// Builds a file with a single key, so every other setting takes its read default and the result
// depends on the given value alone.
IniFile fileWith(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    return IniFile::fromBytes("[" + section + "]\n" + key + "=" + value + "\n");
}

// A state in which every key differs from its read default.
void setEveryKeyOffDefault(Store& store) {
    Settings& s = store.settings;
    s.ZoomWindow = 0;
    s.RefreshList = 1;
    s.XJump = 37;
    s.YJump = 44;
    s.TraceColor = 9;
    s.BlockColor = 12;
    s.TraceType = 2;
    s.CursorType = 3;
    s.SnapMode = 2;
    s.SnapDistance = 17;
    NumFormat& f = store.format;
    f.DecimalPoint = 0;
    f.XDigits = 3;
    f.XDecimals = 2;
    f.XExp = 0;
    f.YDigits = 2;
    f.YDecimals = 7;
    // This one equals the read default of -1, yet the round trip still shows that it was stored:
    // it is written as 1 and comes back as 1, whereas a missing key would give -1.
    f.YExp = -1;
    f.Delimiter = 3;
    store.target.lastPoint = false;
    store.target.overlay = true;
    // The fields are state, top, left, width and height. Top comes before left here, the reverse
    // of moveWindow's arguments.
    store.target.placement = WindowPlacement{0, 300, 450, 12000, 9000};
}

} // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void noFileGivesExactlyTheReadDefaults() {
        Store store;
        // Makes the RedrawLines entry carry the X pattern. The expected RedrawLines[0.00000E+00]
        // then proves that the pattern is built from the loaded digits before the lines are
        // redrawn.
        store.target.format = &store.format;
        // Loading a path that does not exist must yield an empty set of keys rather than a
        // failure, so each setting falls back to its read default.
        read(store, IniFile::load(QStringLiteral("/nonexistent/graphize.ini")));

        const Settings& s = store.settings;
        QCOMPARE(s.ZoomWindow, 1);
        QCOMPARE(s.RefreshList, 0);
        QCOMPARE(s.XJump, 50);
        QCOMPARE(s.YJump, 50);
        QCOMPARE(s.TraceColor, 14);
        QCOMPARE(s.BlockColor, 4);
        QCOMPARE(s.TraceType, 0);
        QCOMPARE(s.CursorType, 0);
        QCOMPARE(s.SnapMode, 0);
        QCOMPARE(s.SnapDistance, 10);
        const NumFormat& f = store.format;
        QCOMPARE(f.DecimalPoint, -1);
        QCOMPARE(f.XDigits, 1);
        QCOMPARE(f.XDecimals, 5);
        QCOMPARE(f.XExp, -1);
        QCOMPARE(f.YDigits, 1);
        QCOMPARE(f.YDecimals, 5);
        QCOMPARE(f.YExp, -1);
        QCOMPARE(f.Delimiter, 0);
        // Built from the values above: one digit gives "0", five decimals give ".00000", and a
        // nonzero exponent flag appends "E+00".
        QCOMPARE(f.XFormat, "0.00000E+00");
        QCOMPARE(f.YFormat, "0.00000E+00");
        QCOMPARE(store.DelimStr, "\t");

        // 1920 x 1080 pixels are 28800 x 16200 twips: 5 % and 90 % of them.
        const QStringList expected = {"RedrawLines[0.00000E+00]",
                                      "ApplyTraceType(0)",
                                      "setShowLastPointChecked(1)",
                                      "setOverlayChecked(0)",
                                      "setWindowState(0)",
                                      "setWindowTop(810)",
                                      "setWindowLeft(1440)",
                                      "setWindowWidth(25920)",
                                      "setWindowHeight(14580)",
                                      "setWindowState(2)",
                                      "setZoomWindowVisible(1)",
                                      "LayoutWindow",
                                      "LayoutWindow",
                                      "setPlotCursor(CrossHair)"};
        // The whole list is compared, so a missing, extra or reordered call fails. State 0 has to
        // come before the four geometry calls and the final state after them, and the cursor is
        // set last.
        QCOMPARE(store.target.calls, expected);
    }

    void placementDefaultsFitLargeScreens_data() {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // At 15 twips a pixel this screen is 15360 x 11520 twips. 5 % gives left 768 and top 576,
        // and 90 % gives 13824 x 10368.
        QTest::newRow("1024 x 768") << QSize(1024, 768) << 576 << 768 << 13824 << 10368;
        // The width of 51840 twips no longer fits a signed 16-bit integer, whose limit is 32767.
        QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 1620 << 2880 << 51840 << 29160;
        // 7680 pixels are 115200 twips, so the default width of 103680 exceeds even an unsigned
        // 16-bit value. The calculation has to stay in a wider type throughout.
        QTest::newRow("7680 x 4320") << QSize(7680, 4320) << 3240 << 5760 << 103680 << 58320;
    }
    void placementDefaultsFitLargeScreens() {
        QFETCH(QSize, pixels);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(int, height);
        const WindowBounds bounds = placementDefaults(screenTwips(pixels));
        QCOMPARE(bounds.top, top);
        QCOMPARE(bounds.left, left);
        QCOMPARE(bounds.width, width);
        QCOMPARE(bounds.height, height);
    }

    // Fixes the exact text of a newly created file: section order, key order, spelling, line ends
    // and number form. The last-point and overlay flags and the placement are taken from the
    // target, the rest from the settings and the format.
    void writesTheKeysInOrderAndForm() {
        Store store;
        setEveryKeyOffDefault(store);
        store.target.lastPoint = true;
        // With XExp at 1, and DecimalPoint and YExp at -1, both forms of true are covered, and all
        // three must be written as 1.
        store.format.XExp = 1;
        store.format.DecimalPoint = -1;
        // Fractions, a negative position and a width above 32767 in one placement. The file holds
        // whole twips: 307.5 becomes 308, 29160.4 becomes 29160, and -15 keeps its sign.
        store.target.placement = WindowPlacement{2, 307.5f, -15, 51840, 29160.4f};
        IniFile ini;
        Write_INI(ini, store.settings, store.format, store.target);
        QCOMPARE(ini.toBytes(), QByteArray("[Options]\n"
                                           "Zoom=0\n"
                                           "RefreshList=1\n"
                                           "XJump=37\n"
                                           "YJump=44\n"
                                           "TraceColor=9\n"
                                           "BlockColor=12\n"
                                           "Trace=2\n"
                                           "LastPoint=1\n"
                                           "OverlayData=1\n"
                                           "CursorType=3\n"
                                           "[Data Format]\n"
                                           "DecimalPoint=1\n"
                                           "XDigits=3\n"
                                           "XDecimals=2\n"
                                           "XExp=1\n"
                                           "YDigits=2\n"
                                           "YDecimals=7\n"
                                           "YExp=1\n"
                                           "Delimiter=3\n"
                                           "[Window Position]\n"
                                           "WindowState=2\n"
                                           "WindowTop=308\n"
                                           "WindowLeft=-15\n"
                                           "WindowWidth=51840\n"
                                           "WindowHeight=29160\n"
                                           "[Snaps]\n"
                                           "SnapMode=2\n"
                                           "SnapDistance=17\n"));
        // Writing must not touch the window, so no setter may have been called.
        QVERIFY(store.target.calls.isEmpty());
    }

    // Sends the values through a real file on disk and into a second Store. Nothing can survive in
    // memory, so each match has to come from the file.
    void saveThenLoadInAFreshWindowRestoresEveryKey() {
        Store before;
        setEveryKeyOffDefault(before);
        IniFile ini;
        Write_INI(ini, before.settings, before.format, before.target);
        QTemporaryDir dir;
        // Without a usable temporary directory the save below would fail for a reason unrelated to
        // the settings. The directory and the file in it are removed when dir goes out of scope.
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("graphize.ini"));
        QVERIFY(ini.save(path));

        Store after;
        read(after, IniFile::load(path));
        const Settings& a = after.settings;
        const Settings& b = before.settings;
        QCOMPARE(a.ZoomWindow, b.ZoomWindow);
        QCOMPARE(a.RefreshList, b.RefreshList);
        QCOMPARE(a.XJump, b.XJump);
        QCOMPARE(a.YJump, b.YJump);
        QCOMPARE(a.TraceColor, b.TraceColor);
        QCOMPARE(a.BlockColor, b.BlockColor);
        QCOMPARE(a.TraceType, b.TraceType);
        QCOMPARE(a.CursorType, b.CursorType);
        QCOMPARE(a.SnapMode, b.SnapMode);
        QCOMPARE(a.SnapDistance, b.SnapDistance);
        // Literal numbers are used from here on, because the flags need not come back with the
        // number they had: YExp goes in as -1 and returns as 1.
        QCOMPARE(after.format.DecimalPoint, 0);
        QCOMPARE(after.format.XDigits, 3);
        QCOMPARE(after.format.XDecimals, 2);
        QCOMPARE(after.format.XExp, 0);
        QCOMPARE(after.format.YDigits, 2);
        QCOMPARE(after.format.YDecimals, 7);
        // Written as its absolute value: true comes back as 1.
        QCOMPARE(after.format.YExp, 1);
        QCOMPARE(after.format.Delimiter, 3);
        // Three digits give "##0", two decimals give ".00", and a zero XExp leaves the exponent
        // out. In the Y pattern below, two digits and seven decimals give "#0.0000000", and YExp
        // of 1 adds "E+00".
        QCOMPARE(after.format.XFormat, "##0.00");
        QCOMPARE(after.format.YFormat, "#0.0000000E+00");
        QCOMPARE(after.DelimStr, ";");

        const QStringList expected = {
            "RedrawLines",          "ApplyTraceType(2)",       "setShowLastPointChecked(0)",
            "setOverlayChecked(1)", "setWindowState(0)",       "setWindowTop(300)",
            "setWindowLeft(450)",   "setWindowWidth(12000)",   "setWindowHeight(9000)",
            "setWindowState(0)",    "setZoomWindowVisible(0)", "LayoutWindow",
            "LayoutWindow",         "setPlotCursor(Image2)"};
        QCOMPARE(after.target.calls, expected);
    }

    // Qt Test runs the slot of the same name without the suffix once for each row added here, and
    // QFETCH picks up the columns by name.
    void storedBooleansMeanZeroOrNonzero_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("truth");
        QTest::newRow("1 as written") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("-1 as the default") << QByteArray("-1") << true;
    }
    void storedBooleansMeanZeroOrNonzero() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, truth);
        Store store;
        read(store, IniFile::fromBytes("[Data Format]\nDecimalPoint=" + stored +
                                       "\nXExp=" + stored + "\nYExp=" + stored + "\n"));
        QCOMPARE(store.format.DecimalPoint != 0, truth);
        // A nonzero DecimalPoint selects a point and zero a comma, while XExp switches the
        // exponent. With five decimals, 12.4567 becomes 1.24567E+01 when both are set and 12,45670
        // when both are zero.
        QCOMPARE(FormatValue(12.4567f, store.format.XFormat, store.format.DecimalPoint),
                 truth ? QStringLiteral("1.24567E+01") : QStringLiteral("12,45670"));
        QCOMPARE(store.format.YFormat.endsWith("E+00"), truth);
    }

    // Unlike the flags in the data format, Zoom is not a zero-or-nonzero value: 2 and -1 hide the
    // window just as 0 does. 65537 does not fit 16 bits, so the default of 1 applies and the
    // window is shown.
    void onlyZoomOneShowsTheZoomWindow_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("-1") << QByteArray("-1") << false;
        QTest::newRow("beyond 16 bits reads the default") << QByteArray("65537") << true;
    }
    void onlyZoomOneShowsTheZoomWindow() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, shown);
        Store store;
        // The section and key are deliberately spelled in another case than the writer's "Options"
        // and "Zoom", so this also needs lookups that ignore case.
        read(store, fileWith("options", "ZOOM", stored));
        QVERIFY(store.target.calls.contains(QStringLiteral("setZoomWindowVisible(%1)").arg(shown)));
        // Checking that the opposite call is absent catches code that first shows the window and
        // then hides it, or the reverse.
        QVERIFY(
            !store.target.calls.contains(QStringLiteral("setZoomWindowVisible(%1)").arg(!shown)));
    }

    // A write must change only the values it owns. Comments, unknown keys and sections, the
    // spelling of names, the spaces around the equals sign and the CRLF line ends all have to
    // survive.
    void handEditedFileKeepsItsLinesAfterAWrite() {
        const QByteArray edited = "; my graphize settings\r\n"
                                  "[OPTIONS]\r\n"
                                  "zoom = 0\r\n"
                                  "Favourite=7\r\n"
                                  "\r\n"
                                  "[window position]\r\n"
                                  "; keep the window where I put it\r\n"
                                  "windowtop=45\r\n"
                                  "[Extra]\r\n"
                                  "Anything=goes\r\n";
        IniFile ini = IniFile::fromBytes(edited);
        Store store;
        read(store, ini);
        QCOMPARE(store.settings.ZoomWindow, 0);
        QVERIFY(store.target.calls.contains(QStringLiteral("setWindowTop(45)")));

        // Changing one setting between read and write shows that the existing "zoom = 0" line is
        // edited where it stands, with its spaces kept.
        store.settings.ZoomWindow = 1;
        Write_INI(ini, store.settings, store.format, store.target);
        const QByteArray written = ini.toBytes();
        // Keys the file lacked are added at the end of their existing section, here after
        // Favourite, and not in a new section at the end of the file.
        QVERIFY(written.startsWith("; my graphize settings\r\n[OPTIONS]\r\nzoom = 1\r\n"
                                   "Favourite=7\r\nRefreshList=0\r\n"));
        // WindowTop stays 45 because the read put it into the target's placement, from which the
        // write takes it. WindowState was missing, so the default of 2 that the read applied is
        // added.
        QVERIFY(written.contains("\r\n[window position]\r\n; keep the window where I put it\r\n"
                                 "windowtop=45\r\nWindowState=2\r\n"));
        QVERIFY(written.contains("[Extra]\r\nAnything=goes\r\n"));
        // Updated in place, never added a second time under another spelling.
        QCOMPARE(written.count("Zoom"), 0);
        // The search is case-sensitive, so the kept "windowtop" is not counted, while a second key
        // in the writer's own spelling would be.
        QCOMPARE(written.count("WindowTop"), 0);
        QVERIFY(!written.contains("\n[Options]"));
        QVERIFY(!written.contains("[Window Position]"));
        // No [Snaps] section existed, so it is appended after [Extra], with the default values and
        // the CRLF line ends of the rest of the file.
        QVERIFY(written.endsWith("[Snaps]\r\nSnapMode=0\r\nSnapDistance=10\r\n"));

        // Reading the result into a fresh Store confirms that the merged text still parses and
        // that the lookup finds the edited values.
        Store again;
        read(again, IniFile::fromBytes(written));
        QCOMPARE(again.settings.ZoomWindow, 1);
        QVERIFY(again.target.calls.contains(QStringLiteral("setWindowTop(45)")));
    }

    // Separates two cases. A number too large for its type is replaced by the read default, while
    // one that fits but has no meaning may be kept as it is, with its effect chosen elsewhere.
    void valuesOutsideTheirRange() {
        Store store;
        // Set to something other than the default tab, so the check below can tell an untouched
        // separator from a reset one.
        store.DelimStr = QStringLiteral(",");
        read(store, IniFile::fromBytes("[Options]\nXJump=40000\nTraceColor=99999\nCursorType=4\n"
                                       "[Data Format]\nDelimiter=9\nXDigits=-70000\n"
                                       "[Window Position]\nWindowWidth=99999999999\n"
                                       "WindowHeight=70000\nWindowState=5\n"));
        // 40000 is above the 16-bit limit of 32767, so the default of 50 is used. Cutting the
        // number to 16 bits would have given -25536.
        QCOMPARE(store.settings.XJump, 50);
        QCOMPARE(store.settings.TraceColor, 14);
        // 4 fits the type and is stored unchanged, although there is no pointer for it. The
        // fallback to the cross hair happens only when the cursor is applied.
        QCOMPARE(store.settings.CursorType, 4);
        QVERIFY(store.target.calls.contains(QStringLiteral("setPlotCursor(CrossHair)")));
        QCOMPARE(store.format.Delimiter, 9);
        // Delimiter 9 is kept but selects no separator, so the string held before the read stays
        // in use.
        QCOMPARE(store.DelimStr, ",");
        QCOMPARE(store.format.XDigits, 1);
        QVERIFY(store.target.calls.contains(QStringLiteral("setWindowWidth(25920)")));
        // Window sizes have a wider range than the other settings: 70000 is accepted, while the
        // 99999999999 given for the width exceeds 32 bits and falls back to 25920.
        QVERIFY(store.target.calls.contains(QStringLiteral("setWindowHeight(70000)")));
        // State 5 fits its type but is still replaced by the default of 2. The first entry is the
        // state 0 that precedes the geometry calls in every load.
        QCOMPARE(store.target.calls.filter(QStringLiteral("setWindowState")),
                 QStringList({"setWindowState(0)", "setWindowState(2)"}));
    }

    // The plot is redrawn only when an image is shown and the window is not minimised. The last
    // row has an image, so it isolates the minimised condition.
    void defaultSettingsOrder_data() {
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("redraws");
        QTest::newRow("image shown") << true << false << true;
        QTest::newRow("no image") << false << false << false;
        QTest::newRow("minimised") << true << true << false;
    }
    void defaultSettingsOrder() {
        QFETCH(bool, image);
        QFETCH(bool, minimised);
        QFETCH(bool, redraws);
        Store store;
        // Starting away from the defaults makes a value that the reset forgets visible in the
        // checks below.
        setEveryKeyOffDefault(store);
        store.DelimStr = QStringLiteral(";");
        store.target.image = image;
        store.target.minimised = minimised;
        store.target.format = &store.format;
        DefaultSettings(store.settings, store.format, store.DelimStr, store.target, screen);

        const Settings& s = store.settings;
        QCOMPARE(s.ZoomWindow, 1);
        QCOMPARE(s.RefreshList, 0);
        QCOMPARE(s.XJump, 50);
        QCOMPARE(s.YJump, 50);
        QCOMPARE(s.TraceColor, 14);
        QCOMPARE(s.BlockColor, 4);
        QCOMPARE(s.TraceType, 0);
        QCOMPARE(s.CursorType, 0);
        // The snap settings keep the 2 and 17 set beforehand: a reset leaves them alone, whereas a
        // read without a file gives 0 and 10.
        QCOMPARE(s.SnapMode, 2);
        QCOMPARE(s.SnapDistance, 17);
        const NumFormat& f = store.format;
        // Only the truth of the flags is checked, since either 1 or -1 counts as true.
        QVERIFY(f.DecimalPoint != 0 && f.XExp != 0 && f.YExp != 0);
        QCOMPARE(f.XDigits, 1);
        QCOMPARE(f.XDecimals, 5);
        QCOMPARE(f.YDigits, 1);
        QCOMPARE(f.YDecimals, 5);
        QCOMPARE(f.Delimiter, 0);
        QCOMPARE(f.XFormat, "0.00000E+00");
        QCOMPARE(f.YFormat, "0.00000E+00");
        QCOMPARE(store.DelimStr, "\t");

        // The reset has its own order: the check marks come before the trace type, LayoutWindow
        // runs once, and the window is placed last, between state 0 and state 2.
        QStringList expected = {"setShowLastPointChecked(1)",
                                "setOverlayChecked(0)",
                                "ApplyTraceType(0)",
                                "setBlockSize(4)",
                                "setZoomWindowVisible(1)",
                                "LayoutWindow",
                                "setPlotCursor(CrossHair)",
                                "setWindowState(0)",
                                "moveWindow(1440,810,25920,14580)",
                                "setWindowState(2)"};
        if (redraws)
            expected << "RedrawPlotView";
        QCOMPARE(store.target.calls, expected);
        // The list lines are not repainted; they take the formats at their next redraw.
        QVERIFY(!store.target.calls.join(' ').contains("RedrawLines"));
    }

    // DefaultSettings works on the live state alone. The stored keys stay as they were, so a later
    // read undoes the reset.
    void loadAfterDefaultBringsBackTheSavedFile() {
        Store store;
        setEveryKeyOffDefault(store);
        IniFile ini;
        Write_INI(ini, store.settings, store.format, store.target);
        const QByteArray saved = ini.toBytes();

        DefaultSettings(store.settings, store.format, store.DelimStr, store.target, screen);
        QCOMPARE(ini.toBytes(), saved);
        read(store, ini);
        QCOMPARE(store.settings.XJump, 37);
        QCOMPARE(store.settings.TraceType, 2);
        QCOMPARE(store.format.XFormat, "##0.00");
        QCOMPARE(store.DelimStr, ";");
        // The list holds the calls of both the reset and the read. The reset logged CrossHair, so
        // the final entry must come from the read.
        QVERIFY(store.target.calls.endsWith(QStringLiteral("setPlotCursor(Image2)")));
    }

    // Settings 1 to 3 map to the three pictures, one step above the picture's own number. Negative
    // values and anything above 3 give the cross hair, up to the 16-bit maximum of 32767.
    void cursorSettingChoosesThePointer_data() {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("cursor");
        QTest::newRow("-1") << -1 << int(PlotCursor::CrossHair);
        QTest::newRow("0") << 0 << int(PlotCursor::CrossHair);
        QTest::newRow("1") << 1 << int(PlotCursor::Image0);
        QTest::newRow("2") << 2 << int(PlotCursor::Image1);
        QTest::newRow("3") << 3 << int(PlotCursor::Image2);
        QTest::newRow("4 has no picture") << 4 << int(PlotCursor::CrossHair);
        QTest::newRow("32767") << 32767 << int(PlotCursor::CrossHair);
    }
    void cursorSettingChoosesThePointer() {
        QFETCH(int, setting);
        QFETCH(int, cursor);
        QCOMPARE(int(plotCursorFor(std::int16_t(setting))), cursor);
        RecordingTarget target;
        // Checks the second half of the path: the chosen cursor reaches the target in exactly one
        // call, with nothing else triggered.
        ApplyCursor(std::int16_t(setting), target);
        static const char* const names[] = {"CrossHair", "Image0", "Image1", "Image2"};
        QCOMPARE(target.calls, QStringList{QStringLiteral("setPlotCursor(%1)").arg(names[cursor])});
    }

    // The cross hair has no picture resource. Each custom pointer needs one of its own, with a hot
    // spot from 0 to 31 on both axes.
    void customPointersHaveDistinctPictures() {
        QVERIFY(plotCursorPicture(PlotCursor::CrossHair).resource.isEmpty());
        QStringList resources;
        for (PlotCursor c : {PlotCursor::Image0, PlotCursor::Image1, PlotCursor::Image2}) {
            const CursorPicture picture = plotCursorPicture(c);
            QVERIFY(picture.resource.startsWith(QStringLiteral(":/cursors/")));
            QVERIFY(picture.hotX >= 0 && picture.hotX < 32);
            QVERIFY(picture.hotY >= 0 && picture.hotY < 32);
            resources << picture.resource;
        }
        // Two pointers sharing a picture would shrink the list, so a size of 3 proves that they
        // differ.
        resources.removeDuplicates();
        QCOMPARE(resources.size(), 3);
    }
};

GRAPHIZE_TEST_MAIN(SettingsStoreTest)
#include "test_settings_store.moc"
