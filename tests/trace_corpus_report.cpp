// Traces every curve of the generated corpus as a user would by default (the picture reduced to
// black and white when it has grey or colour, one right-click a few pixels into the curve, the
// default tracer controls) with both tracers, and prints the figures by class: the share of the
// curve's columns captured, how many curves came out usable (90 % of the columns, 95 % of the
// points within 3 px), the shares of points within 3 px and 1 px of the drawn course and the mean
// signed row error. `--curves` adds a line for every curve.
#include "capture/tracer.h"
#include "fake_capture_host.h"
#include "platform/imaging_buffer.h"
#include "trace_corpus.h"

#include <QGuiApplication>
#include <QTextStream>
#include <map>

namespace corpus = testing::corpus;

namespace {

bool twoColoured(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x] & 0xFFFFFFu;
            if (p != 0 && p != 0xFFFFFFu)
                return false;
        }
    }
    return true;
}

// The picture as the tracers see it after the user's default answer to the black-and-white
// question.
QImage opened(const QImage& picture) {
    if (twoColoured(picture))
        return picture;
    ImagingBuffer buffer;
    buffer.setPicture(picture);
    buffer.reduceToTwoColors();
    return buffer.picture();
}

// The course's row at display column position xd (the mean of its samples in that column).
std::optional<double> courseRow(const corpus::TruthCurve& truth, double xd) {
    double sum = 0;
    int n = 0;
    for (const QPointF& p : truth.course)
        if (std::fabs(p.x() - xd) <= 0.07) {
            sum += p.y();
            ++n;
        }
    if (n == 0)
        return std::nullopt;
    return sum / n;
}

double distanceTo(const corpus::TruthCurve& truth, QPointF c) {
    double best = 1e9;
    for (const QPointF& s : truth.course)
        if (std::fabs(s.x() - c.x()) < std::min(best, 8.0))
            best = std::min(best, std::hypot(s.x() - c.x(), s.y() - c.y()));
    return best;
}

// Where the user presses: a few pixels into the curve, on a black pixel of it.
std::optional<QPoint> pressOn(const QImage& image, const corpus::TruthCurve& truth) {
    const int from = *truth.columns.begin() + 4;
    for (int x = from; x < from + 40; ++x) {
        const std::optional<double> row = courseRow(truth, x + 0.5);
        if (!row)
            continue;
        const int y = int(std::floor(*row));
        for (int d : {0, -1, 1})
            if (image.valid(x, y + d) && (image.pixel(x, y + d) & 0xFFFFFFu) == 0)
                return QPoint(x, y + d);
    }
    return std::nullopt;
}

struct Figures {
    double captured = 0;
    double within3 = 0;
    double within1 = 0;
    double signedError = 0;
    int signedCount = 0;
    bool usable() const { return captured >= 0.9 && within3 >= 0.95; }
};

Figures measure(const corpus::TruthCurve& truth, QPoint press,
                const std::vector<QPointF>& points) {
    Figures f;
    std::set<int> hit;
    int near3 = 0;
    int near1 = 0;
    for (const QPointF& p : points) {
        const QPointF c(p.x() + 0.5, p.y() + 0.5);
        const double d = distanceTo(truth, c);
        near3 += d <= 3;
        near1 += d <= 1;
        if (d <= 3) {
            if (truth.columns.count(int(p.x())))
                hit.insert(int(p.x()));
            if (const std::optional<double> row = courseRow(truth, c.x())) {
                f.signedError += c.y() - *row;
                ++f.signedCount;
            }
        }
    }
    const auto expected = std::count_if(truth.columns.begin(), truth.columns.end(),
                                        [&](int x) { return x >= press.x(); });
    f.captured = expected ? double(hit.size()) / double(expected) : 0;
    f.within3 = points.empty() ? 0 : double(near3) / double(points.size());
    f.within1 = points.empty() ? 0 : double(near1) / double(points.size());
    return f;
}

std::vector<QPointF> trace(const QImage& image, QPoint press, bool smooth) {
    testing::FakeCaptureHost host(image);
    const capture::TracerControl control;
    if (smooth)
        capture::TraceSmooth(host.targets(), float(press.x()), float(press.y()), control,
                             capture::TraceSettings{}, true);
    else
        capture::TraceNew(host.targets(), float(press.x()), float(press.y()), control,
                          capture::TraceSettings{}, true);
    return host.points;
}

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
    for (const corpus::PlotSpec& spec : corpus::specs()) {
        const corpus::CorpusPlot plot = corpus::draw(spec);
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
