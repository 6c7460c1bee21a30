#pragma once

#include "image/colour_isolation.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class ImageView;
class MainView;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

// "Select Curve Colour...": the non-modal dialog that keeps one curve of a colour plot. While it
// is open a left click on the plot picks the colour under the pointer (the click does nothing
// else); the image's main colours are listed with their shares for the keyboard. The preview
// shows the visible part of the plot as it will be kept, following the tolerance as it moves and
// the plot as it scrolls.
// Apply turns the working image into that curve in black on white, as the Grid Buster's edits
// change it ("&Undo Erase/Grids" returns the original), keeps the choice in the settings file
// and closes the dialog. The dialog first opens beside the picture, not over it, and then where
// the user left it.
class CurveColourDialog : public QDialog {
    Q_OBJECT
public:
    CurveColourDialog(MainView& main, ImageView& image);

    // Reads the last choice, lists the shown image's main colours and shows the dialog.
    void Open();
    // The curve's colour at a pixel of the working image (its full colour when the pixel is a
    // pale edge) becomes the curve colour.
    void pickAt(QPoint pixel);
    void setTolerance(int tolerance);
    const colour::CurveColour& choice() const { return choice_; }
    // Draws the preview again for the part of the plot that is visible now.
    void updatePreview();
    void apply();

signals:
    // Apply kept the curve of this colour: the colour to offer for the curve's points.
    void curveIsolated(QRgb colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setCurveColour(QRgb colour);
    // Lists the image's main colours, those nearer than the tolerance taken as one.
    void listColours();
    // Beside the visible picture on its screen, right of it when there is room, else left.
    void placeBesidePicture();
    void saveChoice();
    // The working image's pixels: the shown image with the user's edits, without marks.
    const QImage& workingImage() const;

    MainView& main_;
    ImageView& image_;
    // The plot whose clicks pick the colour, held apart from the window: the dialog also hears
    // the plot's hide events while the window is being destroyed.
    QPointer<QObject> plot_;
    colour::CurveColour choice_;
    // The shown image's colours, counted when the dialog opens.
    QList<colour::MainColour> census_;
    // Where the user left the dialog, once it was shown.
    std::optional<QPoint> placed_;
    QListWidget* colours_ = nullptr;
    QLabel* swatch_ = nullptr;
    QLabel* background_ = nullptr;
    QSlider* toleranceSlider_ = nullptr;
    QSpinBox* tolerance_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* apply_ = nullptr;
};
