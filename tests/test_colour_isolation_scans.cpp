// Picking a curve by its colour on the pictures people bring: a scan whose paper darkens towards
// one side, a PDF page drawn at 300 dpi with thick strokes crossing, a JPEG copy with its ringing.
#include "image/colour_isolation.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <random>

using colour::CurveColour;

namespace {

const QRgb Red = qRgb(214, 39, 40);
const QRgb Blue = qRgb(31, 119, 180);
const QRgb Green = qRgb(44, 160, 44);
const QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = 0xFF000000u;

constexpr int Width = 320;
constexpr int Height = 200;

double redRow(double x) {
    return 100 + 50 * std::sin(x / 45.0);
}

void drawCurve(QPainter& painter, QRgb colour, double width, double (*row)(double)) {
    QPainterPath path;
    path.moveTo(0, row(0));
    for (double x = 1; x <= Width; x += 1)
        path.lineTo(x, row(x));
    painter.setPen(QPen(QColor::fromRgb(colour), width));
    painter.drawPath(path);
}

// The red curve and a blue one, smooth, on white.
QImage plot(double penWidth) {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCurve(painter, Blue, penWidth, [](double x) { return 60 + 0.4 * x; });
    drawCurve(painter, Red, penWidth, redRow);
    return image;
}

// How many black pixels of kept lie farther than reach from the red curve's course (across it).
int blackAwayFromRed(const QImage& kept, double reach) {
    int away = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x) {
            const double slope = (redRow(x + 1) - redRow(x)) / 1.0;
            const double across =
                std::fabs(y + 0.5 - redRow(x + 0.5)) / std::sqrt(1 + slope * slope);
            away += kept.pixel(x, y) == Black && across > reach;
        }
    return away;
}

} // namespace

class ColourIsolationScansTest : public QObject {
    Q_OBJECT
private slots:
    // Paper darkened towards the right, as under a scanner's lid, with grain: at the tolerance
    // the manual suggests for scans the curve is kept and the darker paper is not.
    void darkerPaperIsNotTheCurve_data() {
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<int>("shadow");
        QTest::newRow("default tolerance, shadow 40") << colour::DefaultTolerance << 40;
        QTest::newRow("tolerance 100, shadow 40") << 100 << 40;
        QTest::newRow("tolerance 100, shadow 70") << 100 << 70;
    }
    void darkerPaperIsNotTheCurve() {
        QFETCH(int, tolerance);
        QFETCH(int, shadow);
        QImage scan = plot(3);
        std::mt19937 random(3);
        std::normal_distribution<double> grain(0, 4);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const QRgb p = scan.pixel(x, y);
                const double light = 1 - shadow / 255.0 * x / Width;
                const auto level = [&](int v, double tint) {
                    return std::clamp(int(std::lround(v * light * tint + grain(random))), 0, 255);
                };
                scan.setPixel(
                    x, y, qRgb(level(qRed(p), 1), level(qGreen(p), 0.98), level(qBlue(p), 0.94)));
            }
        const QImage kept = colour::isolateCurve(scan, CurveColour{Red, White, tolerance});
        for (int x = 2; x < Width - 2; ++x)
            QVERIFY2(kept.pixel(x, int(redRow(x + 0.5))) == Black,
                     qPrintable(QStringLiteral("column %1 lost").arg(x)));
        QCOMPARE(blackAwayFromRed(kept, 4), 0);
    }

    // A thick red stroke, as a PDF page drawn at 300 dpi gives it, with two strokes as thick
    // drawn over it: the crossings are filled across the whole stroke, with no white sliver.
    void thickCrossingsAreFilled() {
        QImage page(Width, Height, QImage::Format_RGB32);
        page.fill(White);
        {
            QPainter painter(&page);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor::fromRgb(Red), 8, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(0, 100.3), QPointF(Width, 96.7));
            painter.setPen(QPen(QColor::fromRgb(Blue), 8, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(80, 0), QPointF(130, Height));
            painter.setPen(QPen(QColor::fromRgb(Green), 8, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(250, 0), QPointF(190, Height));
        }
        const QImage kept = colour::isolateCurve(page, CurveColour{Red, White, 50});
        for (int x = 0; x < Width; ++x) {
            const double centre = 100.3 - 3.6 * (x + 0.5) / Width;
            for (int y = int(centre) - 2; y <= int(centre) + 2; ++y)
                QVERIFY2(kept.pixel(x, y) == Black,
                         qPrintable(QStringLiteral("white at %1, %2").arg(x).arg(y)));
        }
    }

    // A JPEG copy at the tolerance the manual suggests for JPEG files: the ringing beside the
    // line leaves no second line nor specks, and the line is whole.
    void jpegRingingIsNotASecondLine_data() {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("quality 65, tolerance 100") << 65 << 100;
        QTest::newRow("quality 60, tolerance 100") << 60 << 100;
        QTest::newRow("quality 70, tolerance 100") << 70 << 100;
    }
    void jpegRingingIsNotASecondLine() {
        QFETCH(int, quality);
        QFETCH(int, tolerance);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        plot(1.5).save(&buffer, "JPEG", quality);
        const QImage copy = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
        const QImage kept = colour::isolateCurve(copy, CurveColour{Red, White, tolerance});
        for (int x = 2; x < Width - 2; ++x) {
            bool onCourse = false;
            for (int y = int(redRow(x + 0.5)) - 2; y <= int(redRow(x + 0.5)) + 2; ++y)
                onCourse = onCourse || kept.pixel(x, y) == Black;
            QVERIFY2(onCourse, qPrintable(QStringLiteral("column %1 lost").arg(x)));
        }
        QCOMPARE(blackAwayFromRed(kept, 3), 0);
    }
};

GRAPHIZE_TEST_MAIN(ColourIsolationScansTest)
#include "test_colour_isolation_scans.moc"
