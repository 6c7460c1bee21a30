#pragma once

// A corpus of plots of the kinds people bring, drawn here with known curves: dashed and dotted
// lines, markers on the line, JPEG copies, simulated scans, thin crossing curves, a curve hidden
// under two others, curves that leave through the frame. Each plot is drawn smooth (anti-aliased,
// in colour where the class has colour) as a plotting program would, and comes with the exact
// course of the curves to trace, so a trace can be measured against the truth after the same
// reduction to black and white the user is offered when opening it.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

namespace testing::corpus {

// The course of one curve in display coordinates (pixel i spans i..i+1), densely sampled, and
// the columns a trace of it is to capture: those where its course lies inside the frame, up to
// where it first leaves it.
struct TruthCurve {
    std::vector<QPointF> course;
    std::set<int> columns;
};

struct CorpusPlot {
    QString klass;
    QString name;
    QImage picture;
    QRect frame;
    // The curves to trace, each from a press a few pixels into it.
    std::vector<TruthCurve> curves;
};

// How one curve is drawn: its function (data units, x and y in 0..10), pen and markers.
struct CurveStyle {
    explicit CurveStyle(std::function<double(double)> curve) : f(std::move(curve)) {}
    std::function<double(double)> f;
    QColor colour = Qt::black;
    double width = 1.5;
    // Dash pattern in units of the pen width (Qt's convention); empty: solid.
    QVector<qreal> dashes;
    Qt::PenCapStyle cap = Qt::FlatCap;
    // Marker: 0 none, 'o' circle, 's' square, '^' triangle, 'D' diamond; every markerStep in x.
    char marker = 0;
    double markerSize = 8;
    double markerStep = 1;
    bool markerOpen = false;
};

// What happens to the drawn page before it is opened: the simulated scan and the JPEG copy.
struct PageTreatment {
    double tiltDegrees = 0;
    double blur = 0;
    double noise = 0;
    // Paper darkening towards the bottom right corner (0: even light), in grey levels.
    double unevenLight = 0;
    int speckles = 0;
    int jpegQuality = 0;
};

struct PlotRecipe {
    QString klass;
    QString name;
    std::vector<CurveStyle> curves;
    // Which of the curves are to be traced (the others only lie across them).
    std::vector<int> traced;
    bool grid = false;
    PageTreatment treatment;
    unsigned seed = 1;
};

inline constexpr QSize PageSize{640, 480};
inline const QRect Frame{70, 30, 540, 400};

inline double displayX(double x) {
    return Frame.left() + x / 10.0 * Frame.width();
}
inline double dataX(double xd) {
    return (xd - Frame.left()) / Frame.width() * 10.0;
}
inline double displayY(double y) {
    return Frame.top() + Frame.height() - y / 10.0 * Frame.height();
}

namespace detail {

inline QPainterPath markerPath(char marker, double size) {
    QPainterPath path;
    const double r = size / 2;
    switch (marker) {
    case 'o':
        path.addEllipse(QPointF(0, 0), r, r);
        break;
    case 's':
        path.addRect(QRectF(-r, -r, size, size));
        break;
    case '^':
        path.moveTo(0, -r);
        path.lineTo(r, r);
        path.lineTo(-r, r);
        path.closeSubpath();
        break;
    case 'D':
        path.moveTo(0, -r);
        path.lineTo(r, 0);
        path.lineTo(0, r);
        path.lineTo(-r, 0);
        path.closeSubpath();
        break;
    default:
        break;
    }
    return path;
}

inline void drawAxes(QPainter& painter, bool grid) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (grid) {
        painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0.8));
        for (int k = 1; k < 10; ++k) {
            painter.drawLine(QPointF(displayX(k), Frame.top()),
                             QPointF(displayX(k), Frame.bottom()));
            painter.drawLine(QPointF(Frame.left(), displayY(k)),
                             QPointF(Frame.right(), displayY(k)));
        }
    }
    // The frame as a plotting program strokes it: a little over a pixel wide, off the pixel grid.
    painter.setPen(QPen(Qt::black, 1.1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(Frame).adjusted(0.2, 0.2, -0.2, -0.2));
    for (int k = 0; k <= 10; k += 2) {
        painter.drawLine(QPointF(displayX(k), Frame.bottom() + 1),
                         QPointF(displayX(k), Frame.bottom() + 5));
        painter.drawLine(QPointF(Frame.left() - 5, displayY(k)),
                         QPointF(Frame.left(), displayY(k)));
        painter.drawText(QRectF(displayX(k) - 20, Frame.bottom() + 7, 40, 16), Qt::AlignCenter,
                         QString::number(k));
        painter.drawText(QRectF(Frame.left() - 40, displayY(k) - 8, 32, 16),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(k));
    }
}

inline void drawCurve(QPainter& painter, const CurveStyle& style) {
    painter.save();
    painter.setClipRect(Frame);
    QPen pen(style.colour, style.width, Qt::SolidLine, style.cap, Qt::RoundJoin);
    if (!style.dashes.isEmpty())
        pen.setDashPattern(style.dashes);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    for (double xd = Frame.left(); xd <= Frame.right(); xd += 0.5) {
        const QPointF p(xd, displayY(style.f(dataX(xd))));
        if (path.elementCount() == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    painter.drawPath(path);
    if (style.marker) {
        painter.setPen(QPen(style.colour, 1.2));
        painter.setBrush(style.markerOpen ? QBrush(Qt::white) : QBrush(style.colour));
        const QPainterPath marker = markerPath(style.marker, style.markerSize);
        for (double x = style.markerStep / 2; x < 10; x += style.markerStep)
            painter.drawPath(marker.translated(displayX(x), displayY(style.f(x))));
    }
    painter.restore();
}

// A small separable box blur, applied `passes` times (three passes approach a Gaussian).
inline QImage blurred(const QImage& image, double sigma) {
    const int radius = std::max(1, int(std::lround(sigma)));
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    const int w = out.width();
    const int h = out.height();
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const QImage in = out.copy();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int r = 0, g = 0, b = 0, n = 0;
                    for (int k = -radius; k <= radius; ++k) {
                        const int sx = horizontal ? std::clamp(x + k, 0, w - 1) : x;
                        const int sy = horizontal ? y : std::clamp(y + k, 0, h - 1);
                        const QRgb p = in.pixel(sx, sy);
                        r += qRed(p);
                        g += qGreen(p);
                        b += qBlue(p);
                        ++n;
                    }
                    out.setPixel(x, y, qRgb(r / n, g / n, b / n));
                }
        }
    }
    return out;
}

inline QImage treated(const QImage& page, const PageTreatment& t, unsigned seed) {
    QImage image = page;
    if (t.tiltDegrees != 0) {
        QImage tilted(page.size(), QImage::Format_RGB32);
        tilted.fill(Qt::white);
        QPainter painter(&tilted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.translate(page.width() / 2.0, page.height() / 2.0);
        painter.rotate(t.tiltDegrees);
        painter.translate(-page.width() / 2.0, -page.height() / 2.0);
        painter.drawImage(0, 0, page);
        painter.end();
        image = tilted;
    }
    if (t.blur > 0)
        image = blurred(image, t.blur);
    std::mt19937 random(seed);
    if (t.noise > 0 || t.unevenLight > 0) {
        std::normal_distribution<double> grain(0, t.noise > 0 ? t.noise : 1);
        const double diagonal = std::hypot(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const double shade = t.unevenLight * std::hypot(x, y) / diagonal;
                const double g = t.noise > 0 ? grain(random) : 0;
                const QRgb p = image.pixel(x, y);
                const auto level = [&](int v) {
                    return std::clamp(int(std::lround(v * (1 - shade / 255.0) + g)), 0, 255);
                };
                image.setPixel(x, y, qRgb(level(qRed(p)), level(qGreen(p)), level(qBlue(p))));
            }
    }
    if (t.speckles > 0) {
        std::uniform_int_distribution<int> column(0, image.width() - 2);
        std::uniform_int_distribution<int> rowOf(0, image.height() - 2);
        std::uniform_int_distribution<int> grey(0, 90);
        for (int k = 0; k < t.speckles; ++k) {
            const int x = column(random);
            const int y = rowOf(random);
            const int g = grey(random);
            image.setPixel(x, y, qRgb(g, g, g));
            if (k % 3 == 0)
                image.setPixel(x + 1, y, qRgb(g, g, g));
        }
    }
    if (t.jpegQuality > 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", t.jpegQuality);
        image = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

// The curve's course, moved as the page was tilted about its centre.
inline TruthCurve truthOf(const CurveStyle& style, const PageTreatment& t) {
    QTransform tilt;
    tilt.translate(PageSize.width() / 2.0, PageSize.height() / 2.0);
    tilt.rotate(t.tiltDegrees);
    tilt.translate(-PageSize.width() / 2.0, -PageSize.height() / 2.0);
    TruthCurve truth;
    bool left = false;
    for (double xd = Frame.left() + 1; xd <= Frame.right() - 1; xd += 0.125) {
        const QPointF flat(xd, displayY(style.f(dataX(xd))));
        const bool inside = flat.y() > Frame.top() + 1 && flat.y() < Frame.bottom() - 1;
        if (!inside)
            left = !truth.course.empty();
        if (!inside)
            continue;
        if (left)
            break;
        const QPointF p = tilt.map(flat);
        truth.course.push_back(p);
        truth.columns.insert(int(std::floor(p.x())));
    }
    return truth;
}

} // namespace detail

inline CorpusPlot draw(const PlotRecipe& recipe) {
    QImage page(PageSize, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        detail::drawAxes(painter, recipe.grid);
        for (const CurveStyle& c : recipe.curves)
            detail::drawCurve(painter, c);
    }
    CorpusPlot plot{
        recipe.klass, recipe.name, detail::treated(page, recipe.treatment, recipe.seed), Frame, {}};
    for (int i : recipe.traced)
        plot.curves.push_back(detail::truthOf(recipe.curves[std::size_t(i)], recipe.treatment));
    return plot;
}

// The curve functions the corpus draws, in data units on 0..10.
namespace shapes {
inline double wave(double x) {
    return 5 + 3 * std::sin(x * 0.8);
}
inline double rise(double x) {
    return 1 + 8 / (1 + std::exp(-(x - 5) * 2.2));
}
inline double decay(double x) {
    return 1 + 8 * std::exp(-x / 2.5);
}
inline double bend(double x) {
    return 2 + 0.25 * (x - 4) * (x - 4);
}
} // namespace shapes

inline std::vector<PlotRecipe> recipes() {
    using namespace shapes;
    std::vector<PlotRecipe> all;
    const std::vector<std::pair<QString, std::function<double(double)>>> courses{
        {"wave", wave}, {"rise", rise}, {"decay", decay}};

    // Dashed, dotted and dash-dot lines at several periods and slopes.
    const std::vector<std::tuple<QString, double, QVector<qreal>, Qt::PenCapStyle>> dashes{
        {"dash 6/3", 1.5, {4, 2}, Qt::FlatCap},
        {"dash 8/8", 2, {4, 4}, Qt::FlatCap},
        {"long dash 15/6", 1.5, {10, 4}, Qt::FlatCap},
        {"dotted", 2, {0.1, 1.6}, Qt::RoundCap},
        {"dash-dot", 1.5, {5, 2, 1, 2}, Qt::FlatCap}};
    unsigned seed = 100;
    for (const auto& [name, width, pattern, cap] : dashes)
        for (const auto& [courseName, f] : courses) {
            CurveStyle style{f};
            style.width = width;
            style.dashes = pattern;
            style.cap = cap;
            all.push_back({"dashed and dotted",
                           name + ", " + courseName,
                           {style},
                           {0},
                           seed % 2 == 0,
                           {},
                           seed});
            ++seed;
        }

    // Markers on the line: circles, squares, triangles and diamonds, filled and open, at the
    // bends and on steep stretches.
    for (char marker : {'o', 's', '^', 'D'})
        for (bool open : {false, true})
            for (const auto& [courseName, f] : {courses[0], courses[1]}) {
                CurveStyle style{f};
                style.colour = QColor(0x1f, 0x77, 0xb4);
                style.marker = marker;
                style.markerOpen = open;
                style.markerSize = marker == 'o' ? 8 : 9;
                style.markerStep = courseName == "rise" ? 0.5 : 1;
                all.push_back({"markers on the line",
                               QStringLiteral("%1 %2, %3")
                                   .arg(QChar(marker))
                                   .arg(open ? "open" : "filled")
                                   .arg(courseName),
                               {style},
                               {0},
                               false,
                               {},
                               seed++});
            }

    // JPEG copies of plots with a grid and coloured curves.
    for (int quality : {60, 70})
        for (const auto& [courseName, f] : courses) {
            CurveStyle first{f};
            first.colour = quality == 60 ? QColor(0xff, 0x7f, 0x0e) : QColor(0x1f, 0x77, 0xb4);
            first.width = 1.5;
            CurveStyle second{bend};
            second.colour = quality == 60 ? QColor(0xd6, 0x27, 0x28) : QColor(0x2c, 0xa0, 0x2c);
            second.width = 2;
            PageTreatment jpeg;
            jpeg.jpegQuality = quality;
            all.push_back({"JPEG",
                           QStringLiteral("quality %1, %2").arg(quality).arg(courseName),
                           {first, second},
                           {0, 1},
                           true,
                           jpeg,
                           seed++});
        }

    // Simulated scans: tilt, blur, grain, uneven light and speckle.
    for (double tilt : {1.0, -2.0})
        for (const auto& [courseName, f] : courses) {
            CurveStyle style{f};
            style.width = 1.8;
            PageTreatment scan;
            scan.tiltDegrees = tilt;
            scan.blur = 1;
            scan.noise = 8;
            scan.unevenLight = courseName == "decay" ? 70 : 40;
            scan.speckles = 400;
            all.push_back({"simulated scans",
                           QStringLiteral("tilt %1°, %2").arg(tilt).arg(courseName),
                           {style},
                           {0},
                           courseName == "wave",
                           scan,
                           seed++});
        }

    // Scans kept as JPEG files: the grain and the shadow of a scan, then the blocks and ringing
    // of quality 65.
    for (const auto& [courseName, f] : courses) {
        CurveStyle style{f};
        style.width = 1.8;
        PageTreatment scan;
        scan.tiltDegrees = 1.5;
        scan.blur = 1.2;
        scan.noise = 6;
        scan.unevenLight = 55;
        scan.speckles = 600;
        scan.jpegQuality = 65;
        all.push_back({"simulated scans",
                       QStringLiteral("JPEG 65 of a scan, %1").arg(courseName),
                       {style},
                       {0},
                       courseName != "wave",
                       scan,
                       seed++});
    }

    // Thin crossing curves, and a curve hidden under two others for 30 to 60 columns.
    {
        CurveStyle a{[](double x) { return 2 + 0.6 * x; }};
        a.width = 1;
        CurveStyle b{[](double x) { return 8 - 0.5 * x; }};
        b.width = 1;
        all.push_back(
            {"crossings and hidden stretches", "1 px crossing", {a, b}, {0, 1}, false, {}, seed++});
        // Two thicker curves lie along it, one after the other, and part from it at either end:
        // together they cover it for about 35 and 60 columns.
        const std::vector<std::tuple<double, double, double, double>> covers{
            {4.9, 0.2, 5.2, 0.15}, {4.8, 0.3, 5.35, 0.25}};
        for (const auto& [c1, h1, c2, h2] : covers) {
            const auto hiddenF = [](double x) { return 4 + 0.3 * x; };
            CurveStyle hidden{hiddenF};
            hidden.width = 1.5;
            CurveStyle over{
                [=](double x) { return hiddenF(x) + 1.2 * std::max(0.0, std::fabs(x - c1) - h1); }};
            over.width = 2.5;
            CurveStyle under{
                [=](double x) { return hiddenF(x) - 1.2 * std::max(0.0, std::fabs(x - c2) - h2); }};
            under.width = 2.5;
            all.push_back({"crossings and hidden stretches",
                           QStringLiteral("hidden under two for %1 columns")
                               .arg(std::lround((c2 + h2 - c1 + h1) * Frame.width() / 10.0)),
                           {hidden, over, under},
                           {0},
                           false,
                           {},
                           seed++});
        }
    }

    // Curves that leave through the top of the frame.
    for (double scale : {1.0, 1.6}) {
        CurveStyle style{[scale](double x) { return 1 + scale * 0.14 * x * x; }};
        style.width = 1.5;
        all.push_back({"leaving the frame",
                       QStringLiteral("parabola x%1").arg(scale),
                       {style},
                       {0},
                       scale > 1,
                       {},
                       seed++});
    }

    // Clean solid curves: the harness's own check (every tracer should take them whole).
    for (const auto& [courseName, f] : courses) {
        CurveStyle style{f};
        style.width = 1.5;
        all.push_back({"clean solid", courseName, {style}, {0}, true, {}, seed++});
    }
    return all;
}

} // namespace testing::corpus
