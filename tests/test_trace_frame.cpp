// What both tracers share: the caption hint and end steps, Escape, a filling store, the test
// mode, the check boxes, the auto-scroll; and the trace start of the right-button press.
#include "app/trace_start.h"
#include "fake_window.h"
#include "support/test_support.h"

using testing::FakeWindow;

namespace {

// Both tracers must show this exact text, so the caption seen during a trace and the recorded
// caption event are compared with the same constant.
const QString StopHint = QStringLiteral("To stop the Tracer, hold down the ESC key");

// A 1-px line on row 5, columns 2..9, in a 12 x 16 image.
QImage lineImage() {
    QImage image = testing::whiteImage(12, 16);
    testing::blackRow(image, 5, 2, 9);
    return image;
}

// Takes the tracer as a flag so that one test body can serve both: the data rows give the flag,
// and the remaining arguments pass through unchanged. The host collects what the run did, and the
// tests read it afterwards.
void trace(bool smooth, FakeWindow& host, float X, float Y, const capture::TracerControl& control,
           const capture::TraceSettings& settings, bool capture) {
    if (smooth)
        app::RunTraceSmooth(host.hosts(), X, Y, control, settings, capture);
    else
        app::RunTraceNew(host.hosts(), X, Y, control, settings, capture);
}

// Adds one row per tracer, each with a single bool. It therefore suits tests whose one column is
// "smooth"; a test with further columns has to write its rows out.
void addTracerRows(const char* name) {
    QTest::newRow(qPrintable(QStringLiteral("TraceNew: ") + QLatin1String(name))) << false;
    QTest::newRow(qPrintable(QStringLiteral("TraceSmooth: ") + QLatin1String(name))) << true;
}

// Turns the host's vector into the type of the expected lists, since QCOMPARE wants the same type
// on both sides.
QList<QPointF> list(const std::vector<QPointF>& v) {
    return QList<QPointF>(v.begin(), v.end());
}

} // namespace

// Each test builds a fresh FakeWindow on a small image, sets its limits or callbacks before the
// run, and then reads the recorded points, pointer moves, events and pixels. The host has to be
// set up first because a trace runs to its end within the call. Where the tracers differ, the
// expected numbers stand in the data rows.
class TraceFrameTest : public QObject {
    Q_OBJECT
private slots:
    void hintInCaptionThenEndSteps_data() {
        QTest::addColumn<bool>("smooth");
        addTracerRows("line");
    }
    void hintInCaptionThenEndSteps() {
        QFETCH(bool, smooth);
        FakeWindow host(lineImage());
        QString captionDuringTrace;
        // The caption is back to its normal text when the trace returns, so it has to be read from
        // inside the run. Each pointer move overwrites the copy, which leaves the caption as it
        // was at the last move.
        host.onPointerMoved = [&] { captionDuringTrace = host.captionText; };
        trace(smooth, host, 2, 5, {}, {}, true);
        QCOMPARE(captionDuringTrace, StopHint);
        // The whole event list is compared, so order counts: the hint comes after the pointer
        // change, and the last lines and point count are brought up to date before caption and
        // pointer are restored. One more recorded event, or one moved, fails the test.
        const QStringList expected{QStringLiteral("pointer:11"),
                                   QStringLiteral("caption:") + StopHint,
                                   QStringLiteral("lastLines"),
                                   QStringLiteral("pointCount"),
                                   QStringLiteral("caption:Graphize-Pro"),
                                   QStringLiteral("pointer:0")};
        QCOMPARE(host.events, expected);
    }

    void pressAtTheRightEdge_data() {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<float>("X");
        QTest::addColumn<int>("points");
        // Escape is asked for once per column pass, so this number tells how many passes began. It
        // separates a pass that captured nothing (1 query, 0 points) from a walk that never
        // started (0 queries).
        QTest::addColumn<int>("escapeQueries");
        // The line reaches the last column 11. TraceNew never captures a last column.
        QTest::newRow("TraceNew on the last column") << false << 11.0f << 0 << 1;
        QTest::newRow("TraceNew beyond the image") << false << 12.0f << 0 << 0;
        // Smooth tracing does capture the last column, unlike TraceNew. Column 12 equals the image
        // width and is the first one outside, so there neither tracer begins a pass.
        QTest::newRow("TraceSmooth on the last column") << true << 11.0f << 1 << 1;
        QTest::newRow("TraceSmooth beyond the image") << true << 12.0f << 0 << 0;
    }
    void pressAtTheRightEdge() {
        QFETCH(bool, smooth);
        QFETCH(float, X);
        QFETCH(int, points);
        QFETCH(int, escapeQueries);
        QImage image = testing::whiteImage(12, 16);
        testing::blackRow(image, 5, 0, 11);
        FakeWindow host(image);
        trace(smooth, host, X, 5, {}, {}, true);
        QCOMPARE(int(host.points.size()), points);
        QCOMPARE(host.escapeQueries, escapeQueries);
        QCOMPARE(host.captionText, QStringLiteral("Graphize-Pro"));
        // The end steps must run even when the press lies outside the image and no column was
        // visited.
        QVERIFY(host.events.contains(QStringLiteral("lastLines")));
    }

    void escapeHeldStops_data() {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("heldFromQuery");
        QTest::addColumn<int>("points");
        QTest::newRow("TraceNew: held at once") << false << 1 << 0;
        // The fourth query is answered yes before that pass captures anything, which leaves the
        // points of columns 2, 3 and 4.
        QTest::newRow("TraceNew: held at the 4th pass") << false << 4 << 3;
        QTest::newRow("TraceSmooth: held at once") << true << 1 << 0;
        QTest::newRow("TraceSmooth: held at the 4th pass") << true << 4 << 3;
    }
    void escapeHeldStops() {
        QFETCH(bool, smooth);
        QFETCH(int, heldFromQuery);
        QFETCH(int, points);
        FakeWindow host(lineImage());
        host.escapeFromQuery(heldFromQuery);
        trace(smooth, host, 2, 5, {}, {}, true);
        QCOMPARE(int(host.points.size()), points);
        // Equality also proves that the tracer stops asking after the first yes; a further pass
        // would raise the count.
        QCOMPARE(host.escapeQueries, heldFromQuery);
        QCOMPARE(host.captionText, QStringLiteral("Graphize-Pro"));
        QCOMPARE(host.pointer, app::MousePointer::Default);
    }

    void fillingStoreStopsInMidColumn_data() {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<QList<QPointF>>("moves");
        // Order within a column is centre, below, above. TraceNew puts the edges on the white rows
        // next to the line, 6 and 4, while TraceSmooth puts all three on row 5 of a 1-px line.
        QTest::newRow("TraceNew") << false
                                  << QList<QPointF>{{2, 5}, {2, 6}, {2, 4}, {3, 5}, {3, 6}};
        QTest::newRow("TraceSmooth")
            << true << QList<QPointF>{{2, 5}, {2, 5}, {2, 5}, {3, 5}, {3, 5}};
    }
    void fillingStoreStopsInMidColumn() {
        QFETCH(bool, smooth);
        QFETCH(QList<QPointF>, moves);
        FakeWindow host(lineImage());
        host.maxPoints = 4;
        capture::TracerControl control;
        control.below = true;
        control.above = true;
        trace(smooth, host, 2, 5, control, {}, true);
        // The fifth AddPoint finds the store full: the top edge of column 3 is never marked.
        QCOMPARE(list(host.moves), moves);
        // Four adds succeed and the fifth is refused. A sixth call would mean that the tracer went
        // on after the refusal. The fifth position still appears among the moves, so the pointer
        // moves before the store is asked.
        QCOMPARE(host.addCalls, 5);
        QCOMPARE(host.points.size(), std::size_t(4));
        QCOMPARE(host.events.last(), QStringLiteral("pointer:0"));
        // For TraceNew the upper edge of column 3 is a white pixel, so a mark there would show.
        // For TraceSmooth that edge lies on the line itself, and this pixel would prove nothing.
        if (!smooth)
            QCOMPARE(host.pixel(3, 4), qRgb(255, 255, 255));
    }

    void testModeMarksButCapturesNothing_data() {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("columns");
        // The line covers columns 2 to 9. TraceNew leaves out its last column and gives 7;
        // TraceSmooth includes it and gives 8.
        QTest::newRow("TraceNew") << false << 7;
        QTest::newRow("TraceSmooth") << true << 8;
    }
    void testModeMarksButCapturesNothing() {
        QFETCH(bool, smooth);
        QFETCH(int, columns);
        FakeWindow host(lineImage());
        trace(smooth, host, 2, 5, {}, {}, false);
        QCOMPARE(host.addCalls, 0);
        QCOMPARE(int(host.moves.size()), columns);
        // Default settings paint in colour 14. With the centre box alone ticked there is one mark
        // per captured column, so marks and moves agree in number.
        QCOMPARE(int(host.pixelsOfColour(14).size()), columns);
    }

    void noBoxTickedStillWalks_data() {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("passes");
        // TraceNew: passes at x = 2..9. TraceSmooth: x = 2..10, then two retries at 10.
        QTest::newRow("TraceNew") << false << 8;
        QTest::newRow("TraceSmooth") << true << 11;
    }
    void noBoxTickedStillWalks() {
        QFETCH(bool, smooth);
        QFETCH(int, passes);
        FakeWindow host(lineImage());
        capture::TracerControl control;
        // The centre box is ticked by default and the other two are not, so clearing it leaves
        // nothing to capture.
        control.center = false;
        trace(smooth, host, 2, 5, control, {}, true);
        QCOMPARE(host.addCalls, 0);
        QVERIFY(host.moves.empty());
        // With no points or moves to count, the Escape queries are what shows that the columns
        // were still walked: 8 for columns 2 to 9, or 9 columns plus 2 retries for TraceSmooth.
        QCOMPARE(host.escapeQueries, passes);
    }

    void passesRefreshListAndPaintsTraceColor_data() {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("TraceNew, refresh") << false << true;
        QTest::newRow("TraceNew, no refresh") << false << false;
        QTest::newRow("TraceSmooth, refresh") << true << true;
        QTest::newRow("TraceSmooth, no refresh") << true << false;
    }
    void passesRefreshListAndPaintsTraceColor() {
        QFETCH(bool, smooth);
        QFETCH(bool, refresh);
        FakeWindow host(lineImage());
        capture::TraceSettings settings;
        settings.RefreshList = refresh;
        settings.TraceColor = 9;
        trace(smooth, host, 2, 5, {}, settings, true);
        // Without this check the loop below would pass on an empty list.
        QVERIFY(!host.refreshFlags.empty());
        for (bool flag : host.refreshFlags)
            QCOMPARE(flag, refresh);
        QCOMPARE(host.pixelsOfColour(9).size(), host.points.size());
        QCOMPARE(host.pixel(2, 5), capture::classicColor(9));
    }

    void scrollsRightAhead_data() {
        QTest::addColumn<bool>("smooth");
        addTracerRows("100 columns in a 20-pixel view");
    }
    void scrollsRightAhead() {
        QFETCH(bool, smooth);
        QImage image = testing::whiteImage(100, 20);
        testing::blackRow(image, 5, 0, 99);
        FakeWindow host(image);
        host.viewW = 20;
        // The bar ends at 80, which is the 100-pixel image less the 20-pixel view.
        host.hBar = {0, 0, 80};
        capture::TraceSettings settings;
        settings.XJump = 10;
        trace(smooth, host, 0, 5, {}, settings, true);
        // Past scroll + 20 - 5 the bar goes to x - 20 + 10, at most 80: x = 16, 22, ..., 88,
        // then 94 (capped), then every pass from 96 on.
        const QList<int> expected{6,  12, 18, 24, 30, 36, 42, 48, 54,
                                  60, 66, 72, 78, 80, 80, 80, 80, 80};
        // At x = 16 the threshold 0 + 15 is passed and the bar goes to 6; the next threshold is
        // 21, so x = 22 sends it to 12. Once capped at 80 the threshold stays at 95, and x = 96 to
        // 99 each record 80 again.
        QCOMPARE(QList<int>(host.hScrolls.begin(), host.hScrolls.end()), expected);
    }

    void startTraceDispatch_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("imageShown");
        QTest::addColumn<bool>("graphize");
        QTest::addColumn<bool>("blocktest");
        QTest::addColumn<int>("traceType");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("scanBand");
        QTest::newRow("capture, TraceNew")
            << 2 << true << true << false << 0 << true << 7 << 7 << false;
        QTest::newRow("capture, TraceSmooth")
            << 2 << true << true << false << 1 << true << 8 << 8 << false;
        // The blocker tool runs the tracer without capturing: 7 moves as in the capture row, but
        // no points.
        QTest::newRow("blocker tool: test trace")
            << 2 << true << false << true << 0 << true << 0 << 7 << false;
        QTest::newRow("scan rectangle")
            << 2 << true << true << false << 2 << true << 0 << 0 << true;
        // A type without a tracer still counts as a started press, so the result is true although
        // nothing is walked.
        QTest::newRow("unknown trace type")
            << 2 << true << true << false << 3 << true << 0 << 0 << false;
        QTest::newRow("left button") << 1 << true << true << false << 0 << false << 0 << 0 << false;
        // The button value must be exactly 2; a press of both buttons, 3, is refused like the left
        // one.
        QTest::newRow("both buttons")
            << 3 << true << true << false << 0 << false << 0 << 0 << false;
        QTest::newRow("no image") << 2 << false << true << false << 0 << false << 0 << 0 << false;
        QTest::newRow("no tool") << 2 << true << false << false << 0 << false << 0 << 0 << false;
    }
    void startTraceDispatch() {
        QFETCH(int, button);
        QFETCH(bool, imageShown);
        QFETCH(bool, graphize);
        QFETCH(bool, blocktest);
        QFETCH(int, traceType);
        QFETCH(bool, started);
        QFETCH(int, points);
        QFETCH(int, moves);
        QFETCH(bool, scanBand);

        FakeWindow host(lineImage());
        host.isImageShown = imageShown;
        bool Tracing = false;
        capture::ScanBandState band;
        // Set beforehand so that a cleared band can be told from an untouched one: a refused press
        // must leave it true.
        band.ScanBand = true;
        bool tracingSeen = false;
        // Tracing is false again once StartTrace returns, so it is sampled at each pointer move
        // and latched. Rows without moves never run this callback and keep false.
        host.onPointerMoved = [&] { tracingSeen = tracingSeen || Tracing; };

        app::TraceStartRequest request;
        request.button = button;
        request.X = 2;
        request.Y = 5;
        request.graphizePressed = graphize;
        request.blocktestPressed = blocktest;
        request.traceType = std::int16_t(traceType);
        QCOMPARE(app::StartTrace(host.hosts(), Tracing, band, request), started);

        QVERIFY(!Tracing);
        QCOMPARE(int(host.points.size()), points);
        QCOMPARE(int(host.moves.size()), moves);
        QCOMPARE(tracingSeen, moves > 0);
        // Tied to the start and not to capturing: the unknown type and the scan rectangle record
        // it too.
        QCOMPARE(host.events.contains(QStringLiteral("lastPoint")), started);
        // A started press clears the band first; only the scan rectangle sets it again.
        QCOMPARE(band.ScanBand, started ? scanBand : true);
        if (scanBand) {
            QCOMPARE(host.focusRects.size(), std::size_t(1));
            QCOMPARE(band.ScanRect.Left, 2);
            QCOMPARE(band.ScanRect.Bottom, 5);
        }
    }

    void incrementFromLabelText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("increment");
        QTest::addColumn<int>("scanStep");
        QTest::newRow("plain") << "3" << 3 << 3;
        // TracerIncrement cuts off the fraction while ScanStep rounds, so 2.7 gives 2 and 3. The
        // half below rules out rounding up: 2.5 gives 2 for both.
        QTest::newRow("fraction: integer part / rounded") << "2.7" << 2 << 3;
        QTest::newRow("half: rounded to even") << "2.5" << 2 << 2;
        // Text without a leading number gives 0 and not an error, so callers can receive a zero
        // step.
        QTest::newRow("not a number") << "abc" << 0 << 0;
        QTest::newRow("leading number") << "12px" << 12 << 12;
    }
    void incrementFromLabelText() {
        QFETCH(QString, text);
        QFETCH(int, increment);
        QFETCH(int, scanStep);
        QCOMPARE(int(capture::TracerIncrement(text)), increment);
        QCOMPARE(int(capture::ScanStep(text)), scanStep);
    }
};

GRAPHIZE_TEST_MAIN(TraceFrameTest)
#include "test_trace_frame.moc"
