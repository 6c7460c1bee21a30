#pragma once

// A capture host over a plain image, for the tests and benchmarks of the capture algorithms.
// It keeps the plot's two layers (image and display), records what the algorithms ask of the
// window, and paints with direct pixel writes so that large runs stay at memory speed.

#include "capture/capture_targets.h"
#include "capture/classic_palette.h"
#include "image/dot_shape.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace testing {

// A white image of the given size in the plot's pixel format.
inline QImage whiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Black pixels: one, a row segment x0..x1, a column segment y0..y1, a filled box (inclusive).
inline void setBlack(QImage& image, int x, int y) {
    if (image.valid(x, y))
        image.setPixel(x, y, qRgb(0, 0, 0));
}
inline void blackRow(QImage& image, int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
        setBlack(image, x, y);
}
inline void blackColumn(QImage& image, int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
        setBlack(image, x, y);
}
inline void blackBox(QImage& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        blackRow(image, y, x0, x1);
}

// The box with corners (x0, y0) and (x1, y1), both included.
inline QRect box(int x0, int y0, int x1, int y1) {
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// A white image with black boxes.
inline QImage imageWith(QSize size, const QList<QRect>& boxes) {
    QImage image = whiteImage(size.width(), size.height());
    for (const QRect& b : boxes)
        blackBox(image, b.left(), b.top(), b.right(), b.bottom());
    return image;
}

// Points (x, y) for x = x0..x1: a tracer's captures along one row.
inline QList<QPointF> row(int x0, int x1, double y) {
    QList<QPointF> points;
    for (int x = x0; x <= x1; ++x)
        points << QPointF(x, y);
    return points;
}

class FakeCaptureHost : public capture::Canvas,
                        public capture::PointSink,
                        public capture::ViewScroll,
                        public capture::Progress {
public:
    struct Dot {
        QPoint centre;
        int diameter;
        int colour;
    };

    explicit FakeCaptureHost(const QImage& image)
        : image_(image.convertToFormat(QImage::Format_RGB32).copy()), display_(image_.copy()) {
        viewW = image_.width();
        viewH = image_.height();
    }

    // --- What the test sets up -------------------------------------------------------------
    // Paint into the image as well (the plot's persistent-drawing switch).
    bool persistentDrawing = false;
    int viewW = 0;
    int viewH = 0;
    capture::ScrollBarState hBar;
    capture::ScrollBarState vBar;
    // Capacity of the point store: AddPoint reports full once this many points are held.
    int maxPoints = 32000;
    // Answers the n-th Escape query (1-based); by default the key is never held.
    std::function<bool(int query)> escape;
    // Run by pointerMoved, by each pixel paint and by yield.
    std::function<void()> onPointerMoved;
    std::function<void()> onPaint;
    std::function<void()> onYield;
    // The calibration's conversion; by default the pixel position itself. With another outcome
    // every conversion fails with it and writes nothing.
    std::function<void(float, float, float&, float&)> pixels2Real;
    ConversionOutcome conversionOutcome = ConversionOutcome::Converted;

    // Escape held from the n-th query on.
    void escapeFromQuery(int n) {
        escape = [n](int query) { return query >= n; };
    }

    // --- What the test reads ---------------------------------------------------------------
    QImage& image() { return image_; }
    QImage& displayImage() { return display_; }
    QRgb pixel(int x, int y) const { return display_.pixel(x, y) | 0xFF000000u; }

    std::vector<QPointF> moves;      // every pointer-move update
    std::vector<QPointF> points;     // the pointer position at each accepted AddPoint
    std::vector<QPointF> realPoints; // the values of each accepted AddPointXY
    std::vector<bool> refreshFlags;  // the refresh argument of every AddPoint/AddPointXY call
    int addCalls = 0;                // AddPoint and AddPointXY calls, full ones included
    int escapeQueries = 0;
    int yields = 0;
    std::vector<int> hScrolls;
    std::vector<int> vScrolls;
    std::vector<int> progress;
    std::vector<Dot> dots;
    std::vector<std::pair<QPoint, QPoint>> focusRects;
    QStringList statusTexts;
    // The coarse events in order: "clear" here; the window's own in FakeWindow.
    QStringList events;
    QPoint lastPix;
    QPointF pointerAt;

    // Positions of the display pixels that have a colour, in column-major order.
    std::vector<QPoint> pixelsOfColour(int colour) const {
        std::vector<QPoint> found;
        const QRgb rgb = capture::classicColor(colour);
        for (int x = 0; x < display_.width(); ++x)
            for (int y = 0; y < display_.height(); ++y)
                if ((display_.pixel(x, y) & 0xFFFFFFu) == (rgb & 0xFFFFFFu))
                    found.push_back(QPoint(x, y));
        return found;
    }

    // All four interfaces, as the tracers take them.
    capture::CaptureTargets targets() { return {*this, *this, *this, *this}; }

    // --- The capture interfaces ------------------------------------------------------------
    const QImage& display() const override { return display_; }

    void paintPixel(int x, int y, int colour) override {
        set(x, y, capture::classicColor(colour));
        if (onPaint)
            onPaint();
    }

    void paintLine(QPoint from, QPoint to, int colour, int penWidth) override {
        const QRgb rgb = capture::classicColor(colour);
        const int w = std::max(1, penWidth);
        // Bresenham's walk, with a square pen of side w stamped at every step.
        int x = from.x();
        int y = from.y();
        const int dx = std::abs(to.x() - x);
        const int dy = -std::abs(to.y() - y);
        const int sx = x < to.x() ? 1 : -1;
        const int sy = y < to.y() ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            stamp(x, y, w, rgb);
            if (x == to.x() && y == to.y())
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

    void paintBox(const QRect& box, int colour, bool filled) override {
        const QRgb rgb = capture::classicColor(colour);
        const QRect r = box.normalized();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (filled || y == r.top() || y == r.bottom() || x == r.left() || x == r.right())
                    set(x, y, rgb);
    }

    // The same pixels as the plot surface paints.
    void paintDot(QPoint centre, int diameter, int colour) override {
        dots.push_back({centre, diameter, colour});
        const QRgb rgb = capture::classicColor(colour);
        for (const QPoint& p : dotPixels(centre, diameter))
            set(p.x(), p.y(), rgb);
    }

    void drawFocusRect(QPoint corner1, QPoint corner2) override {
        focusRects.push_back({corner1, corner2});
    }

    void clearTransient() override {
        events << QStringLiteral("clear");
        display_ = image_.copy();
    }

    void pointerMoved(float x, float y) override {
        pointerAt = QPointF(x, y);
        moves.push_back(pointerAt);
        if (onPointerMoved)
            onPointerMoved();
    }

    bool AddPoint(bool refresh) override {
        ++addCalls;
        refreshFlags.push_back(refresh);
        if (DataCount() >= maxPoints)
            return true;
        points.push_back(pointerAt);
        return false;
    }

    bool AddPointXY(bool refresh, float x, float y) override {
        ++addCalls;
        refreshFlags.push_back(refresh);
        if (DataCount() >= maxPoints)
            return true;
        realPoints.push_back(QPointF(x, y));
        return false;
    }

    ConversionOutcome Pixels2Real(float x, float yUp, float& rx, float& ry) override {
        if (conversionOutcome != ConversionOutcome::Converted)
            return conversionOutcome;
        if (pixels2Real) {
            pixels2Real(x, yUp, rx, ry);
        } else {
            rx = x;
            ry = yUp;
        }
        return ConversionOutcome::Converted;
    }

    void setLastPix(std::int16_t x, std::int16_t yUp) override { lastPix = QPoint(x, yUp); }
    int DataCount() const override { return int(points.size() + realPoints.size()); }

    int viewWidth() const override { return viewW; }
    int viewHeight() const override { return viewH; }
    capture::ScrollBarState horizontalScroll() const override { return hBar; }
    capture::ScrollBarState verticalScroll() const override { return vBar; }
    void setHorizontalScroll(int value) override {
        hScrolls.push_back(value);
        hBar.value = std::clamp(value, hBar.minimum, hBar.maximum);
    }
    void setVerticalScroll(int value) override {
        vScrolls.push_back(value);
        vBar.value = std::clamp(value, vBar.minimum, vBar.maximum);
    }

    bool EscapeHeld() override {
        ++escapeQueries;
        return escape && escape(escapeQueries);
    }
    int escapeHeldWithin(int queries) override {
        // Never held: the queries are only counted.
        if (!escape) {
            escapeQueries += queries;
            return -1;
        }
        return Progress::escapeHeldWithin(queries);
    }
    void yield() override {
        ++yields;
        if (onYield)
            onYield();
    }

    void setStatusText(const QString& text) override { statusTexts << text; }
    void setProgress(int value) override { progress.push_back(value); }

private:
    void set(int x, int y, QRgb rgb) {
        if (unsigned(x) >= unsigned(display_.width()) || unsigned(y) >= unsigned(display_.height()))
            return;
        reinterpret_cast<QRgb*>(display_.scanLine(y))[x] = rgb;
        if (persistentDrawing)
            reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb;
    }

    // A square pen of side w over (x, y): offsets -w/2 .. w - 1 - w/2.
    void stamp(int x, int y, int w, QRgb rgb) {
        if (w == 1) {
            set(x, y, rgb);
            return;
        }
        for (int dy = -w / 2; dy < w - w / 2; ++dy)
            for (int dx = -w / 2; dx < w - w / 2; ++dx)
                set(x + dx, y + dy, rgb);
    }

    QImage image_;
    QImage display_;
};

} // namespace testing
