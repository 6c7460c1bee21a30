#pragma once

#include <QString>
#include <memory>
#include <optional>

class Document;
struct Graphize1;
class ImageView;
class ImagingBuffer;
class MainView;
class QAction;
namespace platform {
class Twain;
} // namespace platform

// Reads the picture file at path into buffer: an image file, or the page pdfPage of a PDF
// document drawn at pdfDpi when pdfPage is above 0 (off the window's thread, with a progress
// window over parent and Cancel). RuntimeError when it cannot be read or was cancelled; the
// buffer then keeps what it held.
void ReadPictureFile(ImagingBuffer& buffer, const QString& path, int pdfPage, int pdfDpi,
                     QWidget* parent);

// The name the caption shows for the image: DocName, followed by the page when the image is a
// page of a PDF document (also when its pixels came from a project).
QString ImageCaptionName(const Document& document, const Graphize1& state);
// The same for a picture name and its PDF page (0 for none).
QString ImageCaptionName(const QString& docName, int pdfPage);

// What bringing in a new image does to the main window besides the view interfaces.
class ImageCommandsHost {
public:
    virtual ~ImageCommandsHost() = default;

    // Empties the points and restarts the calibration before a new image replaces the old one.
    virtual void ResetForNewImage() = 0;
    // Releases the five mode buttons.
    virtual void ReleaseButtons() = 0;
    // The window's layout routine.
    virtual void LayoutWindow() = 0;
    // The working list's dots drawn again when the overlay is on.
    virtual void redrawOverlayIfShown() = 0;
    // A picture file (or PDF document) was opened and is shown; path has its folder.
    virtual void pictureOpened(const QString& path) = 0;
};

// The image and scanner commands: open, reload, paste, save, acquire and the scanner's choice,
// with the common step that shows the imaging buffer's picture. Owns the scanner.
class ImageCommands {
public:
    // saneLibrary: the scanner library to load.
    ImageCommands(MainView& main, ImageView& image, ImageCommandsHost& host,
                  const QString& saneLibrary);
    ~ImageCommands();

    // Shows the imaging buffer's picture in the plot under a name, with caption and size panels.
    // The black-and-white question is asked unless its answer is given.
    void LoadImage(const QString& name, std::optional<bool> blackWhiteAnswer = std::nullopt);
    // Shows a picture file read into loaded (its file name the file's path), a page of a PDF
    // document when pdfPage is above 0, as "Open..." shows the file it opened.
    void showOpenedFile(const ImagingBuffer& loaded, int pdfPage, int pdfDpi,
                        std::optional<bool> blackWhiteAnswer);
    // "Open...": asks for a file, or takes the one given (a dropped file, the command line).
    // A PDF document is drawn at pdfPage and pdfDpi when both are given (a project's page),
    // otherwise its page and resolution are asked for.
    void OpenImageFile(const QString& chosenPath = QString(), int pdfPage = 0, int pdfDpi = 0);
    void reloadPlot();
    void PasteImage();
    void saveImageAs();

    void Aquire();
    // Acquires a page into the plot: -1 when an image was acquired, 0 otherwise.
    float AcquireImage();
    void selectSource();
    // Shows the scanner commands only when a scanner library can be used.
    void offerScanner();
    platform::Twain& twain() { return *twain_; }

private:
    void openChosenImage(const QString& path, int pdfPage, int pdfDpi);
    // Reads the opened file into the imaging buffer again: an image file, or the same page of a
    // PDF document at the same resolution.
    void loadOpenedFile();
    ImagingBuffer& Picbuf1();
    // A toolbar button (by key) or a menu entry (by name) of the window.
    QAction* command(const QString& name) const;
    QWidget* window() const;

    MainView& main_;
    ImageView& image_;
    ImageCommandsHost& host_;
    // The opened file with its folder, for the reload.
    QString imagePath_;
    std::unique_ptr<platform::Twain> twain_;
};
