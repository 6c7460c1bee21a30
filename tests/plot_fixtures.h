#pragma once

// Plots drawn from known functions with a known transform, for measuring the tracers and the
// Grid Buster against the truth. Each layer (every curve alone, the grid and frame alone) is
// drawn on its own with the same transform, so every black pixel of the whole plot is known to
// be curve or grid. Drawn without anti-aliasing; the noisy variant is drawn smooth, given the
// same grain in every layer and reduced to black and white, so the plot is still exactly the
// union of its layers.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

namespace testing {

// One curve of a plot: y = f(x) in data units.
struct PlotCurve {
    std::function<double(double)> f;
    int penWidth = 1;
    bool dashed = false;
};

// The plot: image size, the frame (the data area), the data ranges, the grid and the curves.
struct PlotLayout {
    QSize size{480, 360};
    QRect frame{40, 20, 420, 320};
    double x0 = 0, x1 = 10, y0 = 0, y1 = 10;
    bool logY = false;
    // Grid lines at these data values, lineWidth pixels wide; the frame as wide when drawn.
    std::vector<double> gridX, gridY;
    int lineWidth = 1;
    bool frameBox = true;
    std::vector<PlotCurve> curves;
    // Standard deviation of the grain added before the reduction to black and white (0: none).
    double noise = 0;
};

class PlotFixture {
public:
    explicit PlotFixture(PlotLayout layout) : layout_(std::move(layout)) {
        if (layout_.noise > 0) {
            std::mt19937 random(20);
            std::normal_distribution<double> grain(0, layout_.noise);
            grain_.resize(std::size_t(layout_.size.width()) * std::size_t(layout_.size.height()));
            for (double& g : grain_)
                g = grain(random);
        }
        for (std::size_t i = 0; i < layout_.curves.size(); ++i) {
            curves_.push_back(reduce(drawCurve(layout_.curves[i])));
            std::vector<QPointF> samples;
            for (double xd = layout_.frame.left(); xd <= layout_.frame.right() + 1; xd += 0.05)
                samples.push_back(QPointF(xd, curveY(int(i), xd)));
            samples_.push_back(samples);
            drawn_.push_back(drawnCentres(curves_.back()));
        }
        grid_ = reduce(drawGrid());
        plot_ = grid_.copy();
        for (const QImage& c : curves_)
            addBlack(plot_, c);
        allCurves_ = whiteLike();
        for (const QImage& c : curves_)
            addBlack(allCurves_, c);
    }

    const PlotLayout& layout() const { return layout_; }
    const QImage& plot() const { return plot_; }
    const QImage& grid() const { return grid_; }
    const QImage& curve(int i) const { return curves_[std::size_t(i)]; }
    const QImage& curves() const { return allCurves_; }

    // Display coordinates (pixel i spans i..i+1) of a data position, and back for X.
    double displayX(double x) const {
        return layout_.frame.left() +
               (x - layout_.x0) / (layout_.x1 - layout_.x0) * layout_.frame.width();
    }
    double dataX(double xd) const {
        return layout_.x0 +
               (xd - layout_.frame.left()) / layout_.frame.width() * (layout_.x1 - layout_.x0);
    }
    double displayY(double y) const {
        const auto axis = [&](double v) { return layout_.logY ? std::log10(v) : v; };
        return layout_.frame.top() + layout_.frame.height() -
               (axis(y) - axis(layout_.y0)) / (axis(layout_.y1) - axis(layout_.y0)) *
                   layout_.frame.height();
    }
    // Curve i's row in display coordinates at display column position xd.
    double curveY(int i, double xd) const {
        return displayY(layout_.curves[std::size_t(i)].f(dataX(xd)));
    }
    // The pixel (column, row) on curve i nearest to column x: where a press starts a trace.
    QPoint pointOn(int i, int x) const { return QPoint(x, int(std::floor(curveY(i, x + 0.5)))); }

    // Distance from the centre of pixel (x, row) to curve i (row may end in .5).
    double distance(int i, QPointF point) const {
        const QPointF c(point.x() + 0.5, point.y() + 0.5);
        double best = 1e9;
        for (const QPointF& s : samples_[std::size_t(i)]) {
            if (std::fabs(s.x() - c.x()) > best)
                continue;
            best = std::min(best, std::hypot(s.x() - c.x(), s.y() - c.y()));
        }
        return best;
    }

    // Distance from the centre of pixel (x, row) to the drawn line of curve i: the line through
    // the middles of its black rows, column by column (a thick curve's drawing itself is off the
    // function where its pen is cut at the frame).
    double distanceToDrawn(int i, QPointF point) const {
        const QPointF c(point.x() + 0.5, point.y() + 0.5);
        const std::vector<QPointF>& line = drawn_[std::size_t(i)];
        const auto segment = [&](QPointF a, QPointF b) {
            const QPointF ab = b - a;
            const double length2 = QPointF::dotProduct(ab, ab);
            const double t =
                length2 > 0 ? std::clamp(QPointF::dotProduct(c - a, ab) / length2, 0.0, 1.0) : 0;
            const QPointF d = c - (a + t * ab);
            return std::hypot(d.x(), d.y());
        };
        double best = 1e9;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (std::fabs(line[k].x() - c.x()) > best + 1)
                continue;
            const bool joined = k + 1 < line.size() && line[k + 1].x() == line[k].x() + 1;
            best = std::min(best, segment(line[k], joined ? line[k + 1] : line[k]));
        }
        return best;
    }

    // The middle of curve i's black rows in each of its columns from x on, as a point of a
    // trace: pixel rows, ending in .5 where the rows are even in number.
    std::vector<QPointF> drawnLine(int i, int from) const {
        std::vector<QPointF> points;
        for (const QPointF& p : drawn_[std::size_t(i)])
            if (p.x() >= from + 0.5)
                points.push_back(p - QPointF(0.5, 0.5));
        return points;
    }

    // The columns from x on in which curve i has pixels.
    std::set<int> curveColumns(int i, int from) const {
        std::set<int> columns;
        const QImage& c = curve(i);
        for (int x = std::max(0, from); x < c.width(); ++x)
            for (int y = 0; y < c.height(); ++y)
                if ((c.pixel(x, y) & 0xFFFFFFu) == 0) {
                    columns.insert(x);
                    break;
                }
        return columns;
    }

    // The columns from x on in which curve i goes on into the next column (one of its pixels
    // beside one of the next column's, diagonals included).
    std::set<int> continuedColumns(int i, int from) const {
        std::set<int> columns;
        const QImage& c = curve(i);
        const auto black = [&](int x, int y) {
            return y >= 0 && y < c.height() && (c.pixel(x, y) & 0xFFFFFFu) == 0;
        };
        for (int x = std::max(0, from); x + 1 < c.width(); ++x)
            for (int y = 0; y < c.height(); ++y)
                if (black(x, y) &&
                    (black(x + 1, y - 1) || black(x + 1, y) || black(x + 1, y + 1))) {
                    columns.insert(x);
                    break;
                }
        return columns;
    }

private:
    QImage whiteLike() const {
        QImage image(layout_.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }

    QImage drawCurve(const PlotCurve& curve) const {
        QImage image = whiteLike();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, layout_.noise > 0);
        painter.setClipRect(layout_.frame);
        QPen pen(Qt::black, curve.penWidth, curve.dashed ? Qt::DashLine : Qt::SolidLine,
                 Qt::RoundCap, Qt::RoundJoin);
        if (curve.penWidth <= 1)
            pen.setWidth(0);
        painter.setPen(pen);
        QPainterPath path;
        bool first = true;
        for (double xd = layout_.frame.left(); xd <= layout_.frame.right() + 1; xd += 0.25) {
            const QPointF p(xd, displayY(curve.f(dataX(xd))));
            if (first)
                path.moveTo(p);
            else
                path.lineTo(p);
            first = false;
        }
        painter.drawPath(path);
        return image;
    }

    QImage drawGrid() const {
        QImage image = whiteLike();
        QPainter painter(&image);
        const int w = layout_.lineWidth;
        const QRect f = layout_.frame;
        const auto column = [&](double xd) {
            painter.fillRect(QRect(int(std::lround(xd - w / 2.0)), f.top(), w, f.height()),
                             Qt::black);
        };
        const auto row = [&](double yd) {
            painter.fillRect(QRect(f.left(), int(std::lround(yd - w / 2.0)), f.width(), w),
                             Qt::black);
        };
        for (double x : layout_.gridX)
            column(displayX(x));
        for (double y : layout_.gridY)
            row(displayY(y));
        if (layout_.frameBox) {
            painter.fillRect(QRect(f.left() - w, f.top() - w, f.width() + 2 * w, w), Qt::black);
            painter.fillRect(QRect(f.left() - w, f.bottom() + 1, f.width() + 2 * w, w), Qt::black);
            painter.fillRect(QRect(f.left() - w, f.top(), w, f.height()), Qt::black);
            painter.fillRect(QRect(f.right() + 1, f.top(), w, f.height()), Qt::black);
        }
        return image;
    }

    // Black where the layer's grey level plus the grain is below the middle grey.
    QImage reduce(const QImage& layer) const {
        QImage image = whiteLike();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const double g =
                    qGray(layer.pixel(x, y)) +
                    (grain_.empty() ? 0 : grain_[std::size_t(y) * std::size_t(image.width()) + x]);
                if (g < 128)
                    image.setPixel(x, y, qRgb(0, 0, 0));
            }
        return image;
    }

    // Display coordinates of the middle of each column's black rows.
    static std::vector<QPointF> drawnCentres(const QImage& layer) {
        std::vector<QPointF> centres;
        for (int x = 0; x < layer.width(); ++x) {
            int top = -1, bottom = -1;
            for (int y = 0; y < layer.height(); ++y)
                if ((layer.pixel(x, y) & 0xFFFFFFu) == 0) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            if (top >= 0)
                centres.push_back(QPointF(x + 0.5, (top + bottom + 1) / 2.0));
        }
        return centres;
    }

    static void addBlack(QImage& into, const QImage& layer) {
        for (int y = 0; y < into.height(); ++y)
            for (int x = 0; x < into.width(); ++x)
                if ((layer.pixel(x, y) & 0xFFFFFFu) == 0)
                    into.setPixel(x, y, qRgb(0, 0, 0));
    }

    PlotLayout layout_;
    std::vector<double> grain_;
    std::vector<QImage> curves_;
    std::vector<std::vector<QPointF>> samples_;
    std::vector<std::vector<QPointF>> drawn_;
    QImage grid_, plot_, allCurves_;
};

// How well a trace followed curve i: share of the curve's columns (from the press on) that
// have a point, the distances of the points from the plotted function, and the largest distance
// from the drawn line's middle.
struct TraceFigures {
    double captured = 0;
    double maxError = 0;
    double medianError = 0;
    double maxFromDrawn = 0;
    int points = 0;
};

// Which of the curve's columns a trace is to capture: every column it is drawn in, or those
// where it goes on into the next column. The run-following tracer marks a column only when the
// next one continues its run, so the last column of a curve, and of each dash of a dashed one,
// is never its to mark.
enum class CurveColumns { Drawn, GoingOn };

inline TraceFigures measureTrace(const PlotFixture& plot, int i, int from,
                                 const std::vector<QPointF>& points,
                                 CurveColumns counted = CurveColumns::Drawn) {
    TraceFigures figures;
    const std::set<int> columns = counted == CurveColumns::Drawn ? plot.curveColumns(i, from)
                                                                 : plot.continuedColumns(i, from);
    std::set<int> hit;
    std::vector<double> errors;
    for (const QPointF& p : points) {
        const double e = plot.distance(i, p);
        errors.push_back(e);
        figures.maxFromDrawn = std::max(figures.maxFromDrawn, plot.distanceToDrawn(i, p));
        if (columns.count(int(p.x())))
            hit.insert(int(p.x()));
    }
    figures.points = int(points.size());
    figures.captured = columns.empty() ? 0 : double(hit.size()) / double(columns.size());
    if (!errors.empty()) {
        std::sort(errors.begin(), errors.end());
        figures.maxError = errors.back();
        figures.medianError = errors[errors.size() / 2];
    }
    return figures;
}

// What the Grid Buster did: the share of curve pixels still black, and the share of the pixels
// that are grid only (not under a curve) now white. A column the erasing never reaches (the
// click's own column of a pass over the lines of constant Y, where lines end on the frame) may
// be left out of the grid's count.
struct BustFigures {
    double curveKept = 0;
    double gridRemoved = 0;
};

inline BustFigures measureBust(const PlotFixture& plot, const QImage& after,
                               int unreachedColumn = -1) {
    long long curve = 0, kept = 0, grid = 0, removed = 0;
    const QImage& curves = plot.curves();
    const QImage& gridLayer = plot.grid();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const bool black = (after.pixel(x, y) & 0xFFFFFFu) == 0;
            if ((curves.pixel(x, y) & 0xFFFFFFu) == 0) {
                ++curve;
                kept += black;
            } else if ((gridLayer.pixel(x, y) & 0xFFFFFFu) == 0 && x != unreachedColumn) {
                ++grid;
                removed += !black;
            }
        }
    return {curve ? double(kept) / curve : 1, grid ? double(removed) / grid : 1};
}

} // namespace testing
