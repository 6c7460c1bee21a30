#pragma once

#include "data/resample.h"

#include <QDialog>

class MainView;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The resample dialog: replaces the working list by points at regular X spacing, interpolated
// from the captured points. It stays on top of the main window without blocking it and deletes
// itself when it closes (after resampling or on "&Cancel").
class Sample : public QDialog {
    Q_OBJECT
public:
    explicit Sample(MainView& window);

    // Fills the boxes and check boxes as the opening prepared them.
    void fill(const SampleOpening& opening);
    // The texts of the boxes and the state of the check boxes now.
    SampleBoxes boxes() const;

    // "&ReSample": resamples the captured points into the working list and closes, unless the
    // parameters were refused.
    void ReSample();

    // How the boxes render their numbers: always with ".", the one decimal separator their
    // leading-number parse reads back.
    static QString boxText(double value, const QString& pattern);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(const QString& name);
    void leaveSteps();
    void leavedXBox();

    MainView& window_;
    QLineEdit* MinXBox_ = nullptr;
    QLineEdit* MaxXBox_ = nullptr;
    QLineEdit* MinYBox_ = nullptr;
    QLineEdit* MaxYBox_ = nullptr;
    QLineEdit* Steps_ = nullptr;
    QLineEdit* dXBox_ = nullptr;
    QCheckBox* SampleXLog_ = nullptr;
    QCheckBox* SampleYLog_ = nullptr;
    bool placed_ = false;
};
