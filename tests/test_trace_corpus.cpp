// Both tracers on the generated corpus of plot kinds, traced as a user traces by default. The
// figures of every class are printed; what each class must reach is asserted.
#include "support/test_support.h"
#include "trace_corpus_figures.h"

using namespace testing::corpus;

class TraceCorpusTest : public QObject {
    Q_OBJECT
private slots:
    // A clean solid curve, drawn smooth and reduced to black and white, is taken whole by both
    // tracers, and neither leans to one side of it (the averaging tracer once sat a third of a
    // pixel high, its centres rounded down and the row it followed counted twice).
    void cleanCurvesAreTakenWholeAndCentred_data() {
        QTest::addColumn<bool>("smooth");
        QTest::newRow("TraceNew") << false;
        QTest::newRow("TraceSmooth") << true;
    }
    void cleanCurvesAreTakenWholeAndCentred() {
        QFETCH(bool, smooth);
        double signedError = 0;
        int signedCount = 0;
        for (const PlotSpec& spec : specs()) {
            if (spec.klass != QLatin1String("clean solid"))
                continue;
            const CorpusPlot plot = draw(spec);
            const QImage image = opened(plot.picture);
            const std::optional<QPoint> press = pressOn(image, plot.curves[0]);
            QVERIFY2(press, qPrintable(spec.name));
            const Figures f = measure(plot.curves[0], *press, trace(image, *press, smooth));
            const QString figures = QStringLiteral("%1: columns %2 %, within 1 px %3 %")
                                        .arg(spec.name)
                                        .arg(100 * f.captured, 0, 'f', 1)
                                        .arg(100 * f.within1, 0, 'f', 1);
            qInfo().noquote() << figures;
            QVERIFY2(f.captured >= 0.99 && f.within1 >= 0.99, qPrintable(figures));
            signedError += f.signedError;
            signedCount += f.signedCount;
        }
        QVERIFY(signedCount > 1000);
        const double mean = signedError / signedCount;
        QVERIFY2(std::fabs(mean) <= 0.05, qPrintable(QString::number(mean)));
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
