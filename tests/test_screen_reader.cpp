// What a screen reader does to the main window and its dialogs: a mode button, a radio or a check
// box toggled through the accessibility interface, or set by the program, acts as a click on it
// does, and exactly once; every read-out gives the text it shows as its value.
#include "app/graphize.h"
#include "settings/frm_options.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

namespace {

// The ways a checkable control comes to be checked.
const char* const Ways[] = {"mouse click", "reader toggle", "program"};

// One row for each way.
void waysTable() {
    QTest::addColumn<QString>("way");
    for (const char* way : Ways)
        QTest::newRow(way) << QString::fromLatin1(way);
}

void doReaderAction(QWidget* control, const QString& action) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    QVERIFY2(face->actionInterface()->actionNames().contains(action), qPrintable(action));
    face->actionInterface()->doAction(action);
}

// Checks control the way named; setChecked is what the program does.
void check(QAbstractButton* control, const QString& way, const std::function<void()>& setChecked) {
    if (way == QLatin1String("mouse click"))
        QTest::mouseClick(control, Qt::LeftButton);
    else if (way == QLatin1String("reader toggle"))
        doReaderAction(control, QAccessibleActionInterface::toggleAction());
    else
        setChecked();
}

// The window started, showing a blank 200 x 150 picture, calibrated.
void startCalibrated(Graphize& w) {
    w.startUp();
    w.imagingBuffer().setPicture(testing::axesImage({200, 150}));
    w.LoadImage(QStringLiteral("axes.bmp"));
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    w.document().changeCalibration([](Calibration& c) {
        for (bool& defined : c.AxisDefined)
            defined = true;
    });
    for (const char* key : {"axisdef", "graphize", "blocktest", "drawerase", "gridbuster"})
        w.toolbarButton(QLatin1String(key))->setEnabled(true);
}

QToolButton* toolButton(Graphize& w, const char* key) {
    return qobject_cast<QToolButton*>(
        w.findChild<QToolBar*>("Toolbar1")->widgetForAction(w.toolbarButton(key)));
}

} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT
private slots:
    void modeButtonEntersItsModeOnce_data() { waysTable(); }
    void modeButtonEntersItsModeOnce() {
        QFETCH(QString, way);
        Graphize w;
        startCalibrated(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // "Define Axis": the Axis Definitions frame replaces the control panel.
        check(toolButton(w, "axisdef"), way, [&] { w.toolbarButton("axisdef")->setChecked(true); });
        QCOMPARE(w.pressedMode(), QStringLiteral("axisdef"));
        QVERIFY(!w.findChild<QWidget*>("FRM_AxisDef")->isHidden());
        QVERIFY(w.findChild<QWidget*>("ControlPanel")->isHidden());

        // "Graphize": back to the control panel, with "Error" to choose.
        check(toolButton(w, "graphize"), way,
              [&] { w.toolbarButton("graphize")->setChecked(true); });
        QCOMPARE(w.pressedMode(), QStringLiteral("graphize"));
        QVERIFY(w.findChild<QWidget*>("FRM_AxisDef")->isHidden());
        QVERIFY(w.findChild<QRadioButton*>("OPT_Error")->isEnabled());

        // Draw/Erase on a picture too large to edit: its entry says so once, not twice.
        w.plot()->surface().setEditBudget(0);
        testing::ScriptedMessages messages;
        messages.expect("Can't edit this image (reduce image size)", platform::Msg::Information,
                        platform::Msg::Ok);
        check(toolButton(w, "drawerase"), way,
              [&] { w.toolbarButton("drawerase")->setChecked(true); });
        QVERIFY(messages.allShown());
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(w.pressedMode().isEmpty());
    }

    void errorChoiceShowsItsSigns_data() { waysTable(); }
    void errorChoiceShowsItsSigns() {
        QFETCH(QString, way);
        Graphize w;
        startCalibrated(w);
        w.toolbarButton("graphize")->trigger();
        auto* error = w.findChild<QRadioButton*>("OPT_Error");
        auto* pixel = w.findChild<QRadioButton*>("OPT_Pixel");
        auto* percent = w.findChild<QCheckBox*>("OPT_Pct");
        auto signsShown = [&] {
            return !w.findChild<QLabel*>("pmX")->isHidden() &&
                   !w.findChild<QLabel*>("pmY")->isHidden();
        };
        QVERIFY(!percent->isEnabled());

        check(error, way, [&] { error->setChecked(true); });
        QVERIFY(error->isChecked());
        QVERIFY(percent->isEnabled());
        QVERIFY(signsShown());

        check(pixel, way, [&] { pixel->setChecked(true); });
        QVERIFY(pixel->isChecked());
        QVERIFY(!percent->isEnabled());
        QVERIFY(!w.findChild<QLabel*>("pmX")->isVisible());
        QVERIFY(!signsShown());
    }

    void checkMarkEntriesRepaintThePlot() {
        Graphize w;
        startCalibrated(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy repaints(w.plot(), &PlotWidget::repainting);
        for (const char* name : {"MNU_OPT_ShowLastPoint", "MNU_OPT_Overlay"}) {
            auto* entry = w.findChild<QAction*>(QLatin1String(name));
            repaints.clear();
            entry->setChecked(!entry->isChecked()); // as a settings file or a reader sets it
            QVERIFY2(!repaints.isEmpty(), name);
        }
    }

    void formatChoicesOfTheOptionsDialog_data() { waysTable(); }
    void formatChoicesOfTheOptionsDialog() {
        QFETCH(QString, way);
        Graphize w;
        w.startUp();
        frmOptions d(w);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* example = d.findChild<QLineEdit*>("Text1");
        QCOMPARE(example->text(), QStringLiteral("1.24567E+01  5.49876E+01"));
        for (const char* name : {"OPT_Comma", "CHK_Delimiter(3)", "CHK_Exp(1)"}) {
            auto* control = d.findChild<QAbstractButton*>(QLatin1String(name));
            check(control, way, [&] { control->setChecked(!control->isChecked()); });
        }
        // A decimal comma, semicolons between, Y without exponent.
        QCOMPARE(example->text(), QStringLiteral("1,24567E+01;54,98760"));
    }

    void readOutsGiveTheirValue() {
        Graphize w;
        startCalibrated(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::capturePoints(w, {{1, 2}, {3, 4}});
        w.toolbarButton("axisdef")->trigger();
        testing::moveTo(w, {40, 30});
        w.setStatusText(QStringLiteral("Plot resized: Axis definision can be wrong."));
        w.showSizePanels();
        const char* const readOuts[] = {"npts",         "LBL_Angle", "LBL_Tips", "LBL_XRTPixel",
                                        "LBL_YRTPixel", "status",    "sizex",    "sizey"};
        for (const char* name : readOuts) {
            auto* label = w.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(label != nullptr, name);
            QVERIFY2(!label->text().trimmed().isEmpty(), name);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
            QVERIFY2(face != nullptr, name);
            // The name says what it is, the value what it shows, also as the text that the
            // desktop's screen readers read.
            QCOMPARE(face->text(QAccessible::Name), label->accessibleName());
            QCOMPARE(face->text(QAccessible::Value), label->text());
            QAccessibleTextInterface* text = face->textInterface();
            QVERIFY2(text != nullptr, name);
            QCOMPARE(text->text(0, text->characterCount()), label->text());
        }
        // The increments are boxes to type into: their value is their text.
        for (const char* name : {"Xrange", "Yrange"}) {
            auto* box = w.findChild<QLineEdit*>(QLatin1String(name));
            QVERIFY2(box != nullptr, name);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
            QVERIFY2(face != nullptr, name);
            QCOMPARE(face->text(QAccessible::Name), box->accessibleName());
            QCOMPARE(face->text(QAccessible::Value), box->text());
        }
        // The count follows the points (at the next turn of the event loop).
        QTRY_COMPARE(QAccessible::queryAccessibleInterface(w.findChild<QLabel*>("npts"))
                         ->text(QAccessible::Value),
                     QStringLiteral("2"));
        // A caption stays a caption: its text is its name.
        QAccessibleInterface* caption =
            QAccessible::queryAccessibleInterface(w.findChild<QLabel*>("Label3"));
        QCOMPARE(caption->text(QAccessible::Name), QStringLiteral("Graphized Points:"));
        QVERIFY(caption->textInterface() == nullptr);
    }
};

GRAPHIZE_TEST_MAIN(ScreenReaderTest)
#include "test_screen_reader.moc"
