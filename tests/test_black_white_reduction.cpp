// The reduction to black and white on scanned pages: paper darkened by uneven light stays paper,
// specks smaller than the curve go, ink as thick as the curve stays.
#include "platform/imaging_buffer.h"
#include "support/image_checks.h"
#include "support/test_support.h"

#include <cmath>
#include <random>

namespace {

constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;
constexpr int Width = 480;
constexpr int Height = 360;

int curveRow(int x) {
    return 180 + int(std::lround(100 * std::sin(x / 60.0)));
}

// A scanned page: paper of 240 darkened by `shadow` levels towards the bottom right corner,
// grain, a 3-pixel curve of grey 70, a 3x3 blot of it, and single-pixel specks where `specks`.
QImage scannedPage(int shadow, bool specks) {
    QImage page(Width, Height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0, 6);
    const double diagonal = std::hypot(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool ink =
                std::abs(y - curveRow(x)) <= 1 || (x >= 40 && x < 43 && y >= 40 && y < 43);
            const double paper = 240 - shadow * std::hypot(x, y) / diagonal;
            const int v = std::clamp(int(std::lround((ink ? 70 : paper) + grain(random))), 0, 255);
            page.setPixel(x, y, qRgb(v, v, v));
        }
    if (specks)
        for (int y = 10; y < Height; y += 23)
            for (int x = 17; x < Width; x += 31)
                if (std::abs(y - curveRow(x)) > 4)
                    page.setPixel(x, y, qRgb(40, 40, 40));
    return page;
}

} // namespace

class BlackWhiteReductionTest : public QObject {
    Q_OBJECT
private slots:
    void scannedPagesKeepTheCurveAndDropPaperAndSpecks_data() {
        QTest::addColumn<int>("shadow");
        QTest::addColumn<bool>("specks");
        QTest::newRow("even light") << 0 << false;
        QTest::newRow("even light, specks") << 0 << true;
        QTest::newRow("corner 60 levels darker, specks") << 60 << true;
        QTest::newRow("corner 110 levels darker") << 110 << false;
    }
    void scannedPagesKeepTheCurveAndDropPaperAndSpecks() {
        QFETCH(int, shadow);
        QFETCH(bool, specks);
        const QImage page = scannedPage(shadow, specks);
        ImagingBuffer buffer;
        buffer.setPicture(page);
        buffer.reduceToTwoColors();
        const QImage bw = buffer.picture();
        QVERIFY(testing::onlyBlackAndWhite(bw));
        int wrongPaper = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const int fromCurve = std::abs(y - curveRow(x));
                if (fromCurve == 0)
                    QCOMPARE(bw.pixel(x, y), Black);
                const bool nearInk = fromCurve <= 3 || (x >= 38 && x < 45 && y >= 38 && y < 45);
                wrongPaper += !nearInk && bw.pixel(x, y) == Black;
            }
        // The blot is as thick as the curve: ink, not a speck.
        QCOMPARE(bw.pixel(41, 41), Black);
        // The darker corner, the grain and the specks are paper.
        QVERIFY2(wrongPaper == 0, qPrintable(QString::number(wrongPaper)));
    }
};

GRAPHIZE_TEST_MAIN(BlackWhiteReductionTest)
#include "test_black_white_reduction.moc"
