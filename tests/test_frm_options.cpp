// The settings dialog on a started main window: its pages loaded from the settings, "&OK",
// "&Apply" and "&Cancel", the live changes and the example, "&Default", "&Load" and "&Save".
#include "app/graphize.h"
#include "data/list_panel.h"
#include "image/plot_widget.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/up_down.h"
#include "settings/frm_options.h"
#include "settings/frm_options_widgets.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// A missing or wrongly typed control ends the whole run through qFatal, with its name in the
// message, so callers use the result without a null check. A null name makes findChild match on
// the type alone.
template <typename T> T* child(QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (found == nullptr)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QRadioButton* radio(QObject* d, const QString& name) {
    return child<QRadioButton>(d, name);
}
QCheckBox* check(QObject* d, const QString& name) {
    return child<QCheckBox>(d, name);
}
QLabel* label(QObject* d, const QString& name) {
    return child<QLabel>(d, name);
}
// The scroll jumps' boxes, typed into or stepped.
QLineEdit* jumpBox(QObject* d, const QString& name) {
    return child<QLineEdit>(d, name);
}
platform::UpDown* upDown(QObject* d, const QString& name) {
    return child<platform::UpDown>(d, name);
}
// QAbstractButton::click() acts on a button whose tab page is not in front, so tests need not
// switch pages first. It does nothing on a disabled button, and it toggles a check box, so a
// second call undoes the first.
void click(QObject* d, const QString& name) {
    child<QAbstractButton>(d, name)->click();
}
// For the colour boxes and cursor pictures, which are looked up as plain widgets and so have no
// click() to call; the press and release go to the widget's centre.
void clickLabel(QObject* d, const QString& name) {
    QTest::mouseClick(child<QWidget>(d, name), Qt::LeftButton);
}
// The sample line of the Format page, 12.4567 and 54.9876 written with the number format and
// delimiter now in the window's state.
QString example(QObject* d) {
    return child<QLineEdit>(d, QStringLiteral("Text1"))->text();
}

// The colour a control shows, as painted: near its right edge, clear of any caption.
QColor background(QWidget* w) {
    // grab() renders the widget itself instead of reading the screen, so the colour can be read
    // while its tab page is hidden. The point lies 4 pixels in from the right edge at half height.
    return w->grab().toImage().pixelColor(w->width() - 4, w->height() / 2);
}

// A started window showing a 600 x 450 image, so the scroll-jump up-downs reach 200 and 150.
std::unique_ptr<Graphize> startedWindow() {
    // startUp() reads the settings file, so a test that wants particular settings at start has to
    // write that file before calling this.
    auto w = std::make_unique<Graphize>();
    w->startUp();
    QImage image(600, 450, QImage::Format_RGB32);
    image.fill(Qt::white);
    w->plot()->setImage(image);
    w->document().setImageSource(true, w->document().ImageFromClipboard());
    return w;
}

// Uses show() instead of exec(), so the call returns at once and the test can drive the dialog
// directly. The dialog works on the window it is given: declare the window first, so that it is
// destroyed last.
std::unique_ptr<frmOptions> openDialog(Graphize& w) {
    auto d = std::make_unique<frmOptions>(w);
    d->show();
    return d;
}

// Settings away from every default, as a hand-made file would leave them.
void unusualSettings(Graphize& w) {
    // Writes straight into the state, past the dialog, so call it before openDialog(): the pages
    // are filled when the dialog opens and do not follow later changes made here.
    Settings& s = w.state().settings;
    s.XJump = 30;
    s.YJump = 40;
    s.TraceType = 1;
    s.SnapMode = 3;
    s.SnapDistance = 7;
    s.ZoomWindow = 0;
    s.RefreshList = 1;
    s.TraceColor = 9;
    s.BlockColor = 12;
    s.CursorType = 2;
    NumFormat& f = w.state().format;
    f.XDigits = 3;
    f.XDecimals = 2;
    f.XExp = 0;
    f.YDigits = 2;
    f.YDecimals = 4;
    f.YExp = -1;
    f.DecimalPoint = 0;
    f.Delimiter = 3;
    // The format strings and DelimStr are derived from the fields above, so they have to be
    // rebuilt once the fields are set; otherwise the example and the list would still use the old
    // format.
    BuildFormats(f, w.state().DelimStr);
}

QByteArray settingsFileText() {
    QFile file(platform::settingsFilePath());
    // A file that cannot be opened gives an empty array, the same as an empty file; callers can
    // only tell that nothing was read.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int iniValue(const char* section, const char* key) {
    // Reads the file afresh on each call, so it sees the latest save. A missing key gives -999,
    // which differs from the expected values, so it cannot pass for a stored 0.
    return platform::IniFile::load(platform::settingsFilePath()).readInt(section, key, -999);
}

// The data file SavePoints writes, with an empty title, into folder.
QByteArray savedDataFile(Graphize& w, const QString& folder) {
    const QString path = folder + QStringLiteral("/points.dat");
    // Both scripts are set up before SavePoints() runs, because it asks for the title and the file
    // name while it is running and nobody is there to answer.
    testing::ScriptedMessages messages;
    messages.expectInput(QStringLiteral("Enter file title line (press Enter to Skip)"), QString());
    testing::ScriptedFileDialogs files;
    files.choose(path);
    w.SavePoints();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Each test builds its own window and dialog and reads results from the window's state, the plot,
// the list or a saved file. Two kinds of control have to be kept apart. Colours, cursor type and
// number format reach the state as soon as they are clicked, and Cancel has to put them back.
// Trace type, snap, jumps, zoom window and list refresh stay in the dialog until OK or Apply.
// Controls are found by object name, so renaming one in the dialog stops the run.
class FrmOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Without it, settings saved
    // by one test would be read by startUp() in the next and change its starting values.
    void init() { QFile::remove(platform::settingsFilePath()); }

    void pagesAndCaptions() {
        auto w = startedWindow();
        auto d = openDialog(*w);
        QCOMPARE(d->windowTitle(), QStringLiteral("Graphize-Pro settings"));
        QVERIFY(d->isModal());
        auto* tabs = child<QTabWidget>(d.get(), QStringLiteral("SSTab1"));
        QStringList tabTexts;
        // The order matters as well as the texts: other tests select pages by index, 3 for Colors
        // and 4 for Cursor.
        for (int i = 0; i < tabs->count(); ++i)
            tabTexts << tabs->tabText(i);
        QCOMPARE(tabTexts, QStringList({"Trace", "Snap", "General", "Colors", "Cursor", "Format"}));

        const QList<std::pair<const char*, const char*>> captions = {
            {"OPT_TraceType(0)", "Peaks, Edges, smooth"},
            {"OPT_TraceType(1)", "Smooth"},
            {"OPT_TraceType(2)", "Scan (all black points)"},
            {"Opt_Snap(0)", "no Snap"},
            {"Opt_Snap(1)", "Snap to X"},
            {"Opt_Snap(2)", "Snap to Y"},
            {"Opt_Snap(3)", "Snap Center"},
            {"CHK_RefreshList", "Refresh List"},
            {"CHK_ZoomWindow", "Zoom Window"},
            {"OPT_Color(0)", "Trace"},
            {"OPT_Color(1)", "Block"},
            {"Command1", "&Defualt Colors"},
            {"BTN_DefaultCursor", "Default"},
            {"CHK_Exp(0)", "Exponent"},
            {"CHK_Exp(1)", "Exponent"},
            {"OPT_Point", "Point"},
            {"OPT_Comma", "Comma"},
            {"CHK_Delimiter(0)", "TAB"},
            {"CHK_Delimiter(1)", "Comma"},
            {"CHK_Delimiter(2)", "Space"},
            {"CHK_Delimiter(3)", "Semicolon"},
            {"cmdOK", "&OK"},
            {"cmdCancel", "&Cancel"},
            {"Command5", "&Apply"},
            {"Command4", "&Save"},
            {"Command3", "&Load"},
            {"Command2", "&Default"},
        };
        // Looked up as QAbstractButton, so one loop covers radio buttons, check boxes and push
        // buttons. The ampersand is part of text() and marks the shortcut key.
        for (const auto& [name, caption] : captions)
            QCOMPARE(child<QAbstractButton>(d.get(), QLatin1String(name))->text(),
                     QLatin1String(caption));
        const QList<std::pair<const char*, const char*>> frames = {
            {"Frame1", "Trace Algorithm"},
            {"Frame10", "Select snap mode"},
            {"Frame9", "Options"},
            {"Frame2", "Scroll Jumps"},
            {"Frame3", "Select Trace and Block Colors"},
            {"Frame4", "Select cursor type"},
            {"Frame5", "Data Format"},
            {"Frame8", "Format"},
            {"Frame7", "Decimal Point"},
            {"Frame6", "Delimiter"},
        };
        for (const auto& [name, caption] : frames)
            QCOMPARE(child<QGroupBox>(d.get(), QLatin1String(name))->title(),
                     QLatin1String(caption));
        QStringList labels;
        // The fixed labels are looked for by text among all the labels of the dialog, so their
        // object names and order do not matter here.
        for (const QLabel* l : d->findChildren<QLabel*>())
            labels << l->text();
        for (const char* text : {"Snap distance:", "X Jump", "Y Jump", "Test the cursor here:", "X",
                                 "Y", "Digits:", "Decimals:", "Example:"})
            QVERIFY2(labels.contains(QLatin1String(text)), text);
        QVERIFY(child<QLineEdit>(d.get(), "Text1")->isReadOnly());
    }

    void paletteOffersColoursOneToFifteen() {
        auto w = startedWindow();
        auto d = openDialog(*w);
        // Listed in element order. The stored colour number is the element index plus one, so
        // ColorPic(0) is colour 1 and ColorPic(14) is colour 15.
        const QColor expected[] = {{0, 0, 128},   {0, 128, 0},   {0, 128, 128},   {128, 0, 0},
                                   {128, 0, 128}, {128, 128, 0}, {192, 192, 192}, {128, 128, 128},
                                   {0, 0, 255},   {0, 255, 0},   {0, 255, 255},   {255, 0, 0},
                                   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
        QList<QWidget*> boxes;
        for (int i = 0; i < 15; ++i) {
            boxes << child<QWidget>(d.get(), QStringLiteral("ColorPic(%1)").arg(i));
            QCOMPARE(background(boxes[i]), expected[i]);
        }
        // Positions mean something only once the page has been laid out, so it is brought to the
        // front and pending events are run before any x() or y() is compared.
        child<QTabWidget>(d.get(), "SSTab1")->setCurrentIndex(3);
        QCoreApplication::processEvents();
        // Elements 0..9 form the first row; 10..14 sit below elements 1..5.
        for (int i = 1; i <= 9; ++i) {
            QCOMPARE(boxes[i]->y(), boxes[0]->y());
            QVERIFY(boxes[i]->x() > boxes[i - 1]->x());
        }
        for (int i = 10; i <= 14; ++i) {
            // Column check: box 10 has to line up with box 1, box 14 with box 5, so nothing stands
            // below box 0.
            QCOMPARE(boxes[i]->x(), boxes[i - 9]->x());
            // y + height - 1 is the last pixel row of the first line of boxes; a lower box has to
            // start after it, so the two rows cannot overlap.
            QVERIFY(boxes[i]->y() > boxes[0]->y() + boxes[0]->height() - 1);
        }
    }

    void pagesLoadTheSettings() {
        auto w = startedWindow();
        // Set before the dialog opens, since the pages take their values at that moment. None of
        // these values is a default, so a control that was not loaded shows up.
        unusualSettings(*w);
        auto d = openDialog(*w);

        QVERIFY(radio(d.get(), "OPT_TraceType(1)")->isChecked());
        QVERIFY(radio(d.get(), "Opt_Snap(3)")->isChecked());
        QCOMPARE(child<QLineEdit>(d.get(), "TXT_SnapDistance")->text(), QStringLiteral("7"));
        QVERIFY(!check(d.get(), "CHK_ZoomWindow")->isChecked());
        QVERIFY(check(d.get(), "CHK_RefreshList")->isChecked());
        QCOMPARE(jumpBox(d.get(), "LBL_XJump")->text(), QStringLiteral("30"));
        QCOMPARE(jumpBox(d.get(), "LBL_YJump")->text(), QStringLiteral("40"));
        QCOMPARE(upDown(d.get(), "XUpDown")->minimum(), 1);
        // The upper bounds come from the picture, a third of each side: 600 / 3 = 200 across and
        // 450 / 3 = 150 down.
        QCOMPARE(upDown(d.get(), "XUpDown")->maximum(), 200);
        QCOMPARE(upDown(d.get(), "YUpDown")->maximum(), 150);

        QVERIFY(radio(d.get(), "OPT_Color(0)")->isChecked());
        // Colour 9 is palette element 8, blue, and colour 12 is element 11, red. The two choices
        // show the colours in use as their own background.
        QCOMPARE(background(radio(d.get(), "OPT_Color(0)")), QColor(0, 0, 255));
        QCOMPARE(background(radio(d.get(), "OPT_Color(1)")), QColor(255, 0, 0));

        // The order of the LBL_FMT indexes: X digits, X decimals, Y digits, Y decimals. The UpDown
        // controls are numbered the same way.
        const char* const fmt[] = {"3", "2", "2", "4"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(label(d.get(), QStringLiteral("LBL_FMT(%1)").arg(i))->text(),
                     QLatin1String(fmt[i]));
        QVERIFY(!check(d.get(), "CHK_Exp(0)")->isChecked());
        QVERIFY(check(d.get(), "CHK_Exp(1)")->isChecked());
        // The number of digits before the decimal point can be chosen only with an exponent. X has
        // none here, so its arrows are off, while those of Y stay on.
        QVERIFY(!upDown(d.get(), "UpDown(0)")->isEnabled());
        QVERIFY(upDown(d.get(), "UpDown(2)")->isEnabled());
        QVERIFY(radio(d.get(), "OPT_Comma")->isChecked());
        QVERIFY(radio(d.get(), "CHK_Delimiter(3)")->isChecked());
        // X without exponent and with 2 decimals turns 12.4567 into 12,46. Y with 2 digits, 4
        // decimals and an exponent gives 54,9876E+00. The semicolon is delimiter 3.
        QCOMPARE(example(d.get()), QStringLiteral("12,46;54,9876E+00"));

        child<QTabWidget>(d.get(), "SSTab1")->setCurrentIndex(4);
        QCoreApplication::processEvents();
        auto* shape = child<QFrame>(d.get(), "Shape1");
        // CursorType 2 belongs to picture 1: the pictures count from 0, while type 0 is the
        // default cross. Shape1 is the frame drawn round the chosen one.
        QVERIFY(
            shape->geometry().contains(child<QWidget>(d.get(), "IMG_RevCursor(1)")->geometry()));
        QCOMPARE(child<QWidget>(d.get(), "Picture3")->cursor().shape(), Qt::BitmapCursor);

        // Loading the pages changed no setting.
        QCOMPARE(int(w->state().format.XExp), 0);
        // A control that is set while loading may signal a change as a click would; this makes
        // sure that such signals do not write back into the state.
        QCOMPARE(w->state().DelimStr, QStringLiteral(";"));
    }

    void applyAndOkApplyEveryPage_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("OK") << "cmdOK" << false;
        QTest::newRow("Apply") << "Command5" << true;
    }

    void applyAndOkApplyEveryPage() {
        QFETCH(QString, button);
        QFETCH(bool, staysOpen);
        auto w = startedWindow();
        // The point gives the list a line whose text shows which format the window is using,
        // before and after the button.
        w->AddPointXY(true, 12.4567f, 54.9876f);
        auto d = openDialog(*w);
        click(d.get(), "OPT_TraceType(2)");
        click(d.get(), "Opt_Snap(1)");
        child<QLineEdit>(d.get(), "TXT_SnapDistance")->setText(QStringLiteral("25"));
        click(d.get(), "CHK_ZoomWindow");
        click(d.get(), "CHK_RefreshList");
        // Both jumps start at 50. One arrow goes down and the other up, to 49 and 51, so a mix-up
        // of X and Y would be noticed.
        upDown(d.get(), "XUpDown")->stepDown();
        upDown(d.get(), "YUpDown")->stepUp();
        clickLabel(d.get(), "IMG_RevCursor(0)");
        click(d.get(), "CHK_Delimiter(1)");
        // None of these is applied before the button, except the live cursor and format.
        QCOMPARE(int(w->state().settings.TraceType), 0);
        QCOMPARE(int(w->state().settings.SnapMode), 0);
        QCOMPARE(int(w->state().settings.XJump), 50);
        // The cursor type is already 1 in the state, yet the plot still has its cross and the list
        // its old delimiter: the main window catches up only when the button is pressed.
        QCOMPARE(int(w->state().settings.CursorType), 1);
        QCOMPARE(w->plot()->cursor().shape(), Qt::CrossCursor);
        // The tab delimiter is shown as two spaces in the list; in a data file it is a real tab.
        QCOMPARE(w->listPanel()->line(0)->text(), QStringLiteral("1.24567E+01  5.49876E+01"));

        click(d.get(), button);
        const Settings& s = w->state().settings;
        QCOMPARE(int(s.TraceType), 2);
        QCOMPARE(int(s.SnapMode), 1);
        QCOMPARE(int(s.SnapDistance), 25);
        QCOMPARE(int(s.ZoomWindow), 0);
        QCOMPARE(int(s.RefreshList), 1);
        QCOMPARE(int(s.XJump), 49);
        QCOMPARE(int(s.YJump), 51);
        QVERIFY(!child<QWidget>(w.get(), "Zoom")->isVisible());
        // Trace type 2, the scan, has no use for CHK_Center, so a disabled box shows that the main
        // window has followed the new type.
        QVERIFY(!child<QCheckBox>(w.get(), "CHK_Center")->isEnabled()); // the scan's controls
        QCOMPARE(w->plot()->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w->listPanel()->line(0)->text(), QStringLiteral("1.24567E+01,5.49876E+01"));
        QCOMPARE(d->isVisible(), staysOpen);
        // The result code is set when a dialog closes, so it is checked for OK only; Apply leaves
        // the dialog open.
        if (!staysOpen)
            QCOMPARE(d->result(), int(QDialog::Accepted));
    }

    void cancelUndoesLiveChanges() {
        auto w = startedWindow();
        w->AddPointXY(true, 12.4567f, 54.9876f);
        // A copy, not a reference: the state itself changes under the live clicks below, and the
        // comparison after Cancel needs the old values.
        const Settings before = w->state().settings;
        auto d = openDialog(*w);

        // The trace colour is the one selected when the dialog opens, so this click goes to
        // TraceColor: element 2 is colour 3, (0, 128, 128).
        clickLabel(d.get(), "ColorPic(2)");
        QCOMPARE(w->state().settings.TraceColor, 3);
        QCOMPARE(background(radio(d.get(), "OPT_Color(0)")), QColor(0, 128, 128));
        // From here on the palette sets the block colour. TraceColor is checked again after the
        // next click, to show that it is left alone.
        click(d.get(), "OPT_Color(1)");
        clickLabel(d.get(), "ColorPic(0)");
        QCOMPARE(w->state().settings.BlockColor, 1);
        QCOMPARE(w->state().settings.TraceColor, 3);
        QCOMPARE(background(radio(d.get(), "OPT_Color(1)")), QColor(0, 0, 128));
        clickLabel(d.get(), "IMG_RevCursor(2)");
        click(d.get(), "CHK_Delimiter(2)");
        click(d.get(), "OPT_Comma");
        QCOMPARE(w->state().DelimStr, QStringLiteral(" "));
        QCOMPARE(int(w->state().format.DecimalPoint), 0);
        // A change that waits for Apply, made beside the live ones: after Cancel it must not have
        // reached the state at all.
        click(d.get(), "Opt_Snap(2)");

        click(d.get(), "cmdCancel");
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
        const Settings& s = w->state().settings;
        QCOMPARE(s.TraceColor, before.TraceColor);
        QCOMPARE(s.BlockColor, before.BlockColor);
        QCOMPARE(int(s.CursorType), 0);
        QCOMPARE(int(s.SnapMode), int(before.SnapMode)); // never applied
        QCOMPARE(w->state().DelimStr, QStringLiteral("\t"));
        // DecimalPoint is -1 for a point and 0 for a comma, the usual form of a true and false
        // flag in this state.
        QCOMPARE(int(w->state().format.DecimalPoint), -1);
        QCOMPARE(w->listPanel()->line(0)->text(), QStringLiteral("1.24567E+01  5.49876E+01"));
        QTemporaryDir folder;
        // The file shows that the working format strings were restored along with the flags: the
        // tab and the points are back, and the line ends with CR LF.
        QCOMPARE(savedDataFile(*w, folder.path()), QByteArray("1.24567E+01\t5.49876E+01\r\n"));
    }

    void escapeCancelsToo() {
        auto w = startedWindow();
        auto d = openDialog(*w);
        clickLabel(d.get(), "ColorPic(8)");
        click(d.get(), "CHK_Exp(1)");
        // ColorPic(8) is colour 9. Checking it before Escape proves that there is a live change to
        // undo; 14 is the default trace colour.
        QCOMPARE(w->state().settings.TraceColor, 9);
        QTest::keyClick(d.get(), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(w->state().settings.TraceColor, 14);
        QCOMPARE(int(w->state().format.YExp), -1);
        // YFormat is derived from the flag, so Escape has to rebuild it too and not just set YExp
        // back to -1.
        QCOMPARE(w->state().format.YFormat, QStringLiteral("0.00000E+00"));
    }

    void cancelAfterApplyShowsTheRestoredSettings() {
        auto w = startedWindow();
        w->AddPointXY(true, 12.4567f, 54.9876f);
        auto d = openDialog(*w);
        clickLabel(d.get(), "IMG_RevCursor(1)");
        click(d.get(), "CHK_Delimiter(3)");
        // Apply carries the cursor and the semicolon to the main window, but it does not make them
        // the new point of return: Cancel still goes back to what was in use when the dialog
        // opened.
        click(d.get(), "Command5");
        QCOMPARE(w->plot()->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w->listPanel()->line(0)->text(), QStringLiteral("1.24567E+01;5.49876E+01"));
        click(d.get(), "cmdCancel");
        QCOMPARE(int(w->state().settings.CursorType), 0);
        // Restoring the state is not enough after Apply. The plot and the list already show the
        // applied values and have to be refreshed as well.
        QCOMPARE(w->plot()->cursor().shape(), Qt::CrossCursor);
        QCOMPARE(w->listPanel()->line(0)->text(), QStringLiteral("1.24567E+01  5.49876E+01"));
    }

    void defaultColorsButton() {
        auto w = startedWindow();
        unusualSettings(*w);
        auto d = openDialog(*w);
        click(d.get(), "Command1");
        // Colour 14 is element 13, yellow, and colour 4 is element 3, dark red. The backgrounds
        // below must follow the button, not only the stored numbers.
        QCOMPARE(w->state().settings.TraceColor, 14);
        QCOMPARE(w->state().settings.BlockColor, 4);
        QCOMPARE(background(radio(d.get(), "OPT_Color(0)")), QColor(255, 255, 0));
        QCOMPARE(background(radio(d.get(), "OPT_Color(1)")), QColor(128, 0, 0));
    }

    void cursorChoiceAndTestArea() {
        auto w = startedWindow();
        auto d = openDialog(*w);
        // The frame is compared by geometry, which needs the Cursor page shown and laid out first.
        child<QTabWidget>(d.get(), "SSTab1")->setCurrentIndex(4);
        QCoreApplication::processEvents();
        auto* shape = child<QFrame>(d.get(), "Shape1");
        auto* area = child<CursorTestArea>(d.get(), "Picture3");
        QVERIFY(
            shape->geometry().contains(child<QWidget>(d.get(), "BTN_DefaultCursor")->geometry()));
        QCOMPARE(area->cursor().shape(), Qt::CrossCursor);

        clickLabel(d.get(), "IMG_RevCursor(2)");
        QCOMPARE(int(w->state().settings.CursorType), 3);
        QVERIFY(
            shape->geometry().contains(child<QWidget>(d.get(), "IMG_RevCursor(2)")->geometry()));
        // Checks that the frame encloses the chosen picture alone; a frame that had grown over its
        // neighbour would pass the check before this one.
        QVERIFY(
            !shape->geometry().contains(child<QWidget>(d.get(), "IMG_RevCursor(1)")->geometry()));
        QCOMPARE(shape->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::Highlight));
        QCOMPARE(area->cursor().shape(), Qt::BitmapCursor);
        // The hot spot is the pixel of the cursor picture that counts as the mouse position, so a
        // shifted one would make every click miss by that much.
        QCOMPARE(area->cursor().hotSpot(), QPoint(15, 15));

        click(d.get(), "BTN_DefaultCursor");
        QCOMPARE(int(w->state().settings.CursorType), 0);
        QVERIFY(
            shape->geometry().contains(child<QWidget>(d.get(), "BTN_DefaultCursor")->geometry()));
        QCOMPARE(area->cursor().shape(), Qt::CrossCursor);

        const QPoint at(33, 27);
        // The pixel must not be black beforehand, or the check after the press would prove
        // nothing.
        QVERIFY(area->image().pixel(at) != qRgb(0, 0, 0));
        QTest::mousePress(area, Qt::LeftButton, {}, at);
        QTest::mouseRelease(area, Qt::LeftButton, {}, at);
        QCOMPARE(area->image().pixel(at), qRgb(0, 0, 0));
        // Three pixels to the side nothing is drawn, so the press marks its own point and does not
        // fill the area.
        QVERIFY(area->image().pixel(at + QPoint(3, 0)) != qRgb(0, 0, 0));
    }

    void exampleFollowsTheFormat_data() {
        // Each step is a control's name: a trailing + or - steps that up-down once, anything else
        // is clicked. Steps run in order on a fresh dialog with the defaults, 1 digit, 5 decimals
        // and exponents on.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults") << QStringList() << "1.24567E+01  5.49876E+01";
        QTest::newRow("comma") << QStringList{"OPT_Comma"} << "1,24567E+01  5,49876E+01";
        QTest::newRow("comma then point")
            << QStringList{"OPT_Comma", "OPT_Point"} << "1.24567E+01  5.49876E+01";
        QTest::newRow("delimiter comma")
            << QStringList{"CHK_Delimiter(1)"} << "1.24567E+01,5.49876E+01";
        QTest::newRow("delimiter space")
            << QStringList{"CHK_Delimiter(2)"} << "1.24567E+01 5.49876E+01";
        QTest::newRow("delimiter semicolon")
            << QStringList{"CHK_Delimiter(3)"} << "1.24567E+01;5.49876E+01";
        QTest::newRow("back to tab")
            << QStringList{"CHK_Delimiter(3)", "CHK_Delimiter(0)"} << "1.24567E+01  5.49876E+01";
        QTest::newRow("X without exponent") << QStringList{"CHK_Exp(0)"} << "12.45670  5.49876E+01";
        QTest::newRow("Y without exponent") << QStringList{"CHK_Exp(1)"} << "1.24567E+01  54.98760";
        // Three steps down take the decimals from 5 to 2, so 1.24567 is rounded to 1.25.
        QTest::newRow("X decimals 2")
            << QStringList{"UpDown(1)-", "UpDown(1)-", "UpDown(1)-"} << "1.25E+01  5.49876E+01";
        // Four steps lead from 5 decimals to 1; the fifth is stopped by the lower bound. 5.49876
        // then rounds to 5.5.
        QTest::newRow("Y decimals 1")
            << QStringList{"UpDown(3)-", "UpDown(3)-", "UpDown(3)-", "UpDown(3)-", "UpDown(3)-"}
            << "1.24567E+01  5.5E+01";
        QTest::newRow("X digits 2") << QStringList{"UpDown(0)+"} << "12.45670E+00  5.49876E+01";
        // With 3 digits before the point, 54.9876 is written as 549.876 and the exponent drops to
        // -01, so the value stays the same.
        QTest::newRow("Y digits 3")
            << QStringList{"UpDown(2)+", "UpDown(2)+"} << "1.24567E+01  549.87600E-01";
        // Several changes together: Y loses its exponent and has 5 - 2 = 3 decimals, so 54.9876
        // becomes 54,988, while X keeps its own format.
        QTest::newRow("comma, semicolon, no Y exponent, 3 decimals")
            << QStringList{"OPT_Comma", "CHK_Delimiter(3)", "CHK_Exp(1)", "UpDown(3)-",
                           "UpDown(3)-"}
            << "1,24567E+01;54,988";
    }

    void exampleFollowsTheFormat() {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        auto w = startedWindow();
        auto d = openDialog(*w);
        for (const QString& step : steps) {
            // The sign is cut off with chopped(1), which leaves the up-down's object name.
            if (step.endsWith(QLatin1Char('+')))
                upDown(d.get(), step.chopped(1))->stepUp();
            else if (step.endsWith(QLatin1Char('-')))
                upDown(d.get(), step.chopped(1))->stepDown();
            else
                click(d.get(), step);
        }
        QCOMPARE(example(d.get()), text);
    }

    void exponentBoxEnablesTheDigitUpDown_data() {
        QTest::addColumn<int>("axis");
        QTest::addColumn<QString>("digits");
        QTest::newRow("X") << 0 << "UpDown(0)";
        QTest::newRow("Y") << 1 << "UpDown(2)";
    }

    void exponentBoxEnablesTheDigitUpDown() {
        QFETCH(int, axis);
        QFETCH(QString, digits);
        auto w = startedWindow();
        auto d = openDialog(*w);
        const QString box = QStringLiteral("CHK_Exp(%1)").arg(axis);
        // A reference into the window's state, so each check below reads the value the click has
        // just left there.
        const std::int16_t& flag = axis == 0 ? w->state().format.XExp : w->state().format.YExp;
        QVERIFY(upDown(d.get(), digits)->isEnabled());
        click(d.get(), box);
        QVERIFY(!check(d.get(), box)->isChecked());
        QVERIFY(!upDown(d.get(), digits)->isEnabled());
        QCOMPARE(int(flag), 0);
        click(d.get(), box);
        QVERIFY(upDown(d.get(), digits)->isEnabled());
        QCOMPARE(int(flag), -1);
        // The other axis's up-down is not touched.
        QVERIFY(upDown(d.get(), axis == 0 ? "UpDown(2)" : "UpDown(0)")->isEnabled());
    }

    void formatUpDownsRunFromOneToFive_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("X digits") << 0;
        QTest::newRow("X decimals") << 1;
        QTest::newRow("Y digits") << 2;
        QTest::newRow("Y decimals") << 3;
    }

    void formatUpDownsRunFromOneToFive() {
        QFETCH(int, index);
        auto w = startedWindow();
        auto d = openDialog(*w);
        NumFormat& f = w->state().format;
        // Same order as the index in the control names, so one index selects the arrows, the label
        // and the field that belong together.
        const std::int16_t* fields[] = {&f.XDigits, &f.XDecimals, &f.YDigits, &f.YDecimals};
        platform::UpDown* arrows = upDown(d.get(), QStringLiteral("UpDown(%1)").arg(index));
        QLabel* value = label(d.get(), QStringLiteral("LBL_FMT(%1)").arg(index));
        QCOMPARE(arrows->minimum(), 1);
        QCOMPARE(arrows->maximum(), 5);
        // Seven steps are more than the four between the bounds, so the end is reached from any
        // starting value and then pushed against.
        for (int i = 0; i < 7; ++i)
            arrows->stepUp();
        QCOMPARE(value->text(), QStringLiteral("5"));
        QCOMPARE(int(*fields[index]), 5);
        for (int i = 0; i < 7; ++i)
            arrows->stepDown();
        QCOMPARE(value->text(), QStringLiteral("1"));
        QCOMPARE(int(*fields[index]), 1);
        // One step back from the lower bound must count at once, giving 2: steps refused at the
        // bound are not stored up.
        arrows->stepUp();
        QCOMPARE(int(*fields[index]), 2);
    }

    void snapDistanceValidation_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("distance");
        QTest::newRow("whole number") << "25" << 25;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("zero") << "0" << 0;
        // Whole numbers from 0 to 999 are taken, with blanks and leading zeros allowed. Anything
        // else leaves the distance as it was, the default 10.
        QTest::newRow("largest") << "999" << 999;
        QTest::newRow("too large") << "1000" << 10;
        QTest::newRow("leading zeros") << "0042" << 42;
        QTest::newRow("leading zeros, too large") << "01000" << 10;
        QTest::newRow("beyond 16 bits") << "70000" << 10;
        QTest::newRow("negative") << "-1" << 10;
        QTest::newRow("fraction") << "3.5" << 10;
        QTest::newRow("text") << "abc" << 10;
        QTest::newRow("trailing text") << "12px" << 10;
        QTest::newRow("empty") << "" << 10;
    }

    void snapDistanceValidation() {
        QFETCH(QString, typed);
        QFETCH(int, distance);
        auto w = startedWindow();
        // Fixes the starting value: in the refused rows, 10 means that the old distance was kept.
        QCOMPARE(int(w->state().settings.SnapDistance), 10);
        auto d = openDialog(*w);
        auto* box = child<QLineEdit>(d.get(), "TXT_SnapDistance");
        box->setText(typed);
        click(d.get(), "Command5");
        QCOMPARE(int(w->state().settings.SnapDistance), distance);
        // The box is rewritten with the value in use, so 0042 becomes 42 and a refused entry is
        // replaced by 10.
        QCOMPARE(box->text(), QString::number(distance));
    }

    void scrollJumpUpDownsStartAtOne() {
        auto w = startedWindow();
        // Starting at 2, the first step down reaches 1 and the second must stay there, instead of
        // going to 0, which would make a jump that does not scroll.
        w->state().settings.XJump = 2;
        auto d = openDialog(*w);
        platform::UpDown* x = upDown(d.get(), "XUpDown");
        x->stepDown();
        x->stepDown();
        QCOMPARE(jumpBox(d.get(), "LBL_XJump")->text(), QStringLiteral("1"));
        // 250 steps up from 1 would give 251; the bound for a picture 600 wide stops them at 200.
        for (int i = 0; i < 250; ++i)
            x->stepUp();
        QCOMPARE(jumpBox(d.get(), "LBL_XJump")->text(), QStringLiteral("200"));
        click(d.get(), "cmdOK");
        QCOMPARE(int(w->state().settings.XJump), 200);
    }

    // The jumps may be typed: a whole number within the arrows' bounds (1 to a third of the
    // 600 x 450 picture) is taken, any other key is refused as it is typed, and the arrows step
    // on from what was typed.
    void scrollJumpsCanBeTyped_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("jump");
        QTest::newRow("a number") << "77"
                                  << "77" << 77;
        QTest::newRow("letters refused") << "7x7"
                                         << "77" << 77;
        // 2, 20 and 200 are each within 1 to 200, so those keys are taken; the final 5 would make
        // 2005 and is dropped.
        QTest::newRow("beyond a third refused") << "2005"
                                                << "200" << 200;
        // The refused 0 leaves the old 50 in place and still selected, so the 5 that follows
        // replaces it and the box shows 5.
        QTest::newRow("zero refused") << "05"
                                      << "5" << 5;
        QTest::newRow("minus refused") << "-3"
                                       << "3" << 3;
    }
    void scrollJumpsCanBeTyped() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, jump);
        auto w = startedWindow();
        auto d = openDialog(*w);
        QLineEdit* box = jumpBox(d.get(), "LBL_XJump");
        box->setFocus();
        // With the old value selected, the first accepted key replaces it instead of being added
        // to 50.
        box->selectAll();
        QTest::keyClicks(box, keys);
        QCOMPARE(box->text(), shown);
        click(d.get(), "Command5");
        QCOMPARE(int(w->state().settings.XJump), jump);
        // Deleting the whole value is refused too: a box is never left empty.
        QTest::keyClick(box, Qt::Key_End);
        // The longest value here has three digits, so four presses always include one that would
        // empty the box; the first digit has to survive it.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), shown.left(1));
        upDown(d.get(), "XUpDown")->stepUp();
        // The arrows must go on from the text left in the box: after 77 is cut down to 7, one step
        // gives 8, not 78 or 51.
        QCOMPARE(box->text(), QString::number(shown.left(1).toInt() + 1));
        click(d.get(), "cmdOK");
        QCOMPARE(int(w->state().settings.XJump), shown.left(1).toInt() + 1);
    }

    void jumpsBeyondTheUpDownSurviveOk() {
        // On a small image the up-down stops below the jump in use; pressing OK keeps it.
        auto w = std::make_unique<Graphize>();
        w->startUp();
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        w->plot()->setImage(image);
        auto d = openDialog(*w);
        // 90 / 3 = 30, which is below the default jump of 50. The box must still show 50 when it
        // is loaded, not the bound.
        QCOMPARE(upDown(d.get(), "XUpDown")->maximum(), 30);
        QCOMPARE(jumpBox(d.get(), "LBL_XJump")->text(), QStringLiteral("50"));
        click(d.get(), "cmdOK");
        QCOMPARE(int(w->state().settings.XJump), 50);
        QCOMPARE(int(w->state().settings.YJump), 50);
    }

    void jumpsKeptWithoutAnImage() {
        // No picture, so no width to bound the jumps by: the up arrows leave them as they are.
        auto w = std::make_unique<Graphize>();
        w->startUp();
        auto d = openDialog(*w);
        for (const char* name : {"XUpDown", "YUpDown"}) {
            // The null name finds the first tool button inside the up-down; the next check makes
            // sure that it is the up arrow before it is clicked.
            auto* up = child<QToolButton>(upDown(d.get(), QLatin1String(name)), QString());
            QCOMPARE(up->arrowType(), Qt::UpArrow);
            QTest::mouseClick(up, Qt::LeftButton);
        }
        QCOMPARE(jumpBox(d.get(), "LBL_XJump")->text(), QStringLiteral("50"));
        QCOMPARE(jumpBox(d.get(), "LBL_YJump")->text(), QStringLiteral("50"));
        click(d.get(), "cmdOK");
        QCOMPARE(int(w->state().settings.XJump), 50);
        QCOMPARE(int(w->state().settings.YJump), 50);
    }

    void defaultResetsTheSettingsButNotTheDialog() {
        auto w = startedWindow();
        unusualSettings(*w);
        auto d = openDialog(*w);
        // Acts on the state at once, without Apply. The snap mode and distance are not part of the
        // reset and keep the 3 and 7 set above.
        click(d.get(), "Command2");
        const Settings& s = w->state().settings;
        QCOMPARE(int(s.XJump), 50);
        QCOMPARE(int(s.TraceType), 0);
        QCOMPARE(s.TraceColor, 14);
        QCOMPARE(int(s.CursorType), 0);
        QCOMPARE(int(s.ZoomWindow), 1);
        QCOMPARE(w->state().DelimStr, QStringLiteral("\t"));
        QCOMPARE(w->state().format.XFormat, QStringLiteral("0.00000E+00"));
        QCOMPARE(int(s.SnapMode), 3);
        QCOMPARE(int(s.SnapDistance), 7);
        // The defaults are put in use but not saved; init() removed the file, so one found here
        // would have been written by the button.
        QVERIFY(!QFile::exists(platform::settingsFilePath()));
        // The pages still show what they loaded.
        QCOMPARE(jumpBox(d.get(), "LBL_XJump")->text(), QStringLiteral("30"));
        QVERIFY(radio(d.get(), "OPT_TraceType(1)")->isChecked());
        QVERIFY(d->isVisible());
    }

    void loadRereadsTheFile() {
        platform::IniFile ini;
        ini.writeString("Options", "XJump", "17");
        ini.writeString("Options", "Trace", "2");
        ini.writeString("Data Format", "Delimiter", "1");
        ini.writeString("Snaps", "SnapMode", "2");
        // The file has to exist before the window starts, because startUp() reads it; the first
        // check confirms that it did.
        QVERIFY(ini.save(platform::settingsFilePath()));
        auto w = startedWindow();
        QCOMPARE(int(w->state().settings.XJump), 17);
        // Moves the state away from the file, so that Load has something to bring back: 60 has to
        // return to 17 and snap mode 0 to 2.
        w->state().settings.XJump = 60;
        w->state().settings.SnapMode = 0;
        auto d = openDialog(*w);
        click(d.get(), "Command3");
        QCOMPARE(int(w->state().settings.XJump), 17);
        QCOMPARE(int(w->state().settings.TraceType), 2);
        QCOMPARE(int(w->state().settings.SnapMode), 2);
        QCOMPARE(w->state().DelimStr, QStringLiteral(","));
        QVERIFY(d->isVisible());
    }

    void saveWritesWhatIsAppliedOnly() {
        auto w = startedWindow();
        auto d = openDialog(*w);
        click(d.get(), "OPT_TraceType(1)");
        // Save writes the state and not the pages. The new trace type has not been applied, so the
        // file gets 0; after Apply the same button writes 1.
        click(d.get(), "Command4");
        QCOMPARE(iniValue("Options", "Trace"), 0);
        QCOMPARE(int(w->state().settings.TraceType), 0);
        click(d.get(), "Command5");
        click(d.get(), "Command4");
        QCOMPARE(iniValue("Options", "Trace"), 1);
    }

    void saveThenAFreshStartRestoresEverything() {
        {
            // This window and its dialog live in an inner block and are gone before the second
            // start, so what the fresh window shows can have come only from the file.
            auto w = startedWindow();
            auto d = openDialog(*w);
            click(d.get(), "OPT_TraceType(2)");
            click(d.get(), "Opt_Snap(3)");
            child<QLineEdit>(d.get(), "TXT_SnapDistance")->setText(QStringLiteral("4"));
            click(d.get(), "CHK_RefreshList");
            click(d.get(), "CHK_ZoomWindow");
            upDown(d.get(), "YUpDown")->stepDown();
            clickLabel(d.get(), "ColorPic(11)");
            click(d.get(), "OPT_Color(1)");
            clickLabel(d.get(), "ColorPic(5)");
            clickLabel(d.get(), "IMG_RevCursor(1)");
            upDown(d.get(), "UpDown(0)")->stepUp();
            upDown(d.get(), "UpDown(3)")->stepDown();
            click(d.get(), "CHK_Exp(1)");
            click(d.get(), "OPT_Comma");
            click(d.get(), "CHK_Delimiter(2)");
            // Apply has to come before Save, or the trace type, snap, jump and check box changes
            // would be missing from the file.
            click(d.get(), "Command5");
            click(d.get(), "Command4");
            QVERIFY(!settingsFileText().isEmpty());
        }
        auto fresh = startedWindow();
        const Settings& s = fresh->state().settings;
        QCOMPARE(int(s.TraceType), 2);
        QCOMPARE(int(s.SnapMode), 3);
        QCOMPARE(int(s.SnapDistance), 4);
        QCOMPARE(int(s.RefreshList), 1);
        QCOMPARE(int(s.ZoomWindow), 0);
        QCOMPARE(int(s.XJump), 50);
        QCOMPARE(int(s.YJump), 49);
        // ColorPic(11) is stored as colour 12 and ColorPic(5) as 6, each one more than its index;
        // the cursor picture 1 is likewise stored as type 2.
        QCOMPARE(s.TraceColor, 12);
        QCOMPARE(s.BlockColor, 6);
        QCOMPARE(int(s.CursorType), 2);
        const NumFormat& f = fresh->state().format;
        QCOMPARE(int(f.XDigits), 2);
        QCOMPARE(int(f.YDecimals), 4);
        QVERIFY(f.XExp != 0);
        QCOMPARE(int(f.YExp), 0);
        QCOMPARE(int(f.DecimalPoint), 0);
        QCOMPARE(fresh->state().DelimStr, QStringLiteral(" "));
        QVERIFY(!child<QWidget>(fresh.get(), "Zoom")->isVisible());
        QCOMPARE(fresh->plot()->cursor().shape(), Qt::BitmapCursor);
        auto d = openDialog(*fresh);
        // Brings the restored format fields together: X has 2 digits, 5 decimals and an exponent,
        // Y has 4 decimals and none, with decimal commas and a space between them.
        QCOMPARE(example(d.get()), QStringLiteral("12,45670E+00 54,9876"));
    }

    void aFailedSaveIsReported() {
        QTemporaryDir root;
        // A file where the settings folder should be: nothing can be written below it.
        QFile blocker(root.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Kept so that the variable can be put back afterwards; the tests that follow in this
        // process use the same settings folder.
        const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
        auto w = startedWindow();
        auto d = openDialog(*w);
        click(d.get(), "OPT_TraceType(1)");
        click(d.get(), "Command5");
        // Switched only after the start and Apply, so that they run with the usual folder and the
        // save alone meets the blocked one.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("blocked"))));
        // Asked for after the switch, because the path depends on the variable; it now lies below
        // the blocking file and is the one the message has to name.
        const QString path = platform::settingsFilePath();
        {
            testing::ScriptedMessages messages;
            messages.expect(QStringLiteral("The settings could not be saved to \"%1\".\r\n"
                                           "The folder cannot be made.\r\n"
                                           "The settings in use are kept until the program ends.")
                                .arg(path),
                            platform::Msg::Critical, platform::Msg::Ok);
            click(d.get(), "Command4");
            QVERIFY(messages.allShown());
            QCOMPARE(messages.shown().constLast().title, QStringLiteral("Graphize-Pro"));
        }
        qputenv("XDG_CONFIG_HOME", savedHome);
        QVERIFY(!QFile::exists(path));
        // The failed save must not undo what was applied: the trace type stays in use and the
        // dialog stays open, so the user can go on.
        QCOMPARE(int(w->state().settings.TraceType), 1);
        QVERIFY(d->isVisible());
    }

    void toolbarAndMenuShowTheDialogModally_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("toolbar") << "setup";
        QTest::newRow("menu") << "MNU_OPT_Settings_Form";
    }

    void toolbarAndMenuShowTheDialogModally() {
        QFETCH(QString, command);
        auto w = startedWindow();
        QString seen;
        bool modal = false;
        // The command below does not return until the modal dialog is closed, so the answer is
        // queued first and runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
            if (d == nullptr)
                return;
            // The findings are stored here and checked after the command, since a failed QVERIFY
            // inside the lambda would leave only the lambda. If no dialog appeared, seen stays
            // empty and the check fails.
            seen = d->windowTitle();
            modal = d->isModal();
            // A live change followed by Cancel: the trace colour has to be 14 again at the end,
            // which shows that undoing works on a dialog opened by the command too.
            clickLabel(d, "ColorPic(1)");
            click(d, "cmdCancel");
        });
        if (command == QLatin1String("setup"))
            w->toolbarButton(command)->trigger();
        else
            child<QAction>(w.get(), command)->trigger();
        QCOMPARE(seen, QStringLiteral("Graphize-Pro settings"));
        QVERIFY(modal);
        QCOMPARE(w->state().settings.TraceColor, 14);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

GRAPHIZE_TEST_MAIN(FrmOptionsTest)
#include "test_frm_options.moc"
