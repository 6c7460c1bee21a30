// Blockers: placing up to 100 dots in the blocker colour, removing the last or all, and their
// effect on a trace.
#include "capture/blockers.h"
#include "app/trace_start.h"
#include "document/document.h"
#include "fake_window.h"
#include "support/test_support.h"

using testing::FakeWindow;

namespace {

// Placing, repainting and checking share this one colour index, so pixelsOfColour and classicColor
// look for the same colour the dots were painted in.
constexpr int BlockColor = 4;

// A 1-px line on row 10 over columns 1..40 of a 50 x 20 image.
QImage lineImage() {
    QImage image = testing::whiteImage(50, 20);
    testing::blackRow(image, 10, 1, 40);
    return image;
}

// Places a blocker on the plot pixel (x, y), y counted from the top, as a click there would.
bool placeAt(FakeWindow& host, Document& document, int x, int y, int size) {
    // PlaceBlocker takes the row counted upward from the bottom, as the pointer reports it, so the
    // row is turned over here. On a 30-row image y = 5 is passed as 25, and the blocker is stored
    // on row 5 again.
    const int height = host.display().height();
    return app::PlaceBlocker(host.hosts(), document, std::int16_t(x), std::int16_t(height - y),
                             size, BlockColor);
}

// The mask drops the alpha byte, so a pixel counts when its red, green or blue differs from full
// white. That makes the count independent of the image's alpha.
int countNotWhite(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    return n;
}

} // namespace

class BlockersTest : public QObject {
    Q_OBJECT
private slots:
    // Odd and even diameters are both tried, because an even dot has no centre pixel and must lean
    // to one side. Size 1 is the smallest case, a single pixel.
    void placesADotUnderThePointer_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
        QTest::newRow("4") << 4;
        QTest::newRow("16") << 16;
    }
    void placesADotUnderThePointer() {
        QFETCH(int, size);
        FakeWindow host(testing::whiteImage(40, 30));
        Document document;
        // The pointer's row counted upward is 18: the dot goes on row 30 - 18 = 12.
        QVERIFY(app::PlaceBlocker(host.hosts(), document, 10, 18, size, BlockColor));
        QCOMPARE(int(document.blockers().BlockCount), 1);
        // The blocker list is filled from index 1, so the first one placed is Blockers[1] and
        // BlockCount is also the index of the last one.
        QCOMPARE(int(document.blockers().Blockers[1].X), 10);
        QCOMPARE(int(document.blockers().Blockers[1].Y), 12);
        QCOMPARE(int(document.blockers().Blockers[1].Size), size);
        QCOMPARE(host.dots.size(), std::size_t(1));
        QCOMPARE(host.dots[0].centre, QPoint(10, 12));
        QCOMPARE(host.dots[0].diameter, size);
        QCOMPARE(host.dots[0].colour, BlockColor);
        // Every pixel painted has exactly the blocker colour, the centre among them.
        QCOMPARE(host.pixel(10, 12), capture::classicColor(BlockColor));
        // Both counts agree only if no pixel has a third colour. A smoothed edge would add pixels
        // that are neither white nor the blocker colour.
        QCOMPARE(int(host.pixelsOfColour(BlockColor).size()), countNotWhite(host.display()));
    }

    void hundredAcceptedThenRefused() {
        // The image is 120 columns wide so that the hundred dots fill columns 0 to 99 and column
        // 110 stays free. The refused dot can then be looked for on a pixel that no earlier dot
        // touched.
        FakeWindow host(testing::whiteImage(120, 20));
        Document document;
        for (int i = 0; i < 100; ++i)
            QVERIFY(placeAt(host, document, i, 5, 1));
        QCOMPARE(int(document.blockers().BlockCount), 100);
        QVERIFY(!placeAt(host, document, 110, 15, 1));
        QCOMPARE(int(document.blockers().BlockCount), 100);
        QCOMPARE(host.dots.size(), std::size_t(100));
        QCOMPARE(host.pixel(110, 15), qRgb(255, 255, 255));
        QCOMPARE(host.events.count(QStringLiteral("blockerCommands:1")), 1);
    }

    // The blocker commands are switched when the count leaves zero and when it returns to zero,
    // not at each change. The second placement therefore adds no event, and removing one of two
    // blockers must not report blockerCommands:0.
    void commandsFollowTheCount() {
        FakeWindow host(testing::whiteImage(40, 30));
        Document document;
        placeAt(host, document, 5, 5, 2);
        QCOMPARE(host.events, QStringList{QStringLiteral("blockerCommands:1")});
        placeAt(host, document, 15, 5, 2);
        QCOMPARE(host.events.size(), 1);
        app::RemoveLastBlocker(host.hosts(), document);
        QCOMPARE(int(document.blockers().BlockCount), 1);
        QVERIFY(!host.events.contains(QStringLiteral("blockerCommands:0")));
        app::RemoveLastBlocker(host.hosts(), document);
        QCOMPARE(int(document.blockers().BlockCount), 0);
        QCOMPARE(host.events.count(QStringLiteral("blockerCommands:0")), 1);
    }

    // With nothing to remove, the display is still cleared, but a redraw follows only when an
    // image is shown and the window is not minimised. The whole event list is compared, so a stray
    // blockerCommands event would fail the test too.
    void removeLastWithNoneOnlyRefreshes_data() {
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("imageShown");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("shown") << false << true << QStringList{"clear", "redraw"};
        QTest::newRow("minimised") << true << true << QStringList{"clear"};
        QTest::newRow("no image") << false << false << QStringList{"clear"};
    }
    void removeLastWithNoneOnlyRefreshes() {
        QFETCH(bool, minimised);
        QFETCH(bool, imageShown);
        QFETCH(QStringList, events);
        FakeWindow host(testing::whiteImage(10, 10));
        host.isMinimised = minimised;
        host.isImageShown = imageShown;
        Document document;
        app::RemoveLastBlocker(host.hosts(), document);
        QCOMPARE(int(document.blockers().BlockCount), 0);
        QCOMPARE(host.events, events);
    }

    void removeLastRedrawsTheOthers() {
        FakeWindow host(testing::whiteImage(40, 30));
        Document document;
        // The hook plays the window's repaint: it paints what the document holds at that moment.
        // The blocker must therefore be off the list before the redraw is asked for, or its dot
        // would come back.
        host.onRedraw = [&] { capture::PaintBlockers(host, document.blockers(), BlockColor); };
        placeAt(host, document, 5, 5, 3);
        placeAt(host, document, 25, 20, 3);
        app::RemoveLastBlocker(host.hosts(), document);
        QCOMPARE(host.pixel(5, 5), capture::classicColor(BlockColor));
        QCOMPARE(host.pixel(25, 20), qRgb(255, 255, 255));
        // A size 3 dot covers a full 3 x 3 square, so nine pixels mean exactly one whole dot is
        // left.
        QCOMPARE(host.pixelsOfColour(BlockColor).size(), std::size_t(9));
    }

    void clearAllForgetsEveryBlocker() {
        FakeWindow host(testing::whiteImage(40, 30));
        Document document;
        host.onRedraw = [&] { capture::PaintBlockers(host, document.blockers(), BlockColor); };
        placeAt(host, document, 5, 5, 3);
        placeAt(host, document, 25, 20, 3);
        // The first placement logged blockerCommands:1. The log is emptied so that the list
        // compared below holds just what ClearBlockers causes: commands off, then clear, then
        // redraw.
        host.events.clear();
        app::ClearBlockers(host.hosts(), document);
        QCOMPARE(int(document.blockers().BlockCount), 0);
        QCOMPARE(host.events, (QStringList{"blockerCommands:0", "clear", "redraw"}));
        QVERIFY(host.pixelsOfColour(BlockColor).empty());
    }

    // Button 3 stands for left and right together and contains the left button's bit. It must not
    // arm a blocker, so the button has to equal 1; testing the bit alone would let 3 through.
    void armedByTheLeftButtonInBlockerMode_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("blocktest");
        QTest::addColumn<bool>("armed");
        QTest::newRow("left, blocker tool") << 1 << true << true;
        QTest::newRow("right, blocker tool") << 2 << true << false;
        QTest::newRow("both, blocker tool") << 3 << true << false;
        QTest::newRow("left, other tool") << 1 << false << false;
    }
    void armedByTheLeftButtonInBlockerMode() {
        QFETCH(int, button);
        QFETCH(bool, blocktest);
        QFETCH(bool, armed);
        QCOMPARE(capture::BlockArmed(button, blocktest), armed);
    }

    void blockerAcrossTheCurveStopsTraceNew_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("xRange");
        // The trace puts no point on the last ink column it can reach. The full line to column 40
        // gives 39 points, ink up to column 18 gives 17, and ink up to column 17 gives 16.
        QTest::addColumn<int>("points");
        // A blocker at column 20: size 1 hides column 20, size 2 columns 19..20, size 4
        // columns 18..21. TraceNew crosses g hidden columns when g <= xRange - 1, and the
        // columns it steps over get points on the line (39 in all, columns 1..39); a gap is
        // never crossed further along the course over a blocker.
        QTest::newRow("1 column, X increment 2: crossed") << 1 << 2 << 39;
        QTest::newRow("2 columns, X increment 2: stopped") << 2 << 2 << 17;
        QTest::newRow("4 columns, X increment 2: stopped") << 4 << 2 << 16;
        // Four hidden columns are within xRange - 1 = 4, so the same blocker that stopped the row
        // above is stepped over here.
        QTest::newRow("4 columns, X increment 5: jumped over") << 4 << 5 << 39;
    }
    void blockerAcrossTheCurveStopsTraceNew() {
        QFETCH(int, size);
        QFETCH(int, xRange);
        QFETCH(int, points);
        FakeWindow host(lineImage());
        Document document;
        placeAt(host, document, 20, 10, size);
        capture::TracerControl control;
        control.xRange = std::int16_t(xRange);
        capture::TraceNew(host.targets(), 1, 10, control, capture::TraceSettings{}, true);
        QCOMPARE(int(host.points.size()), points);
    }

    // The dot of size 4 hid part of the line, so clearing must bring back the ink beneath it as
    // well as empty the list. The 39 points are the count of an uninterrupted course.
    void afterClearAllTheTracePasses() {
        FakeWindow host(lineImage());
        Document document;
        host.onRedraw = [&] { capture::PaintBlockers(host, document.blockers(), BlockColor); };
        placeAt(host, document, 20, 10, 4);
        app::ClearBlockers(host.hosts(), document);
        capture::TraceNew(host.targets(), 1, 10, capture::TracerControl{}, capture::TraceSettings{},
                          true);
        QCOMPARE(host.points.size(), std::size_t(39));
    }

    void testTraceStopsAtTheBlockerAndAddsNothing() {
        FakeWindow host(lineImage());
        Document document;
        placeAt(host, document, 20, 10, 2);
        bool Tracing = false;
        capture::ScanBandState band;
        app::TraceStartRequest request;
        // The right button with the blocker tool pressed starts a trial trace. The pointer moves
        // are recorded, but addCalls stays 0, so the user sees where the blocker stops the trace
        // without gaining any data points.
        request.button = 2;
        request.X = 1;
        request.Y = 10;
        request.blocktestPressed = true;
        QVERIFY(app::StartTrace(host.hosts(), Tracing, band, request));
        QCOMPARE(host.addCalls, 0);
        // The size 2 blocker hides columns 19 and 20, so the trial runs over columns 1 to 17, the
        // same stop as a real trace with X increment 2.
        QCOMPARE(host.moves.size(), std::size_t(17));
        QCOMPARE(host.moves.back(), QPointF(17, 10));
    }
};

// The .moc include below must stay at the end: the Q_OBJECT class is defined in a .cpp, so its
// generated meta-object code has to be compiled in here, after the class.
GRAPHIZE_TEST_MAIN(BlockersTest)
#include "test_blockers.moc"
