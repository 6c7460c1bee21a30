// The imaging buffer's filters: each changes a small picture in the expected direction.
#include "platform/imaging_buffer.h"
#include "platform/imaging_errors.h"
#include "platform/runtime_error.h"
#include "support/image_checks.h"
#include "support/test_support.h"

#include <cmath>
#include <functional>
#include <numbers>

using testing::allOpaque;
using testing::onlyBlackAndWhite;

namespace {

// Builds small pictures in memory, runs operations of ImagingBuffer on them and checks the pixels
// that come back. A QImage enters a buffer through holding() or a blank one is made with
// newImage(), the filter runs, and picture() gives the result. The pictures are either known pixel
// by pixel or are grey steps whose contrast can be measured. Where a filter takes an amount, the
// checks mostly compare one amount with the next, so the order of strengths matters more than
// exact values. Refused calls must raise RuntimeError, and several checks also require the held
// picture to be unchanged. The tests share no buffers.
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;

QImage filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The three channels follow different multiples of x and y, so a swapped channel, a shifted pixel
// or a mirrored picture shows up in a comparison. The remainders keep values in a byte: red at x =
// 9 is 261 % 256 = 5.
QImage colourful(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 29 % 256, y * 53 % 256, (x * 7 + y * 17) % 256));
    return image;
}

// Columns left of edge are left, the others right.
QImage step(int width, int height, int edge, int left, int right) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The column numbered edge is already right: with edge 20, column 19 is left and
            // column 20 is right.
            const int v = x < edge ? left : right;
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

// One channel is enough because the callers pass grey pictures, where red, green and blue are
// equal.
int grey(const QImage& image, int x, int y) {
    return qGreen(image.pixel(x, y));
}

// The grey step between the two columns either side of the middle of a step image.
int contrastAcross(const ImagingBuffer& buffer, int edge) {
    // edge is the first column of the right side, as in step(), and must be at least 1 because the
    // column before it is read as well.
    const QImage image = buffer.picture();
    return std::abs(grey(image, edge, image.height() / 2) -
                    grey(image, edge - 1, image.height() / 2));
}

// The largest grey difference between neighbours along row y.
int steepestStep(const QImage& image, int y) {
    int steepest = 0;
    // Starts at 1 because each pixel is compared with the one before it. A picture one column wide
    // gives 0.
    for (int x = 1; x < image.width(); ++x)
        steepest = std::max(steepest, std::abs(grey(image, x, y) - grey(image, x - 1, y)));
    return steepest;
}

ImagingBuffer holding(const QImage& image) {
    ImagingBuffer buffer;
    buffer.setPicture(image);
    return buffer;
}

using Filter = std::function<void(ImagingBuffer&)>;

// Every filter by name, with a mid-range amount.
Filter filterNamed(const QString& name) {
    // Names are matched one by one and whatever matches none falls through to drawScaled at the
    // end. That is how "draw scaled" is reached, so a new row in addFilterRows() needs its own
    // branch here or it would exercise drawScaled instead.
    if (name == "blur")
        return [](ImagingBuffer& b) { b.blur(); };
    if (name == "edges")
        return [](ImagingBuffer& b) { b.detectEdges(5); };
    if (name == "negate")
        return [](ImagingBuffer& b) { b.negate(); };
    if (name == "sharpen")
        return [](ImagingBuffer& b) { b.sharpen(5); };
    if (name == "soften")
        return [](ImagingBuffer& b) { b.soften(5); };
    if (name == "rotate 90")
        return [](ImagingBuffer& b) { b.rotate(90); };
    if (name == "rotate 30")
        return [](ImagingBuffer& b) { b.rotate(30); };
    if (name == "reduce")
        return [](ImagingBuffer& b) { b.reduceToTwoColors(); };
    // The buffer is its own source, which lets drawScaled fit the one-argument Filter type. An
    // empty buffer is then an empty target and an empty source at once.
    return [](ImagingBuffer& b) { b.drawScaled(b); };
}

// Both tests that cover the whole set of filters take their rows from here, so a filter added once
// is checked for its output format and for its refusal of an empty buffer.
void addFilterRows() {
    QTest::addColumn<QString>("filter");
    for (const char* name : {"blur", "edges", "negate", "sharpen", "soften", "rotate 90",
                             "rotate 30", "reduce", "draw scaled"})
        QTest::newRow(name) << QString(name);
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name without that ending. The column names given there must match those in QFETCH.
class ImagingFiltersTest : public QObject {
    Q_OBJECT
private slots:
    void everyFilterKeepsAnOpaqueRgb32Picture_data() { addFilterRows(); }
    void everyFilterKeepsAnOpaqueRgb32Picture() {
        QFETCH(QString, filter);
        ImagingBuffer buffer = holding(colourful(31, 17));
        // QImage shares its pixels between copies until one is written. Holding this copy across
        // the filter call reveals a filter that writes into the shared pixels without detaching
        // first.
        const QImage shared = buffer.picture();
        filterNamed(filter)(buffer);
        QCOMPARE(buffer.picture().format(), QImage::Format_RGB32);
        QVERIFY(allOpaque(buffer.picture()));
        QCOMPARE(shared, colourful(31, 17)); // a picture handed out earlier is not touched
    }

    void everyFilterNeedsAPicture_data() { addFilterRows(); }
    void everyFilterNeedsAPicture() {
        QFETCH(QString, filter);
        ImagingBuffer empty;
        try {
            filterNamed(filter)(empty);
            // Reached only when no exception came. QFAIL records the failure and leaves the
            // function, while an exception of another type would pass the catch below and fail the
            // test too.
            QFAIL("a filter ran on an empty buffer");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), ErrorNumber::InvalidCall);
        }
    }

    void negateTwiceIsIdentity() {
        ImagingBuffer buffer = holding(colourful(9, 7));
        buffer.negate();
        const QImage once = buffer.picture();
        // Pixel (3, 2) starts as (87, 106, 55), all below 256, so the remainders of colourful()
        // can be left out. The negative is (168, 149, 200).
        QCOMPARE(once.pixel(3, 2), qRgb(255 - 3 * 29, 255 - 2 * 53, 255 - (21 + 34)));
        ImagingBuffer white = holding(filled(2, 2, White));
        white.negate();
        QCOMPARE(white.picture(), filled(2, 2, Black));
        // The second pass works on the result of the first, so any rounding or clamping in between
        // would show as a difference from the start.
        buffer.negate();
        QCOMPARE(buffer.picture(), colourful(9, 7));
    }

    void blurLowersTheContrastOfAnEdge() {
        ImagingBuffer buffer = holding(step(40, 20, 20, 0, 255));
        buffer.blur();
        const QImage blurred = buffer.picture();
        // Column 19 was 0 and column 20 was 255. Each must move more than 20 levels towards the
        // other, and the gap between them must fall below about half of 255.
        QVERIFY(grey(blurred, 19, 10) > 20);
        QVERIFY(grey(blurred, 20, 10) < 235);
        QVERIFY(contrastAcross(buffer, 20) < 128);
        // Columns 2 and 37 are 18 columns from the nearest pixel of the other shade and must stay
        // exact. They also lie two columns from the picture's sides, so a blur that mixed in black
        // from beyond the right side would darken column 37.
        QCOMPARE(grey(blurred, 2, 10), 0);
        QCOMPARE(grey(blurred, 37, 10), 255);
    }

    void softenGrowsWithItsAmountAndStaysBelowBlur() {
        // 255 is the contrast of the unfiltered step, so even amount 0 has to soften it. After
        // that each amount must give strictly less contrast than the one before.
        int previous = 255;
        for (int amount = 0; amount <= 10; ++amount) {
            // A fresh buffer for each amount keeps the effects from adding up, which would make
            // the contrast fall even if the amount were ignored.
            ImagingBuffer buffer = holding(step(40, 20, 20, 0, 255));
            buffer.soften(amount);
            const int contrast = contrastAcross(buffer, 20);
            QVERIFY2(contrast < previous, qPrintable(QStringLiteral("amount %1: %2 after %3")
                                                         .arg(amount)
                                                         .arg(contrast)
                                                         .arg(previous)));
            previous = contrast;
        }
        ImagingBuffer blurred = holding(step(40, 20, 20, 0, 255));
        blurred.blur();
        // previous now holds the contrast left by amount 10, the strongest softening, and a blur
        // has to leave less.
        QVERIFY(contrastAcross(blurred, 20) < previous);
    }

    void sharpenRaisesTheContrastOfAnEdge() {
        // A soft edge: 64 on the left, 192 on the right, a 4-pixel ramp between.
        QImage soft = step(40, 10, 20, 64, 192);
        for (int y = 0; y < 10; ++y)
            for (int x = 18; x < 22; ++x) {
                // Integer division gives 89, 115, 140 and 166 for columns 18 to 21, between 64 in
                // column 17 and 192 in column 22. The steepest step before sharpening is therefore
                // 26.
                const int v = 64 + (x - 17) * 128 / 5;
                soft.setPixel(x, y, qRgb(v, v, v));
            }
        int previousOvershoot = 0;
        for (int amount = 0; amount <= 10; ++amount) {
            ImagingBuffer buffer = holding(soft);
            buffer.sharpen(amount);
            const QImage sharp = buffer.picture();
            // Sharpening pushes the foot of the ramp below 64 and its top above 192, and these two
            // sums measure how far. The starting greys leave 64 levels below and 63 above, because
            // an overshoot cut off at 0 or 255 could no longer grow with the amount.
            const int below = 64 - grey(sharp, 17, 5);
            const int above = grey(sharp, 22, 5) - 192;
            QVERIFY2(below > 0 && above > 0, qPrintable(QString::number(amount)));
            QVERIFY(steepestStep(sharp, 5) > steepestStep(soft, 5));
            QVERIFY2(below + above > previousOvershoot, qPrintable(QString::number(amount)));
            previousOvershoot = below + above;
            // These columns are 15 away from the ramp, so sharpening has no difference to work on
            // and must leave them exact.
            QCOMPARE(grey(sharp, 3, 5), 64);
            QCOMPARE(grey(sharp, 36, 5), 192);
        }
    }

    void edgesAreDrawnDarkOnWhite() {
        ImagingBuffer flat = holding(filled(12, 12, qRgb(90, 140, 200)));
        // The highest amount is used on a picture without edges: nothing may be amplified there.
        // The unequal channels also show that differences between colours within one pixel do not
        // count as an edge.
        flat.detectEdges(10);
        QCOMPARE(flat.picture(), filled(12, 12, White));

        ImagingBuffer full = holding(step(30, 10, 15, 0, 255));
        full.detectEdges(3);
        // Columns 14 and 15 are the two sides of the step. For the full range of 255, amount 3 is
        // already enough to draw both in solid black.
        QCOMPARE(full.picture().pixel(14, 5), Black);
        QCOMPARE(full.picture().pixel(15, 5), Black);
        QCOMPARE(full.picture().pixel(5, 5), White);
        QCOMPARE(full.picture().pixel(25, 5), White);
        ImagingBuffer faint = holding(step(30, 10, 15, 0, 255));
        // The lowest amount still draws the edge, but as a light grey strictly between 128 and
        // 255.
        faint.detectEdges(0);
        QVERIFY(grey(faint.picture(), 14, 5) > 128);
        QVERIFY(grey(faint.picture(), 14, 5) < 255);
    }

    // A tall picture with a step every 64 rows: every step gives the same edge rows, wherever
    // the picture is cut into pieces for the work.
    void edgesOfATallPictureAreTheSameAtEveryStep() {
        constexpr int Height = 1100;
        constexpr int Period = 64;
        QImage image(8, Height, QImage::Format_RGB32);
        for (int y = 0; y < Height; ++y) {
            // Rows 0 to 63 are 40, rows 64 to 127 are 200, and so on. The steps therefore go up
            // and down in turn, and the comparison below also requires both directions to be drawn
            // alike.
            const int v = (y / Period) % 2 != 0 ? 200 : 40;
            for (int x = 0; x < 8; ++x)
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgb(v, v, v);
        }
        ImagingBuffer buffer = holding(image);
        buffer.detectEdges(5);
        const QImage edges = buffer.picture();
        // Rows 61 to 66, three on either side of the first step at row 64.
        const QImage first = edges.copy(0, Period - 3, 8, 6);
        QVERIFY(first != edges.copy(0, 3, 8, 6)); // the step is seen at all
        // Runs from row 128 to row 1088, the last step with three full rows below it. A piece of
        // work that missed its neighbour's rows would give a different strip at the step near its
        // border.
        for (int row = 2 * Period; row + 3 <= Height; row += Period)
            QVERIFY2(edges.copy(0, row - 3, 8, 6) == first, qPrintable(QString::number(row)));
    }

    void edgeDetectionDarkensWithItsAmount() {
        // Starts above the largest grey, so any result passes for amount 0 and the comparison
        // bites from amount 1 on.
        int previous = 256;
        for (int amount = 0; amount <= 10; ++amount) {
            // A step of only 30 levels leaves room to darken at every amount. The full step of 0
            // to 255 is already black at amount 3 and could not get darker.
            ImagingBuffer buffer = holding(step(30, 10, 15, 100, 130));
            buffer.detectEdges(amount);
            const int edge = grey(buffer.picture(), 15, 5);
            QVERIFY2(edge < previous, qPrintable(QString::number(amount)));
            previous = edge;
        }
    }

    void amountsOutsideZeroToTenAreRefused_data() {
        QTest::addColumn<int>("amount");
        QTest::newRow("-1") << -1;
        QTest::newRow("11") << 11;
    }
    void amountsOutsideZeroToTenAreRefused() {
        QFETCH(int, amount);
        ImagingBuffer buffer = holding(colourful(6, 6));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, buffer.soften(amount));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, buffer.sharpen(amount));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, buffer.detectEdges(amount));
        // All three refused calls ran on this one buffer, so the amount has to be checked before
        // any pixel is changed.
        QCOMPARE(buffer.picture(), colourful(6, 6));
    }

    void quarterTurnsAreExact_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("quarters"); // counter-clockwise
        QTest::newRow("90") << 90.0 << 1;
        QTest::newRow("180") << 180.0 << 2;
        // Turns are counted modulo 360: -90 and 270 are both three quarters, and 450 is 90 after a
        // whole turn.
        QTest::newRow("-90") << -90.0 << 3;
        QTest::newRow("270") << 270.0 << 3;
        QTest::newRow("450") << 450.0 << 1;
        QTest::newRow("-180") << -180.0 << 2;
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("360") << 360.0 << 0;
    }
    void quarterTurnsAreExact() {
        QFETCH(double, degrees);
        QFETCH(int, quarters);
        const QImage before = colourful(5, 3);
        ImagingBuffer buffer = holding(before);
        buffer.rotate(degrees);
        const QImage after = buffer.picture();
        const int w = before.width();
        const int h = before.height();
        // An odd number of quarters swaps the sides, so 5 by 3 becomes 3 by 5.
        QCOMPARE(after.size(), quarters % 2 ? QSize(h, w) : QSize(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Says where pixel (x, y) must land, with y growing downwards. The top right pixel
                // (4, 0) goes to (0, 0) after one quarter, to (0, 2) after two and to (2, 4) after
                // three. Exact equality for each pixel rules out any blending in these turns.
                const QPoint to = quarters == 0   ? QPoint(x, y)
                                  : quarters == 1 ? QPoint(y, w - 1 - x)
                                  : quarters == 2 ? QPoint(w - 1 - x, h - 1 - y)
                                                  : QPoint(h - 1 - y, x);
                QCOMPARE(after.pixel(to), before.pixel(x, y));
            }
    }

    void otherAnglesGrowTheCanvasAndFillTheCorners_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QRgb>("fill");
        QTest::newRow("30 white") << 30.0 << White;
        QTest::newRow("-30 green") << -30.0 << qRgb(0, 255, 0);
        QTest::newRow("135 white") << 135.0 << White;
    }
    void otherAnglesGrowTheCanvasAndFillTheCorners() {
        QFETCH(double, degrees);
        QFETCH(QRgb, fill);
        const QRgb red = qRgb(255, 0, 0);
        ImagingBuffer buffer = holding(filled(40, 20, red));
        buffer.rotate(degrees, fill);
        const QImage after = buffer.picture();
        // The absolute values are needed because the cosine of 135 degrees and the sine of -30 are
        // negative while the bounding box is not. For 30 degrees the sides are 34.64 + 10 = 44.64
        // and 20 + 17.32 = 37.32, rounded up to 45 by 38.
        const double c = std::abs(std::cos(degrees * std::numbers::pi / 180));
        const double s = std::abs(std::sin(degrees * std::numbers::pi / 180));
        QCOMPARE(after.width(), int(std::ceil(40 * c + 20 * s)));
        QCOMPARE(after.height(), int(std::ceil(40 * s + 20 * c)));
        QCOMPARE(after.pixel(0, 0), fill | 0xFF000000u);
        QCOMPARE(after.pixel(after.width() - 1, after.height() - 1), fill | 0xFF000000u);
        QCOMPARE(after.pixel(after.width() / 2, after.height() / 2), red);
        int reds = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                reds += after.pixel(x, y) == red;
        // The picture held 40 * 20 = 800 red pixels. Pixels blended with the fill along its sides
        // are not pure red and drop out of the count, so slightly fewer are expected, but losing
        // 100 or more would mean part of the picture is missing.
        QVERIFY2(reds > 700 && reds <= 800, qPrintable(QString::number(reds)));
    }

    void counterClockwiseRotationMovesTheRightEdgeUp() {
        // Columns 30 to 39 are dark. Turned counter-clockwise, the border of that band leans left
        // at the top, so the dark starts further left in the upper quarter than in the lower one.
        ImagingBuffer buffer = holding(step(40, 40, 30, 255, 0));
        buffer.rotate(10);
        const QImage after = buffer.picture();
        int darkTop = 0;
        int darkBottom = 0;
        for (int x = 0; x < after.width(); ++x) {
            darkTop += grey(after, x, after.height() / 4) < 128;
            darkBottom += grey(after, x, after.height() * 3 / 4) < 128;
        }
        // This must come before the two searches below: they have no end condition of their own
        // and would run past the row if it had no dark pixel.
        QVERIFY2(darkTop > 0 && darkBottom > 0, "the dark band is not shown");
        int firstDarkTop = 0;
        while (grey(after, firstDarkTop, after.height() / 4) >= 128)
            ++firstDarkTop;
        int firstDarkBottom = 0;
        while (grey(after, firstDarkBottom, after.height() * 3 / 4) >= 128)
            ++firstDarkBottom;
        QVERIFY(firstDarkTop < firstDarkBottom);
    }

    void rotationBeyondTheLimitsIsRefused() {
        ImagingBuffer buffer = holding(filled(32000, 1, White));
        try {
            // At 45 degrees both sides become about 32001 * 0.7071, or 22629. Each is shorter than
            // the width already held, but together they make some 512 million pixels.
            buffer.rotate(45);
            QFAIL("rotated into a picture beyond the limits");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), imaging::InvalidPicture);
            QVERIFY(e.description().startsWith("Image too large ("));
        }
        QCOMPARE(buffer.width(), 32000);
        // NaN compares false with every number, so a plain range test on the angle could let it
        // through. It has to be refused as well.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, buffer.rotate(std::nan("")));
    }

    void newBlankImagesKeepTheirDepth_data() {
        QTest::addColumn<int>("depth");
        for (int depth : {1, 2, 4, 8, 24})
            QTest::newRow(qPrintable(QString::number(depth))) << depth;
    }
    void newBlankImagesKeepTheirDepth() {
        QFETCH(int, depth);
        ImagingBuffer buffer = holding(colourful(3, 3));
        buffer.newImage(depth, 30, 20, White);
        QCOMPARE(buffer.picture(), filled(30, 20, White));
        QCOMPARE(buffer.bitsPerPixel(), depth);
        // A white picture has a single colour, yet the depth asked for is reported until the
        // pixels change. Negated, it is all black and one bit is enough, whatever the depth was.
        buffer.negate();
        QCOMPARE(buffer.bitsPerPixel(), 1); // the pixels changed: counted again
    }

    void newBlankImagesNeedSensibleArguments_data() {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("number");
        QTest::newRow("depth 3") << 3 << 10 << 10 << ErrorNumber::InvalidCall;
        QTest::newRow("depth 32") << 32 << 10 << 10 << ErrorNumber::InvalidCall;
        QTest::newRow("no width") << 24 << 0 << 10 << ErrorNumber::InvalidCall;
        QTest::newRow("negative height") << 24 << 10 << -4 << ErrorNumber::InvalidCall;
        // Only one row, so the side length alone is too much. The next row has shorter sides but
        // 900 million pixels. Both report InvalidPicture, while senseless arguments report
        // InvalidCall.
        QTest::newRow("too wide") << 24 << 32768 << 1 << imaging::InvalidPicture;
        QTest::newRow("too many pixels") << 24 << 30000 << 30000 << imaging::InvalidPicture;
    }
    void newBlankImagesNeedSensibleArguments() {
        QFETCH(int, depth);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, number);
        ImagingBuffer buffer = holding(colourful(3, 3));
        try {
            buffer.newImage(depth, width, height, White);
            QFAIL("made a blank image");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), number);
        }
        // The arguments have to be checked before the old picture is given up.
        QCOMPARE(buffer.picture(), colourful(3, 3));
    }

    void drawScaledStretchesAndShrinks() {
        const ImagingBuffer source = holding(step(10, 8, 5, 0, 255));
        ImagingBuffer wide;
        wide.newImage(24, 20, 8, White);
        wide.drawScaled(source);
        QCOMPARE(wide.width(), 20);
        // The source edge at column 5 of 10 lands at column 10 of 20. Columns 9 and 10 are left
        // out because scaling may blend them.
        for (int x = 0; x < 9; ++x)
            QCOMPARE(wide.picture().pixel(x, 4), Black);
        for (int x = 11; x < 20; ++x)
            QCOMPARE(wide.picture().pixel(x, 4), White);

        QImage checker(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checker.setPixel(x, y, (x + y) % 2 ? White : Black);
        ImagingBuffer half;
        half.newImage(24, 4, 4, White);
        half.drawScaled(holding(checker));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                QVERIFY(std::abs(grey(half.picture(), x, y) - 128) <= 1);
    }

    void drawScaledIntoATwoColourImageStaysTwoColoured() {
        QImage lines = filled(40, 40, White);
        for (int i = 0; i < 40; ++i) {
            // Halved, row 13 falls into target row 6 and column 27 into target column 13. Each
            // shares its target pixel with a white neighbour, so plain averaging would turn the
            // lines grey, while a one-bit target must keep them black.
            lines.setPixel(i, 13, Black);
            lines.setPixel(27, i, Black);
        }
        ImagingBuffer target;
        target.newImage(1, 20, 20, White);
        target.drawScaled(holding(lines));
        QVERIFY(onlyBlackAndWhite(target.picture()));
        QCOMPARE(target.bitsPerPixel(), 1);
        QCOMPARE(target.picture().pixel(3, 6), Black);
        QCOMPARE(target.picture().pixel(13, 3), Black);
        QCOMPARE(target.picture().pixel(3, 3), White);

        // The same source in a 24-bit target must contain in-between colours, which shows that the
        // target's depth decides how the lines are scaled.
        ImagingBuffer colour;
        colour.newImage(24, 20, 20, White);
        colour.drawScaled(holding(lines));
        QVERIFY(!onlyBlackAndWhite(colour.picture()));
    }

    void drawScaledOfItselfAtItsOwnSizeChangesNothing() {
        ImagingBuffer buffer = holding(colourful(12, 9));
        // Source and target are one object here, so the source must not be overwritten while it is
        // still being read.
        buffer.drawScaled(buffer);
        QCOMPARE(buffer.picture(), colourful(12, 9));
    }

    void drawScaledNeedsASource() {
        ImagingBuffer target = holding(colourful(4, 4));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, target.drawScaled(ImagingBuffer()));
        QCOMPARE(target.picture(), colourful(4, 4));
    }

    void raisedOneBitImageFilteredThenReducedIsTwoColouredAgain() {
        QImage bw = filled(30, 30, White);
        // Draws a diagonal two pixels thick. The remainder keeps y inside the picture: for i = 29
        // the second pixel goes to row 0, not to row 30.
        for (int i = 0; i < 30; ++i)
            bw.setPixel(i, i, Black), bw.setPixel(i, (i + 1) % 30, Black);
        ImagingBuffer buffer = holding(bw);
        QCOMPARE(buffer.bitsPerPixel(), 1);
        buffer.setColorDepth(8);
        QCOMPARE(buffer.bitsPerPixel(), 8);
        buffer.blur();
        // The blur adds greys, so the depth of 8 set above no longer hides the count, and more
        // than two bits must be reported.
        QVERIFY(buffer.bitsPerPixel() > 2);
        buffer.reduceToTwoColors();
        QCOMPARE(buffer.bitsPerPixel(), 1);
        // (15, 15) lies on the diagonal and (5, 25) far from it, so the reduction must turn the
        // blurred line back to black and leave the background white.
        QCOMPARE(buffer.picture().pixel(15, 15), Black);
        QCOMPARE(buffer.picture().pixel(5, 25), White);
    }
};

GRAPHIZE_TEST_MAIN(ImagingFiltersTest)
#include "test_imaging_filters.moc"
