/*
 * Turns the picture fields of a saved project into a filled buffer, trying a file path first, then
 * pixels kept in the project, and refusing a picture known only by its name. A file goes through
 * locate, which may ask the user for its new place, and a PDF may need a page choice before it is
 * read. Whichever source gave the pixels, the black-and-white check comes last, since it works on
 * the filled buffer. No result means that opening must stop, while a result with an empty buffer
 * means that the project had no picture.
 */
#include "app/project_picture.h"

#include "document/main_view.h"
#include "image/black_white_check.h"
#include "image/image_commands.h"
#include "image/image_formats.h"
#include "image/pdf_page_dialog.h"
#include "platform/cursors.h"
#include "platform/file_dialog.h"
#include "platform/imaging_errors.h"
#include "platform/local_file_name.h"
#include "platform/message_box.h"
#include "platform/pdf_page.h"
#include "platform/runtime_error.h"

#include <QFileInfo>

std::optional<QString> ProjectPictureReader::locate(const project::Project& p,
                                                    ProjectPicture& picture) {
    if (platform::LocalFileExists(p.imagePath))
        return p.imagePath;
    platform::MsgBox(tr("The picture %1 of the project is not where it was. Choose where it is "
                        "now.")
                         .arg(QFileInfo(p.imagePath).fileName()),
                     platform::Msg::Exclamation);
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.title = QStringLiteral("Open Image File");
    request.fileName = QLatin1String(OpenImageInitialName);
    request.filter = openImageFilter();
    const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
    if (!chosen.accepted)
        return std::nullopt;
    // Set only once a file was accepted, so a picture found at its old path leaves the flag false.
    picture.relocated = true;
    // Made absolute so that the path still names the same file if the working directory changes.
    return QFileInfo(chosen.fileName).absoluteFilePath();
}

std::optional<ProjectPicture> ProjectPictureReader::read(const project::Project& p,
                                                         const QString& projectName,
                                                         MainView& window) {
    ProjectPicture picture;
    // The try also covers opening the PDF for the page question, so a RuntimeError there gives the
    // same message as a failed read.
    try {
        if (!p.imagePath.isEmpty()) {
            const std::optional<QString> path = locate(p, picture);
            if (!path)
                return std::nullopt;
            picture.fromFile = true;
            if (platform::isPdfFile(*path)) {
                // A page without its resolution is asked for again, as "Open..." asks.
                PdfPageChoice page{p.pdfPage, p.pdfDpi};
                // Either value missing asks for both: page 3 with a resolution of 0 brings up the
                // dialog, and its answer replaces the 3 as well.
                if (page.page <= 0 || page.dpi <= 0) {
                    const platform::PdfDocument pdf(*path);
                    PdfPageRequest request;
                    request.fileName = QFileInfo(*path).fileName();
                    request.pageCount = pdf.pageCount();
                    // Captures pdf by reference, which works because pdf outlives the AskPdfPage
                    // call below.
                    request.pageSize = [&pdf](int n) { return pdf.pageSize(n); };
                    const std::optional<PdfPageChoice> chosen =
                        AskPdfPage(request, window.dialogParent());
                    if (!chosen)
                        return std::nullopt;
                    page = *chosen;
                }
                picture.pdfPage = page.page;
                picture.pdfDpi = page.dpi;
            }
            // Created after the questions above and gone at the end of this branch, so it covers
            // just the reading.
            const platform::ScopedHourglass hourglass;
            ReadPictureFile(picture.buffer, *path, picture.pdfPage, picture.pdfDpi,
                            window.dialogParent());
        } else if (!p.image.isNull()) {
            picture.buffer.setPicture(p.image);
        } else if (!p.imageName.isEmpty()) {
            platform::MsgBox(tr("The project %1 cannot be opened: its picture %2 is in it "
                                "neither as a file's path nor as pixels. Nothing of the project "
                                "was opened.")
                                 .arg(projectName, p.imageName),
                             platform::Msg::Critical);
            return std::nullopt;
        } else {
            // Saved while no picture was shown: the window shows none either.
            return picture;
        }
        const std::optional<bool> applied =
            CheckBlackWhite(picture.buffer, window, p.reducedToBlackWhite);
        // Tests whether there is an answer, not whether it is true: an applied false replaces a
        // stored true, while no answer keeps the project's own value.
        picture.reducedToBlackWhite = applied ? applied : p.reducedToBlackWhite;
        platform::RestorePointer();
    } catch (const RuntimeError& e) {
        // Comes before the message box, so the user does not answer it under a busy pointer.
        platform::RestorePointer();
        // The three texts are filled in by one arg call, so a percent sign and digit inside a
        // project name are not taken for a placeholder.
        platform::MsgBox(tr("The picture of the project %1 cannot be opened:\r\n%2%3\r\nNothing "
                            "of the project was opened.")
                             .arg(projectName, e.description(), imaging::reduceSizeHint(e)),
                         platform::Msg::Critical);
        return std::nullopt;
    }
    return picture;
}
