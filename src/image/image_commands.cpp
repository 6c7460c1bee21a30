// Bringing images in and out of the main window: open, reload, paste, save, and the common step
// that shows the imaging buffer's picture.
#include "image/image_commands.h"

#include "document/document.h"
#include "document/graphize1.h"
#include "document/image_view.h"
#include "document/main_view.h"
#include "image/black_white_check.h"
#include "image/image_formats.h"
#include "image/pdf_drawing_wait.h"
#include "image/pdf_page_dialog.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/clipboard_picture.h"
#include "platform/cursors.h"
#include "platform/file_dialog.h"
#include "platform/imaging_buffer.h"
#include "platform/imaging_errors.h"
#include "platform/local_file_name.h"
#include "platform/message_box.h"
#include "platform/pdf_page.h"
#include "platform/runtime_error.h"
#include "platform/twain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>

QString ImageCaptionName(const QString& docName, int pdfPage) {
    if (pdfPage <= 0)
        return docName;
    return QCoreApplication::translate("ImageCommands", "%1, page %2").arg(docName).arg(pdfPage);
}

QString ImageCaptionName(const Document& document, const Graphize1& state) {
    return ImageCaptionName(document.DocName(), state.PdfPage);
}

// An empty saneLibrary selects the platform's default scanner library. The views and the host are
// kept as references, so they must outlive this object.
ImageCommands::ImageCommands(MainView& main, ImageView& image, ImageCommandsHost& host,
                             const QString& saneLibrary)
    : main_(main), image_(image), host_(host),
      twain_(std::make_unique<platform::Twain>(saneLibrary.isEmpty() ? platform::DefaultSaneLibrary
                                                                     : saneLibrary)) {}

// Defined here rather than in the header, where Twain is only forward declared: deleting it
// through the unique_ptr needs the complete type.
ImageCommands::~ImageCommands() = default;

// The buffer belongs to the ImageView and is reached through it each time, so every command here
// works on the same picture.
ImagingBuffer& ImageCommands::Picbuf1() {
    return image_.imagingBuffer();
}

// Looks the action up by object name among the window's children. The result is null when no
// action has that name, and callers use it unchecked, so a renamed action must be renamed here
// too.
QAction* ImageCommands::command(const QString& name) const {
    return window()->findChild<QAction*>(name);
}

QWidget* ImageCommands::window() const {
    return main_.dialogParent();
}

void ReadPictureFile(ImagingBuffer& buffer, const QString& path, int pdfPage, int pdfDpi,
                     QWidget* parent) {
    if (pdfPage > 0) {
        const platform::PdfDocument pdf(path);
        buffer.setPicture(DrawPdfPage(pdf, pdfPage, pdfDpi, parent));
        buffer.setFileName(path);
        return;
    }
    const QString before = buffer.fileName();
    buffer.setFileName(path);
    try {
        buffer.load();
    } catch (const RuntimeError&) {
        buffer.setFileName(before);
        throw;
    }
}

void ImageCommands::LoadImage(const QString& name, std::optional<bool> blackWhiteAnswer) {
    const std::optional<bool> applied = CheckBlackWhite(Picbuf1(), main_, blackWhiteAnswer);
    main_.state().ReducedToBlackWhite = applied ? applied : blackWhiteAnswer;
    // A page of a PDF document is named by whoever shows it, after this.
    main_.state().PdfPage = 0;
    main_.state().PdfDpi = 0;
    PlotSurface& surface = main_.plot()->surface();
    surface.setPersistentDrawing(false);
    surface.clear();
    QCoreApplication::processEvents();
    main_.plot()->setImage(Picbuf1().picture());
    window()->setWindowTitle(QStringLiteral("GRAPHIZE is Resizing ...."));
    image_.viewport()->ResetScrBars();
    main_.RedrawPlotView();
    surface.setPersistentDrawing(editsThePicture(main_.document().tool()));
    image_.showSizeCaption(name);
    image_.showSizePanels();
    for (const char* key : {"refresh", "axisdef", "blocktest", "drawerase"})
        command(QLatin1String(key))->setEnabled(true);
    command(QStringLiteral("MNU_FileReload"))->setEnabled(true);
}

// With a path given, the file dialog is skipped. Cancelling or a failed load still reaches the
// last three lines, since openChosenImage catches RuntimeError itself, so the hourglass does not
// stay on.
void ImageCommands::OpenImageFile(const QString& chosenPath, int pdfPage, int pdfDpi) {
    // The question comes only when the calibration is complete. Any answer but Yes keeps the
    // points and axes, and the opening goes on regardless.
    if (main_.document().calibration().complete() &&
        platform::MsgBox(QStringLiteral("Clear data and reset axis definisions ?"),
                         platform::Msg::YesNo | platform::Msg::Question) == platform::Msg::Yes)
        host_.ResetForNewImage();
    host_.ReleaseButtons();
    if (!chosenPath.isEmpty()) {
        openChosenImage(chosenPath, pdfPage, pdfDpi);
    } else {
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogRequest::Kind::Open;
        request.title = QStringLiteral("Open Image File");
        request.fileName = QLatin1String(OpenImageInitialName);
        request.filter = openImageFilter();
        request.filterIndex = 1;
        const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
        if (chosen.accepted)
            openChosenImage(chosen.fileName, pdfPage, pdfDpi);
    }
    image_.setStatusText(QStringLiteral(" "));
    platform::RestorePointer();
    main_.plot()->update();
}

void ImageCommands::openChosenImage(const QString& path, int pdfPage, int pdfDpi) {
    try {
        const QFileInfo file(path);
        // A PDF document is asked for its page and resolution before anything changes, so
        // that cancelling leaves the window as it was.
        std::unique_ptr<platform::PdfDocument> pdf;
        PdfPageChoice page;
        // A picture keeps its format under any name, .pdf too.
        if (platform::isPdfFile(path) && !ImagingBuffer::startsAsPicture(path)) {
            pdf = std::make_unique<platform::PdfDocument>(file.absoluteFilePath());
            page = {pdfPage, pdfDpi};
        }
        if (pdf && (pdfPage <= 0 || pdfDpi <= 0)) {
            PdfPageRequest request;
            request.fileName = file.fileName();
            request.pageCount = pdf->pageCount();
            request.pageSize = [&pdf](int n) { return pdf->pageSize(n); };
            const std::optional<PdfPageChoice> chosen = AskPdfPage(request, window());
            if (!chosen)
                return;
            page = *chosen;
        }
        platform::ShowHourglass();
        window()->repaint();
        QCoreApplication::processEvents();
        main_.setStatusNow(QStringLiteral("Loading File ..."));
        // A file that fails to load leaves the window as it was: caption, names and folder.
        const QString shownCaption = window()->windowTitle();
        auto restoreCaption = qScopeGuard([&] { window()->setWindowTitle(shownCaption); });
        window()->setWindowTitle(QStringLiteral("GRAPHIZE is Loading the File"));
        if (pdf) {
            Picbuf1().setPicture(DrawPdfPage(*pdf, page.page, page.dpi, window()));
            Picbuf1().setFileName(file.absoluteFilePath());
        } else {
            // A file that fails to load leaves the buffer holding the picture shown, under its
            // own name: a project saved next must not name the file that failed.
            const QString shownFile = Picbuf1().fileName();
            Picbuf1().setFileName(file.absoluteFilePath());
            try {
                Picbuf1().load();
            } catch (const RuntimeError&) {
                Picbuf1().setFileName(shownFile);
                throw;
            }
        }
        restoreCaption.dismiss();
        main_.document().setDocName(file.fileName().toLower());
        // The file is found by its bare name in its own folder, which becomes the current one.
        platform::SetCurrentFolder(file.absolutePath());
        LoadImage(ImageCaptionName(main_.document().DocName(), pdf ? page.page : 0));
        main_.document().setImageSource(true, false);
        main_.state().PdfPage = pdf ? page.page : 0;
        main_.state().PdfDpi = pdf ? page.dpi : 0;
        imagePath_ = file.absoluteFilePath();
        host_.pictureOpened(imagePath_);
    } catch (const RuntimeError& e) {
        // The user stopped the drawing: nothing to tell.
        if (e.number() != platform::PdfDrawingCancelled)
            platform::MsgBox(QStringLiteral("Error opening file ") + e.description() +
                                 imaging::reduceSizeHint(e),
                             platform::Msg::Critical);
    }
}

void ImageCommands::showOpenedFile(const ImagingBuffer& loaded, int pdfPage, int pdfDpi,
                                   std::optional<bool> blackWhiteAnswer) {
    const QFileInfo file(loaded.fileName());
    Picbuf1() = loaded;
    main_.document().setDocName(file.fileName().toLower());
    platform::SetCurrentFolder(file.absolutePath());
    LoadImage(ImageCaptionName(main_.document().DocName(), pdfPage), blackWhiteAnswer);
    main_.document().setImageSource(true, false);
    main_.state().PdfPage = pdfPage;
    main_.state().PdfDpi = pdfDpi;
    imagePath_ = file.absoluteFilePath();
}

void ImageCommands::loadOpenedFile() {
    ReadPictureFile(Picbuf1(), imagePath_, main_.state().PdfPage, main_.state().PdfDpi, window());
}

void ImageCommands::reloadPlot() {
    if (main_.document().ImageFromFile()) {
        const platform::ScopedHourglass hourglass;
        QCoreApplication::processEvents();
        // Each failing step is skipped.
        auto step = [](auto&& action) {
            try {
                action();
            } catch (const RuntimeError&) {
            }
        };
        step([&] { window()->setWindowTitle(QStringLiteral("GRAPHIZE is Loading the File")); });
        step([&] { loadOpenedFile(); });
        step([&] { main_.state().ReducedToBlackWhite = CheckBlackWhite(Picbuf1(), main_); });
        step([&] { main_.plot()->setImage(Picbuf1().picture()); });
        step([&] { window()->setWindowTitle(QStringLiteral("GRAPHIZE is Resizing ....")); });
        step([&] {
            for (const char* name : {"HPScroll", "VpScroll"})
                window()->findChild<QScrollBar*>(QLatin1String(name))->setValue(0);
        });
        step([&] {
            main_.RedrawPlotView();
            host_.LayoutWindow();
        });
        step([&] { image_.showSizeCaption(ImageCaptionName(main_.document(), main_.state())); });
        // The file may have changed size on disk since it was opened.
        step([&] { image_.showSizePanels(); });
    }
    window()->repaint();
    window()->findChild<QLineEdit*>(QStringLiteral("XValue"))->setFocus();
}

void ImageCommands::PasteImage() {
    try {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        // Decoded before anything changes: data that holds no picture changes nothing.
        QImage pasted;
        if (platform::holdsPicture(mime)) {
            platform::ShowHourglass();
            pasted = platform::clipboardPicture(*mime);
        }
        if (pasted.isNull()) {
            platform::MsgBox(QStringLiteral("No Bitmap in Clipboard"), platform::Msg::Information);
        } else {
            const Calibration& cal = main_.document().calibration();
            if ((cal.AxisDefined[0] || cal.AxisDefined[1] || cal.AxisDefined[2]) &&
                platform::MsgBox(QStringLiteral("Reset Axis Definisions ?"),
                                 platform::Msg::YesNo | platform::Msg::Question) ==
                    platform::Msg::Yes)
                host_.ResetForNewImage();
            host_.ReleaseButtons();
            main_.setStatusNow(QStringLiteral("Copying ClipBorad ..."));
            window()->setWindowTitle(QStringLiteral("GRAPHIZE is Copying ClipBorad"));
            Picbuf1().setPicture(pasted);
            main_.document().setDocName(QStringLiteral("Pasted Plot"));
            LoadImage(main_.document().DocName());
            main_.document().setDocName(QStringLiteral("untitled.dat"));
            main_.document().setImageSource(false, true);
        }
    } catch (const RuntimeError& e) {
        platform::MsgBox(e.description() + imaging::reduceSizeHint(e), platform::Msg::Critical);
    }
    image_.setStatusText(QStringLiteral(" "));
    main_.plot()->update();
    platform::RestorePointer();
}

void ImageCommands::saveImageAs() {
    FileFormat preselect = GetFileFormat(main_.document().DocName());
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save Image File");
    request.filter = QLatin1String(SaveImageFilter);
    request.overwritePrompt = true;
    if (main_.document().ImageFromClipboard()) {
        request.fileName = QStringLiteral("untitled.tif");
        preselect = {1, 1};
    } else if (preselect.formatCode == 0) {
        // A page of a PDF document, or a name no image type is saved as: PNG keeps every pixel.
        request.fileName =
            QFileInfo(main_.document().DocName()).completeBaseName() + QStringLiteral(".png");
        preselect = GetFileFormat(request.fileName);
    } else {
        request.fileName = main_.document().DocName();
    }
    request.filterIndex = preselect.formatCode;
    const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
    if (!chosen.accepted)
        return;
    try {
        const QString fullName = chosen.fileName.toLower();
        const QString name = QFileInfo(chosen.fileName).fileName().toLower();
        const FileFormat format = GetFileFormat(fullName);
        Picbuf1().setPicture(main_.plot()->surface().persistent());
        main_.setStatusNow(QStringLiteral("Saving Image to: ") + name);
        Picbuf1().setSaveOption(format.formatOption);
        // The chosen name is kept as typed: folders may hold capitals.
        Picbuf1().setFileName(chosen.fileName);
        Picbuf1().save();
        QCoreApplication::processEvents();
        main_.setStatusNow(QStringLiteral("Image was successfully saved"));
    } catch (const RuntimeError& e) {
        platform::MsgBox(QStringLiteral("Error while saving Image\r\n") + e.description(),
                         platform::Msg::Critical);
        image_.setStatusText(QString());
    }
}
