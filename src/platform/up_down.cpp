/*
 * Keeps an integer within bounds and mirrors it in a label. Arrow clicks and range changes both go
 * through setValue(), the one place that clamps, displays and announces the value.
 */
#include "platform/up_down.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

UpDown::UpDown(QLabel* buddy, QWidget* parent)
    : QWidget(parent), buddy_(buddy), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // Holding an arrow down repeats clicked, and so the step.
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

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // std::clamp needs ordered bounds, so a range of 5 to 2 becomes 5 to 5.
    maximum_ = std::max(minimum, maximum);
    if (value_ < minimum_ || value_ > maximum_)
        setValue(value_);
}

void UpDown::setValue(int value) {
    const int v = std::clamp(value, minimum_, maximum_);
    // At the maximum of 10, a step up clamps 11 back to 10: the label is rewritten but no signal
    // goes out.
    const bool changed = v != value_;
    value_ = v;
    if (buddy_)
        buddy_->setText(QString::number(value_));
    if (changed)
        emit valueChanged(value_);
}

} // namespace platform
