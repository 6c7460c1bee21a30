#pragma once

// The capture host of the benchmarks with the window's plot surface as its drawing layer, to
// see the cost of the surface's own paths (direct pixel writes, its one-pixel lines, QPainter).
#include "../tests/fake_capture_host.h"
#include "capture/classic_palette.h"
#include "image/plot_surface.h"

namespace bench {

class SurfaceCaptureHost : public testing::FakeCaptureHost {
public:
    SurfaceCaptureHost(const QImage& image, bool persistentDrawing)
        : FakeCaptureHost(QImage(1, 1, QImage::Format_RGB32)) {
        surface_.setImage(image);
        // Both layers get memory of their own now, as the window's first edit would do, so
        // that the copy is not timed with the algorithm.
        surface_.createPersistentCopy();
        surface_.setPixel(0, 0, QColor(surface_.pixel(0, 0)));
        surface_.setPersistentDrawing(persistentDrawing);
    }
    const QImage& display() const override { return surface_.display(); }
    void paintPixel(int x, int y, int colour) override {
        surface_.setPixel(x, y, QColor(capture::classicColor(colour)));
    }
    void paintLine(QPoint from, QPoint to, int colour, int penWidth) override {
        surface_.drawLine(from, to, QColor(capture::classicColor(colour)), penWidth);
    }
    void paintDot(QPoint centre, int diameter, int colour) override {
        dots.push_back({centre, diameter, colour});
        surface_.drawDot(centre, diameter, QColor(capture::classicColor(colour)));
    }

private:
    PlotSurface surface_;
};

} // namespace bench
