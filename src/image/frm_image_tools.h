#pragma once

#include "platform/imaging_buffer.h"

#include <QDialog>
#include <QList>
#include <cstdint>

class ImageView;
class MainView;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

// "Image Tools": the non-modal, top-most dialog that passes the shown image through a filter,
// resizes, stretches or rotates it. Each "&Process" works on the main window's imaging buffer
// and shows the result in the plot; "&Undo" brings back the image as it was when the dialog was
// opened, which the dialog keeps in its own buffer until "&Return". The window keeps one
// instance and opens it again after each "&Return".
class FRM_ImageTools : public QDialog {
    Q_OBJECT
public:
    FRM_ImageTools(MainView& main, ImageView& image);

    // "&Image Tools...": loads the dialog (saved copy, first tool, placement at the main
    // window's top right) unless it is open already, and shows it.
    void Open();
    // True from the loading until "&Return": the main window hides the dialog while minimised
    // and shows it again on restore only then.
    bool ImageToolsOpen() const { return ImageToolsOpen_; }
    // After the image changed: the main window's scroll bars, its caption with the new size and
    // its two size panels.
    void ResetScrlBars();

protected:
    // The title bar's close box and Esc leave as "&Return" does.
    void reject() override;

private:
    void Load();
    void toolOptionClick(int index);
    void toolAmountChange(int value);
    void previewClick();
    void undoClick();
    void acceptClick();
    void ProcessImage();
    void placeAtMainTopRight();
    // The main window's scroll bars back to 0.
    void resetMainScrollBars();
    // The amount frame's caption, the bound labels and the scroll bar's range read back from
    // them.
    void setAmountRange(const QString& caption, const QString& minimum, const QString& maximum);

    MainView& main_;
    ImageView& image_;
    // The saved copy: the image as it was when the dialog was opened.
    ImagingBuffer Picbuf1_;
    bool ImageToolsOpen_ = false;
    std::int16_t SelectedTool = 0;
    // The last step changed the image's size (resize, stretch, rotate): the calibration may no
    // longer fit it.
    bool SizeChanged = false;

    QGroupBox* frame1_ = nullptr;
    QList<QRadioButton*> toolOption_;
    QGroupBox* frmAmount_ = nullptr;
    QScrollBar* toolAmount_ = nullptr;
    QLabel* lblMin_ = nullptr;
    QLabel* lblMax_ = nullptr;
    QLabel* lblAmount_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* btnUndo_ = nullptr;
    QPushButton* btnAccept_ = nullptr;
};
