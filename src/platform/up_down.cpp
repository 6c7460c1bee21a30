/*
 * Keeps a whole number within a range and shows it in a buddy label or edit box beside two small
 * arrow buttons. setValue clamps a number and writes it to the buddy, while typing in the box
 * comes back through followText. Both announce a changed value with valueChanged.
 */
#include "platform/up_down.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

namespace {

// Only whole numbers within the bounds, never an empty or partial text: the program reads the
// box's text whenever it needs the value, also while the box has the focus.
class WithinBounds : public QIntValidator {
public:
    using QIntValidator::QIntValidator;
    State validate(QString& input, int& pos) const override {
        // Intermediate input counts as invalid too, so with bounds 1 to 99 the box refuses to
        // delete its last digit.
        return QIntValidator::validate(input, pos) == Acceptable ? Acceptable : Invalid;
    }
};

} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFixedSize(18, 11);
        b->setFocusPolicy(Qt::NoFocus);
    }
    up_->setAccessibleName(tr("Increase"));
    down_->setAccessibleName(tr("Decrease"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

UpDown::UpDown(QLabel* buddy, QWidget* parent) : UpDown(parent) {
    label_ = buddy;
}

UpDown::UpDown(QLineEdit* buddy, QWidget* parent) : UpDown(parent) {
    box_ = buddy;
    bounds_ = new WithinBounds(minimum_, maximum_, box_);
    box_->setValidator(bounds_);
    connect(box_, &QLineEdit::textChanged, this, &UpDown::followText);
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // std::clamp needs ordered bounds, so 5 and 2 become the range 5 to 5.
    maximum_ = std::max(minimum, maximum);
    if (bounds_)
        bounds_->setRange(minimum_, maximum_);
    // A value of 12 under a new range of 0 to 10 becomes 10 and is announced.
    if (value_ < minimum_ || value_ > maximum_)
        setValue(value_);
}

void UpDown::setValue(int value) {
    const int v = std::clamp(value, minimum_, maximum_);
    const bool changed = v != value_;
    // Stored before the box's text changes, so followText finds the same number and returns, and
    // valueChanged is emitted only once.
    value_ = v;
    const QString text = QString::number(value_);
    if (label_)
        label_->setText(text);
    if (box_)
        box_->setText(text);
    if (changed)
        emit valueChanged(value_);
}

void UpDown::followText(const QString& text) {
    bool ok = false;
    const int typed = text.trimmed().toInt(&ok);
    // Text set by code bypasses the validator, so the range is tested here as well.
    if (!ok || typed < minimum_ || typed > maximum_ || typed == value_)
        return;
    value_ = typed;
    emit valueChanged(value_);
}

} // namespace platform
