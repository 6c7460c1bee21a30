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
};

GRAPHIZE_TEST_MAIN(TraceCorpusTest)
#include "test_trace_corpus.moc"
