#pragma once

#include "platform/imaging_buffer.h"
#include "project/project_file.h"

#include <QCoreApplication>
#include <optional>

class MainView;
class QWidget;

// The picture a project names, read into a buffer of its own before anything in the window
// changes, so that a project whose picture cannot be read leaves the window's work alone.
struct ProjectPicture {
    // The pixels, empty for a project saved while no picture was shown; for a picture file its
    // file name is the file's path.
    ImagingBuffer buffer;
    bool fromFile = false;
    // For a page of a PDF document, the page (from 1) and the resolution it is drawn at.
    int pdfPage = 0;
    int pdfDpi = 0;
    // The picture was no longer where the project says and the user chose where it is now:
    // the project has changed.
    bool relocated = false;
    // The answer to the black-and-white question that applied to the picture.
    std::optional<bool> reducedToBlackWhite;
};

class ProjectPictureReader {
    Q_DECLARE_TR_FUNCTIONS(ProjectPictureReader)
public:
    // Reads the picture of project p (projectName is the file's name, for the messages): its
    // file, asking where it is now when it moved and for the page of a PDF document the project
    // names none for, or its pixels kept in the project, or none when the project names no
    // picture at all (a picture named without its file or pixels is refused); then the
    // black-and-white question,
    // answered by the project when it keeps the answer. Nothing when the project is not to be
    // opened: the user cancelled a dialog, or was told why the picture cannot be read.
    static std::optional<ProjectPicture> read(const project::Project& p, const QString& projectName,
                                              MainView& window);

private:
    // The file to read: where the project says, or where the user says it is now; nothing
    // when the user cancelled.
    static std::optional<QString> locate(const project::Project& p, ProjectPicture& picture);
};
