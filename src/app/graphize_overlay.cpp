// The transient marks over the plot, the scroll handlers and the magnifier's slider.
#include "app/graphize.h"

#include "app/plot_capture_host.h"
#include "calibration/calibration_math.h"
#include "capture/classic_palette.h"
#include "data/frm_integrate.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <QScopedValueRollback>
#include <QSlider>

namespace {
// The circle around the last captured point.
constexpr int LastPointRadius = 6;
} // namespace

void Graphize::RedrawPlotView() {
    picture2_->placePlot();
    if (plot_->surface().persistentDrawing())
        return;
    capture::PaintBlockers(*captureHost_, document_.blockers(), int(state_.settings.BlockColor));
    DrawLastPoint();
    if (overlayChecked())
        drawOtherCurves();
    if (document_.points().DataCount() > 0 && !document_.ListIsLength() && overlayChecked())
        DrawDataOverlay();
    if (state_.IntegralShown)
        DrawIntegrationArea(state_, document_, *plot_);
    // Inside the repaint the marks drawn now are what gets painted; elsewhere ask for a repaint.
    if (!inPaint_)
        plot_->update();
}

void Graphize::DrawLastPoint() {
    if (document_.points().DataCount() <= 0 || state_.Tracing || !showLastPointChecked())
        return;
    try {
        const QColor colour =
            QColor::fromRgb(capture::classicColor(int(state_.settings.TraceColor)));
        const int column = state_.LastPixX;
        const int row = numbers::toInt16(plot_->scaleHeight() - state_.LastPixY);
        PlotSurface& surface = plot_->surface();
        surface.setPixel(column, row, colour);
        surface.drawCircle(QPoint(column, row), LastPointRadius, colour);
    } catch (const RuntimeError&) {
        // A colour or position outside its range draws no marker.
    }
    if (!inPaint_)
        plot_->update();
}

QRect Graphize::lastPointArea() const {
    const QPoint centre(state_.LastPixX, plot_->scaleHeight() - state_.LastPixY);
    // The circle's rim and a pixel either way for the overlay dot's rounding.
    const int reach = LastPointRadius + 3;
    return QRect(centre, centre).adjusted(-reach, -reach, reach, reach);
}

void Graphize::DrawDataOverlay() {
    const platform::ScopedHourglass hourglass;
    // A colour outside the palette draws no dots.
    try {
        drawListDots(document_.points(),
                     QColor::fromRgb(capture::classicColor(int(state_.settings.TraceColor))));
    } catch (const RuntimeError&) {
    }
}

void Graphize::drawListDots(const PointStore& p, const QColor& colour) {
    PlotSurface& surface = plot_->surface();
    const int left = numbers::toInt16(plot_->x());
    const int top = plot_->y();
    const int width = numbers::toInt16(plot_->width());
    const int height = numbers::toInt16(plot_->height());
    // A calibration without an inverse fails the conversion: no dots are drawn then.
    try {
        QVector<QPoint> dots;
        dots.reserve(p.ListCount());
        for (int i = 1; i <= p.ListCount(); ++i) {
            std::int16_t column = 0;
            std::int16_t row = 0;
            Real2Pixels(document_.calibration(), p.ListX()[i], p.ListY()[i], plot_->scaleHeight(),
                        column, row);
            if (row >= top && left <= column && column <= width && row <= height)
                dots.append(QPoint(column, row));
        }
        surface.setPixels(dots, colour);
    } catch (const RuntimeError&) {
    }
}

void Graphize::RefreshPlot() {
    if (editsThePicture(document_.tool()))
        return;
    {
        const platform::ScopedHourglass hourglass;
        plot_->surface().clear();
    }
    update();
    plot_->update();
}

void Graphize::plotRepainting() {
    if (inPaint_)
        return;
    const QScopedValueRollback painting(inPaint_, true);
    if (!minimised() && document_.imageShown())
        RedrawPlotView();
}

void Graphize::scrollBarChanged() {
    // The marks live in the plot's own pixels and move with it; the repaint of what comes into
    // view draws them again, so the overlay is drawn once per scroll step, not twice.
    if (!minimised() && document_.imageShown())
        picture2_->placePlot();
}

void Graphize::zoomerChanged() {
    state_.ZoomSpan = (zoomer_->maximum() - zoomer_->value() + zoomer_->minimum()) * 2;
    picture2_->UpdateZoom(state_.CurPixX, plot_->scaleHeight() - state_.CurPixY, state_.ZoomSpan);
}
