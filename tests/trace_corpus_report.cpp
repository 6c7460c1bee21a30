// Traces every curve of the generated corpus as a user would by default (the picture reduced to
// black and white when it has grey or colour, one right-click a few pixels into the curve, the
// default tracer controls) with both tracers, and prints the figures by class: the share of the
// curve's columns captured, how many curves came out usable (90 % of the columns, 95 % of the
// points within 3 px), the shares of points within 3 px and 1 px of the drawn course and the mean
// signed row error. `--curves` adds a line for every curve.
#include "trace_corpus_figures.h"

#include <QGuiApplication>
#include <QTextStream>
#include <map>

namespace {

using namespace testing::corpus;

struct ClassTotals {
    int curves = 0;
    int usable = 0;
    double captured = 0;
    double within3 = 0;
    double within1 = 0;
    double signedError = 0;
    int signedCount = 0;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const bool perCurve = app.arguments().contains(QStringLiteral("--curves"));
    QTextStream out(stdout);
    std::map<std::pair<QString, bool>, ClassTotals> totals;
    std::vector<QString> order;
    for (const PlotRecipe& recipe : recipes()) {
        const CorpusPlot plot = draw(recipe);
        if (std::find(order.begin(), order.end(), plot.klass) == order.end())
            order.push_back(plot.klass);
        const QImage image = opened(plot.picture);
        if (!qEnvironmentVariableIsEmpty("CORPUS_DUMP")) {
            plot.picture.save(qEnvironmentVariable("CORPUS_DUMP") + "/" + plot.name + ".png");
            image.save(qEnvironmentVariable("CORPUS_DUMP") + "/" + plot.name + " bw.png");
        }
        for (std::size_t i = 0; i < plot.curves.size(); ++i) {
            const std::optional<QPoint> press = pressOn(image, plot.curves[i]);
            for (bool smooth : {false, true}) {
                Figures f;
                if (press)
                    f = measure(plot.curves[i], *press, trace(image, *press, smooth));
                ClassTotals& t = totals[{plot.klass, smooth}];
                ++t.curves;
                t.usable += f.usable();
                t.captured += f.captured;
                t.within3 += f.within3;
                t.within1 += f.within1;
                t.signedError += f.signedError;
                t.signedCount += f.signedCount;
                if (perCurve)
                    out << QStringLiteral("%1 | %2 #%3 | %4 | %5 | %6 % | %7 % | %8 %\n")
                               .arg(plot.klass, plot.name)
                               .arg(i)
                               .arg(smooth ? "TraceSmooth" : "TraceNew")
                               .arg(press ? "pressed" : "no ink to press on")
                               .arg(100 * f.captured, 0, 'f', 1)
                               .arg(100 * f.within3, 0, 'f', 1)
                               .arg(100 * f.within1, 0, 'f', 1);
            }
        }
    }
    out << "| class | tracer | curves | columns captured | usable | within 3 px | within 1 px | "
           "mean signed row error |\n|---|---|---|---|---|---|---|---|\n";
    for (const QString& klass : order)
        for (bool smooth : {false, true}) {
            const ClassTotals& t = totals[{klass, smooth}];
            out << QStringLiteral("| %1 | %2 | %3 | %4 % | %5 | %6 % | %7 % | %8 px |\n")
                       .arg(klass, smooth ? "TraceSmooth" : "TraceNew")
                       .arg(t.curves)
                       .arg(100 * t.captured / t.curves, 0, 'f', 1)
                       .arg(t.usable)
                       .arg(100 * t.within3 / t.curves, 0, 'f', 1)
                       .arg(100 * t.within1 / t.curves, 0, 'f', 1)
                       .arg(t.signedCount ? t.signedError / t.signedCount : 0.0, 0, 'f', 3);
        }
    return 0;
}
