// The Grid Buster: which crossings a walk finds, which lines a click erases and from where,
// the rows where a curve joins a line, auto mode and its status count, rotated grids.
#include "capture/grid_buster.h"
#include "fake_window.h"
#include "support/test_support.h"

#include <cmath>

using testing::FakeWindow;

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
// Goes into the shift argument, not the button one, although its value equals LeftButton. The auto
// mode test passes 2 there for Ctrl.
constexpr int Shift = 1;
const QString Status = capture::GridBusterStatus;

// With the default of 0 degrees the sine is 0 and the cosine 1, so grid lines are exact columns
// and rows. Both are taken from the angle after its rounding to float, which keeps the three
// fields consistent with each other.
Calibration calibrated(double degrees = 0) {
    Calibration c;
    c.AxisDefined[0] = true;
    c.AxisDefined[1] = true;
    c.AxisAngle = float(degrees * M_PI / 180);
    c.SinAngle = std::sin(c.AxisAngle);
    c.CosAngle = std::cos(c.AxisAngle);
    return c;
}

// The black pixels of an image, column-major.
std::vector<QPoint> blackPixels(const QImage& image) {
    std::vector<QPoint> found;
    // Column by column and top down within each. QCOMPARE compares vectors element by element, so
    // a list of expected pixels must be built or sorted in this same order.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFFu) == 0)
                found.push_back(QPoint(x, y));
    return found;
}

// Both end rows are included; if y1 is less than y0 the list is empty.
std::vector<QPoint> columnPixels(int x, int y0, int y1) {
    std::vector<QPoint> pixels;
    for (int y = y0; y <= y1; ++y)
        pixels.push_back(QPoint(x, y));
    return pixels;
}

// Takes fresh crossings for each click, so nothing carries over from one click to the next, and
// drops the return value. What a click did is read from the host.
void click(FakeWindow& host, const Calibration& calibration, int button, int shift, float X,
           float Y) {
    capture::GridCrossings crossings;
    app::GridBusterButtonDown(host.hosts(), crossings, calibration, button, shift, X, Y);
}

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, if there is one, for its rows; rename the two together. The tests draw an image, hand it
// to a FakeWindow, click or walk on it, and compare the pixels, status texts and events the window
// holds afterwards.
class GridBusterTest : public QObject {
    Q_OBJECT
private slots:
    void walkRecordsCrossings_data() {
        QTest::addColumn<bool>("alongX");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("n");
        QTest::addColumn<QPoint>("gridXY");
        QTest::addColumn<int>("gridW");
        // A line over columns (rows) start..start+width-1; the crossing is recorded at the first
        // thin position after it: the middle, rounded half to even, and the length plus one.
        QTest::newRow("X walk, 1-px line") << true << 30 << 1 << 25 << 1 << QPoint(30, 20) << 2;
        // The line covers column 31 and the first thin column is 32; their middle, 31.5, rounds to
        // 32. In the row above, 30.5 rounds to 30. It takes both rows to tell half to even from
        // rounding up or down.
        QTest::newRow("X walk, 1-px line at 31")
            << true << 31 << 1 << 26 << 1 << QPoint(32, 20) << 2;
        // Columns 30 to 32 are black and 33 is the first thin one: the middle is 31.5, rounded to
        // 32, and the width is 3 + 1 = 4.
        QTest::newRow("X walk, 3-px band") << true << 30 << 3 << 25 << 1 << QPoint(32, 20) << 4;
        // Column 30 is 9 past the start at 21. The point and width are fillers here, as they are
        // compared only when n is above 0.
        QTest::newRow("X walk, 9 left: not reached") << true << 30 << 1 << 21 << 0 << QPoint() << 0;
        QTest::newRow("Y walk, 1-px line") << false << 30 << 1 << 25 << 1 << QPoint(20, 30) << 2;
        QTest::newRow("Y walk, 3-px band") << false << 30 << 3 << 25 << 1 << QPoint(20, 32) << 4;
    }
    void walkRecordsCrossings() {
        QFETCH(bool, alongX);
        QFETCH(int, start);
        QFETCH(int, lineWidth);
        QFETCH(int, from);
        QFETCH(int, n);
        QFETCH(QPoint, gridXY);
        QFETCH(int, gridW);
        QImage image = testing::whiteImage(60, 60);
        if (alongX)
            testing::blackBox(image, start, 0, start + lineWidth - 1, 59);
        else
            testing::blackBox(image, 0, start, 59, start + lineWidth - 1);
        FakeWindow host(image);
        capture::GridCrossings crossings;
        // The X walk starts at (from, 20) and the Y walk at (20, from), so the coordinate that
        // stays fixed shows up as 20 in the expected crossing.
        const int found =
            alongX ? capture::FindXGridLines(host, crossings, 0, float(from), 20, true, 8, 8)
                   : capture::FindYGridLines(host, crossings, 0, 20, float(from), true, 8, 8);
        QCOMPARE(found, n);
        if (n > 0) {
            // The first crossing is read from index 1, not 0.
            QCOMPARE(QPoint(crossings.GridX[1], crossings.GridY[1]), gridXY);
            QCOMPARE(int(crossings.GridW[1]), gridW);
        }
    }

    void plainLeftClickErasesTheLineBelowTheClick_data() {
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<float>("X");
        QTest::addColumn<bool>("erased");
        QTest::newRow("on the line") << 1 << 30.0f << true;
        QTest::newRow("5 columns left") << 1 << 25.0f << true;
        QTest::newRow("8 columns left") << 1 << 22.0f << true;
        QTest::newRow("9 columns left: too far") << 1 << 21.0f << false;
        // The walk goes right from the click, so a line one column behind it is not found.
        QTest::newRow("1 column right") << 1 << 31.0f << false;
        QTest::newRow("2-px line, 7 columns left") << 2 << 23.0f << true;
        // The last black column decides: 31 - 23 = 8 is within reach, 31 - 22 = 9 is not, although
        // the line begins only 8 columns away.
        QTest::newRow("2-px line, 8 columns left: ends too late") << 2 << 22.0f << false;
    }
    void plainLeftClickErasesTheLineBelowTheClick() {
        QFETCH(int, lineWidth);
        QFETCH(float, X);
        QFETCH(bool, erased);
        QImage image = testing::whiteImage(60, 60);
        testing::blackBox(image, 30, 0, 30 + lineWidth - 1, 59);
        FakeWindow host(image);
        // A value other than the 11 set during the work, so that the checks below can see the old
        // pointer come back.
        host.pointer = 2;
        click(host, calibrated(), LeftButton, 0, X, 20);

        // The click is on row 20. That row and those above keep the line, and erasing starts at
        // row 21; a line not reached stays whole down to row 59.
        std::vector<QPoint> expected;
        for (int x = 30; x < 30 + lineWidth; ++x)
            for (const QPoint& p : columnPixels(x, 0, erased ? 20 : 59))
                expected.push_back(p);
        QCOMPARE(blackPixels(host.display()), expected);
        QCOMPARE(host.statusTexts, QStringList{Status});
        QCOMPARE(host.yields, 1);
        QCOMPARE(host.pointer, 2);
        // The same whether or not a line was erased: the pointer is restored before the redraw,
        // and both happen even after a walk that found nothing.
        QCOMPARE(host.events, (QStringList{"pointer:11", "pointer:2", "redraw"}));
    }

    void aCurveCrossingTheLineSurvives() {
        QImage image = testing::whiteImage(60, 60);
        testing::blackColumn(image, 30, 0, 59);
        testing::blackRow(image, 40, 0, 59);
        FakeWindow host(image);
        click(host, calibrated(), LeftButton, 0, 30, 20);
        for (int x = 0; x < 60; ++x)
            QCOMPARE(host.pixel(x, 40), qRgb(0, 0, 0));
        // The kept part of the line ends at row 20 and so does not include (30, 40). That pixel
        // comes in once, with the curve's row, and no point is listed twice.
        std::vector<QPoint> expected = columnPixels(30, 0, 20);
        for (int x = 0; x < 60; ++x)
            expected.push_back(QPoint(x, 40));
        // The two parts were appended one after the other; sorting brings them into the
        // column-major order of blackPixels.
        std::sort(expected.begin(), expected.end(), [](QPoint a, QPoint b) {
            return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
        });
        QCOMPARE(blackPixels(host.display()), expected);
    }

    // Something lying along the line on one side keeps its own pixels and the line beside it
    // is erased; something reaching out farther than it runs along the line (another line
    // ending on it) keeps the line's rows there, so a walk along the line's edge still meets it.
    void aStrokeTouchingTheLineFromOneSide_data() {
        QTest::addColumn<QRect>("stroke");
        QTest::addColumn<bool>("lineErasedBeside");
        // Reaches 4 columns out and runs 20 rows along the line, so the line beside it goes.
        QTest::newRow("a thick stroke along the line") << testing::box(26, 30, 29, 49) << true;
        // Reaches 30 columns out but covers 2 rows only, so the line keeps rows 40 and 41.
        QTest::newRow("a line ending on it") << testing::box(0, 40, 29, 41) << false;
    }
    void aStrokeTouchingTheLineFromOneSide() {
        QFETCH(QRect, stroke);
        QFETCH(bool, lineErasedBeside);
        const QImage image = testing::imageWith({60, 60}, {testing::box(30, 0, 31, 59), stroke});
        FakeWindow host(image);
        click(host, calibrated(), LeftButton, 0, 30, 5);
        QImage expected = testing::imageWith({60, 60}, {testing::box(30, 0, 31, 5), stroke});
        if (!lineErasedBeside)
            testing::blackBox(expected, 30, stroke.top(), 31, stroke.bottom());
        QCOMPARE(blackPixels(host.display()), blackPixels(expected));
    }

    // A thick curve meeting the line at a slant: where it ends at the line (cut by a frame)
    // the line beside it is erased to the last pixel; where it goes on through the line it
    // keeps its pixels, also where it crosses so slowly that it stays inside the line for long.
    void aThickCurveRunningIntoTheLine_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rowsPerColumn");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<bool>("goesThrough");
        QTest::newRow("ends at the line") << 10 << 4 << 4 << false;
        QTest::newRow("goes through") << 10 << 4 << 4 << true;
        // Here the curve is hidden in the line, columns 40 to 45, from row 104 to 115: its left
        // edge is 26 + 84 / 6 = 40 at row 104 and 26 + 95 / 6 = 41 at row 115, making it 40 to 44
        // and then 41 to 45.
        QTest::newRow("goes through at a shallow angle") << 5 << 6 << 6 << true;
    }
    void aThickCurveRunningIntoTheLine() {
        QFETCH(int, width);
        QFETCH(int, rowsPerColumn);
        QFETCH(int, lineWidth);
        QFETCH(bool, goesThrough);
        const QSize size(80, 200);
        const int line = 40;
        const int lineEnd = line + lineWidth - 1;
        // The curve gets an image of its own because it is as black as the line; once both are in
        // one picture, its pixels could not be told apart for the checks.
        QImage curve = testing::whiteImage(size.width(), size.height());
        for (int y = 20; y < 190; ++y) {
            const int left = 26 + (y - 20) / rowsPerColumn;
            const int right = goesThrough ? left + width - 1 : std::min(left + width - 1, line - 1);
            // A curve cut at the line runs out once its left edge passes column 39. At 4 rows per
            // column that is from row 76 on, where left is 40 and right stays 39.
            if (left <= right)
                testing::blackRow(curve, y, left, right);
        }
        QImage image = testing::imageWith(size, {testing::box(line, 0, lineEnd, 199)});
        for (const QPoint& p : blackPixels(curve))
            image.setPixel(p, qRgb(0, 0, 0));
        FakeWindow host(image);
        click(host, calibrated(), LeftButton, 0, float(line), 5);
        // The rows where the curve reaches two columns or more out of the line keep all of it
        // (where it lies a column beside the line only, that column goes with the line).
        for (int y = 0; y < size.height(); ++y) {
            bool out = false;
            for (int x = 0; x < size.width(); ++x)
                out = out ||
                      ((curve.pixel(x, y) & 0xFFFFFFu) == 0 && (x <= line - 2 || x >= lineEnd + 2));
            for (int x = 0; out && x < size.width(); ++x)
                if ((curve.pixel(x, y) & 0xFFFFFFu) == 0)
                    QVERIFY2(host.pixel(x, y) == qRgb(0, 0, 0),
                             qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        }
        // Rows 0 to 5 are left out because the click on row 5 keeps the line there.
        if (!goesThrough)
            for (int y = 6; y < size.height(); ++y)
                for (int x = line; x <= lineEnd; ++x)
                    QVERIFY2(host.pixel(x, y) == qRgb(255, 255, 255),
                             qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }

    // A steep curve is long across the walk, so the walk takes it for a line; it is black
    // along the supposed line for a short way only, so nothing of it is erased.
    void aSteepCurveMetByTheWalkIsNoGridLine() {
        QImage image = testing::whiteImage(80, 200);
        // Three columns wide and moving 0.15 columns per row, the curve leaves any one column
        // after about 3 / 0.15 = 20 of the 200 rows.
        for (int y = 0; y < 200; ++y)
            testing::blackRow(image, y, int(std::lround(20 + 0.15 * y)),
                              int(std::lround(20 + 0.15 * y)) + 2);
        FakeWindow host(image);
        capture::GridCrossings crossings;
        // Shows that the walk does meet the curve, so the unchanged image below is not just the
        // result of finding nothing. On row 40 it begins at column 20 + 0.15 * 40 = 26, which is
        // beyond the 8 columns that limit the walks passing true.
        QCOMPARE(capture::FindXGridLines(host, crossings, 0, 0, 40, false, 8, 8), 1);
        click(host, calibrated(), LeftButton, Shift, 0, 40);
        // The crossing is counted although nothing is erased for it.
        QCOMPARE(host.statusTexts, (QStringList{Status, Status + " 1"}));
        QCOMPARE(host.display(), image);
    }

    void autoModeErasesEveryLineAndCounts() {
        QImage image = testing::whiteImage(60, 60);
        for (int x : {15, 30, 45})
            testing::blackColumn(image, x, 0, 59);
        testing::blackRow(image, 50, 0, 59);
        FakeWindow host(image);
        const Calibration calibration = calibrated();

        // The walk along row 10 meets the three vertical lines but not the horizontal one on row
        // 50. The plain status text comes first, then one text per crossing.
        click(host, calibration, LeftButton, Shift, 5, 10);
        QCOMPARE(host.statusTexts,
                 (QStringList{Status, Status + " 1", Status + " 2", Status + " 3"}));
        // The vertical lines are gone below row 10 except where the horizontal one crosses.
        std::vector<QPoint> expected;
        // Within a column the rows up to 10 are added before row 50, so the list is already in
        // column-major order.
        for (int x = 0; x < 60; ++x) {
            if (x == 15 || x == 30 || x == 45)
                for (const QPoint& p : columnPixels(x, 0, 10))
                    expected.push_back(p);
            expected.push_back(QPoint(x, 50));
        }
        QCOMPARE(blackPixels(host.display()), expected);

        // Ctrl works as Shift does: the horizontal line goes right of column 5.
        host.statusTexts.clear();
        // The first click left (15, 50), (30, 50) and (45, 50) black for the crossing line. With
        // the vertical lines gone below row 10, nothing crosses row 50 any more, and these pixels
        // are now erased with the rest.
        click(host, calibration, RightButton, 2, 5, 5);
        QCOMPARE(host.statusTexts, (QStringList{Status, Status + " 1"}));
        expected.clear();
        for (int x = 0; x < 60; ++x) {
            if (x == 15 || x == 30 || x == 45)
                for (const QPoint& p : columnPixels(x, 0, 10))
                    expected.push_back(p);
            if (x <= 5)
                expected.push_back(QPoint(x, 50));
        }
        QCOMPARE(blackPixels(host.display()), expected);
    }

    void atMost80CrossingsPerWalk() {
        QImage image = testing::whiteImage(310, 20);
        for (int k = 0; k < 100; ++k)
            testing::blackColumn(image, 3 + 3 * k, 0, 19);
        FakeWindow host(image);
        click(host, calibrated(), LeftButton, Shift, 0, 5);
        // The plain text and one for each of the 80 crossings; the other 20 lines are not counted.
        QCOMPARE(host.statusTexts.size(), 81);
        QCOMPARE(host.statusTexts.last(), Status + " 80");
        // k counts from 0, so the 80th line is k = 79 at column 240, erased from row 6 on, just
        // below the click. The next, at column 243, and the last, at column 300, stay whole.
        QCOMPARE(host.pixel(3 + 3 * 79, 6), qRgb(255, 255, 255));
        QCOMPARE(host.pixel(3 + 3 * 79, 5), qRgb(0, 0, 0));
        QCOMPARE(host.pixel(3 + 3 * 80, 6), qRgb(0, 0, 0));
        QCOMPARE(host.pixel(3 + 3 * 99, 19), qRgb(0, 0, 0));
    }

    void horizontalLineErasedRightOfTheClick_data() {
        QTest::addColumn<float>("Y");
        QTest::addColumn<bool>("erased");
        QTest::newRow("5 rows above") << 25.0f << true;
        QTest::newRow("8 rows above") << 22.0f << true;
        QTest::newRow("9 rows above: too far") << 21.0f << false;
        QTest::newRow("below the line") << 31.0f << false;
    }
    void horizontalLineErasedRightOfTheClick() {
        QFETCH(float, Y);
        QFETCH(bool, erased);
        QImage image = testing::whiteImage(60, 60);
        testing::blackRow(image, 30, 0, 59);
        FakeWindow host(image);
        click(host, calibrated(), RightButton, 0, 20, Y);
        for (int x = 0; x < 60; ++x)
            QCOMPARE(host.pixel(x, 30), (erased && x > 20) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        // Columns 0 to 20 remain after erasing. The total also catches black pixels that turn up
        // off row 30, which the loop does not look at.
        QCOMPARE(int(blackPixels(host.display()).size()), erased ? 21 : 60);
    }

    void nothingWhileTheXAxisIsUndefined() {
        QImage image = testing::whiteImage(60, 60);
        testing::blackColumn(image, 30, 0, 59);
        FakeWindow host(image);
        Calibration calibration = calibrated();
        // AxisDefined[0] stays true, so this flag alone has to stop the click, before any status
        // text or pointer change.
        calibration.AxisDefined[1] = false;
        capture::GridCrossings crossings;
        // Called directly because click() drops the return value, which must be false here.
        QVERIFY(!app::GridBusterButtonDown(host.hosts(), crossings, calibration, LeftButton, 0, 30,
                                           20));
        QCOMPARE(host.display(), image);
        QVERIFY(host.statusTexts.isEmpty());
        QVERIFY(host.events.isEmpty());
    }

    void otherButtonsDoNothing() {
        QImage image = testing::whiteImage(60, 60);
        testing::blackColumn(image, 30, 0, 59);
        FakeWindow host(image);
        click(host, calibrated(), 4, 0, 30, 20);
        // 3 is the sum of the left and right values, yet it counts as neither. Both clicks lie on
        // the line and still show the plain status text, without a count even with Shift.
        click(host, calibrated(), 3, Shift, 30, 20);
        QCOMPARE(host.display(), image);
        QCOMPARE(host.statusTexts, (QStringList{Status, Status}));
    }

    void rotatedGridLinesAreFollowed_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("constantX");
        QTest::newRow("3 degrees, line of constant X") << 3.0 << true;
        QTest::newRow("3 degrees, line of constant Y") << 3.0 << false;
        QTest::newRow("-4 degrees, line of constant X") << -4.0 << true;
        QTest::newRow("-4 degrees, line of constant Y") << -4.0 << false;
    }
    void rotatedGridLinesAreFollowed() {
        QFETCH(double, degrees);
        QFETCH(bool, constantX);
        const Calibration calibration = calibrated(degrees);
        // Taken from the calibration's own float sine and cosine, so the drawn slope is the one
        // the code under test works with.
        const double t = double(calibration.SinAngle) / calibration.CosAngle;
        QImage image = testing::whiteImage(80, 80);
        // Two pixels thick, as scanned lines are: x = t*y + 40, or y = -t*x + 40, and the next
        // column (row).
        const auto lineAt = [&](int i) {
            // The opposite signs keep the two families of lines at right angles. At 3 degrees a
            // line of constant X moves from column 40 on row 0 to column 44 on row 79, more than
            // its own thickness, so erasing straight down from the click would lose it.
            return int(std::nearbyint((constantX ? t : -t) * i + 40));
        };
        for (int i = 0; i < 80; ++i) {
            for (int k = 0; k < 2; ++k) {
                if (constantX)
                    testing::setBlack(image, lineAt(i) + k, i);
                else
                    testing::setBlack(image, i, lineAt(i) + k);
            }
        }
        FakeWindow host(image);
        // Click three pixels before the line, on row (column) 20.
        if (constantX)
            click(host, calibration, LeftButton, 0, float(lineAt(20) - 3), 20);
        else
            click(host, calibration, RightButton, 0, 20, float(lineAt(20) - 3));
        for (int i = 0; i < 80; ++i) {
            for (int k = 0; k < 2; ++k) {
                const QRgb pixel =
                    constantX ? host.pixel(lineAt(i) + k, i) : host.pixel(i, lineAt(i) + k);
                QCOMPARE(pixel, i > 20 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
        }
        // Two pixels on each of the rows or columns 0 to 20 are left, and nothing else in the
        // image is black.
        QCOMPARE(int(blackPixels(host.display()).size()), 2 * 21);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included here, after
// the class, for its meta-object code to be built.
GRAPHIZE_TEST_MAIN(GridBusterTest)
#include "test_grid_buster.moc"
