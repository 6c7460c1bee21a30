// Both tracers on the generated corpus of plot kinds, traced as a user traces by default (one
// right-click a few pixels into each curve, the picture reduced to black and white). What each
// kind reaches is asserted: the share of its curves' columns captured, of points within 3 px and
// 1 px of the drawn course, and no lean to either side of it.
#include "support/test_support.h"
#include "trace_corpus_figures.h"

using namespace testing::corpus;

class TraceCorpusTest : public QObject {
    Q_OBJECT
private slots:
    // Clean solid curves are taken whole; dashed, dotted and dash-dot lines too, their gaps
    // crossed along the course (they stopped at the first gap once); a curve that leaves through
    // the frame ends there (the trace once ran on along the frame); scans (tilt, blur, grain,
    // uneven light, specks, some kept as JPEG) and JPEG copies of colour plots, reduced to black
    // and white by default. The averaging tracer once sat a third of a pixel high, its centres
    // rounded down and the row it followed counted twice.
    //
    // Not there yet: on scans the share within 3 px stops short of 99 % (where the tilted curve
    // meets the frame's right side the tracer follows the frame), and the averaging tracer
    // loses the thin orange curve of one JPEG plot where the red one crosses it near the press.
    void kindReachesItsFigures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<double>("captured");
        QTest::addColumn<double>("within3");
        QTest::addColumn<double>("within1");
        const QList<std::tuple<const char*, bool, double, double, double>> rows{
            {"clean solid", false, 0.99, 0.99, 0.95},
            {"clean solid", true, 0.99, 0.99, 0.95},
            {"dashed and dotted", false, 0.97, 0.99, 0.95},
            {"dashed and dotted", true, 0.97, 0.99, 0.95},
            {"leaving the frame", false, 0.97, 0.99, 0.95},
            {"leaving the frame", true, 0.97, 0.99, 0.95},
            {"simulated scans", false, 0.97, 0.98, 0.95},
            {"simulated scans", true, 0.97, 0.98, 0.95},
            {"JPEG", false, 0.97, 0.99, 0.95},
            {"JPEG", true, 0.9, 0.9, 0.9}};
        for (const auto& [kind, smooth, captured, within3, within1] : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                QLatin1String(kind),
                smooth ? QStringLiteral("TraceSmooth") : QStringLiteral("TraceNew"))))
                << QString::fromLatin1(kind) << smooth << captured << within3 << within1;
    }
    void kindReachesItsFigures() {
        QFETCH(QString, kind);
        QFETCH(bool, smooth);
        QFETCH(double, captured);
        QFETCH(double, within3);
        QFETCH(double, within1);
        Figures total;
        int curves = 0;
        for (const PlotRecipe& recipe : recipes()) {
            if (recipe.klass != kind)
                continue;
            const CorpusPlot plot = draw(recipe);
            const QImage image = opened(plot.picture);
            for (const TruthCurve& curve : plot.curves) {
                const std::optional<QPoint> press = pressOn(image, curve);
                QVERIFY2(press, qPrintable(recipe.name));
                const Figures f = measure(curve, *press, trace(image, *press, smooth));
                qInfo().noquote() << QStringLiteral("%1: columns %2 %, within 1 px %3 %")
                                         .arg(recipe.name)
                                         .arg(100 * f.captured, 0, 'f', 1)
                                         .arg(100 * f.within1, 0, 'f', 1);
                total.captured += f.captured;
                total.within3 += f.within3;
                total.within1 += f.within1;
                total.signedError += f.signedError;
                total.signedCount += f.signedCount;
                ++curves;
            }
        }
        QVERIFY(curves > 0 && total.signedCount > 100 * curves);
        const double meanSigned = total.signedError / total.signedCount;
        const QString figures = QStringLiteral("%1 curves: columns %2 %, within 3 px %3 %, within "
                                               "1 px %4 %, mean signed row error %5 px")
                                    .arg(curves)
                                    .arg(100 * total.captured / curves, 0, 'f', 1)
                                    .arg(100 * total.within3 / curves, 0, 'f', 1)
                                    .arg(100 * total.within1 / curves, 0, 'f', 1)
                                    .arg(meanSigned, 0, 'f', 3);
        qInfo().noquote() << figures;
        QVERIFY2(total.captured / curves >= captured, qPrintable(figures));
        QVERIFY2(total.within3 / curves >= within3, qPrintable(figures));
        QVERIFY2(total.within1 / curves >= within1, qPrintable(figures));
        QVERIFY2(std::fabs(meanSigned) <= 0.05, qPrintable(figures));
    }
};

GRAPHIZE_TEST_MAIN(TraceCorpusTest)
#include "test_trace_corpus.moc"
