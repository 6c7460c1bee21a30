// Acquiring a page from a scanner into the plot, and choosing the scanner.
#include "image/image_commands.h"

#include "document/document.h"
#include "document/graphize1.h"
#include "document/image_view.h"
#include "document/main_view.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/imaging_buffer.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "platform/twain.h"

#include <QAction>

void ImageCommands::Aquire() {
    // The question comes up only with a complete calibration, and answering No keeps the data but
    // still goes on to scan.
    if (main_.document().calibration().complete() &&
        platform::MsgBox(QStringLiteral("Clear data and reset axis definisions ?"),
                         platform::Msg::YesNo | platform::Msg::Question) == platform::Msg::Yes)
        host_.ResetForNewImage();
    host_.ReleaseButtons();
    AcquireImage();
}

// Returns -1 once a scanned image is loaded, and 0 when no image was delivered (a zero handle) or
// a RuntimeError was caught.
float ImageCommands::AcquireImage() {
    // The shown image, the buffer (the copy Undo Erase/Grids restores) and the window stay as
    // they are until a scanned image has taken their place; a failure puts them back.
    const ImagingBuffer bufferBefore = Picbuf1();
    // QImage shares its pixels until one side is changed, so this snapshot costs no second copy up
    // front and its cacheKey can later tell whether the plot was replaced.
    const QImage plotBefore = main_.plot()->surface().persistent();
    const bool drawingBefore = main_.plot()->surface().persistentDrawing();
    const QString captionBefore = window()->windowTitle();
    const QString docNameBefore = main_.document().DocName();
    float result = 0;
    std::int32_t handle = 0;
    try {
        handle = twain_->TWAIN_AcquireNative(main_.plot(), 0);
        window()->repaint();
        if (handle != 0) {
            platform::ShowHourglass();
            Picbuf1().setPicture(*twain_->nativeImage(handle));
            // The document bears this name only while LoadImage runs with it; afterwards it
            // becomes untitled.dat.
            main_.document().setDocName(QStringLiteral("Scanned Plot"));
            LoadImage(main_.document().DocName());
            main_.document().setImageSource(false, true);
            main_.document().setDocName(QStringLiteral("untitled.dat"));
            result = -1;
        }
        twain_->TWAIN_FreeNative(handle);
        // Zero marks the handle as released, since the catch block frees whatever is still
        // nonzero.
        handle = 0;
    } catch (const RuntimeError& e) {
        // The pointer is restored before the message box opens, so the user doesn't answer it
        // under an hourglass.
        platform::RestorePointer();
        Picbuf1() = bufferBefore;
        // An equal key means the failure came before the plot's image changed. Then setImage is
        // skipped, which would replace the display layer with its transient marks, and the scroll
        // position is kept too.
        if (main_.plot()->surface().persistent().cacheKey() != plotBefore.cacheKey()) {
            main_.plot()->setImage(plotBefore);
            image_.viewport()->ResetScrBars();
        }
        // setImage leaves the drawing switch alone, so it has to be put back separately.
        main_.plot()->surface().setPersistentDrawing(drawingBefore);
        window()->setWindowTitle(captionBefore);
        main_.document().setDocName(docNameBefore);
        QString message = QStringLiteral("Error while scanning: ") + e.description();
        // Only a failure to create the image gets the advice about size and resolution; other
        // errors show just their description.
        if (e.number() == ErrorNumber::CantCreateImage)
            message += QStringLiteral("\n\rTry to reduce image size or use lower dpi setting.");
        platform::MsgBox(message, platform::Msg::Critical, platform::ProgramTitle + " Error");
        host_.redrawOverlayIfShown();
        window()->repaint();
        result = 0;
        if (handle != 0) {
            twain_->TWAIN_FreeNative(handle);
            handle = 0;
        }
    }
    // Reached after success, failure and an empty scan alike, so the plot is repainted and the
    // pointer restored in each case.
    main_.plot()->update();
    platform::RestorePointer();
    return result;
}

void ImageCommands::selectSource() {
    try {
        twain_->TWAIN_SelectImageSource(window());
    } catch (const RuntimeError& e) {
        platform::MsgBox(QStringLiteral("Select Source Error: ") + e.description(),
                         platform::Msg::Critical, platform::ProgramTitle + "Select Source Error");
    }
}

void ImageCommands::offerScanner() {
    QAction* select = command(QStringLiteral("MNU_FILE_SelectSource"));
    QAction* acquire = command(QStringLiteral("MNU_FILE_Aquire"));
    // Everything is switched off first, so an exception or a result other than 1 from the
    // availability check leaves the commands that way.
    select->setEnabled(false);
    acquire->setEnabled(false);
    command(QStringLiteral("aquire"))->setVisible(false);
    // Without a scanner library the scanner commands stay disabled and hidden.
    try {
        if (twain_->TWAIN_IsAvailable() == 1) {
            select->setEnabled(true);
            acquire->setEnabled(true);
            command(QStringLiteral("aquire"))->setVisible(true);
        }
    } catch (const RuntimeError&) {
    }
}
