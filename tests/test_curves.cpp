// Several curves through the real window: each curve keeps its own points while the point list,
// the Data menu and Save As work on the current one; the selector follows the keyboard; the
// overlay shows the other curves in their colours; Export All Curves writes every curve.
#include "app/graphize.h"
#include "capture/classic_palette.h"
#include "data/curve_selector.h"
#include "data/list_panel.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QAction* entry(Graphize& w, const char* name) {
    QAction* a = w.findChild<QAction*>(QLatin1String(name));
    if (a == nullptr)
        qFatal("no entry %s", name);
    return a;
}

CurveSelector* selector(Graphize& w) {
    return w.findChild<CurveSelector*>(QStringLiteral("CurveSelector"));
}

// The curve entries of the selector's menu as the user reads them, the checked one marked "*".
QStringList shownCurves(Graphize& w) {
    QStringList names;
    for (QAction* a : selector(w)->curveActions())
        names.append(a->text().replace(QStringLiteral("&&"), QStringLiteral("&")) +
                     (a->isChecked() ? QStringLiteral("*") : QString()));
    return names;
}

// Runs keys in the selector's menu once Alt+U has opened it; false when it did not open.
bool keysInCurveMenu(Graphize& w, const QList<Qt::Key>& keys) {
    auto* menu = w.findChild<QMenu*>(QStringLiteral("CurveMenu"));
    bool shown = false;
    QTimer::singleShot(0, menu, [menu, keys, &shown] {
        shown = menu->isVisible();
        for (Qt::Key key : keys)
            QTest::keyClick(menu, key);
        if (menu->isVisible())
            menu->close();
    });
    // The button's menu runs its own event loop: the timer fires inside it.
    QTest::keyClick(&w, Qt::Key_U, Qt::AltModifier);
    return shown;
}

// A calibrated window (one unit per pixel, origin at pixel (20, 149)) whose first curve holds
// two points.
void prepare(Graphize& w) {
    w.startUp();
    w.imagingBuffer().setPicture(testing::axesImage());
    w.LoadImage(QStringLiteral("plot.bmp"));
    w.document().setDocName(QStringLiteral("Plot.bmp"));
    testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}},
                               {"", "100", {20, 49}});
    w.toolbarButton("graphize")->trigger();
    testing::capturePoints(w, {{3, 1}, {1, 2}});
}

void newCurve(Graphize& w, const QString& name) {
    testing::ScriptedMessages messages;
    messages.expectInput(QStringLiteral("Name of the new curve:"), name);
    entry(w, "CurveNew")->trigger();
}

// The window of prepare with a second curve named name holding three points.
void prepareTwoCurves(Graphize& w, const QString& name) {
    prepare(w);
    newCurve(w, name);
    testing::capturePoints(w, {{50, 5}, {40, 60}, {60, 7}});
}

QList<QPointF> listOf(const PointStore& s) {
    QList<QPointF> list;
    for (int i = 1; i <= s.ListCount(); ++i)
        list.append({s.ListX()[i], s.ListY()[i]});
    return list;
}

QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not written)");
}

} // namespace

class CurvesTest : public QObject {
    Q_OBJECT
private slots:
    // A new curve starts empty and current; the Data menu sorts only its points; choosing the
    // first curve from the keyboard shows the first curve's points again, and Save As writes
    // them alone.
    void eachCurveKeepsItsOwnPoints() {
        Graphize w;
        prepare(w);
        newCurve(w, QStringLiteral("Peaks"));
        QCOMPARE(w.document().curveCount(), 2);
        QCOMPARE(selector(w)->text(), QStringLiteral("Peaks"));
        QCOMPARE(shownCurves(w), QStringList({"Curve 1", "Peaks*"}));
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("0"));
        QVERIFY(w.listPanel()->line(0)->text().isEmpty());
        QVERIFY(!entry(w, "MNU_EDIT_Clear_Data")->isEnabled());

        testing::capturePoints(w, {{50, 5}, {40, 60}, {60, 7}});
        entry(w, "MNU_DATA_SORT_Asc")->trigger();
        QCOMPARE(testing::workingList(w), QList<QPointF>({{40, 60}, {50, 5}, {60, 7}}));
        QCOMPARE(listOf(w.document().curvePoints(0)), QList<QPointF>({{3, 1}, {1, 2}}));

        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // From the keyboard: Alt+U, the first entry, Enter.
        QVERIFY(keysInCurveMenu(w, {Qt::Key_Down, Qt::Key_Return}));
        QCOMPARE(w.document().currentCurve(), 0);
        QCOMPARE(selector(w)->text(), QStringLiteral("Curve 1"));
        QCOMPARE(testing::workingList(w), QList<QPointF>({{3, 1}, {1, 2}}));
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("2"));
        QVERIFY(!w.listPanel()->line(0)->text().isEmpty());
        QVERIFY(w.listPanel()->line(2)->text().isEmpty());
        QVERIFY(entry(w, "MNU_EDIT_Clear_Data")->isEnabled());

        entry(w, "MNU_DATA_SwapXY")->trigger();
        QCOMPARE(listOf(w.document().curvePoints(1)), QList<QPointF>({{40, 60}, {50, 5}, {60, 7}}));

        QTemporaryDir dir;
        testing::ScriptedMessages messages;
        messages.expectInput(QStringLiteral("Enter file title line (press Enter to Skip)"), {});
        testing::ScriptedFileDialogs files;
        files.choose(dir.filePath(QStringLiteral("first.dat")));
        QVERIFY(w.SavePoints());
        QCOMPARE(fileText(dir.filePath(QStringLiteral("first.dat"))),
                 QByteArray("1.00000E+00\t3.00000E+00\r\n2.00000E+00\t1.00000E+00\r\n"));
    }

    // The menu's commands answer their letters: Alt+U, N makes a new curve.
    void theKeyboardReachesTheCommands() {
        Graphize w;
        prepare(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        testing::ScriptedMessages messages;
        messages.expectInput(QStringLiteral("Name of the new curve:"), QStringLiteral("Keyed"));
        QVERIFY(keysInCurveMenu(w, {Qt::Key_N}));
        QCOMPARE(shownCurves(w), QStringList({"Curve 1", "Keyed*"}));
    }

    // A long name is shortened to the room the panel leaves; the panel keeps its size.
    void aLongNameKeepsThePanelsSize() {
        Graphize w;
        prepare(w);
        auto* panel = w.findChild<QWidget*>(QStringLiteral("ControlPanel"));
        const QSize before = panel->minimumSizeHint();
        newCurve(w, QString(200, u'W'));
        QCoreApplication::sendPostedEvents(); // the layout takes the new name in
        QCOMPARE(panel->minimumSizeHint(), before);
        QCOMPARE(selector(w)->text(), QString(200, u'W'));
    }

    // Deleting the current curve shows its neighbour's points; the only curve cannot go.
    void deletingACurveShowsItsNeighbour() {
        Graphize w;
        prepareTwoCurves(w, QStringLiteral("Peaks"));
        QVERIFY(entry(w, "CurveDelete")->isEnabled());
        entry(w, "CurveDelete")->trigger();
        QCOMPARE(w.document().curveCount(), 1);
        QCOMPARE(shownCurves(w), QStringList({"Curve 1*"}));
        QCOMPARE(testing::workingList(w), QList<QPointF>({{3, 1}, {1, 2}}));
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("2"));
        QVERIFY(!entry(w, "CurveDelete")->isEnabled());
    }

    // The current curve's dots keep the trace colour; the other curves' are drawn in theirs.
    void theOverlayShowsEveryCurveInItsColour() {
        Graphize w;
        prepareTwoCurves(w, QStringLiteral("Peaks"));
        w.state().settings.TraceColor = 12;
        entry(w, "CurveColour_1")->trigger(); // Peaks turns blue
        entry(w, "MNU_OPT_Overlay")->setChecked(true);
        const QRgb trace = capture::ClassicPalette[12];
        const QRgb blue = curveColour(1).rgb();
        const QRgb red = curveColour(0).rgb();
        w.RedrawPlotView();
        const QImage& shown = w.plot()->surface().display();
        // Curve 1's (3, 1) is pixel (23, 148); Peaks' (40, 60) is pixel (60, 89).
        QCOMPARE(shown.pixel(23, 148), red);
        QCOMPARE(shown.pixel(60, 89), trace);

        selector(w)->curveActions()[0]->trigger();
        w.RedrawPlotView();
        QCOMPARE(w.plot()->surface().display().pixel(23, 148), trace);
        QCOMPARE(w.plot()->surface().display().pixel(60, 89), blue);
    }

    // The Colour menu marks the current curve's colour: a named one, or Other... for one of the
    // curve's own; the mark follows the curve chosen.
    void colourMenuMarksTheCurrentColour() {
        Graphize w;
        prepareTwoCurves(w, QStringLiteral("Peaks")); // Peaks, current, took the palette's blue
        const auto marked = [&w] {
            QStringList names;
            for (const QAction* a : w.findChild<QMenu*>("CurveColourMenu")->actions())
                if (a->isChecked())
                    names << a->objectName();
            return names;
        };
        QCOMPARE(marked(), QStringList{"CurveColour_1"});
        entry(w, "CurveColour_4")->trigger();
        QCOMPARE(marked(), QStringList{"CurveColour_4"});
        selector(w)->setColour(QColor(1, 2, 3));
        QCOMPARE(marked(), QStringList{"CurveColourOther"});
        selector(w)->curveActions()[0]->trigger();
        QCOMPARE(marked(), QStringList{"CurveColour_0"});
    }

    // A curve whose list holds lengths keeps holding them after another curve was shown: its
    // lengths are not dotted over the plot as if they were points.
    void aCurveKeepsItsLengthsWhileAnotherIsShown() {
        Graphize w;
        prepareTwoCurves(w, QStringLiteral("Peaks"));
        selector(w)->curveActions()[0]->trigger();
        {
            testing::ScriptedMessages messages;
            messages.expect(QStringLiteral("X,Y List-box now containes distance between points "
                                           "\r\n\r\nTotal curve length = 2.23607E+0\r\n"
                                           "X-length = 2.00000E+0\r\nY-length = 1.00000E+0\r\n"),
                            platform::Msg::Information, platform::Msg::Ok);
            entry(w, "MNU_DATA_CurveLenght")->trigger();
        }
        QVERIFY(w.document().ListIsLength());
        const QList<QPointF> lengths = testing::workingList(w);

        selector(w)->curveActions()[1]->trigger();
        QVERIFY(!w.document().ListIsLength());
        selector(w)->curveActions()[0]->trigger();
        QVERIFY(w.document().ListIsLength());
        QVERIFY(w.document().curveListIsLength(0));
        QCOMPARE(testing::workingList(w), lengths);

        w.state().settings.TraceColor = 12;
        entry(w, "MNU_OPT_Overlay")->setChecked(true);
        w.setShowLastPointChecked(false);
        w.RefreshPlot();
        w.RedrawPlotView();
        // One unit per pixel from the origin at pixel (20, 149).
        for (const QPointF& p : lengths)
            QVERIFY(w.plot()->surface().pixel(20 + qRound(p.x()), 149 - qRound(p.y())) !=
                    capture::ClassicPalette[12]);
    }

    void exportAllCurvesWritesEveryCurve_data() {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("expected");
        // Every curve's X and Y side by side; the shorter curve leaves its cells empty.
        QTest::newRow("CSV") << 1 << "all.csv"
                             << "all.csv"
                             << QByteArray("Curve 1 X,Curve 1 Y,\"Peaks, \"\"tall\"\" X\","
                                           "\"Peaks, \"\"tall\"\" Y\"\r\n"
                                           "3.00000E+00,1.00000E+00,5.00000E+01,5.00000E+00\r\n"
                                           "1.00000E+00,2.00000E+00,4.00000E+01,6.00000E+01\r\n"
                                           ",,6.00000E+01,7.00000E+00\r\n");
        // The data file's lines, each curve after its name, a blank line between curves; a
        // name typed without an extension gets the filter's.
        QTest::newRow("data file") << 2 << "all"
                                   << "all.dat"
                                   << QByteArray("Curve 1\r\n"
                                                 "3.00000E+00\t1.00000E+00\r\n"
                                                 "1.00000E+00\t2.00000E+00\r\n"
                                                 "\r\n"
                                                 "Peaks, \"tall\"\r\n"
                                                 "5.00000E+01\t5.00000E+00\r\n"
                                                 "4.00000E+01\t6.00000E+01\r\n"
                                                 "6.00000E+01\t7.00000E+00\r\n");
    }
    void exportAllCurvesWritesEveryCurve() {
        QFETCH(int, filterIndex);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, expected);
        Graphize w;
        prepareTwoCurves(w, QStringLiteral("Peaks, \"tall\""));
        QTemporaryDir dir;
        testing::ScriptedFileDialogs files;
        files.choose(dir.filePath(chosen), filterIndex);
        emit w.findChild<QMenu*>("MNU_File")->aboutToShow();
        QVERIFY(entry(w, "MNU_FileExportCurves")->isEnabled());
        entry(w, "MNU_FileExportCurves")->trigger();
        QCOMPARE(files.requests().size(), 1);
        QCOMPARE(files.requests().first().title, QStringLiteral("Export All Curves..."));
        QCOMPARE(files.requests().first().fileName, QStringLiteral("plot.csv"));
        QCOMPARE(fileText(dir.filePath(written)), expected);
        // The clipboard copy is still the current curve's alone.
        QCOMPARE(testing::workingList(w), QList<QPointF>({{50, 5}, {40, 60}, {60, 7}}));
    }

    // Points on a curve that is not current are asked about before the window closes, and Yes
    // saves every curve.
    void leavingAsksAboutTheOtherCurves() {
        Graphize w;
        prepare(w);
        newCurve(w, QStringLiteral("Empty"));
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Do you want to save graphized points ?"),
                        platform::Msg::YesNoCancel | platform::Msg::Question, platform::Msg::Yes);
        testing::ScriptedFileDialogs files;
        files.cancel();
        QCloseEvent close;
        QApplication::sendEvent(&w, &close);
        QVERIFY(!close.isAccepted());
        QVERIFY(messages.allShown());
        QCOMPARE(files.requests().size(), 1);
        QCOMPARE(files.requests().first().title, QStringLiteral("Export All Curves..."));
    }

    // No more curves than a project file keeps: at 100 New Curve is off.
    void newCurveStopsAtTheProjectsLimit() {
        Graphize w;
        prepare(w);
        for (int i = 1; i < CurveList::MaxCurves; ++i)
            newCurve(w, QStringLiteral("Curve %1").arg(i + 1));
        QCOMPARE(w.document().curveCount(), 100);
        QVERIFY(!entry(w, "CurveNew")->isEnabled());
        selector(w)->newCurve();
        QCOMPARE(w.document().curveCount(), 100);
    }

    // A new picture starts with a single empty curve again.
    void aNewImageLeavesOneCurve() {
        Graphize w;
        prepareTwoCurves(w, QStringLiteral("Peaks"));
        w.ResetForNewImage();
        QCOMPARE(w.document().curveCount(), 1);
        QCOMPARE(shownCurves(w), QStringList({"Curve 1*"}));
        QCOMPARE(int(w.document().points().DataCount()), 0);
    }

    // Nothing to export: the entry is off.
    void exportIsOffWithoutPoints() {
        Graphize w;
        w.startUp();
        emit w.findChild<QMenu*>("MNU_File")->aboutToShow();
        QVERIFY(!entry(w, "MNU_FileExportCurves")->isEnabled());
    }
};

GRAPHIZE_TEST_MAIN(CurvesTest)
#include "test_curves.moc"
