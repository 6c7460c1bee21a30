#pragma once

#include "image/colour_isolation.h"

#include <QDialog>
#include <QPointer>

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
// and closes the dialog.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setCurveColour(QRgb colour);
    void saveChoice();
    // The working image's pixels: the shown image with the user's edits, without marks.
    const QImage& workingImage() const;

    MainView& main_;
    ImageView& image_;
    // The plot whose clicks pick the colour, held apart from the window: the dialog also hears
    // the plot's hide events while the window is being destroyed.
    QPointer<QObject> plot_;
    colour::CurveColour choice_;
    QListWidget* colours_ = nullptr;
    QLabel* swatch_ = nullptr;
    QLabel* background_ = nullptr;
    QSlider* toleranceSlider_ = nullptr;
    QSpinBox* tolerance_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* apply_ = nullptr;
};
