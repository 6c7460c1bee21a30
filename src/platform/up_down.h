#pragma once

#include <QWidget>

class QIntValidator;
class QLabel;
class QLineEdit;
class QToolButton;

namespace platform {

// An up-down control with a buddy: the arrows step the value within its bounds and write it into
// the buddy's text, as the old spin buttons did. A buddy label only shows the value; a buddy
// text box also takes a typed value, a whole number within the bounds (any other text is
// refused as it is typed), and the arrows step on from what it shows.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QLabel* buddy, QWidget* parent = nullptr);
    explicit UpDown(QLineEdit* buddy, QWidget* parent = nullptr);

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
    explicit UpDown(QWidget* parent);
    // The buddy's text, set by the program or typed: a number within the bounds becomes the
    // value the arrows step from.
    void followText(const QString& text);

    QLabel* label_ = nullptr;
    QLineEdit* box_ = nullptr;
    QIntValidator* bounds_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int value_ = 0;
    int minimum_ = 0;
    int maximum_ = 10;
};

} // namespace platform
