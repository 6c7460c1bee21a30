// The area scan: which pixels of the sampling grid it finds and in which order, the two-pixel
// border, Escape in each pass, the progress, the found-list capacity and its error handling.
#include "capture/scan_area.h"
#include "fake_window.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

#include <algorithm>
#include <climits>

using testing::FakeWindow;

namespace {

// The caption expected while a scan runs. It is the second event in stepsAndEndSteps, and in
// rectangleDrag its presence or absence tells whether a scan was started at all.
const QString StopHint = QStringLiteral("To stop the Scan hold down the ESC key");

// Both steps are narrowed to 16 bits, so the values passed in must fit. With capture true the
// found pixels are also added as points; with false they are only marked on the display.
capture::ScanSettings steps(int x, int y, bool capture = true) {
    capture::ScanSettings s;
    s.xStep = std::int16_t(x);
    s.yStep = std::int16_t(y);
    s.capture = capture;
    return s;
}

// A 20 x 20 image with a solid black square over columns and rows 5..12.
QImage squareImage() {
    QImage image = testing::whiteImage(20, 20);
    testing::blackBox(image, 5, 5, 12, 12);
    return image;
}

// The points (x, 20 - y) of the grid x0, x0 + 2, ... x1 by y0, y0 + 2, ... y1, column-major.
QList<QPointF> grid(int x0, int x1, int y0, int y1, int step, int height) {
    // The outer loop over x gives the order in which the scan finds pixels, so results compare
    // without sorting. Both ends count: grid(6, 12, 6, 12, 2, 20) holds 16 points, from (6, 14)
    // and (6, 12) to (12, 8), because image row y becomes height - y.
    QList<QPointF> points;
    for (int x = x0; x <= x1; x += step)
        for (int y = y0; y <= y1; y += step)
            points << QPointF(x, height - y);
    return points;
}

QList<QPointF> list(const std::vector<QPointF>& v) {
    return QList<QPointF>(v.begin(), v.end());
}

// What the collecting pass does, sample by sample, written as plainly as it reads: one Escape
// query per sample, then the progress when the position leaves a remainder below 2 by 500,
// then the pixel test. The blocker tool is pressed, so nothing is added afterwards.
struct CollectingRecord {
    // Counts the query that stops the pass as well, so a pass stopped by Escape ends with exactly
    // escapeFrom.
    int escapeQueries = 0;
    int yields = 1; // the preparation's
    // Starts with the 0 that is reported before the first sample, matching the one yield above.
    std::vector<int> progress{0};
    std::vector<QPoint> found;
};
// The reference that samplesAsOneEscapeQueryPerSample holds the real scan against. When Escape
// stops it, it returns early, without the closing 100 and its yield.
CollectingRecord collectingOneQueryPerSample(const QImage& image, QRect rect, int xStep, int yStep,
                                             int escapeFrom) {
    CollectingRecord r;
    // Two pixels are left out on every side, so a rectangle from 2 to 17 is sampled from 4 to 15.
    const int x1 = rect.left() + 2, y1 = rect.top() + 2;
    const int x2 = rect.right() - 2, y2 = rect.bottom() - 2;
    // This is the position of the last corner, not the number of samples. The product is formed in
    // double, where it cannot overflow an int, and then rounded to single precision as the
    // positions below are.
    const float total = float(double(x2) * y2);
    // A negative step runs downwards, so the bound is then a lower limit. From 12 with bound 11
    // and step -1, the values 12 and 11 are taken.
    auto within = [](int v, int bound, int step) { return step > 0 ? v <= bound : v >= bound; };
    for (int x = x1; within(x, x2, xStep); x += xStep)
        for (int y = y1; within(y, y2, yStep); y += yStep) {
            // The query comes before everything else a sample does: with escapeFrom 398 the first
            // 397 samples are complete, and the 398th is neither reported nor tested.
            if (++r.escapeQueries >= escapeFrom)
                return r;
            // The rounding to float is part of the expected result. Above 16777216 not every
            // integer fits, so neighbouring samples can share one position and report progress
            // more than once.
            const float p = float(double(x - 1) * y2 + y);
            // The remainder takes the sign of p in C++, so each negative position is also below 2
            // and reports progress.
            if (numbers::toInt32(p) % 500 < 2) {
                r.progress.push_back(int(numbers::intPart(double(p) / total * 100)));
                ++r.yields;
            }
            // Samples may lie outside the image, so valid() must come before pixel(). The mask
            // drops the alpha byte, which would otherwise keep black from comparing as 0.
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == 0)
                r.found.push_back({x, y});
        }
    r.progress.push_back(100);
    ++r.yields;
    return r;
}

} // namespace

// A function with a _data partner runs once for each row added there, and QFETCH reads the columns
// by name, so names and types must agree in both.
class ScanAreaTest : public QObject {
    Q_OBJECT
private slots:
    void solidSquareAtSteps2() {
        FakeWindow host(squareImage());
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(2, 2));
        // Sampled: columns and rows 4, 6, ..., 14; black among them: 6, 8, 10, 12.
        QCOMPARE(list(host.realPoints), grid(6, 12, 6, 12, 2, 20));
        // Each found pixel gets a mark of one pixel, so 16 points leave 16 pixels in the mark
        // colour.
        QCOMPARE(host.pixelsOfColour(14).size(), std::size_t(16));
        // Column and row 7 fall between the samples at 6 and 8, so this pixel of the square must
        // stay black.
        QCOMPARE(host.pixel(7, 7), qRgb(0, 0, 0));
        // The last pixel found is (12, 12), and its row is counted from the bottom: 20 - 12 = 8.
        QCOMPARE(host.lastPix, QPoint(12, 8));
        for (bool refresh : host.refreshFlags)
            QVERIFY(!refresh);
    }

    void findsExactlyTheBlackPixelsOfTheGrid_data() {
        QTest::addColumn<int>("xStep");
        QTest::addColumn<int>("yStep");
        QTest::newRow("1 x 1") << 1 << 1;
        QTest::newRow("3 x 2") << 3 << 2;
        QTest::newRow("2 x 5") << 2 << 5;
    }
    void findsExactlyTheBlackPixelsOfTheGrid() {
        QFETCH(int, xStep);
        QFETCH(int, yStep);
        QImage image = testing::whiteImage(30, 30);
        // The pattern is black where x and y leave the same remainder by 5. With steps 2 x 5 a
        // sampled column is therefore all black or all white: only columns 5, 15 and 25 match, at
        // rows 5, 10, 15 and 20, which makes 12 points.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                if ((7 * x + 3 * y) % 5 == 0)
                    testing::setBlack(image, x, y);
        FakeWindow host(image);
        app::ScanArea(host.hosts(), {1, 3, 27, 25}, steps(xStep, yStep));
        // Built from the formula and not by reading the image, with the rectangle already shrunk
        // by its border: 1..27 becomes 3..25 and 3..25 becomes 5..23.
        QList<QPointF> expected;
        for (int x = 3; x <= 25; x += xStep)
            for (int y = 5; y <= 23; y += yStep)
                if ((7 * x + 3 * y) % 5 == 0)
                    expected << QPointF(x, 30 - y);
        // Two empty lists would compare equal, so a row that expects nothing must fail here.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(list(host.realPoints), expected);
    }

    void twoPixelBorderIsNeverSampled_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("points");
        // Right - Left of 4 (five pixels) samples one column; of 3 (four pixels) none.
        QTest::newRow("5 x 5 pixels: the middle one") << QRect(QPoint(5, 5), QPoint(9, 9)) << 1;
        QTest::newRow("4 pixels wide") << QRect(QPoint(5, 5), QPoint(8, 9)) << 0;
        // Rows 5 to 8 would be sampled from 7 down to 6, an empty range, although column 7 is
        // still sampled in width.
        QTest::newRow("4 pixels high") << QRect(QPoint(5, 5), QPoint(9, 8)) << 0;
        // Columns 7 to 9 and rows 7 to 8 remain, hence 3 * 2.
        QTest::newRow("7 x 6 pixels") << QRect(QPoint(5, 5), QPoint(11, 10)) << 3 * 2;
    }
    void twoPixelBorderIsNeverSampled() {
        QFETCH(QRect, rect);
        QFETCH(int, points);
        QImage image = testing::whiteImage(20, 20);
        // With the whole image black, each sample is a find, so the number of points equals the
        // number of samples.
        testing::blackBox(image, 0, 0, 19, 19);
        FakeWindow host(image);
        app::ScanArea(host.hosts(), {rect.left(), rect.top(), rect.right(), rect.bottom()},
                      steps(1, 1));
        QCOMPARE(int(host.realPoints.size()), points);
        if (points == 1)
            QCOMPARE(host.realPoints[0], QPointF(7, 13));
    }

    void samplesAsOneEscapeQueryPerSample_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("xStep");
        QTest::addColumn<int>("yStep");
        QTest::addColumn<int>("escapeFrom");
        // Stands for a run without Escape; the test then leaves the host's Escape key unset.
        const int never = INT_MAX;
        QTest::newRow("steps 1") << QRect(QPoint(0, 0), QPoint(120, 1603)) << 1 << 1 << never;
        QTest::newRow("steps 3 and 7") << QRect(QPoint(1, 5), QPoint(299, 1999)) << 3 << 7 << never;
        // In column 168 the first position is 167 * 4997 + 2 = 834501, which leaves 1 by 500. A y
        // step of 500 keeps that remainder, so all ten samples of this column report progress and
        // those of the other columns do not.
        QTest::newRow("step 500") << QRect(QPoint(158, 0), QPoint(177, 4999)) << 1 << 500 << never;
        // Columns start at -58 and rows at -7, so many positions are negative and report at each
        // sample, while the pixels outside the image must not be read.
        QTest::newRow("left of the image")
            << QRect(QPoint(-60, -9), QPoint(90, 700)) << 1 << 1 << never;
        // Column 4198 starts from 4197 * 4000 = 16788000, where floats are 2 apart. Rows 499, 500
        // and 501 all round to 16788500, so three samples in a row report. These columns lie right
        // of the 300-pixel image: only queries, progress and yields matter here.
        QTest::newRow("beyond single precision")
            << QRect(QPoint(4196, 0), QPoint(4203, 4002)) << 1 << 1 << never;
        QTest::newRow("beyond single precision, step 3")
            << QRect(QPoint(4190, 0), QPoint(4210, 4002)) << 2 << 3 << never;
        // Where the spacing of single-precision numbers grows from 2 to 4, and from 4 to 8
        // (which no longer divides 500), within a column.
        QTest::newRow("spacing 2 to 4")
            << QRect(QPoint(8384, 0), QPoint(8394, 4002)) << 1 << 1 << never;
        QTest::newRow("spacing 4 to 8, step 7")
            << QRect(QPoint(16772, 0), QPoint(16784, 4002)) << 1 << 7 << never;
        QTest::newRow("spacing 16, steps 3 and 13")
            << QRect(QPoint(16790, 0), QPoint(16850, 12000)) << 3 << 13 << never;
        // The inner range runs from 12 to 11, empty for a positive step but two columns for step
        // -1.
        QTest::newRow("negative step")
            << QRect(QPoint(10, 10), QPoint(13, 900)) << -1 << 1 << never;
        // Query 398 falls on column 2, row 399, at position 1 * 1601 + 399 = 2000. Escape wins
        // there, so this progress must not be reported.
        QTest::newRow("Escape at a progress sample")
            << QRect(QPoint(0, 0), QPoint(120, 1603)) << 1 << 1 << 398;
        QTest::newRow("Escape between progress samples")
            << QRect(QPoint(0, 0), QPoint(120, 1603)) << 1 << 1 << 40000;
    }
    void samplesAsOneEscapeQueryPerSample() {
        QFETCH(QRect, rect);
        QFETCH(int, xStep);
        QFETCH(int, yStep);
        QFETCH(int, escapeFrom);
        // Sparse black pixels over a page, some on the sampled rows and columns.
        QImage image = testing::whiteImage(300, 2000);
        // A fixed seed gives the same image on each run. The unsigned product wraps around, and
        // the shifts leave values that stay positive as int, so both remainders are valid
        // coordinates.
        std::uint32_t seed = 99;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            testing::setBlack(image, int(seed >> 8) % 300, int(seed >> 20) % 2000);
        }
        const CollectingRecord expected =
            collectingOneQueryPerSample(image, rect, xStep, yStep, escapeFrom);
        FakeWindow host(image);
        if (escapeFrom != INT_MAX)
            host.escapeFromQuery(escapeFrom);
        // Capture is off because an adding pass would ask for Escape and report progress too,
        // which the reference does not count.
        app::ScanArea(host.hosts(), {rect.left(), rect.top(), rect.right(), rect.bottom()},
                      steps(xStep, yStep, false));
        // Without Escape at least one report must lie between the first 0 and the last 100, or the
        // row would say nothing about when progress is due.
        QVERIFY(expected.progress.size() > 2 || escapeFrom != INT_MAX);
        QCOMPARE(host.escapeQueries, expected.escapeQueries);
        QCOMPARE(host.progress, expected.progress);
        QCOMPARE(host.yields, expected.yields);
        // The marks, read back column by column from the left.
        std::vector<QPoint> found = expected.found;
        // The reference lists finds in scanning order, right to left for a negative x step, while
        // the marks are read from the left. The stable sort reorders the columns and keeps the
        // rows within each.
        std::stable_sort(found.begin(), found.end(),
                         [](QPoint a, QPoint b) { return a.x() < b.x(); });
        QCOMPARE(host.pixelsOfColour(14), found);
    }

    void blackBorderAloneFindsNothing() {
        QImage image = testing::whiteImage(20, 20);
        testing::blackBox(image, 2, 2, 15, 15);
        // Whitening 4 to 13 leaves a black frame exactly two pixels wide, just the part that a
        // scan of 2 to 15 skips.
        for (int y = 4; y <= 13; ++y)
            for (int x = 4; x <= 13; ++x)
                image.setPixel(x, y, qRgb(255, 255, 255));
        FakeWindow host(image);
        app::ScanArea(host.hosts(), {2, 2, 15, 15}, steps(1, 1));
        QVERIFY(host.realPoints.empty());
        QVERIFY(!host.events.contains(QStringLiteral("dataCommands:1")));
    }

    void blockerToolOnlyMarks() {
        FakeWindow host(squareImage());
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(2, 2, false));
        QCOMPARE(host.addCalls, 0);
        QCOMPARE(host.pixelsOfColour(14).size(), std::size_t(16));
        QCOMPARE(host.lastPix, QPoint(12, 8));
        // Without an adding pass there is no second run from 0 to 100.
        QCOMPARE(host.progress, (std::vector<int>{0, 100}));
    }

    void stepsAndEndSteps() {
        FakeWindow host(squareImage());
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(2, 2));
        // The window is enabled again between the two passes, before the second pointer change,
        // and once more among the end steps. The order is compared in full, so moving any step
        // shows here.
        const QStringList expected{
            QStringLiteral("pointer:11"),     QStringLiteral("caption:") + StopHint,
            QStringLiteral("enabled:0"),      QStringLiteral("progress:shown"),
            QStringLiteral("enabled:1"),      QStringLiteral("pointer:11"),
            QStringLiteral("dataCommands:1"), QStringLiteral("pointCount"),
            QStringLiteral("lastLines"),      QStringLiteral("caption:Graphize-Pro"),
            QStringLiteral("enabled:1"),      QStringLiteral("pointer:0"),
            QStringLiteral("progress:hidden")};
        QCOMPARE(host.events, expected);
        // Preparation 0, collecting done 100, adding 0, the 10th of 16 points 62, done 100.
        QCOMPARE(host.progress, (std::vector<int>{0, 100, 0, 62, 100}));
    }

    void mainWindowDisabledWhileCollecting() {
        FakeWindow host(squareImage());
        std::vector<bool> enabledAtMarks;
        // Records the window's state at the moment of each mark. Exactly 16 entries, all false,
        // means one paint for each find and none after the window is enabled again.
        host.onPaint = [&] { enabledAtMarks.push_back(host.mainWindowEnabled); };
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(2, 2));
        QCOMPARE(enabledAtMarks, std::vector<bool>(16, false));
        QVERIFY(host.mainWindowEnabled);
    }

    void collectingProgressAtMultiplesOf500() {
        // x2 = 6, y2 = 100, total 600: p = (x - 1) * 100 + y is 500 at (5, 100) only.
        FakeWindow host(testing::whiteImage(10, 110));
        app::ScanArea(host.hosts(), {3, 0, 8, 102}, steps(1, 1));
        // 500 / 600 gives 83. The next sample, (6, 2), is at 502 and leaves 2, just too much. The
        // closing 0 and 100 come from the adding pass, which runs even with an empty list.
        QCOMPARE(host.progress, (std::vector<int>{0, 83, 100, 0, 100}));
    }

    void pixelsReadAfreshAfterYieldingAndMarking() {
        // The marks and the window events of the progress may give the display new memory.
        QImage image = testing::whiteImage(10, 110);
        testing::blackBox(image, 5, 90, 6, 104);
        FakeWindow host(image);
        // The progress at (5, 100) yields just before column 6 starts. Each callback replaces the
        // image with a deep copy, so a pixel pointer kept across it would go on looking at the
        // earlier memory.
        host.onYield = [&] { host.displayImage() = host.displayImage().copy(); };
        host.onPaint = [&] { host.displayImage() = host.displayImage().copy(); };
        app::ScanArea(host.hosts(), {3, 0, 8, 102}, steps(1, 1));
        // The box reaches row 104, but sampling ends at 102 - 2 = 100.
        QCOMPARE(list(host.realPoints), grid(5, 6, 90, 100, 1, 110));
    }

    void escapeInTheCollectingPass() {
        FakeWindow host(squareImage());
        // Samples in column 4 are 6 queries, column 6 the next 6: held at the 10th sample,
        // (6, 10), after (6, 6) and (6, 8) were found.
        host.escapeFromQuery(10);
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(2, 2));
        QCOMPARE(host.pixelsOfColour(14), (std::vector<QPoint>{{6, 6}, {6, 8}}));
        // Still held when adding begins: nothing is added.
        QCOMPARE(host.addCalls, 0);
        // The second 0 is the start of the adding pass; neither pass reaches its 100.
        QCOMPARE(host.progress, (std::vector<int>{0, 0}));
        // The last position is left alone as well, although two pixels were found and marked.
        QCOMPARE(host.lastPix, QPoint());
        QCOMPARE(host.captionText, QStringLiteral("Graphize-Pro"));
        QVERIFY(host.mainWindowEnabled);
    }

    void escapeInTheAddingPass() {
        FakeWindow host(squareImage());
        // 36 samples, then one query per point: held at the 6th point.
        host.escapeFromQuery(36 + 6);
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(2, 2));
        QCOMPARE(list(host.realPoints), grid(6, 12, 6, 12, 2, 20).mid(0, 5));
        QCOMPARE(host.progress, (std::vector<int>{0, 100, 0}));
        QVERIFY(host.events.contains(QStringLiteral("dataCommands:1")));
    }

    void fullStoreStopsAdding() {
        FakeWindow host(squareImage());
        host.maxPoints = 3;
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(2, 2));
        QCOMPARE(host.realPoints.size(), std::size_t(3));
        // The fourth call is the one that is refused; the other twelve points are not tried, and
        // the closing 100 is left out.
        QCOMPARE(host.addCalls, 4);
        QCOMPARE(host.progress.back(), 0);
    }

    void foundListHolds32767Positions() {
        QImage image = testing::whiteImage(200, 200);
        testing::blackBox(image, 0, 0, 199, 199);
        FakeWindow host(image);
        // Starting two pixels outside the image makes the border fall away, so all 200 x 200 =
        // 40000 pixels are sampled, more than the list can hold.
        app::ScanArea(host.hosts(), {-2, -2, 201, 201}, steps(1, 1, false));
        // The 32767th position is index 32766 of the column-major order: column 163, row 166.
        QCOMPARE(int(host.pixelsOfColour(14).size()), capture::MaxScanPositions);
        // 163 * 200 + 166 = 32766, counted from 0. The pixel below it is black too but stays
        // unmarked, since marking stops with the list.
        QCOMPARE(host.pixel(163, 166), capture::classicColor(14));
        QCOMPARE(host.pixel(163, 167), qRgb(0, 0, 0));
        QCOMPARE(host.lastPix, QPoint(163, 200 - 166));
        // A full list counts as a finished pass, unlike Escape.
        QCOMPARE(host.progress.back(), 100);
    }

    void zeroStepSamplesNothing_data() {
        QTest::addColumn<int>("xStep");
        QTest::addColumn<int>("yStep");
        QTest::newRow("X step 0") << 0 << 2;
        QTest::newRow("Y step 0") << 2 << 0;
    }
    void zeroStepSamplesNothing() {
        QFETCH(int, xStep);
        QFETCH(int, yStep);
        FakeWindow host(squareImage());
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(xStep, yStep));
        QVERIFY(host.realPoints.empty());
        // Not even one query is made: the loops must not be entered, as a step of 0 would never
        // leave them.
        QCOMPARE(host.escapeQueries, 0);
    }

    void errorShownOnceAndScanEnds() {
        FakeWindow host(squareImage());
        int conversions = 0;
        // Fails on the third conversion, so two points are stored before the error; the count of 3
        // checked below shows that no further point is tried.
        host.pixels2Real = [&](float x, float y, float& rx, float& ry) {
            if (++conversions == 3)
                throw overflowError();
            rx = x;
            ry = y;
        };
        app::ScanArea(host.hosts(), {2, 2, 17, 17}, steps(2, 2));
        QCOMPARE(host.messages.size(), std::size_t(1));
        QCOMPARE(host.messages[0].text, QStringLiteral("Overflow"));
        QCOMPARE(host.messages[0].style, platform::Msg::Critical);
        QCOMPARE(host.realPoints.size(), std::size_t(2));
        QCOMPARE(conversions, 3);
        // The end steps must run after an error too, or the window would keep the scan's caption,
        // pointer and progress display.
        QCOMPARE(
            host.events.mid(host.events.size() - 4),
            (QStringList{"caption:Graphize-Pro", "enabled:1", "pointer:0", "progress:hidden"}));
    }

    void divisionByZeroOfTheProgressIsReported() {
        // x2 = 0 makes total 0; the first sample already asks for the progress.
        FakeWindow host(squareImage());
        // The first sample is (-8, -8) with y2 = 38: its position -9 * 38 - 8 = -350 leaves a
        // negative remainder, so progress is due at once and divides by the total of 0.
        app::ScanArea(host.hosts(), {-10, -10, 2, 40}, steps(1, 1));
        QCOMPARE(host.messages.size(), std::size_t(1));
        QCOMPARE(host.messages[0].text, QStringLiteral("Division by zero"));
        QVERIFY(host.realPoints.empty());
        QVERIFY(host.mainWindowEnabled);
        QVERIFY(!host.progressVisible);
    }

    void rectangleDrag_data() {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<int>("points");
        // Only a drag down and to the right scans. The corners are used as they come: dragged the
        // other way, right is less than left and nothing is sampled.
        QTest::newRow("down and right") << QPointF(2, 2) << QPointF(17, 17) << 16;
        QTest::newRow("up and left") << QPointF(17, 17) << QPointF(2, 2) << 0;
        QTest::newRow("up and right") << QPointF(2, 17) << QPointF(17, 2) << 0;
        QTest::newRow("no movement") << QPointF(8, 8) << QPointF(8, 8) << 0;
    }
    void rectangleDrag() {
        QFETCH(QPointF, press);
        QFETCH(QPointF, release);
        QFETCH(int, points);
        FakeWindow host(squareImage());
        capture::ScanBandState band;
        capture::ScanBandStart(host, band, float(press.x()), float(press.y()));
        QVERIFY(band.ScanBand);
        capture::ScanBandMove(host, band, 2, float(release.x()), float(release.y()));
        // A move with another button leaves the frame alone.
        capture::ScanBandMove(host, band, 3, 0, 0);
        // Button 2 ends the drag, as it moved the frame before. The move with button 3 must add no
        // frame to the list checked below.
        app::ScanBandEnd(host.hosts(), band, 2, steps(2, 2));
        QCOMPARE(int(host.realPoints.size()), points);
        QCOMPARE(host.events.contains(QStringLiteral("caption:") + StopHint), points > 0);
        // Each frame drawn is drawn again: nothing is left on the plot.
        const QPoint p(press.toPoint());
        const QPoint r(release.toPoint());
        using Frame = std::pair<QPoint, QPoint>;
        // Start draws the frame at the press point, the move draws it again there and then at the
        // release point, and the end draws that one again. Drawing twice removes it.
        QCOMPARE(host.focusRects, (std::vector<Frame>{{p, p}, {p, p}, {p, r}, {p, r}}));
        QVERIFY(band.ScanBand);
    }
};

GRAPHIZE_TEST_MAIN(ScanAreaTest)
#include "test_scan_area.moc"
