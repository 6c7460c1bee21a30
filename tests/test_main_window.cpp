// The main window: start-up state, tool modes and the persistent-drawing switch, the point
// store's growth and limit, clearing, closing, and the keys over the plot.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "support/test_support.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

using platform::Msg::Exclamation;
using platform::Msg::Information;
using platform::Msg::Question;

namespace {

const QString LimitMessage =
    QStringLiteral("You reached the limit of data that can be stored.\n\rTo continue save the "
                   "data and clear the Graphized Points in the list box.");

// Looks the entry up by its exact object name. A missing one ends the whole test program through
// qFatal, so callers can use the result without a null check.
QAction* entry(Graphize& w, const char* name) {
    QAction* a = w.findChild<QAction*>(QLatin1String(name));
    if (a == nullptr)
        qFatal("no menu entry %s", name);
    return a;
}

// A white image with a black frame, shown as an opened file would be: the image-dependent
// mode buttons become available.
void showImage(Graphize& w, QSize size = {200, 150}) {
    // The fill is plain white, so any other colour a test later reads from the surface was drawn
    // after this point.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    w.plot()->setImage(image);
    // Marks the image as coming from a file and hands the current clipboard flag back in, leaving
    // that one as it was.
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    for (const char* key : {"refresh", "axisdef", "blocktest", "drawerase"})
        w.toolbarButton(QLatin1String(key))->setEnabled(true);
}

// Marks the axis points as defined without giving them coordinates, which is enough for tests that
// depend on modes and not on converted values. The two buttons are enabled by hand because the
// tests skip the clicks that would complete a calibration.
void calibrate(Graphize& w) {
    w.document().changeCalibration([](Calibration& c) {
        for (bool& defined : c.AxisDefined)
            defined = true;
    });
    w.toolbarButton("graphize")->setEnabled(true);
    w.toolbarButton("gridbuster")->setEnabled(true);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name. Each test that needs a window builds its own, so
// document and mode never carry over. The clipboard and the mouse cursor belong to the whole
// session, so a test that depends on them must set them itself.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startUpState() {
        // The second argument names a scanner library that cannot be loaded, so the result does
        // not depend on what the machine has installed: both scanner menu entries must be disabled
        // and the toolbar's scanner button hidden.
        Graphize w(nullptr, QStringLiteral("libsane-missing.so.1"));
        w.startUp();
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro"));
        for (const char* key : {"axisdef", "graphize", "blocktest", "drawerase", "gridbuster",
                                "refresh", "save", "copy", "delete", "undo"})
            QVERIFY2(!w.toolbarButton(QLatin1String(key))->isEnabled(), key);
        for (const char* key : {"open", "paste", "setup"})
            QVERIFY2(w.toolbarButton(QLatin1String(key))->isEnabled(), key);
        for (const char* name :
             {"MNU_FileSave", "MNU_EDIT_CopyXY", "MNU_EDIT_Clear_Data", "MNU_EDIT_ClearSel",
              "MNU_EDIT_ClearLastBlocker", "MNU_EDIT_ClearBlockers", "MNU_FileReload",
              "MNU_FILE_SelectSource", "MNU_FILE_Aquire"})
            QVERIFY2(!entry(w, name)->isEnabled(), name);
        QVERIFY(!w.toolbarButton("aquire")->isVisible());
        QVERIFY(w.pressedMode().isEmpty());

        auto* zoomer = w.findChild<QSlider*>("zoomer");
        QCOMPARE(zoomer->minimum(), 1);
        QCOMPARE(zoomer->maximum(), 25);
        QCOMPARE(zoomer->value(), 13);
        // The span is twice the slider's value here: 13 gives 26.
        QCOMPARE(w.state().ZoomSpan, 26);
        auto* blockSize = w.findChild<QSlider*>("BlockSize");
        QCOMPARE(blockSize->minimum(), 1);
        QCOMPARE(blockSize->maximum(), 16);
        QCOMPARE(blockSize->value(), 4);

        QVERIFY(w.findChild<QWidget*>("ControlPanel")->isVisible());
        QVERIFY(!w.findChild<QWidget*>("FRM_AxisDef")->isVisible());
        QVERIFY(!w.findChild<QWidget*>("OPT_Error")->isEnabled());
        QVERIFY(!w.findChild<QWidget*>("OPT_Pct")->isEnabled());
        QCOMPARE(w.findChild<QLineEdit*>("Xrange")->text(), QStringLiteral("2"));
        QCOMPARE(w.statusPanel("status")->text(), QString());
        // Both arrays start with an upper bound of 500 before any point exists;
        // pointStoreGrowsInBlocksOf500 checks when that bound moves.
        QCOMPARE(w.document().points().dataUpperBound(), 500);
        QCOMPARE(w.document().points().listUpperBound(), 500);
    }

    void toolbarOrderKeysAndTips() {
        Graphize w;
        const QStringList expected = {"open|Open Graphics",
                                      "aquire|Aquire from scanner",
                                      "save|Save Data",
                                      "|",
                                      "copy|Copy Data",
                                      "paste|Paste Graphics",
                                      "setup|Change Settings...",
                                      "|",
                                      "refresh|Refresh Plot",
                                      "undo|Undo Blocker",
                                      "delete|Delete all data",
                                      "|",
                                      "axisdef|Define Axis",
                                      "graphize|Graphize",
                                      "blocktest|Auto-Trace Test/Block",
                                      "drawerase|Draw/Erase",
                                      "gridbuster|Grid Buster"};
        QStringList seen;
        // A separator becomes a bare bar and a button becomes its key, a bar and its tip, so one
        // list comparison covers order, grouping and wording together.
        for (QAction* a : w.findChild<QWidget*>("Toolbar1")->actions())
            seen << (a->isSeparator() ? QStringLiteral("|") : a->objectName() + "|" + a->toolTip());
        QCOMPARE(seen, expected);
        // Screen readers read the text: it carries the tip too.
        QCOMPARE(w.toolbarButton("gridbuster")->text(), QStringLiteral("Grid Buster"));
    }

    // Captions are compared with their ampersands, so a moved mnemonic fails the row as well. An
    // empty shortcut means that the entry must have none. The names must match the program's
    // letter for letter, as in MNU_DATA_CurveLenght, or entry() stops the run.
    void menuCaptionsAndShortcuts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("open") << "MNU_FileOpen"
                              << "&Open..."
                              << "Ctrl+O";
        QTest::newRow("save") << "MNU_FileSave"
                              << "Save &As..."
                              << "Ctrl+S";
        QTest::newRow("acquire") << "MNU_FILE_Aquire"
                                 << "Ac&quire..."
                                 << "";
        QTest::newRow("paste") << "MNU_EDIT_Paste"
                               << "&Paste Plot"
                               << "Ctrl+V";
        QTest::newRow("copy") << "MNU_EDIT_CopyXY"
                              << "&Copy X,Y"
                              << "Ctrl+C";
        QTest::newRow("undo erase") << "MNU_Edit_UndoErase"
                                    << "&Undo Erase/Grids"
                                    << "";
        QTest::newRow("curve length") << "MNU_DATA_CurveLenght"
                                      << "Curve &Length..."
                                      << "";
        QTest::newRow("xy to list") << "MNU_Data_XY2List"
                                    << "&Graphized X Y (Undo)"
                                    << "";
        QTest::newRow("last point") << "MNU_OPT_ShowLastPoint"
                                    << "Show Last &Point"
                                    << "Ctrl+L";
        QTest::newRow("overlay") << "MNU_OPT_Overlay"
                                 << "O&verlay Data"
                                 << "Ctrl+D";
        QTest::newRow("mouse") << "MNU_SYS_Mouse"
                               << "&Mouse Tracking..."
                               << "";
        QTest::newRow("exit") << "MNU_FileExit"
                              << "E&xit"
                              << "Ctrl+Q";
        QTest::newRow("help") << "MNU_Help_UsingGraphize"
                              << "&Using GRAPHIZE..."
                              << "F1";
    }
    void menuCaptionsAndShortcuts() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        Graphize w;
        QAction* a = entry(w, qPrintable(name));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut().toString(), shortcut);
    }

    void fileMenuSeparatorsInOrder() {
        Graphize w;
        QStringList seen;
        // Separators carry object names of their own, such as MNU_FILE_Line1, so the list also
        // pins where the groups divide.
        for (QAction* a : w.findChild<QMenu*>("MNU_File")->actions())
            seen << a->objectName();
        QCOMPARE(seen,
                 QStringList({"MNU_FileOpen", "MNU_FileRecent", "MNU_FileSave", "MNU_FileReload",
                              "MNU_FileExportCurves", "MNU_FILE_LineProject", "MNU_FileOpenProject",
                              "MNU_FileSaveProject", "MNU_FileSaveProjectAs", "MNU_FileKeepPicture",
                              "MNU_FILE_Line1", "MNU_FILE_SelectSource", "MNU_FILE_Aquire",
                              "MNU_FILE_Line2", "MNU_FILE_SaveImage", "MNU_FILE_Line3",
                              "MNU_FileExit"}));
    }

    void modeButtonsAreOneGroup() {
        Graphize w;
        w.startUp();
        showImage(w);
        calibrate(w);
        // A mode decides both the pressed button and the visible panel: axisdef swaps ControlPanel
        // for FRM_AxisDef, and graphize swaps it back and releases axisdef.
        w.toolbarButton("axisdef")->trigger();
        QCOMPARE(w.pressedMode(), QStringLiteral("axisdef"));
        QVERIFY(w.findChild<QWidget*>("FRM_AxisDef")->isVisible());
        QVERIFY(!w.findChild<QWidget*>("ControlPanel")->isVisible());
        // The calibration is complete: no box is open until a point is redefined.
        QVERIFY(!w.findChild<QLineEdit*>("TXT_XPos(0)")->isEnabled());
        QVERIFY(!w.findChild<QLineEdit*>("TXT_XPos(1)")->isEnabled());
        QVERIFY(!w.findChild<QLineEdit*>("TXT_YPos(2)")->isEnabled());

        w.toolbarButton("graphize")->trigger();
        QCOMPARE(w.pressedMode(), QStringLiteral("graphize"));
        QVERIFY(!w.toolbarButton("axisdef")->isChecked());
        QVERIFY(w.findChild<QWidget*>("ControlPanel")->isVisible());
        QVERIFY(w.findChild<QWidget*>("OPT_Error")->isEnabled());

        // Pressing the pressed button again keeps it pressed.
        w.toolbarButton("graphize")->trigger();
        QCOMPARE(w.pressedMode(), QStringLiteral("graphize"));

        // Since a second press does not release a mode button, this call is how the test gets back
        // to having no mode pressed.
        w.ReleaseButtons();
        QVERIFY(w.pressedMode().isEmpty());
    }

    // Only the axis name, in either spelling, brings up the calibration frame. An unknown name is
    // no error: it shows ControlPanel, just as graphize does.
    void showFrameIgnoresCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("calibrationFrame");
        QTest::newRow("AxisDef") << "AxisDef" << true;
        QTest::newRow("AXISDEF") << "AXISDEF" << true;
        QTest::newRow("graphize") << "graphize" << false;
        QTest::newRow("other") << "anything" << false;
    }
    void showFrameIgnoresCase() {
        QFETCH(QString, name);
        QFETCH(bool, calibrationFrame);
        Graphize w;
        w.startUp();
        w.ShowFrame(name);
        QCOMPARE(w.findChild<QWidget*>("FRM_AxisDef")->isVisible(), calibrationFrame);
        QCOMPARE(w.findChild<QWidget*>("ControlPanel")->isVisible(), !calibrationFrame);
    }

    // Follows two pixels through the mode changes. The red one is drawn while persistent drawing
    // is off and must vanish when an editing mode starts; the black one is drawn while it is on
    // and must survive both leaving the mode and a later clear().
    void persistentDrawingFollowsTheMode() {
        Graphize w;
        w.startUp();
        showImage(w);
        calibrate(w);
        PlotSurface& surface = w.plot()->surface();

        w.toolbarButton("graphize")->trigger();
        QVERIFY(!surface.persistentDrawing());
        surface.setPixel(5, 5, Qt::red); // a transient mark
        // Both modes draw transient marks, so moving between them has no reason to clear the
        // surface and the red pixel stays.
        w.toolbarButton("blocktest")->trigger();
        QCOMPARE(surface.pixel(5, 5), QColor(Qt::red).rgb()); // nothing redrawn

        w.toolbarButton("drawerase")->trigger();
        QVERIFY(surface.persistentDrawing());
        QCOMPARE(surface.pixel(5, 5), qRgb(255, 255, 255)); // entering cleared the marks
        surface.setPixel(7, 7, Qt::black);                  // an edit
        testing::ScriptedMessages messages;
        // An empty title is a valid answer and lets the save go on to the file dialog, which is
        // then cancelled. Both answers have to be in place before the loop below clicks save.
        messages.expectInput("Enter file title line (press Enter to Skip)", "");
        testing::ScriptedFileDialogs files;
        files.cancel();
        // "setup" shows the settings dialog modally: close it as soon as it is up.
        QTimer closer;
        // The settings dialog blocks toolbarClick() until it closes, so nothing after that call
        // could dismiss it. A zero-interval timer keeps firing inside the dialog's own event loop.
        // While no dialog is active the cast gives null and the tick does nothing.
        connect(&closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(0);
        // These buttons are commands and not modes, so none of them may end the editing mode that
        // drawerase started.
        for (const char* key : {"save", "copy", "refresh", "setup"}) {
            w.toolbarClick(QLatin1String(key));
            QVERIFY2(surface.persistentDrawing(), key);
        }

        w.toolbarButton("graphize")->trigger();
        QVERIFY(!surface.persistentDrawing());
        QCOMPARE(surface.pixel(7, 7), qRgb(0, 0, 0)); // the edit is part of the image
        // Clearing goes back to the persistent image, not to the image first loaded. The pixel
        // staying black shows that the edit was stored there and was not just left on the screen.
        surface.clear();
        QCOMPARE(surface.pixel(7, 7), qRgb(0, 0, 0));

        w.toolbarButton("gridbuster")->trigger();
        QVERIFY(surface.persistentDrawing());
        QCOMPARE(w.statusPanel("status")->text(),
                 QStringLiteral(
                     "Click LEFT for X and RIGHT for Y grid lines, SHIFT click for Auto mode"));
    }

    // The two editing modes are refused alike and differ in one detail: gridbuster leaves a text
    // in the status panel, drawerase leaves the panel empty.
    void imageTooLargeToEdit_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("statusShown");
        QTest::newRow("drawerase") << "drawerase" << false;
        QTest::newRow("gridbuster") << "gridbuster" << true;
    }
    void imageTooLargeToEdit() {
        QFETCH(QString, key);
        QFETCH(bool, statusShown);
        Graphize w;
        w.startUp();
        showImage(w);
        calibrate(w);
        // With no budget at all even this 200 by 150 image counts as too large, so the test needs
        // no huge picture.
        w.plot()->surface().setEditBudget(0);
        testing::ScriptedMessages messages;
        messages.expect("Can't edit this image (reduce image size)", Information,
                        platform::Msg::Ok);
        w.toolbarButton(key)->trigger();
        QVERIFY(messages.allShown());
        // A refusal must undo the press completely. A button left down with persistent drawing off
        // would show an editing mode that is not in force.
        QVERIFY(w.pressedMode().isEmpty());
        QVERIFY(!w.plot()->surface().persistentDrawing());
        QCOMPARE(!w.statusPanel("status")->text().isEmpty(), statusShown);
    }

    // Points are numbered from 1, so point 500 sits at index 500. The arrays grow as soon as the
    // count reaches their bound, not when the next point fails to fit: 499 points leave the bound
    // at 500, the 500th moves it to 1000 and the 501st changes nothing. AddPoint() returns false
    // while it can store.
    void pointStoreGrowsInBlocksOf500() {
        Graphize w;
        w.startUp();
        for (int i = 1; i <= 499; ++i) {
            w.state().CurX = float(i);
            QVERIFY(!w.AddPoint(false));
        }
        QCOMPARE(w.document().points().dataUpperBound(), 500);
        w.state().CurX = 500;
        w.AddPoint(false);
        QCOMPARE(w.document().points().dataUpperBound(), 1000);
        QCOMPARE(w.document().points().listUpperBound(), 1000);
        QCOMPARE(w.document().points().DataX()[500], 500.0f);
        w.AddPoint(false);
        QCOMPARE(w.document().points().dataUpperBound(), 1000);
        QCOMPARE(int(w.document().points().DataCount()), 501);
    }

    void listGrowsByItsOwnCount() {
        // After a rewrite left the list longer than the captured points, appending still lands
        // in the list without loss.
        PointStore store;
        // The list and the captured data are counted apart. One append makes both counts 1, then
        // the list alone is set to 999. The second append becomes list entry 1000, which meets the
        // bound and takes it to 1500, but it is only data point 2, so the data bound stays at 500.
        store.append(1, 1);
        store.growListToHold(999);
        store.setListCount(999);
        store.append(2, 2);
        QCOMPARE(int(store.ListCount()), 1000);
        QCOMPARE(store.listUpperBound(), 1500);
        QCOMPARE(store.ListX()[1000], 2.0f);
        QCOMPARE(int(store.DataCount()), 2);
        QCOMPARE(store.dataUpperBound(), 500);
    }

    void firstPointEnablesDataCommandsAndClearingDisables() {
        Graphize w;
        w.startUp();
        w.state().CurX = 1.5f;
        w.state().CurY = -2.5f;
        w.state().CurPixX = 10;
        w.state().CurPixY = 20;
        // The label is read straight after this call with no events run in between, unlike after
        // the clearing below. The call also copies the current pixel position into LastPixX and
        // LastPixY.
        w.AddPoint(true);
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("1"));
        QCOMPARE(int(w.state().LastPixX), 10);
        QCOMPARE(int(w.state().LastPixY), 20);
        QCOMPARE(w.document().points().ListY()[1], -2.5f);
        for (const char* name :
             {"MNU_FileSave", "MNU_EDIT_CopyXY", "MNU_EDIT_Clear_Data", "MNU_EDIT_ClearSel"})
            QVERIFY2(entry(w, name)->isEnabled(), name);
        for (const char* key : {"save", "copy", "delete"})
            QVERIFY2(w.toolbarButton(QLatin1String(key))->isEnabled(), key);

        testing::ScriptedMessages messages;
        // The answer has to be queued first, because the trigger below asks the question and waits
        // for it before it returns.
        messages.expect("Delete all graphized X,Y data ?", platform::Msg::YesNo | Question,
                        platform::Msg::Yes);
        entry(w, "MNU_EDIT_Clear_Data")->trigger();
        // The count and the data commands follow the document when events run.
        QCoreApplication::processEvents();
        QCOMPARE(int(w.document().points().DataCount()), 0);
        QCOMPARE(int(w.document().points().ListCount()), 0);
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("0"));
        QVERIFY(!entry(w, "MNU_FileSave")->isEnabled());
        QVERIFY(!w.toolbarButton("delete")->isEnabled());
    }

    // The answer protects only the points. The transient red pixel goes back to white even though
    // the deletion was refused.
    void clearingAnsweredNoKeepsPointsButClearsMarks() {
        Graphize w;
        w.startUp();
        showImage(w);
        w.AddPoint(false);
        w.AddPoint(false);
        w.plot()->surface().setPixel(3, 3, Qt::red);
        testing::ScriptedMessages messages;
        messages.expect("Delete all graphized X,Y data ?", platform::Msg::YesNo | Question,
                        platform::Msg::No);
        w.toolbarClick("delete");
        QCOMPARE(int(w.document().points().DataCount()), 2);
        QCOMPARE(w.plot()->surface().pixel(3, 3), qRgb(255, 255, 255));
    }

    void fullStoreRefusesWithTheLimitMessage() {
        Graphize w;
        w.startUp();
        // False means that the point was stored, so the loop proves that the store takes all 32000
        // points before the first refusal. The last of them must not push the bound past 32767;
        // one more block of 500 would give 32500.
        for (int i = 0; i < PointStore::MaxPoints; ++i)
            QVERIFY(!w.AddPoint(false));
        QCOMPARE(int(w.document().points().DataCount()), 32000);
        QVERIFY(w.document().points().dataUpperBound() <= 32767);
        testing::ScriptedMessages messages;
        // Two messages are queued because AddPoint() and AddPointXY() each meet the full store and
        // each must report it. Both return true for a refused point, and neither count may move.
        messages.expect(LimitMessage, Exclamation, platform::Msg::Ok);
        messages.expect(LimitMessage, Exclamation, platform::Msg::Ok);
        QVERIFY(w.AddPoint(true));
        // The count is refreshed first, then the message.
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("32000"));
        QVERIFY(w.AddPointXY(true, 1, 1));
        QCOMPARE(int(w.document().points().DataCount()), 32000);
        QCOMPARE(int(w.document().points().ListCount()), 32000);
    }

    void closingWithoutPointsAsksNothing() {
        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages; // any message fails the test
        QVERIFY(w.close());
    }

    void closingWithPointsAndCancelKeepsWindowAndData() {
        Graphize w;
        w.startUp();
        w.AddPoint(false);
        testing::ScriptedMessages messages;
        // Cancel makes close() return false and leaves the point in place, so the same window can
        // be closed again. The second question needs an answer of its own, and No lets the window
        // go without saving.
        messages.expect("Do you want to save graphized points ?",
                        platform::Msg::YesNoCancel | Question, platform::Msg::Cancel);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(int(w.document().points().DataCount()), 1);
        messages.expect("Do you want to save graphized points ?",
                        platform::Msg::YesNoCancel | Question, platform::Msg::No);
        QVERIFY(w.close());
    }

    // Esc or Cancel in "File Title Line" stops the save before the file dialog, from the Save
    // button and from the close question alike; the window and its points stay.
    void cancelledTitleLineSavesNothing_data() {
        QTest::addColumn<bool>("closing");
        QTest::newRow("save button") << false;
        QTest::newRow("closing") << true;
    }
    void cancelledTitleLineSavesNothing() {
        QFETCH(bool, closing);
        Graphize w;
        w.startUp();
        w.AddPoint(false);
        testing::ScriptedMessages messages;
        // Only closing asks whether to save, and that question comes before the title line; the
        // Save button goes straight to the title. Past that point both routes must behave the
        // same, so the checks below are shared.
        if (closing)
            messages.expect("Do you want to save graphized points ?",
                            platform::Msg::YesNoCancel | Question, platform::Msg::Yes);
        messages.expectInputCancelled("Enter file title line (press Enter to Skip)");
        testing::ScriptedFileDialogs files; // a file dialog fails the test
        if (closing)
            QVERIFY(!w.close());
        else
            w.toolbarClick(QStringLiteral("save"));
        QVERIFY(messages.allShown());
        QVERIFY(files.requests().isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(int(w.document().points().DataCount()), 1);
    }

    // The tracer's X and Y increments may be typed as well as stepped: a whole number of 1 to 99
    // is taken, other keys are refused as they are typed, and the arrows step on from it.
    void tracerIncrementsCanBeTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // Traced key by key, 7a50 gives 7, drops the letter, becomes 75 and refuses the 0 as a
        // third digit. In 0-9 the leading zero and the minus are dropped, which leaves 9.
        QTest::newRow("X") << "Xrange"
                           << "12"
                           << "12";
        QTest::newRow("Y, letters and a third digit refused") << "Yrange"
                                                              << "7a50"
                                                              << "75";
        QTest::newRow("X, zero and minus refused") << "Xrange"
                                                   << "0-9"
                                                   << "9";
    }
    void tracerIncrementsCanBeTyped() {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Graphize w;
        w.startUp();
        auto* box = w.findChild<QLineEdit*>(name);
        QVERIFY(box->isEnabled() && !box->isReadOnly());
        box->setFocus();
        // Selecting the old text makes the first key replace it. Otherwise the digits would join
        // the starting value, which is 2 for Xrange, and the two-digit limit would refuse part of
        // the input.
        box->selectAll();
        QTest::keyClicks(box, keys);
        QCOMPARE(box->text(), shown);
        auto* arrows = w.findChild<QWidget*>(name + "Sel");
        // The arrows are found through the box's name with Sel added, and the first button must be
        // the upper one; the arrow type is checked so that a changed order fails here and not in
        // the sum below.
        auto* up = arrows->findChildren<QToolButton*>().first();
        QCOMPARE(up->arrowType(), Qt::UpArrow);
        QTest::mouseClick(up, Qt::LeftButton);
        // The step starts from the typed value: 12 becomes 13, 75 becomes 76 and 9 becomes 10, so
        // the two-digit case is crossed as well.
        QCOMPARE(box->text(), QString::number(shown.toInt() + 1));
    }

    void resizeWarnsOnlyAfterTheOriginIsRecorded() {
        Graphize w;
        w.startUp();
        w.resize(w.width() + 40, w.height() + 30);
        QCOMPARE(w.statusPanel("status")->text(), QString());
        w.document().changeCalibration([](Calibration& c) { c.AxisDefined[0] = true; });
        // This brings the window back to its starting size and the warning still appears, so it is
        // the resize itself that counts, not a difference from the size at calibration. One
        // recorded axis point is enough.
        w.resize(w.width() - 40, w.height() - 30);
        QCOMPARE(w.statusPanel("status")->text(),
                 QStringLiteral("Plot resized: Axis definision can be wrong."));
    }

    void editMenuPasteNeedsABitmap() {
        Graphize w;
        w.startUp();
        auto* edit = w.findChild<QMenu*>("MNU_Edit");
        QApplication::clipboard()->setText(QStringLiteral("just text"));
        // The signal is emitted by hand in place of opening the menu. The clipboard is examined at
        // that moment, so it has to be emitted again after the content changes.
        emit edit->aboutToShow();
        QVERIFY(!entry(w, "MNU_EDIT_Paste")->isEnabled());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QApplication::clipboard()->setImage(image);
        emit edit->aboutToShow();
        QVERIFY(entry(w, "MNU_EDIT_Paste")->isEnabled());
    }

    void fileAndImageMenusFollowTheShownImage() {
        Graphize w;
        w.startUp();
        emit w.findChild<QMenu*>("MNU_File")->aboutToShow();
        emit w.findChild<QMenu*>("MNU_Image")->aboutToShow();
        QVERIFY(!entry(w, "MNU_FILE_SaveImage")->isEnabled());
        QVERIFY(!entry(w, "MNU_IMAGE_ImageTools")->isEnabled());
        showImage(w);
        // The entries are brought up to date when their menu is about to open, so both signals are
        // sent again after the image appears.
        emit w.findChild<QMenu*>("MNU_File")->aboutToShow();
        emit w.findChild<QMenu*>("MNU_Image")->aboutToShow();
        QVERIFY(entry(w, "MNU_FILE_SaveImage")->isEnabled());
        QVERIFY(entry(w, "MNU_IMAGE_ImageTools")->isEnabled());
    }

    void resetForNewImageReturnsToNoImageMode() {
        Graphize w;
        w.startUp();
        showImage(w);
        calibrate(w);
        // Fills in what the reset has to clear: a point, three blockers, the calibration and a
        // pressed mode. Starting from an empty window the checks below would pass without any
        // reset.
        w.AddPoint(false);
        for (int i = 0; i < 3; ++i)
            w.document().addBlocker({});
        w.toolbarButton("graphize")->trigger();
        w.ResetForNewImage();
        QCOMPARE(int(w.document().points().DataCount()), 0);
        QCOMPARE(int(w.document().blockers().BlockCount), 0);
        QVERIFY(!w.document().calibration().AxisDefined[2]);
        for (const char* key :
             {"axisdef", "graphize", "blocktest", "drawerase", "gridbuster", "refresh", "undo"})
            QVERIFY2(!w.toolbarButton(QLatin1String(key))->isEnabled(), key);
        // The source flags return to file and not clipboard even though no image is loaded, so a
        // true ImageFromFile() does not prove that there is an image.
        QVERIFY(w.document().ImageFromFile());
        QVERIFY(!w.document().ImageFromClipboard());
        QVERIFY(w.findChild<QWidget*>("ControlPanel")->isVisible());
    }

    // The outer rows press against the ends of the slider's range, 1 and 25, where the value must
    // hold; the inner rows show a step of one in each direction.
    void zoomKeysStopAtTheSliderBounds_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("< at 1") << 1 << "<" << 1;
        QTest::newRow("> at 25") << 25 << ">" << 25;
        QTest::newRow("> at 13") << 13 << ">" << 14;
        QTest::newRow("< at 13") << 13 << "<" << 12;
    }
    void zoomKeysStopAtTheSliderBounds() {
        QFETCH(int, start);
        QFETCH(QString, key);
        QFETCH(int, expected);
        Graphize w;
        w.startUp();
        showImage(w);
        // Cursor positions and key delivery depend on a window that is really on the screen, so
        // the test waits for that before using either.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* zoomer = w.findChild<QSlider*>("zoomer");
        zoomer->setValue(start);
        auto* box = w.findChild<QLineEdit*>("XValue");
        box->setFocus();
        // The cursor's place decides who gets the key. Over the plot it zooms, even though XValue
        // has the focus.
        QCursor::setPos(w.plot()->mapToGlobal(QPoint(150, 120)));
        // Keys arrive at the window, which hands them to the focused box, as the desktop's do.
        QTest::keyClick(w.windowHandle(), key.at(0).toLatin1());
        QCOMPARE(zoomer->value(), expected);
        QCOMPARE(box->text(), QString()); // the character never reached the box
    }

    void keysAwayFromThePlotReachTheFocusedControl() {
        Graphize w;
        w.startUp();
        showImage(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* box = w.findChild<QLineEdit*>("XValue");
        box->setFocus();
        // This point lies 50 pixels beyond the window's lower right corner, so it cannot be over
        // the plot. The same key as in the zoom test is now ordinary text for the box, and the
        // slider keeps its starting 13.
        QCursor::setPos(w.mapToGlobal(QPoint(w.width() + 50, w.height() + 50)));
        QTest::keyClick(w.windowHandle(), '<');
        QCOMPARE(box->text(), QStringLiteral("<"));
        QCOMPARE(w.findChild<QSlider*>("zoomer")->value(), 13);
    }

    void enterOverThePlotClicksIt() {
        Graphize w;
        w.startUp();
        showImage(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int clicks = 0;
        connect(w.plot(), &PlotWidget::clicked, this, [&] { ++clicks; });
        QCursor::setPos(w.plot()->mapToGlobal(QPoint(150, 120)));
        w.findChild<QLineEdit*>("XValue")->setFocus();
        // The focus is in a text box, so the single click counted can only come from the cursor
        // resting on the plot. A count of 2 would mean that the key was handled twice on its way
        // through the window.
        QTest::keyClick(w.windowHandle(), Qt::Key_Return);
        QCOMPARE(clicks, 1);
    }
};

GRAPHIZE_TEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
