#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// What a file dialog is asked to show. The filter uses the old form "Desc|*.a;*.b|Desc2|*.c";
// filterIndex counts its entries from 1.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString fileName;
    QString filter;
    int filterIndex = 1;
    QString defaultExt;
    bool overwritePrompt = false;
    // The folder the dialog starts in; ShowFileDialog puts the last folder used when empty.
    QString folder;
};

struct FileDialogResult {
    bool accepted = false; // false: the user cancelled
    QString fileName;
    int filterIndex = 1;
};

// Shows the open or save dialog of the request, in its folder or else in the last folder used;
// the folder of a file chosen to save becomes the last folder used.
FileDialogResult ShowFileDialog(const FileDialogRequest& request);

// The last folder used: where a dialog starts when its request names none. The window sets it
// to the folder of every picture and project it opens or saves, however they came.
void setFileDialogFolder(const QString& folder);
QString fileDialogFolder();

// The old filter string as Qt name filters, each label followed once by its patterns
// ("All|*.a;*.b" -> "All (*.a *.b)", "BMP (*.bmp)|*.bmp" -> "BMP (*.bmp)"); "*.*" becomes "*"
// so files without an extension are listed too ("All Files (*.*)|*.*" -> "All Files (*)").
QStringList toNameFilters(const QString& oldFilter);

// The filters the dialog gets for toNameFilters' list: each followed by its patterns in any
// case ("PNG (*.png)" -> "PNG (*.png) (*.[pP][nN][gG])"), since some desktops' dialogs match
// patterns case-sensitively. The dialog shows the part before the last brackets.
QStringList dialogFilters(const QStringList& nameFilters);

using FileDialogResponder = std::function<FileDialogResult(const FileDialogRequest&)>;

// While one of these lives, file dialogs are answered by the responder (the tests' seam).
class ScopedFileDialogResponder {
public:
    explicit ScopedFileDialogResponder(FileDialogResponder responder);
    ~ScopedFileDialogResponder();
    ScopedFileDialogResponder(const ScopedFileDialogResponder&) = delete;
    ScopedFileDialogResponder& operator=(const ScopedFileDialogResponder&) = delete;

private:
    FileDialogResponder previous_;
};

} // namespace platform
