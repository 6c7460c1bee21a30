// Acquiring a page from a scanner into the plot, and choosing the scanner.
#include "app/graphize.h"

#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "platform/twain.h"

#include <QAction>

void Graphize::Aquire() {
    if (state_.calibration.complete() &&
        platform::MsgBox(QStringLiteral("Clear data and reset axis definisions ?"),
                         platform::Msg::YesNo | platform::Msg::Question) == platform::Msg::Yes)
        ResetForNewImage();
    ReleaseButtons();
    AcquireImage();
}

float Graphize::AcquireImage() {
    // The shown image, the buffer (the copy Undo Erase/Grids restores) and the window stay as
    // they are until a scanned image has taken their place; a failure puts them back.
    const ImagingBuffer bufferBefore = Picbuf1_;
    const QImage plotBefore = plot_->surface().persistent();
    const bool drawingBefore = plot_->surface().persistentDrawing();
    const QString captionBefore = windowTitle();
    const QString docNameBefore = state_.DocName;
    float result = 0;
    std::int32_t handle = 0;
    try {
        handle = twain_->TWAIN_AcquireNative(plot_, 0);
        repaint();
        if (handle != 0) {
            platform::ShowHourglass();
            Picbuf1_.setPicture(*twain_->nativeImage(handle));
            state_.DocName = QStringLiteral("Scanned Plot");
            LoadImage(state_.DocName);
            state_.ImageFromClipboard = true;
            state_.ImageFromFile = false;
            state_.DocName = QStringLiteral("untitled.dat");
            result = -1;
        }
        twain_->TWAIN_FreeNative(handle);
        handle = 0;
    } catch (const RuntimeError& e) {
        platform::RestorePointer();
        Picbuf1_ = bufferBefore;
        if (plot_->surface().persistent().cacheKey() != plotBefore.cacheKey()) {
            plot_->setImage(plotBefore);
            picture2_->ResetScrBars();
        }
        plot_->surface().setPersistentDrawing(drawingBefore);
        setWindowTitle(captionBefore);
        state_.DocName = docNameBefore;
        QString message = QStringLiteral("Error while scanning: ") + e.description();
        if (e.number() == ErrorNumber::CantCreateImage)
            message += QStringLiteral("\n\rTry to reduce image size or use lower dpi setting.");
        platform::MsgBox(message, platform::Msg::Critical, platform::ProgramTitle + " Error");
        redrawOverlayIfShown();
        repaint();
        result = 0;
        if (handle != 0) {
            twain_->TWAIN_FreeNative(handle);
            handle = 0;
        }
    }
    plot_->update();
    platform::RestorePointer();
    return result;
}

void Graphize::selectSource() {
    try {
        twain_->TWAIN_SelectImageSource(this);
    } catch (const RuntimeError& e) {
        platform::MsgBox(QStringLiteral("Select Source Error: ") + e.description(),
                         platform::Msg::Critical, platform::ProgramTitle + "Select Source Error");
    }
}

void Graphize::offerScanner() {
    QAction* select = menuEntries_.value("MNU_FILE_SelectSource");
    QAction* acquire = menuEntries_.value("MNU_FILE_Aquire");
    select->setEnabled(false);
    acquire->setEnabled(false);
    toolbarButton(QStringLiteral("aquire"))->setVisible(false);
    // Without a scanner library the scanner commands stay disabled and hidden.
    try {
        if (twain_->TWAIN_IsAvailable() == 1) {
            select->setEnabled(true);
            acquire->setEnabled(true);
            toolbarButton(QStringLiteral("aquire"))->setVisible(true);
        }
    } catch (const RuntimeError&) {
    }
}
