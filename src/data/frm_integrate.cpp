/*
 * Lets the user pick a run of captured points with two sliders, shows the signed area under it and
 * hatches it on the plot. The range is kept in the main window's state as IntLo and IntHi, 1-based
 * point numbers, so the dialog and DrawIntegrationArea work from the same values. Slider moves
 * reach that state through an accept rule, while an undo or redo clamps it and then moves the
 * sliders to match. Integrate reads the state, not the sliders, and the comb of both drawing paths
 * goes through hatching and drawHatching.
 */
#include "data/frm_integrate.h"

#include "document/graphize1.h"
#include "document/document.h"
#include "document/document_history.h"
#include "document/main_view.h"
#include "calibration/calibration_math.h"
#include "data/integration.h"
#include "data/picture_format.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"
#include "settings/settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Colour 1 of the classic palette, dark blue.
const QColor HatchColor(0, 0, 128);

// Twips from the main window's right edge to the dialog's.
constexpr double RightInsetTwips = 20;

QString decimalText(float value) {
    return picture::generalNumber(value, picture::systemDecimalSeparator());
}

// X of a captured point as the range labels show it. The points may have been cleared while the
// dialog is open, so an index past the arrays shows nothing rather than reading beyond them.
QString pointXText(const PointStore& points, int index) {
    if (index < 1 || index > points.dataUpperBound())
        return QString();
    return decimalText(points.DataX()[index]);
}

// The returned function keeps a reference to the calibration, so it must not outlive cal; hatching
// uses it up within its own call. The height is copied.
Real2PixelsFunction plotConversion(const Calibration& cal, int plotHeight) {
    return [&cal, plotHeight](float rx, float ry) {
        std::int16_t px = 0, py = 0;
        Real2Pixels(cal, rx, ry, plotHeight, px, py);
        return QPoint(px, py);
    };
}

// The comb from point IntLo to point IntHi; the range never reaches past the captured points,
// whose arrays may be longer than the count.
QVector<QLine> hatching(const Graphize1& state, const Calibration& cal, const PointStore& p,
                        const PlotWidget& plot, int lastColumn) {
    return integrationHatching(
        p.DataX(), p.DataY(), state.IntLo, std::min(state.IntHi, p.DataCount()),
        plotConversion(cal, plot.scaleHeight()), lastColumn, plot.scaleHeight());
}

// The shading is a transient mark even while an editing mode draws into the image itself.
void drawHatching(PlotWidget& plot, const QVector<QLine>& lines) {
    PlotSurface& surface = plot.surface();
    const bool persistent = surface.persistentDrawing();
    surface.setPersistentDrawing(false);
    for (const QLine& line : lines)
        surface.drawLine(line.p1(), line.p2(), HatchColor, 1);
    surface.setPersistentDrawing(persistent);
}

QSlider* rangeSlider(const QString& name, const QString& tip, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setToolTip(tip);
    slider->setAccessibleName(tip);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(200);
    return slider;
}

QLabel* readout(const QString& name, const QString& accessible, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(120);
    label->setAccessibleName(accessible);
    return label;
}

} // namespace

// Builds the widgets as children of the dialog, which therefore owns them, then sets the range to
// all captured points. WA_DeleteOnClose makes Qt delete the dialog after closing, so it must be
// created with new and not used once closed.
FRM_Integrate::FRM_Integrate(MainView& window)
    : QDialog(window.dialogParent(), Qt::Dialog | Qt::WindowStaysOnTopHint), window_(window) {
    setObjectName(QStringLiteral("FRM_Integrate"));
    setWindowTitle(QStringLiteral("Integrate"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    SCRL_Min_ = rangeSlider(QStringLiteral("SCRL_Min"), QStringLiteral("Low Limit"), this);
    SCRL_Max_ = rangeSlider(QStringLiteral("SCRL_Max"), QStringLiteral("High Limit"), this);
    LBL_Xmin_ = readout(QStringLiteral("LBL_Xmin"), QStringLiteral("Min-X"), this);
    LBL_Xmax_ = readout(QStringLiteral("LBL_Xmax"), QStringLiteral("Max-X"), this);
    LBL_Area_ = readout(QStringLiteral("LBL_Area"), QStringLiteral("Area"), this);
    LBL_Area_->setText(QStringLiteral("Click the integrate button"));
    auto* command1 = new QPushButton(QStringLiteral("&Integrate"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    auto* command2 = new QPushButton(QStringLiteral("&Return"), this);
    command2->setObjectName(QStringLiteral("Command2"));

    auto* grid = new QGridLayout;
    grid->addWidget(SCRL_Min_, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Min-X"), this), 0, 1);
    grid->addWidget(LBL_Xmin_, 0, 2);
    grid->addWidget(SCRL_Max_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Max-X"), this), 1, 1);
    grid->addWidget(LBL_Xmax_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Area="), this), 2, 1);
    grid->addWidget(LBL_Area_, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addWidget(command2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);

    Graphize1& state = window_.state();
    const std::int16_t count = window_.document().points().DataCount();
    state.IntHi = count;
    state.IntLo = 1;
    // Ranges and start values are set before the signals are connected, so that minMoved and
    // maxMoved do not run on half-prepared sliders. With 41 points both sliders run from 1 to 41
    // with a tick every 4.
    for (QSlider* slider : {SCRL_Min_, SCRL_Max_}) {
        slider->setRange(1, count);
        slider->setTickInterval(integrationTickFrequency(count));
    }
    SCRL_Min_->setValue(1);
    SCRL_Max_->setValue(count);
    showRangeLabels();
    connect(SCRL_Min_, &QSlider::valueChanged, this, &FRM_Integrate::minMoved);
    connect(SCRL_Max_, &QSlider::valueChanged, this, &FRM_Integrate::maxMoved);
    connect(command1, &QPushButton::clicked, this, &FRM_Integrate::Integrate);
    connect(command2, &QPushButton::clicked, this, &FRM_Integrate::Return);
    connect(&window_.history(), &DocumentHistory::restored, this, &FRM_Integrate::pointsRestored);

    adjustSize();
}

void FRM_Integrate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    // Placed once its frame is known: the first time it shows.
    placed_ = true;
    // Both frames count, title bar and borders included. A main window at 100 with width 800, a
    // dialog 300 wide and an inset of 1 put the dialog's left edge at 599.
    const QRect main = window_.dialogParent()->frameGeometry();
    const int inset = numbers::toInt32(RightInsetTwips / ::TwipsPerPixel);
    move(main.left() + main.width() - frameGeometry().width() - inset, main.top());
}

// A refused position leaves IntLo and the label at the last accepted point, although the slider
// itself stays where it was dragged. With the high slider at 10, low position 7 is taken and 8 is
// not.
void FRM_Integrate::minMoved() {
    if (!integrationSliderAccepts(SCRL_Min_->value(), SCRL_Max_->value()))
        return;
    Graphize1& state = window_.state();
    state.IntLo = std::int16_t(SCRL_Min_->value());
    LBL_Xmin_->setText(pointXText(window_.document().points(), state.IntLo));
}

// Follows the same rule from the other side: with the low slider at 1, the high one is taken from
// 4 upwards.
void FRM_Integrate::maxMoved() {
    if (!integrationSliderAccepts(SCRL_Min_->value(), SCRL_Max_->value()))
        return;
    Graphize1& state = window_.state();
    state.IntHi = std::int16_t(SCRL_Max_->value());
    LBL_Xmax_->setText(pointXText(window_.document().points(), state.IntHi));
}

// The high end is clamped first because the low end is then held to it. A range of 3 to 10 becomes
// 3 to 6 when 6 points are left, 2 to 2 when 2 are left, and 1 to 0, which counts as empty, when
// none are.
void FRM_Integrate::pointsRestored() {
    Graphize1& state = window_.state();
    const int count = window_.document().points().DataCount();
    state.IntHi = std::int16_t(std::min<int>(state.IntHi, count));
    state.IntLo = std::int16_t(std::max(1, std::min<int>(state.IntLo, state.IntHi)));
    // The sliders follow without their accept rule: the range is already decided.
    for (QSlider* slider : {SCRL_Min_, SCRL_Max_}) {
        // setRange can move a slider's value by itself; unblocked, that would call minMoved or
        // maxMoved and could overwrite the range just clamped.
        const QSignalBlocker quiet(slider);
        slider->setRange(1, count);
        slider->setTickInterval(integrationTickFrequency(count));
    }
    const QSignalBlocker quietMin(SCRL_Min_);
    const QSignalBlocker quietMax(SCRL_Max_);
    SCRL_Min_->setValue(state.IntLo);
    SCRL_Max_->setValue(state.IntHi);
    showRangeLabels();
}

void FRM_Integrate::showRangeLabels() {
    const PointStore& points = window_.document().points();
    LBL_Xmin_->setText(pointXText(points, window_.state().IntLo));
    LBL_Xmax_->setText(pointXText(points, window_.state().IntHi));
}

void FRM_Integrate::Integrate() {
    Graphize1& state = window_.state();
    PlotWidget& plot = *window_.plot();
    state.IntegralShown = false;
    window_.RedrawPlotView();
    state.IntegralShown = true;
    platform::ScopedHourglass hourglass;
    plot.surface().clear();
    try {
        // Computed before the comb is drawn, so a subscript error leaves no shading. The label is
        // written last and keeps its earlier text if either step fails.
        const float area =
            trapezoidArea(window_.document().points().DataX(), window_.document().points().DataY(),
                          state.IntLo, state.IntHi);
        // The dialog's own comb stops one column short of the overlay's.
        drawHatching(plot, hatching(state, window_.document().calibration(),
                                    window_.document().points(), plot, plot.width() - 1));
        LBL_Area_->setText(decimalText(area));
    } catch (const RuntimeError& e) {
        // A failed run counts as not shown, and the hourglass ends before the message box waits
        // for the user.
        state.IntegralShown = false;
        hourglass.restore();
        platform::MsgBox(e.description(), platform::Msg::Critical);
    }
    hourglass.restore();
    plot.update();
}

// The flag goes off and the surface is cleared before the repaint is requested; close comes last
// because it leads to the dialog's deletion.
void FRM_Integrate::Return() {
    window_.state().IntegralShown = false;
    window_.plot()->surface().clear();
    window_.plot()->update();
    close();
}

void DrawIntegrationArea(const Graphize1& state, const Document& document, PlotWidget& plot) {
    const platform::ScopedHourglass hourglass;
    // Drawn inside the plot's repaint, where no error may escape and no message may be shown.
    try {
        // hatching collects the complete comb before drawHatching draws its first line, so a
        // conversion error leaves no partial comb on the plot.
        drawHatching(
            plot, hatching(state, document.calibration(), document.points(), plot, plot.width()));
    } catch (const RuntimeError&) {
    }
}
