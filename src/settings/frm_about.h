#pragma once

#include <QDialog>

class QLabel;

// The about box: names the program and its version and can start the system's
// system-information program. Shown modally by "&About...".
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Starts the system-information program as a program of its own, or says that there is
    // none; the about box stays open either way.
    void StartSysInfo();

private:
    // Fills the caption, the title and the version line.
    void Load();

    QLabel* lblTitle_ = nullptr;
    QLabel* lblDisclaimer_ = nullptr;
};
