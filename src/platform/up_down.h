#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace platform {

// An up-down control with a buddy label: the arrows step the value within its bounds and write it
// into the buddy's text, as the old spin buttons did.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QLabel* buddy, QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // One step up or down, as a click on an arrow.
    void stepUp() { setValue(value_ + 1); }
    void stepDown() { setValue(value_ - 1); }

signals:
    void valueChanged(int value);

private:
    QLabel* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int value_ = 0;
    int minimum_ = 0;
    int maximum_ = 10;
};

} // namespace platform
