// Bringing images in and out of the main window: open, reload, paste, save, and the common step
// that shows the imaging buffer's picture.
#include "app/graphize.h"

#include "image/black_white_check.h"
#include "image/image_formats.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/file_dialog.h"
#include "platform/imaging_errors.h"
#include "platform/local_file_name.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>

void Graphize::setStatusNow(const QString& text) {
    setStatusText(text);
    statusBar()->repaint();
}

void Graphize::showSizeCaption(const QString& name) {
    const QString w = QString::number(plot_->width());
    const QString h = QString::number(plot_->height());
    setWindowTitle(QStringLiteral("Graphize-Pro - ") + QStringView(name).trimmed().toString() +
                   QStringLiteral(" (") + w + QStringLiteral("x") + h + QStringLiteral(")"));
}

void Graphize::showSizePanels() {
    statusPanel(QStringLiteral("sizex"))
        ->setText(QStringLiteral("W=") + QString::number(plot_->width()));
    statusPanel(QStringLiteral("sizey"))
        ->setText(QStringLiteral("H=") + QString::number(plot_->height()));
}

void Graphize::LoadImage(const QString& name) {
    CheckBlackWhite(Picbuf1_, *this);
    PlotSurface& surface = plot_->surface();
    surface.setPersistentDrawing(false);
    surface.clear();
    QCoreApplication::processEvents();
    plot_->setImage(Picbuf1_.picture());
    setWindowTitle(QStringLiteral("GRAPHIZE is Resizing ...."));
    picture2_->ResetScrBars();
    RedrawPlotView();
    surface.setPersistentDrawing(true);
    showSizeCaption(name);
    showSizePanels();
    for (const char* key : {"refresh", "axisdef", "blocktest", "drawerase"})
        toolbarButton(QLatin1String(key))->setEnabled(true);
    menuEntries_.value("MNU_FileReload")->setEnabled(true);
}

void Graphize::OpenImageFile(const QString& chosenPath) {
    if (state_.calibration.complete() &&
        platform::MsgBox(QStringLiteral("Clear data and reset axis definisions ?"),
                         platform::Msg::YesNo | platform::Msg::Question) == platform::Msg::Yes)
        ResetForNewImage();
    ReleaseButtons();
    if (!chosenPath.isEmpty()) {
        openChosenImage(chosenPath);
    } else {
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogRequest::Kind::Open;
        request.title = QStringLiteral("Open Image File");
        request.fileName = QLatin1String(OpenImageInitialName);
        request.filter = QLatin1String(OpenImageFilter);
        request.filterIndex = 1;
        const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
        if (chosen.accepted)
            openChosenImage(chosen.fileName);
    }
    setStatusText(QStringLiteral(" "));
    platform::RestorePointer();
    plot_->update();
}

void Graphize::openChosenImage(const QString& path) {
    try {
        const QFileInfo file(path);
        state_.DocName = file.fileName().toLower();
        // The file is found by its bare name in its own folder, which becomes the current one.
        platform::SetCurrentFolder(file.absolutePath());
        platform::ShowHourglass();
        repaint();
        QCoreApplication::processEvents();
        setStatusNow(QStringLiteral("Loading File ..."));
        setWindowTitle(QStringLiteral("GRAPHIZE is Loading the File"));
        Picbuf1_.setFileName(file.absoluteFilePath());
        Picbuf1_.load();
        LoadImage(state_.DocName);
        state_.ImageFromFile = true;
        state_.ImageFromClipboard = false;
        imagePath_ = file.absoluteFilePath();
    } catch (const RuntimeError& e) {
        platform::MsgBox(QStringLiteral("Error opening file ") + e.description() +
                             imaging::reduceSizeHint(e),
                         platform::Msg::Critical);
    }
}

void Graphize::reloadPlot() {
    if (state_.ImageFromFile) {
        const platform::ScopedHourglass hourglass;
        QCoreApplication::processEvents();
        // Each failing step is skipped.
        auto step = [](auto&& action) {
            try {
                action();
            } catch (const RuntimeError&) {
            }
        };
        step([&] { setWindowTitle(QStringLiteral("GRAPHIZE is Loading the File")); });
        step([&] {
            Picbuf1_.setFileName(imagePath_);
            Picbuf1_.load();
        });
        step([&] { CheckBlackWhite(Picbuf1_, *this); });
        step([&] { plot_->setImage(Picbuf1_.picture()); });
        step([&] { setWindowTitle(QStringLiteral("GRAPHIZE is Resizing ....")); });
        step([&] {
            hpScroll_->setValue(0);
            vpScroll_->setValue(0);
        });
        step([&] {
            RedrawPlotView();
            LayoutWindow();
        });
        step([&] { showSizeCaption(state_.DocName); });
        // The file may have changed size on disk since it was opened.
        step([&] { showSizePanels(); });
    }
    repaint();
    xValue_->setFocus();
}

void Graphize::PasteImage() {
    try {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        if (mime == nullptr || !mime->hasImage()) {
            platform::MsgBox(QStringLiteral("No Bitmap in Clipboard"), platform::Msg::Information);
        } else {
            platform::ShowHourglass();
            const Calibration& cal = state_.calibration;
            if ((cal.AxisDefined[0] || cal.AxisDefined[1] || cal.AxisDefined[2]) &&
                platform::MsgBox(QStringLiteral("Reset Axis Definisions ?"),
                                 platform::Msg::YesNo | platform::Msg::Question) ==
                    platform::Msg::Yes)
                ResetForNewImage();
            ReleaseButtons();
            setStatusNow(QStringLiteral("Copying ClipBorad ..."));
            setWindowTitle(QStringLiteral("GRAPHIZE is Copying ClipBorad"));
            const QImage pasted = QApplication::clipboard()->image();
            // The clipboard offers a bitmap that could not be decoded into memory.
            if (pasted.isNull())
                throw imaging::cantCreateImage(QString(), 0, 0);
            Picbuf1_.setPicture(pasted);
            state_.DocName = QStringLiteral("Pasted Plot");
            LoadImage(state_.DocName);
            state_.DocName = QStringLiteral("untitled.dat");
            state_.ImageFromClipboard = true;
            state_.ImageFromFile = false;
        }
    } catch (const RuntimeError& e) {
        platform::MsgBox(e.description() + imaging::reduceSizeHint(e), platform::Msg::Critical);
    }
    setStatusText(QStringLiteral(" "));
    plot_->update();
    platform::RestorePointer();
}

void Graphize::saveImageAs() {
    FileFormat preselect = GetFileFormat(state_.DocName);
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save Image File");
    request.filter = QLatin1String(SaveImageFilter);
    request.overwritePrompt = true;
    if (state_.ImageFromClipboard) {
        request.fileName = QStringLiteral("untitled.tif");
        preselect = {1, 1};
    } else {
        request.fileName = state_.DocName;
    }
    request.filterIndex = preselect.formatCode;
    const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
    if (!chosen.accepted)
        return;
    try {
        const QString fullName = chosen.fileName.toLower();
        const QString name = QFileInfo(chosen.fileName).fileName().toLower();
        const FileFormat format = GetFileFormat(fullName);
        Picbuf1_.setPicture(plot_->surface().persistent());
        setStatusNow(QStringLiteral("Saving Image to: ") + name);
        Picbuf1_.setSaveOption(format.formatOption);
        // The chosen name is kept as typed: folders may hold capitals.
        Picbuf1_.setFileName(chosen.fileName);
        Picbuf1_.save();
        QCoreApplication::processEvents();
        setStatusNow(QStringLiteral("Image was successfully saved"));
    } catch (const RuntimeError& e) {
        platform::MsgBox(QStringLiteral("Error while saving Image\r\n") + e.description(),
                         platform::Msg::Critical);
        setStatusText(QString());
    }
}
