#pragma once

// Colour plots drawn from known functions: the curves of a PlotFixture (which keeps the truth)
// drawn again in colours over a grid of its own colour, with or without anti-aliasing, in the
// order given, so later curves cover earlier ones where they cross.

#include "plot_fixtures.h"

#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace testing {

struct ColourPlot {
    // Curve i of the truth in colours[i]; the grid in gridColour.
    std::vector<QRgb> colours;
    QRgb gridColour = qRgb(190, 190, 190);
    bool antialiased = true;
};

inline QImage drawColourPlot(const PlotFixture& truth, const ColourPlot& look) {
    const PlotLayout& layout = truth.layout();
    QImage image(layout.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, look.antialiased);
    const QRect f = layout.frame;
    const QColor grid = QColor::fromRgb(look.gridColour);
    for (double x : layout.gridX)
        painter.fillRect(QRect(int(std::lround(truth.displayX(x))), f.top(), 1, f.height()), grid);
    for (double y : layout.gridY)
        painter.fillRect(QRect(f.left(), int(std::lround(truth.displayY(y))), f.width(), 1), grid);
    painter.setClipRect(f);
    for (std::size_t i = 0; i < layout.curves.size(); ++i) {
        const PlotCurve& curve = layout.curves[i];
        painter.setPen(QPen(QColor::fromRgb(look.colours[i]), curve.penWidth, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(f.left(), truth.curveY(int(i), f.left()));
        for (double xd = f.left() + 0.25; xd <= f.right() + 1; xd += 0.25)
            path.lineTo(xd, truth.curveY(int(i), xd));
        painter.drawPath(path);
    }
    return image;
}

} // namespace testing
