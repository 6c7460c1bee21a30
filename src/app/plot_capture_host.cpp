#include "app/plot_capture_host.h"

#include "app/graphize.h"
#include "calibration/calibration_math.h"
#include "capture/classic_palette.h"
#include "data/list_panel.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/escape_key.h"
#include "platform/file_dialog.h"
#include "platform/input_hold.h"
#include "platform/message_box.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QProgressBar>
#include <QScrollBar>

namespace {

QColor colourOf(int index) {
    return QColor::fromRgb(capture::classicColor(index));
}

capture::ScrollBarState stateOf(const QScrollBar* bar) {
    return {bar->value(), bar->minimum(), bar->maximum()};
}

} // namespace

PlotCaptureHost::PlotCaptureHost(Graphize& window)
    : w_(window), hosts_{{*this, *this, *this, *this}, *this, *this},
      points_(window.document_, window.history_, window.state_, {*this, *this, *this}) {}

const QImage& PlotCaptureHost::display() const {
    return w_.plot_->surface().display();
}

void PlotCaptureHost::marked(const QRect& area) {
    // The tracers and the scan paint tens of thousands of scattered pixels between two runs of
    // the event loop: one repaint of their union then, not a repaint request for each.
    w_.plot_->updateSoon(area);
}

void PlotCaptureHost::paintPixel(int x, int y, int colour) {
    w_.plot_->surface().setPixel(x, y, colourOf(colour));
    marked(QRect(x, y, 1, 1));
}

void PlotCaptureHost::paintLine(QPoint from, QPoint to, int colour, int penWidth) {
    w_.plot_->surface().drawLine(from, to, colourOf(colour), penWidth);
    // Square caps reach half the pen beyond both ends; a pixel more for rounding.
    const int reach = penWidth / 2 + 2;
    marked(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach));
}

void PlotCaptureHost::paintBox(const QRect& box, int colour, bool filled) {
    w_.plot_->surface().drawRect(box.normalized(), colourOf(colour), filled);
    marked(box.normalized().adjusted(-1, -1, 1, 1));
}

void PlotCaptureHost::paintDot(QPoint centre, int diameter, int colour) {
    w_.plot_->surface().drawDot(centre, diameter, colourOf(colour));
    const int reach = diameter / 2 + 1;
    marked(QRect(centre, centre).adjusted(-reach, -reach, reach, reach));
}

void PlotCaptureHost::drawFocusRect(QPoint corner1, QPoint corner2) {
    w_.plot_->surface().invertFocusRect(QRect(corner1, corner2).normalized());
    marked(QRect(corner1, corner2).normalized());
}

void PlotCaptureHost::clearTransient() {
    w_.plot_->surface().clear();
    w_.plot_->update();
}

void PlotCaptureHost::RedrawPlotView() {
    w_.RedrawPlotView();
}

void PlotCaptureHost::DrawLastPoint() {
    w_.DrawLastPoint();
}

void PlotCaptureHost::pointerMoved(float x, float y) {
    w_.plotPointerMoved(0, 0, x, y);
}

bool PlotCaptureHost::AddPoint(bool refresh) {
    return points_.AddPoint(refresh);
}

bool PlotCaptureHost::AddPointXY(bool refresh, float x, float y) {
    return points_.AddPointXY(refresh, x, y);
}

ConversionOutcome PlotCaptureHost::Pixels2Real(float x, float yUp, float& rx, float& ry) {
    Graphize1& s = w_.state_;
    return ::Pixels2Real(w_.document_.calibration(), x, yUp, rx, ry, s.ResX, s.ResY,
                         w_.optPct_->isChecked());
}

void PlotCaptureHost::setLastPix(std::int16_t x, std::int16_t yUp) {
    w_.state_.LastPixX = x;
    w_.state_.LastPixY = yUp;
}

int PlotCaptureHost::DataCount() const {
    return w_.document_.points().DataCount();
}

void PlotCaptureHost::EnableDataCommands(bool enable) {
    w_.EnableDataCommands(enable);
}

void PlotCaptureHost::EnableBlockerCommands(bool enable) {
    w_.EnableBlockerCommands(enable);
}

void PlotCaptureHost::ShowLastLines() {
    w_.listPanel_->ShowLastLines();
}

void PlotCaptureHost::showPointCount() {
    w_.setNpts(w_.document_.points().ListCount());
}

int PlotCaptureHost::viewWidth() const {
    return w_.picture2_->width();
}

int PlotCaptureHost::viewHeight() const {
    return w_.picture2_->height();
}

capture::ScrollBarState PlotCaptureHost::horizontalScroll() const {
    return stateOf(w_.hpScroll_);
}

capture::ScrollBarState PlotCaptureHost::verticalScroll() const {
    return stateOf(w_.vpScroll_);
}

void PlotCaptureHost::setHorizontalScroll(int value) {
    w_.hpScroll_->setValue(value);
}

void PlotCaptureHost::setVerticalScroll(int value) {
    w_.vpScroll_->setValue(value);
}

bool PlotCaptureHost::EscapeHeld() {
    return w_.escapeKey_->EscapeHeld();
}

int PlotCaptureHost::escapeHeldWithin(int queries) {
    return w_.escapeKey_->heldWithin(queries);
}

void PlotCaptureHost::yield() {
    // A trace yields at every jump of the view, hundreds of times a second; handling events
    // (and so repainting the whole window) each time would cost far more than the trace. Fifty
    // times a second keeps the window live and the Escape key heard.
    constexpr qint64 EventIntervalMs = 20;
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < EventIntervalMs)
        return;
    w_.showPendingReadout();
    showPendingProgress();
    QCoreApplication::processEvents();
    sinceEvents_.start();
}

QString PlotCaptureHost::caption() const {
    return w_.windowTitle();
}

void PlotCaptureHost::setCaption(const QString& caption) {
    w_.setWindowTitle(caption);
}

int PlotCaptureHost::mousePointer() const {
    return platform::HourglassShown() ? app::MousePointer::Hourglass : app::MousePointer::Default;
}

void PlotCaptureHost::setMousePointer(int pointer) {
    if (pointer == app::MousePointer::Hourglass)
        platform::ShowHourglass();
    else
        platform::RestorePointer();
}

void PlotCaptureHost::setStatusText(const QString& text) {
    w_.setStatusNow(text);
}

void PlotCaptureHost::showPendingProgress() {
    if (pendingProgress_ < 0)
        return;
    // The bar would repaint itself at once; events run right after, and paint it with the rest.
    QProgressBar* bar = w_.progressBar_;
    bar->setUpdatesEnabled(false);
    bar->setValue(pendingProgress_);
    bar->setUpdatesEnabled(true);
    pendingProgress_ = -1;
}

void PlotCaptureHost::showProgress(bool visible) {
    showPendingProgress();
    w_.progressBar_->setVisible(visible);
}

void PlotCaptureHost::setProgress(int value) {
    // The bar repaints itself at once on every change; a scan's hundred changes a pass wait for
    // the next time events run instead.
    pendingProgress_ = value;
}

void PlotCaptureHost::setMainWindowEnabled(bool enabled) {
    // The window keeps its look and takes no input: greying it out and back would repaint all
    // of it twice.
    w_.inputHold_->setHeld(!enabled);
}

bool PlotCaptureHost::minimised() const {
    return w_.minimised();
}

bool PlotCaptureHost::imageShown() const {
    return w_.document_.imageShown();
}

void PlotCaptureHost::showMessage(const QString& text, int style) {
    platform::MsgBox(text, style);
}

void PlotCaptureHost::holdDocumentViews(bool held) {
    if (held)
        w_.documentViews_.hold();
    else
        w_.documentViews_.release();
}

void PlotCaptureHost::ClearList() {
    w_.listPanel_->ClearList();
}

void PlotCaptureHost::DeleteSelected() {
    w_.listPanel_->DeleteSelected();
}

void PlotCaptureHost::clearMarks() {
    w_.plot_->surface().clear();
    w_.redrawOverlayIfShown();
    w_.update();
}

void PlotCaptureHost::RefreshPlot() {
    w_.RefreshPlot();
}

int PlotCaptureHost::ask(const QString& text, int style) {
    return platform::MsgBox(text, style);
}

std::optional<QString> PlotCaptureHost::askText(const QString& prompt, const QString& title) {
    return platform::AskText(prompt, title);
}

platform::FileDialogResult PlotCaptureHost::chooseFile(const platform::FileDialogRequest& request) {
    return platform::ShowFileDialog(request);
}

QStringList PlotCaptureHost::entryLines() const {
    return w_.entryLines();
}
