// Draw and erase strokes: the black stroke of the block size that a trace then follows, the
// white squares with their eraser outline, and the button rules.
#include "capture/draw_erase.h"
#include "capture/tracer.h"
#include "fake_capture_host.h"
#include "support/test_support.h"

using testing::FakeCaptureHost;

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
const QRgb White = qRgb(255, 255, 255);
const QRgb BlackRgb = qRgb(0, 0, 0);

int blackInColumn(const QImage& image, int x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += (image.pixel(x, y) & 0xFFFFFFu) == 0;
    return n;
}

int countBlack(const QImage& image) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += blackInColumn(image, x);
    return n;
}

} // namespace

class DrawEraseTest : public QObject {
    Q_OBJECT
private slots:
    void strokeStartsAtTheRoundedPosition_data() {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QPoint>("stroke");
        QTest::newRow("whole") << QPointF(10, 12) << QPoint(10, 12);
        QTest::newRow("halves to even") << QPointF(10.5, 11.5) << QPoint(10, 12);
        QTest::newRow("nearest") << QPointF(3.4, 7.6) << QPoint(3, 8);
    }
    void strokeStartsAtTheRoundedPosition() {
        QFETCH(QPointF, press);
        QFETCH(QPoint, stroke);
        capture::StrokeState state;
        capture::StrokeStart(state, float(press.x()), float(press.y()));
        QCOMPARE(QPoint(state.StrokeX, state.StrokeY), stroke);
    }

    void drawnStrokeMendsACurveForTheTrace() {
        // A curve on row 20 broken between columns 10 and 40.
        QImage image = testing::whiteImage(60, 40);
        testing::blackRow(image, 20, 0, 9);
        testing::blackRow(image, 20, 41, 59);
        FakeCaptureHost host(image);
        host.persistentDrawing = true;
        capture::StrokeState stroke;
        capture::StrokeStart(stroke, 10, 20);
        capture::DrawEraseMove(host, stroke, LeftButton, 25, 20, 4, false);
        capture::DrawEraseMove(host, stroke, LeftButton, 40, 20, 4, false);
        QCOMPARE(QPoint(stroke.StrokeX, stroke.StrokeY), QPoint(40, 20));
        // Four pixels wide across the stroke, and part of the image.
        QCOMPARE(blackInColumn(host.display(), 25), 4);
        QCOMPARE(blackInColumn(host.image(), 25), 4);

        capture::TraceNew(host.targets(), 0, 20, capture::TracerControl{}, capture::TraceSettings{},
                          true);
        // Every column but the last is captured, across the mended part.
        QCOMPARE(host.points.size(), std::size_t(59));
        QCOMPARE(host.points.back().x(), 58.0);
    }

    void movesByButton_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("tracing");
        QTest::addColumn<int>("blackPixels");
        QTest::addColumn<bool>("moved");
        // On a white image: a draw leaves a 3-wide stroke over columns 9..21 (square pen ends), an
        // erase only its black outline (the ring of 9 x 9 around (20, 10)).
        QTest::newRow("left: draw") << LeftButton << false << 3 * 13 << true;
        QTest::newRow("right: erase") << RightButton << false << 4 * 8 << true;
        QTest::newRow("both buttons: nothing") << (LeftButton | RightButton) << false << 0 << false;
        QTest::newRow("no button: nothing") << 0 << false << 0 << false;
        QTest::newRow("middle: nothing") << 4 << false << 0 << false;
        QTest::newRow("left while tracing: nothing") << LeftButton << true << 0 << false;
    }
    void movesByButton() {
        QFETCH(int, button);
        QFETCH(bool, tracing);
        QFETCH(int, blackPixels);
        QFETCH(bool, moved);
        FakeCaptureHost host(testing::whiteImage(40, 30));
        capture::StrokeState stroke;
        capture::StrokeStart(stroke, 10, 10);
        capture::DrawEraseMove(host, stroke, button, 20, 10, 3, tracing);
        QCOMPARE(countBlack(host.display()), blackPixels);
        QCOMPARE(QPoint(stroke.StrokeX, stroke.StrokeY), moved ? QPoint(20, 10) : QPoint(10, 10));
    }

    void erasedSquaresAndNoOutlineAfterRelease() {
        // A black curve on row 20; the eraser (size 3) at (20, 20), then at (30, 20), released.
        QImage image = testing::whiteImage(40, 40);
        testing::blackRow(image, 20, 0, 39);
        FakeCaptureHost host(image);
        capture::StrokeState stroke;
        capture::StrokeStart(stroke, 20, 20);

        capture::EraseStroke(host, stroke, 20, 20, 3);
        // White 17..23 each way, the black outline on the ring at 16 and 24.
        for (int x = 17; x <= 23; ++x)
            QCOMPARE(host.pixel(x, 20), White);
        for (int i = 16; i <= 24; ++i) {
            QCOMPARE(host.pixel(i, 16), BlackRgb);
            QCOMPARE(host.pixel(i, 24), BlackRgb);
            QCOMPARE(host.pixel(16, i), BlackRgb);
            QCOMPARE(host.pixel(24, i), BlackRgb);
        }

        capture::EraseStroke(host, stroke, 30, 20, 3);
        capture::RemoveEraserOutline(host, stroke, 3);
        // The outlines were painted white again, taking the curve's pixels on them along;
        // column 25 lies between the two squares and keeps its pixel.
        for (int x = 0; x < 40; ++x) {
            const bool erased = (x >= 16 && x <= 24) || (x >= 26 && x <= 34);
            QCOMPARE(host.pixel(x, 20), erased ? White : BlackRgb);
        }
        QCOMPARE(countBlack(host.display()), 40 - 18);
        QCOMPARE(QPoint(stroke.StrokeX, stroke.StrokeY), QPoint(30, 20));
    }

    void eraserCornersRoundedEach() {
        FakeCaptureHost host(testing::whiteImage(40, 40));
        capture::StrokeState stroke;
        capture::StrokeStart(stroke, 20.5f, 20.5f);
        QCOMPARE(QPoint(stroke.StrokeX, stroke.StrokeY), QPoint(20, 20));
        // 20.5 - 2 = 18.5 rounds to 18, 20.5 + 2 = 22.5 to 22; the outline 17.5 -> 18 and
        // 23.5 -> 24 (halves to even), so the ring's left and top edges fall on the square.
        capture::EraseStroke(host, stroke, 20.5f, 20.5f, 2);
        QCOMPARE(host.pixel(18, 20), BlackRgb);
        QCOMPARE(host.pixel(24, 20), BlackRgb);
        QCOMPARE(host.pixel(19, 20), White);
        QCOMPARE(host.pixel(23, 20), White);
        QCOMPARE(host.pixel(17, 20), White);
    }
};

GRAPHIZE_TEST_MAIN(DrawEraseTest)
#include "test_draw_erase.moc"
