// The transient marks over the plot, the scroll handlers and the magnifier's slider.
#include "app/graphize.h"

#include "data/frm_integrate.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"

#include <QSlider>

void Graphize::RedrawPlotView() {
    picture2_->placePlot();
    if (plot_->surface().persistentDrawing())
        return;
    if (state_.IntegralShown)
        DrawIntegrationArea(state_, *plot_);
    // Inside the repaint the marks drawn now are what gets painted; elsewhere ask for a repaint.
    if (!inPaint_)
        plot_->update();
}

void Graphize::RefreshPlot() {
    if (modePressed(QStringLiteral("drawerase")) || modePressed(QStringLiteral("gridbuster")))
        return;
    platform::ShowHourglass();
    plot_->surface().clear();
    platform::RestorePointer();
    update();
    plot_->update();
}

void Graphize::plotRepainting() {
    if (inPaint_)
        return;
    inPaint_ = true;
    if (!minimised() && state_.imageShown())
        RedrawPlotView();
    inPaint_ = false;
}

void Graphize::scrollBarChanged() {
    if (!minimised() && state_.imageShown())
        RedrawPlotView();
}

void Graphize::zoomerChanged() {
    state_.ZoomSpan = (zoomer_->maximum() - zoomer_->value() + zoomer_->minimum()) * 2;
    picture2_->UpdateZoom(state_.CurPixX, plot_->scaleHeight() - state_.CurPixY, state_.ZoomSpan);
}
