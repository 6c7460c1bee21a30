// Start-up, layout and shutdown of the main window.
#include "app/graphize.h"

#include "app/plot_capture_host.h"
#include "calibration/axis_def_frame.h"
#include "data/list_panel.h"
#include "image/frm_image_tools.h"
#include "image/picture_recorder.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "image/zoom_window.h"
#include "platform/cursors.h"
#include "platform/escape_key.h"
#include "platform/input_hold.h"
#include "platform/local_file_name.h"
#include "platform/message_box.h"
#include "platform/readout_accessible.h"
#include "platform/runtime_error.h"
#include "platform/twain.h"
#include "settings/settings_file.h"

#include <QScopedValueRollback>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QSessionManager>
#include <QSlider>

// The build calls must run before the helper objects are set up: plot_ and listPanel_ start as
// null, and the recorder takes plot_'s surface while setLineText is called on the panel.
Graphize::Graphize(QWidget* parent, const QString& saneLibrary)
    : QMainWindow(parent),
      imageCommands_(std::make_unique<ImageCommands>(*this, *this, *this, saneLibrary)) {
    // The resources live in a static library: make sure the linker keeps them.
    Q_INIT_RESOURCE(graphize);
    platform::exposeReadoutValues();
    setObjectName(QStringLiteral("Graphize"));
    buildCentralArea();
    buildToolbar();
    buildMenus();
    buildStatusBar();
    escapeKey_ = new platform::EscapeKey(this);
    inputHold_ = new platform::InputHold(*this);
    captureHost_ = std::make_unique<PlotCaptureHost>(*this);
    pictureRecorder_ = std::make_unique<PictureRecorder>(plot_->surface(), Picbuf1_);
    history_.setPictureLayer(pictureRecorder_.get());
    // The panel gets a function instead of finished text, so each line it asks for is formatted
    // with the number formats and delimiter in state_ at that moment.
    listPanel_->setLineText([this](float x, float y) { return listLineText(x, y); });
    // Key preview: the window sees keys before the control that has the focus.
    qApp->installEventFilter(this);
    resize(1000, 740);
    setAcceptDrops(true);
    // The desktop session is ending: the points are asked about as when the window closes, and
    // Cancel (or a save that did not happen) asks the session manager not to end the session.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (document_.points().DataCount() > 0 && manager.allowsInteraction()) {
            if (!mayLeaveThePoints())
                manager.cancel();
            // Releasing ends the interaction that allowsInteraction() obtained, so other programs
            // of the session can put their own questions; it happens after either answer.
            manager.release();
        }
    });
}

Graphize::~Graphize() {
    // QObject would drop the filter by itself, but only after this class's members are gone; until
    // then application events could still reach eventFilter.
    qApp->removeEventFilter(this);
    // pictureRecorder_ is declared after history_ and so is destroyed first; clearing the pointer
    // keeps the history from holding a dead recorder.
    history_.setPictureLayer(nullptr);
}

void Graphize::startUp() {
    const platform::ScopedHourglass hourglass;
    {
        // While this is set, LayoutWindow only lets events run. The rollback restores the old
        // value at the closing brace, also on an exception, so the call right after the block does
        // the full layout.
        const QScopedValueRollback loading(state_.FormLoading, true);
        setWindowTitle(QStringLiteral("Graphize-Pro"));
        InitMainWindow();
        setStatusText(QString());
    }
    LayoutWindow();
    axisDefFrame_->InitAxisDefFrame();
    show();
    ShowFrame(QStringLiteral("graphize"));
    LayoutWindow();
    listPanel_->InitList();
}

void Graphize::InitMainWindow() {
    document_.dimensionPoints();
    xRange_->setText(QStringLiteral("2"));
    yRange_->setText(QStringLiteral("4"));
    document_.setImageSource(document_.ImageFromFile(), false);
    menuEntries_.value("MNU_FileReload")->setEnabled(false);

    zoom_->resize(100, 100);
    zoom_->move(2, 2);
    zoomer_->setRange(1, 25);
    zoomer_->setTickInterval(5);
    // With the range 1 to 25 the slider starts at (25 + 1) / 2 = 13. The span runs against the
    // slider: 13 gives (25 - 13 + 1) * 2 = 26, 25 gives 2 and 1 gives 50.
    zoomer_->setValue((zoomer_->maximum() + zoomer_->minimum()) / 2);
    state_.ZoomSpan = (zoomer_->maximum() - zoomer_->value() + zoomer_->minimum()) * 2;
    zoom_->setVisible(true);

    // The settings reach the window through its SettingsTarget side, passed as *this, so the
    // controls must have been built by now.
    Get_INI(readSettingsFile(), state_.settings, state_.format, state_.DelimStr, *this,
            screenSizeTwips());

    document_.clearBlockers();
    EnableDataCommands(false);
    EnableBlockerCommands(false);
    toolbarButton(QStringLiteral("refresh"))->setEnabled(false);
    // toolbarButton returns null for an unknown key and the result is used unchecked, so each key
    // in ToolEntries needs a button made by the constructor's build calls.
    for (const ToolEntry& e : ToolEntries)
        toolbarButton(QLatin1String(e.key))->setEnabled(false);
    optError_->setEnabled(false);
    optPct_->setEnabled(false);

    blockSize_->setRange(1, 16);
    blockSize_->setValue(4);
    blockSize_->setTickInterval(4);

    document_.setListHolds(true, false);
    state_.Tracing = false;

    imageCommands_->offerScanner();
}

void Graphize::setStatusText(const QString& text) {
    statusPanel(QStringLiteral("status"))->setText(text);
}

void Graphize::repaintStatusBar() {
    statusBar()->repaint();
}

void Graphize::setStatusNow(const QString& text) {
    setStatusText(text);
    statusBar()->repaint();
}

void Graphize::showSizeCaption(const QString& name) {
    const QString w = QString::number(plot_->width());
    const QString h = QString::number(plot_->height());
    // A name of " scan.png " on a plot of 640 by 480 gives "Graphize-Pro - scan.png (640x480)".
    setWindowTitle(QStringLiteral("Graphize-Pro - ") + QStringView(name).trimmed().toString() +
                   QStringLiteral(" (") + w + QStringLiteral("x") + h + QStringLiteral(")"));
}

void Graphize::showSizePanels() {
    statusPanel(QStringLiteral("sizex"))
        ->setText(QStringLiteral("W=") + QString::number(plot_->width()));
    statusPanel(QStringLiteral("sizey"))
        ->setText(QStringLiteral("H=") + QString::number(plot_->height()));
}

bool Graphize::minimised() const {
    return isMinimized();
}

// Both paths end in processEvents, so other handlers can run, and even call this again, before it
// returns; callers must not count on window state staying the same across the call.
void Graphize::LayoutWindow() {
    if (state_.FormLoading) {
        QCoreApplication::processEvents();
        return;
    }
    {
        // The inner block ends the hourglass before the waiting events are handled.
        const platform::ScopedHourglass hourglass;
        // The calibration's origin is recorded in pixels of the plot as it was laid out.
        if (document_.calibration().AxisDefined[0])
            setStatusText(QStringLiteral("Plot resized: Axis definision can be wrong."));
        picture2_->ResetScrBars();
        hpScroll_->setVisible(true);
        vpScroll_->setVisible(true);
        // The dialog is null until first opened. An open one is hidden with the minimised window
        // and shown again when the window comes back.
        if (imageTools_ != nullptr && imageTools_->ImageToolsOpen())
            imageTools_->setVisible(!minimised());
    }
    QCoreApplication::processEvents();
}

void Graphize::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    keepFrameOnScreenOnceFramed();
    if (isVisible())
        LayoutWindow();
}

void Graphize::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    keepFrameOnScreenOnceFramed();
}

void Graphize::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising or restoring need not change the size, so resizeEvent alone could miss it and
    // leave the image tools in the wrong state.
    if (event->type() == QEvent::WindowStateChange && !state_.FormLoading && isVisible())
        LayoutWindow();
}

void Graphize::closeEvent(QCloseEvent* event) {
    if (!Unload()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool Graphize::mayLeaveThePoints() {
    // The condition tests whether there is an answer, not what it is: a contained false also
    // enters the branch and keeps the window. Only an empty result goes on to the question about
    // points.
    if (const std::optional<bool> project = mayLeaveTheProject())
        return *project;
    if (!document_.anyCurveHasPoints())
        return true;
    const int answer = platform::MsgBox(QStringLiteral("Do you want to save graphized points ?"),
                                        platform::Msg::YesNoCancel | platform::Msg::Question);
    if (answer == platform::Msg::Cancel)
        return false;
    // A save that was cancelled or failed keeps the window open with its points. Several curves
    // are saved together, as Export All Curves writes them.
    if (answer == platform::Msg::No)
        return true;
    // Reached for Yes. The result of the save is the answer, so a false one stops the close, or
    // the session's end, that asked.
    return document_.curveCount() > 1 ? exportAllCurves() : SavePoints();
}

bool Graphize::Unload() {
    if (!mayLeaveThePoints())
        return false;
    // Closing cannot fail once the user has answered.
    try {
        // A RuntimeError skips the remaining steps and is swallowed, and the window still closes;
        // other exception types pass through.
        help_.close();
        Picbuf1_.release();
        QCoreApplication::processEvents();
    } catch (const RuntimeError&) {
    }
    return true;
}

QString Graphize::listLineText(float x, float y) const {
    const NumFormat& f = state_.format;
    // A tab would not show in a one-line box: two spaces stand for it.
    const QString separator =
        state_.DelimStr == QLatin1String("\t") ? QStringLiteral("  ") : state_.DelimStr;
    return FormatValue(x, f.XFormat, f.DecimalPoint) + separator +
           FormatValue(y, f.YFormat, f.DecimalPoint);
}

void Graphize::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // A web link, or two files at once, is left unaccepted. The size is tested first because
    // first() needs a list that is not empty.
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void Graphize::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Passing a path makes the open command skip its file dialog; the PDF page and resolution keep
    // their defaults of 0.
    OpenImageFile(platform::LocalFileOf(urls.first()));
}
