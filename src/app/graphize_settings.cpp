// What the settings store applies to the main window, and what it reads back from it.
#include "app/graphize.h"

#include "data/list_panel.h"
#include "image/plot_widget.h"
#include "image/zoom_window.h"
#include "platform/up_down.h"
#include "settings/frm_options_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QIcon>

#include <algorithm>

namespace {

int pixelsOf(float twips) {
    return int(twips / TwipsPerPixel);
}

// A hand-edited settings file may hold any 32-bit placement. The window is never larger than
// the screen's available area and keeps its top-left corner at least this far inside it, so it
// stays reachable and its backing store stays of a size the painter can allocate.
constexpr int VisibleMargin = 64;

QRect placementArea(const QWidget& window) {
    const QScreen* s = window.screen();
    return s ? s->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
}

int within(int value, int low, int high) {
    return std::clamp(value, low, std::max(low, high));
}

// The largest size inside the frame with which the whole window, frame included, fits the area.
QSize insideLimit(const QWidget& window) {
    return placementArea(window).size() - (window.frameGeometry().size() - window.size());
}

} // namespace

void Graphize::RedrawLines() {
    listPanel_->RedrawLines();
}

void Graphize::ApplyTraceType(std::int16_t TraceType) {
    QCheckBox* above = traceChecks_[0];
    QCheckBox* center = traceChecks_[1];
    QCheckBox* below = traceChecks_[2];
    center->setText(QStringLiteral("Y-Down"));
    above->setText(QStringLiteral("Y-Up"));
    below->setText(QStringLiteral("Repeat"));
    for (QCheckBox* c : traceChecks_)
        c->setChecked(false);
    if (TraceType == 0 || TraceType == 1) {
        xRangeSel_->setEnabled(true);
        yRangeSel_->setEnabled(true);
        xRangeSel_->setValue(2);
        yRangeSel_->setValue(3);
        for (QCheckBox* c : traceChecks_)
            c->setEnabled(true);
        above->setText(QStringLiteral("Edge Above"));
        center->setText(QStringLiteral("Center"));
        below->setText(QStringLiteral("Edge Below"));
        center->setChecked(true);
    } else if (TraceType == 2) {
        xRangeSel_->setEnabled(true);
        yRangeSel_->setEnabled(true);
        xRangeSel_->setValue(2);
        yRangeSel_->setValue(2);
        for (QCheckBox* c : traceChecks_)
            c->setEnabled(false);
    }
}

bool Graphize::showLastPointChecked() const {
    return menuEntries_.value("MNU_OPT_ShowLastPoint")->isChecked();
}

void Graphize::setShowLastPointChecked(bool checked) {
    menuEntries_.value("MNU_OPT_ShowLastPoint")->setChecked(checked);
}

bool Graphize::overlayChecked() const {
    return menuEntries_.value("MNU_OPT_Overlay")->isChecked();
}

void Graphize::setOverlayChecked(bool checked) {
    menuEntries_.value("MNU_OPT_Overlay")->setChecked(checked);
}

WindowPlacement Graphize::windowPlacement() const {
    WindowPlacement p;
    p.WindowState = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
    // What the placement setters restore: the position of the frame's outer corner (move()) and
    // the size inside the frame (resize()), so a window manager's frame does not shift the
    // window at each save and load.
    p.Top = float(y() * TwipsPerPixel);
    p.Left = float(x() * TwipsPerPixel);
    p.Width = float(width() * TwipsPerPixel);
    p.Height = float(height() * TwipsPerPixel);
    return p;
}

void Graphize::setWindowState(std::int16_t state) {
    if (state == 1) {
        frameFitPending_ = false;
        showMinimized();
    } else if (state == 2) {
        frameFitPending_ = false;
        QMainWindow::setWindowState(Qt::WindowMaximized);
    } else {
        QMainWindow::setWindowState(Qt::WindowNoState);
        // A placement ends with its state: the saved edges, each kept within the screen alone,
        // may still leave part of the frame off it.
        keepFrameOnScreen();
    }
}

void Graphize::keepFrameOnScreen() {
    // Cleared first: the moves and sizes below do not fit the window again from their events.
    frameFitPending_ = false;
    if (windowState() != Qt::WindowNoState)
        return;
    const QRect frame = frameGeometry();
    const QScreen* s = QGuiApplication::screenAt(frame.center());
    if (s == nullptr)
        s = screen();
    if (s == nullptr)
        return;
    const QRect area = s->availableGeometry();
    const QSize inside = size().boundedTo(area.size() - (frame.size() - size()));
    if (inside != size())
        resize(inside);
    // The inside may not shrink below its minimum: the frame then starts at the area's corner.
    const QSize outer = frameGeometry().size();
    const QPoint corner(within(frame.x(), area.left(), area.right() + 1 - outer.width()),
                        within(frame.y(), area.top(), area.bottom() + 1 - outer.height()));
    if (corner != frame.topLeft())
        move(corner);
    // Not framed yet: the frame is fitted again once the window manager has put it on.
    frameFitPending_ = frameGeometry().size() == size();
}

void Graphize::keepFrameOnScreenOnceFramed() {
    if (frameFitPending_ && frameGeometry().size() != size())
        keepFrameOnScreen();
}

void Graphize::setWindowTop(float twips) {
    const QRect area = placementArea(*this);
    move(x(), within(pixelsOf(twips), area.top(), area.bottom() - VisibleMargin));
}

void Graphize::setWindowLeft(float twips) {
    const QRect area = placementArea(*this);
    move(within(pixelsOf(twips), area.left(), area.right() - VisibleMargin), y());
}

void Graphize::setWindowWidth(float twips) {
    resize(within(pixelsOf(twips), 0, insideLimit(*this).width()), height());
}

void Graphize::setWindowHeight(float twips) {
    resize(width(), within(pixelsOf(twips), 0, insideLimit(*this).height()));
}

void Graphize::moveWindow(float left, float top, float width, float height) {
    const QRect area = placementArea(*this);
    move(within(pixelsOf(left), area.left(), area.right() - VisibleMargin),
         within(pixelsOf(top), area.top(), area.bottom() - VisibleMargin));
    const QSize limit = insideLimit(*this);
    resize(within(pixelsOf(width), 0, limit.width()), within(pixelsOf(height), 0, limit.height()));
}

void Graphize::setZoomWindowVisible(bool visible) {
    zoom_->setVisible(visible);
    zoomer_->setVisible(visible);
    findChild<QLabel*>(QStringLiteral("Zoomer_LBL"))->setVisible(visible);
}

void Graphize::setPlotCursor(PlotCursor cursor) {
    plot_->setCursor(cursorFor(cursor));
}

void Graphize::setBlockSize(int size) {
    blockSize_->setValue(size);
}

QSize Graphize::screenSizeTwips() const {
    const QScreen* s = screen();
    return ::screenTwips(s ? s->size() : QSize(1024, 768));
}
