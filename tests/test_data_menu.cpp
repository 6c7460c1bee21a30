// The Data menu: its enabling on the number of captured points, the two sorts, the swap and
// the curve length, run from the real main window's entries.
#include "app/graphize.h"
#include "data/list_panel.h"
#include "platform/message_box.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointF>

using Points = QList<QPointF>;
// Both the points and the expected column of the sort table travel through QVariant as this type.
Q_DECLARE_METATYPE(Points)

using testing::capturedPoints;
using testing::capturePoints;
using testing::workingList;

namespace {

// The search goes by object name, not caption. A wrong name ends the whole run with that name in
// the output, instead of a null pointer in the calling test.
QAction* entry(Graphize& w, const char* name) {
    QAction* a = w.findChild<QAction*>(QLatin1String(name));
    if (a == nullptr)
        qFatal("no menu entry %s", name);
    return a;
}

// The Data menu dropped down and closed again, as a click on "&Data" would.
void dropDataMenu(Graphize& w) {
    auto* menu = w.findChild<QMenu*>(QStringLiteral("MNU_Data"));
    QVERIFY(menu != nullptr);
    // popup() emits aboutToShow and returns at once, where exec() would wait for a choice and
    // block the test.
    menu->popup(QPoint(0, 0));
    menu->hide();
}

// The texts a label showed each time it was painted.
class PaintedTexts : public QObject {
public:
    // Recording starts here, so texts painted earlier are not in the list.
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    // The text is read at the moment of painting, so one that was set and replaced between two
    // paints leaves no trace. Repeated paints of the same text count once.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint &&
            (texts.isEmpty() || texts.last() != label_->text()))
            texts.append(label_->text());
        // Passing the event on lets the label paint as usual.
        return false;
    }

private:
    QLabel* label_;
};

QString lineText(Graphize& w, int line) {
    return w.listPanel()->line(line)->text();
}

} // namespace

// Each slot builds its own main window, so no points, flags or menu states carry over. The
// commands run through trigger(), which returns after the connected slots have run, so results can
// be compared on the next line.
class DataMenuTest : public QObject {
    Q_OBJECT
private slots:
    // The rows sit on both sides of each threshold: sort, swap and undo need one captured point,
    // sampling and curve length two, integration three.
    void enablingFollowsTheCapturedCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sortSwapUndo");
        QTest::addColumn<bool>("sampleLength");
        QTest::addColumn<bool>("integrate");
        QTest::newRow("none") << 0 << false << false << false;
        QTest::newRow("one") << 1 << true << false << false;
        QTest::newRow("two") << 2 << true << true << false;
        QTest::newRow("three") << 3 << true << true << true;
        QTest::newRow("many") << 7 << true << true << true;
    }
    void enablingFollowsTheCapturedCount() {
        QFETCH(int, count);
        QFETCH(bool, sortSwapUndo);
        QFETCH(bool, sampleLength);
        QFETCH(bool, integrate);
        Graphize w;
        w.startUp();
        // The opposite state first, so every entry has to be set by the drop-down.
        for (const char* name : {"MNU_DATA_SORT", "MNU_DATA_SwapXY", "MNU_Data_XY2List"})
            entry(w, name)->setEnabled(!sortSwapUndo);
        for (const char* name : {"MNU_Data_Sample", "MNU_DATA_CurveLenght"})
            entry(w, name)->setEnabled(!sampleLength);
        // With three points the expected state is enabled, so the entry starts disabled; a
        // drop-down that skipped it would fail the row.
        entry(w, "MNU_DATA_integrate")->setEnabled(!integrate);
        // The points are added after the states were reversed, and the menu is dropped only after
        // the last one, so the states checked belong to the final count.
        for (int i = 0; i < count; ++i)
            QVERIFY(!w.AddPointXY(false, float(i), float(i * i)));
        dropDataMenu(w);
        for (const char* name : {"MNU_DATA_SORT", "MNU_DATA_SwapXY", "MNU_Data_XY2List"})
            QVERIFY2(entry(w, name)->isEnabled() == sortSwapUndo, name);
        for (const char* name : {"MNU_Data_Sample", "MNU_DATA_CurveLenght"})
            QVERIFY2(entry(w, name)->isEnabled() == sampleLength, name);
        QCOMPARE(entry(w, "MNU_DATA_integrate")->isEnabled(), integrate);
    }

    // The captions are read without startUp(), so they have to be in place once the window is
    // constructed. The ampersand marks the access key, which for the swap is Y.
    void captionsOfTheEntries() {
        Graphize w;
        QCOMPARE(entry(w, "MNU_Data_Sample")->text(), QStringLiteral("&Sample..."));
        QCOMPARE(entry(w, "MNU_DATA_integrate")->text(), QStringLiteral("&Integrate..."));
        QCOMPARE(entry(w, "MNU_DATA_SORT_Asc")->text(), QStringLiteral("&Ascending"));
        QCOMPARE(entry(w, "MNU_DATA_SORT_Dec")->text(), QStringLiteral("&Descending"));
        QCOMPARE(entry(w, "MNU_DATA_SwapXY")->text(), QStringLiteral("Swap X&Y"));
    }

    void sortsByXOnly_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<QString>("command");
        QTest::addColumn<Points>("expected");
        // Y is deliberately out of order: with equal X no exchange may take place, in either
        // direction.
        QTest::newRow("all X equal, ascending")
            << Points{{1, 3}, {1, 1}, {1, 2}} << "MNU_DATA_SORT_Asc"
            << Points{{1, 3}, {1, 1}, {1, 2}};
        QTest::newRow("all X equal, descending")
            << Points{{1, 3}, {1, 1}, {1, 2}} << "MNU_DATA_SORT_Dec"
            << Points{{1, 3}, {1, 1}, {1, 2}};
        // Sorted by X, the Y values read 10, 5, 20, 30. That is not ascending, so sorting the two
        // columns separately would fail here.
        QTest::newRow("ascending, Y travels with X")
            << Points{{3, 30}, {-1, 10}, {2, 20}, {0, 5}} << "MNU_DATA_SORT_Asc"
            << Points{{-1, 10}, {0, 5}, {2, 20}, {3, 30}};
        QTest::newRow("descending, Y travels with X")
            << Points{{3, 30}, {-1, 10}, {2, 20}, {0, 5}} << "MNU_DATA_SORT_Dec"
            << Points{{3, 30}, {2, 20}, {0, 5}, {-1, 10}};
        // The exchange with a third entry carries (2, 7) past its equal (2, 8).
        QTest::newRow("equal X may change order")
            << Points{{2, 7}, {2, 8}, {1, 9}} << "MNU_DATA_SORT_Asc"
            << Points{{1, 9}, {2, 8}, {2, 7}};
    }
    void sortsByXOnly() {
        QFETCH(Points, points);
        QFETCH(QString, command);
        QFETCH(Points, expected);
        Graphize w;
        w.startUp();
        capturePoints(w, points);
        // Puts ListIsData into a known state and hands ListIsLength back as it was, so the checks
        // after the sort can tell whether the command touched the flags.
        w.document().setListHolds(true, w.document().ListIsLength());
        // The temporary byte array lives until the end of the full statement, so the name pointer
        // is valid throughout the lookup.
        entry(w, command.toLatin1().constData())->trigger();
        QCOMPARE(workingList(w), expected);
        // The captured points and the flags are left alone.
        QCOMPARE(capturedPoints(w), points);
        QVERIFY(w.document().ListIsData());
        QVERIFY(!w.document().ListIsLength());
        // The last lines show the sorted list.
        QCOMPARE(lineText(w, 0),
                 QStringLiteral("%1  %2").arg(
                     FormatValue(float(expected[0].x()), w.state().format.XFormat, -1),
                     FormatValue(float(expected[0].y()), w.state().format.YFormat, -1)));
    }

    void swapExchangesAndTwiceRestores() {
        Graphize w;
        w.startUp();
        // A float holds all of these values exactly, so two swaps can be compared with the
        // original without a tolerance.
        const Points points{{1, -2}, {3.5, 4}, {-6, 0.25}};
        capturePoints(w, points);
        entry(w, "MNU_DATA_SwapXY")->trigger();
        QCOMPARE(workingList(w), (Points{{-2, 1}, {4, 3.5}, {0.25, -6}}));
        QCOMPARE(capturedPoints(w), points);
        // The shown line must follow the list: the former Y of the first point, -2, now stands in
        // the first column.
        QCOMPARE(lineText(w, 0), QStringLiteral("-2.00000E+00  1.00000E+00"));
        entry(w, "MNU_DATA_SwapXY")->trigger();
        QCOMPARE(workingList(w), points);
        // The last line is checked after the second swap, so the display has to be refreshed each
        // time and to its end.
        QCOMPARE(lineText(w, 2), QStringLiteral("-6.00000E+00  2.50000E-01"));
    }

    void curveLengthListsSegmentsAndReportsTotals() {
        Graphize w;
        w.startUp();
        // Each step is 3 in X and 4 in Y, so each segment is 5 long: the total is 10, the X-length
        // 3 + 3 = 6 and the Y-length 4 + 4 = 8.
        capturePoints(w, {{0, 0}, {3, 4}, {6, 8}});
        testing::ScriptedMessages messages;
        // Set up before the trigger, because the message comes up while the command runs. Its
        // exponents have one digit, as in 1.00000E+1, while the list lines show two.
        messages.expect(QStringLiteral("X,Y List-box now containes distance between points \r\n"
                                       "\r\n"
                                       "Total curve length = 1.00000E+1\r\n"
                                       "X-length = 6.00000E+0\r\n"
                                       "Y-length = 8.00000E+0\r\n"),
                        platform::Msg::Information, platform::Msg::Ok);
        entry(w, "MNU_DATA_CurveLenght")->trigger();
        QVERIFY(messages.allShown());
        // The list now holds the segment number in X and its length in Y, one entry fewer than
        // there are points.
        QCOMPARE(workingList(w), (Points{{1, 5}, {2, 5}}));
        QCOMPARE(capturedPoints(w), (Points{{0, 0}, {3, 4}, {6, 8}}));
        // The count follows the document when events run.
        QCoreApplication::processEvents();
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("2"));
        QCOMPARE(lineText(w, 1), QStringLiteral("2.00000E+00  5.00000E+00"));
        // Three points became two segments, so the third line must be emptied and not keep the old
        // point.
        QVERIFY(lineText(w, 2).isEmpty());
        QCOMPARE(w.statusPanel("status")->text(),
                 QStringLiteral("Curve length calculated successfully"));
        // The two flags change places together: the list no longer holds points but lengths.
        QVERIFY(!w.document().ListIsData());
        QVERIFY(w.document().ListIsLength());
    }

    void curveLengthPaintsItsBusyTextAtOnce() {
        Graphize w;
        w.startUp();
        capturePoints(w, {{0, 0}, {1, 0}});
        // Installed after the points are captured and just before the command, so the first
        // recorded text belongs to the command.
        PaintedTexts painted(w.statusPanel("status"));
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("X,Y List-box now containes distance between points \r\n"
                                       "\r\n"
                                       "Total curve length = 1.00000E+0\r\n"
                                       "X-length = 1.00000E+0\r\n"
                                       "Y-length = 0.00000E+0\r\n"),
                        platform::Msg::Information, platform::Msg::Ok);
        entry(w, "MNU_DATA_CurveLenght")->trigger();
        QVERIFY(messages.allShown());
        QCOMPARE(workingList(w), (Points{{1, 1}}));
        // Setting a label's text only schedules a paint. Unless the busy text is painted before
        // the result replaces it, the success text would be the first one recorded.
        QCOMPARE(painted.texts.value(0), QStringLiteral("Converting X,Y to Curve length"));
        // value() gives an empty string when the index is missing, so a text that was not painted
        // shows as a mismatch and not as a crash.
        QCOMPARE(painted.texts.value(1), QStringLiteral("Curve length calculated successfully"));
    }

    void backAndForthInXGivesALongerXLength() {
        Graphize w;
        w.startUp();
        // X runs 0, 4, 1, 3, so the steps add up to 4 + 3 + 2 = 9 although the points span only 4.
        capturePoints(w, {{0, 0}, {4, 0}, {1, 0}, {3, 0}});
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("X,Y List-box now containes distance between points \r\n"
                                       "\r\n"
                                       "Total curve length = 9.00000E+0\r\n"
                                       "X-length = 9.00000E+0\r\n"
                                       "Y-length = 0.00000E+0\r\n"),
                        platform::Msg::Information, platform::Msg::Ok);
        entry(w, "MNU_DATA_CurveLenght")->trigger();
        QCOMPARE(workingList(w), (Points{{1, 4}, {2, 3}, {3, 2}}));
        // Sorting the lengths keeps them in segment order; the undo brings the points back.
        entry(w, "MNU_DATA_SORT_Asc")->trigger();
        // The sort looks at X, which holds the segment numbers 1, 2, 3 and is already ascending;
        // the falling lengths in Y do not matter.
        QCOMPARE(workingList(w), (Points{{1, 4}, {2, 3}, {3, 2}}));
        // The undo works because the captured points were not changed by the curve length: four
        // points return where three lengths stood, and both flags turn back.
        entry(w, "MNU_Data_XY2List")->trigger();
        QCOMPARE(workingList(w), capturedPoints(w));
        QVERIFY(w.document().ListIsData());
        QVERIFY(!w.document().ListIsLength());
    }
};

GRAPHIZE_TEST_MAIN(DataMenuTest)
#include "test_data_menu.moc"
