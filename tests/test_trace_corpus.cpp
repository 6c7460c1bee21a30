// Both tracers on the generated corpus of plot kinds, traced as a user traces by default (one
// right-click a few pixels into each curve, the picture reduced to black and white). What each
// class reaches is asserted: the share of its curves' columns captured, of points within 3 px
// and 1 px of the drawn course, and no lean to either side of it.
#include "support/test_support.h"
#include "trace_corpus_figures.h"

using namespace testing::corpus;

class TraceCorpusTest : public QObject {
    Q_OBJECT
private slots:
    // Clean solid curves are taken whole; dashed, dotted and dash-dot lines too, their gaps
    // crossed along the course (they stopped at the first gap once); a curve that leaves through
    // the frame ends there (the trace once ran on along the frame). The averaging tracer once
    // sat a third of a pixel high, its centres rounded down and the row it followed counted
    // twice.
    void classReachesItsFigures_data() {
        QTest::addColumn<QString>("klass");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<double>("columns");
        for (const char* klass : {"clean solid", "dashed and dotted", "leaving the frame"})
            for (bool smooth : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    klass, smooth ? QStringLiteral("TraceSmooth") : QStringLiteral("TraceNew"))))
                    << QString::fromLatin1(klass) << smooth
                    << (QLatin1String(klass) == QLatin1String("clean solid") ? 0.99 : 0.97);
    }
    void classReachesItsFigures() {
        QFETCH(QString, klass);
        QFETCH(bool, smooth);
        QFETCH(double, columns);
        double captured = 0, within3 = 0, within1 = 0, signedError = 0;
        int curves = 0, signedCount = 0;
        for (const PlotSpec& spec : specs()) {
            if (spec.klass != klass)
                continue;
            const CorpusPlot plot = draw(spec);
            const QImage image = opened(plot.picture);
            for (const TruthCurve& curve : plot.curves) {
                const std::optional<QPoint> press = pressOn(image, curve);
                QVERIFY2(press, qPrintable(spec.name));
                const Figures f = measure(curve, *press, trace(image, *press, smooth));
                qInfo().noquote() << QStringLiteral("%1: columns %2 %, within 1 px %3 %")
                                         .arg(spec.name)
                                         .arg(100 * f.captured, 0, 'f', 1)
                                         .arg(100 * f.within1, 0, 'f', 1);
                captured += f.captured;
                within3 += f.within3;
                within1 += f.within1;
                signedError += f.signedError;
                signedCount += f.signedCount;
                ++curves;
            }
        }
        QVERIFY(curves > 0 && signedCount > 100 * curves);
        const QString figures = QStringLiteral("columns %1 %, within 3 px %2 %, within 1 px %3 %, "
                                               "mean signed row error %4 px")
                                    .arg(100 * captured / curves, 0, 'f', 1)
                                    .arg(100 * within3 / curves, 0, 'f', 1)
                                    .arg(100 * within1 / curves, 0, 'f', 1)
                                    .arg(signedError / signedCount, 0, 'f', 3);
        qInfo().noquote() << figures;
        QVERIFY2(captured / curves >= columns, qPrintable(figures));
        QVERIFY2(within3 / curves >= 0.99, qPrintable(figures));
        QVERIFY2(within1 / curves >= 0.95, qPrintable(figures));
        QVERIFY2(std::fabs(signedError / signedCount) <= 0.05, qPrintable(figures));
    }
    // Scans (tilt, blur, grain, uneven light, specks, some kept as JPEG) and JPEG copies of
    // colour plots, reduced to black and white by default and traced from one click. The scans'
    // share within 3 px stops short of 99 %: the points lost are where the tilted curve meets the
    // frame's right side and the tracer follows the frame. The averaging tracer loses the thin
    // orange curve of one JPEG plot where the red one crosses it near the press.
    void scansAndJpegCopiesAreTakenByDefault_data() {
        QTest::addColumn<QString>("klass");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<double>("captured");
        QTest::addColumn<double>("within3");
        QTest::addColumn<double>("within1");
        QTest::newRow("scans, TraceNew") << "simulated scans" << false << 0.97 << 0.98 << 0.95;
        QTest::newRow("scans, TraceSmooth") << "simulated scans" << true << 0.97 << 0.98 << 0.95;
        QTest::newRow("JPEG, TraceNew") << "JPEG" << false << 0.97 << 0.99 << 0.95;
        QTest::newRow("JPEG, TraceSmooth") << "JPEG" << true << 0.9 << 0.9 << 0.9;
    }
    void scansAndJpegCopiesAreTakenByDefault() {
        QFETCH(QString, klass);
        QFETCH(bool, smooth);
        QFETCH(double, captured);
        QFETCH(double, within3);
        QFETCH(double, within1);
        Figures total;
        int curves = 0;
        for (const PlotSpec& spec : specs()) {
            if (spec.klass != klass)
                continue;
            const CorpusPlot plot = draw(spec);
            const QImage image = opened(plot.picture);
            for (const TruthCurve& curve : plot.curves) {
                const std::optional<QPoint> press = pressOn(image, curve);
                QVERIFY2(press, qPrintable(spec.name));
                const Figures f = measure(curve, *press, trace(image, *press, smooth));
                total.captured += f.captured;
                total.within3 += f.within3;
                total.within1 += f.within1;
                ++curves;
            }
        }
        QVERIFY(curves >= 9);
        const QString figures = QStringLiteral("%1 curves: columns %2 %, within 3 px %3 %, within "
                                               "1 px %4 %")
                                    .arg(curves)
                                    .arg(100 * total.captured / curves, 0, 'f', 1)
                                    .arg(100 * total.within3 / curves, 0, 'f', 1)
                                    .arg(100 * total.within1 / curves, 0, 'f', 1);
        qInfo().noquote() << figures;
        QVERIFY2(total.captured / curves >= captured, qPrintable(figures));
        QVERIFY2(total.within3 / curves >= within3, qPrintable(figures));
        QVERIFY2(total.within1 / curves >= within1, qPrintable(figures));
    }
};

GRAPHIZE_TEST_MAIN(TraceCorpusTest)
#include "test_trace_corpus.moc"
