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
};

struct FileDialogResult {
    bool accepted = false; // false: the user cancelled
    QString fileName;
    int filterIndex = 1;
};

// Shows the open or save dialog of the request.
FileDialogResult ShowFileDialog(const FileDialogRequest& request);

// The old filter string as Qt name filters, each label followed once by its patterns
// ("All|*.a;*.b" -> "All (*.a *.b)", "BMP (*.bmp)|*.bmp" -> "BMP (*.bmp)"); "*.*" becomes "*"
// so files without an extension are listed too ("All Files (*.*)|*.*" -> "All Files (*)").
QStringList toNameFilters(const QString& oldFilter);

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
