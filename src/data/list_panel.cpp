/*
 * Shows five consecutive entries of the document's working list and turns clicks on them into a
 * selected run. The scroll bar's value is the 1-based number of the entry on the top line, and a
 * disabled bar means that the top is entry 1. The selection and the ListBusy flag live in the
 * ListScroll that the caller passes in. A scroll or a click ends in RedrawLines, while
 * ShowLastLines jumps to the end of the list.
 */
#include "data/list_panel.h"

#include "platform/cursors.h"
#include "platform/numbers.h"

#include <QScopedValueRollback>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

ListPanel::ListPanel(Document& document, ListScroll& selection, QWidget* parent)
    : QFrame(parent), document_(document), sel_(selection) {
    setObjectName(QStringLiteral("List_PNL"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLineEdit(this);
        l->setObjectName(QStringLiteral("TXT_Line(%1)").arg(i));
        l->setReadOnly(true);
        l->setFrame(false);
        l->setFocusPolicy(Qt::ClickFocus);
        l->setAccessibleName(tr("Point list line %1").arg(i + 1));
        l->setMinimumWidth(180);
        // Mouse events go through eventFilter first, which keeps the line edits from starting
        // their own text selection.
        l->installEventFilter(this);
        column->addWidget(l);
        lines_[i] = l;
    }
    layout->addLayout(column);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("VScroll1"));
    scroll_->setAccessibleName(tr("Point list position"));
    scroll_->setMinimum(1);
    scroll_->setPageStep(5);
    scroll_->setSingleStep(1);
    layout->addWidget(scroll_);
    connect(scroll_, &QScrollBar::valueChanged, this, &ListPanel::RedrawLines);
}

void ListPanel::InitList() {
    ClearList();
}

// Colours come from the panel's palette, not the line's, so switching a line back restores the
// normal look.
void ListPanel::setSelectedLook(int line, bool selected) {
    QPalette p = lines_[line]->palette();
    const QPalette base = palette();
    p.setColor(QPalette::Base,
               selected ? base.color(QPalette::Highlight) : base.color(QPalette::Button));
    p.setColor(QPalette::Text,
               selected ? base.color(QPalette::HighlightedText) : base.color(QPalette::ButtonText));
    lines_[line]->setPalette(p);
}

void ListPanel::ClearList() {
    for (int i = 0; i < 5; ++i) {
        lines_[i]->clear();
        lines_[i]->setEnabled(false);
        setSelectedLook(i, false);
    }
    document_.clearList();
    scroll_->setEnabled(false);
    sel_.SelFirst = sel_.SelLast = 0;
    sel_.SelActive = false;
}

void ListPanel::ClearLines() {
    for (int i = 0; i < 5; ++i) {
        lines_[i]->clear();
        setSelectedLook(i, false);
    }
}

// Gives -1 for an empty list, so the loops up to it do nothing; 3 entries give 2, and 5 or more
// give 4.
int ListPanel::lastLine() const {
    return document_.points().ListCount() < 5 ? document_.points().ListCount() - 1 : 4;
}

int ListPanel::topIndex() const {
    return scroll_->isEnabled() ? scroll_->value() : 1;
}

void ListPanel::showEntry(int line, int index) {
    const QString text =
        lineText_ ? lineText_(document_.points().ListX()[index], document_.points().ListY()[index])
                  : QString();
    lines_[line]->setText(text);
    lines_[line]->setEnabled(true);
}

void ListPanel::ShowLastLines() {
    // ListBusy makes RedrawLines return at once when setValue below moves the scroll bar; the
    // earlier flag value comes back on leaving.
    const QScopedValueRollback busy(sel_.ListBusy, true);
    const int last = lastLine();
    // Painted at once only under the hourglass, where a long command keeps events from running
    // (but not in a disabled window, painted whole when enabled again); a single capture's lines
    // are painted with the rest of the window when events run next.
    const bool paintNow = platform::HourglassShown() && isEnabled();
    for (int i = 0; i <= last; ++i) {
        // With 12 entries the lines show 8 to 12, and the scroll bar's maximum of 12 - 4 = 8
        // matches the top one.
        showEntry(i, document_.points().ListCount() - last + i);
        if (paintNow)
            lines_[i]->repaint();
        else
            lines_[i]->update();
    }
    scroll_->setMaximum(document_.points().ListCount() - 4);
    if (document_.points().ListCount() > 5) {
        scroll_->setEnabled(true);
        scroll_->setValue(scroll_->maximum());
    }
    sel_.SelActive = false;
}

void ListPanel::ShowListAfresh() {
    ClearLines();
    for (int i = std::max(0, int(document_.points().ListCount())); i < 5; ++i)
        lines_[i]->setEnabled(false);
    // Disabled first because ShowLastLines only switches the bar on, for more than 5 entries, and
    // never off.
    scroll_->setEnabled(false);
    sel_.SelFirst = sel_.SelLast = 0;
    ShowLastLines();
}

void ListPanel::RedrawLines() {
    if (sel_.ListBusy)
        return;
    const int top = topIndex();
    const int last = lastLine();
    for (int i = 0; i <= last; ++i) {
        const int k = top + i;
        if (k > document_.points().ListCount())
            break;
        showEntry(i, k);
        setSelectedLook(i, sel_.selected(k));
    }
}

void ListPanel::DeleteSelected() {
    if (!sel_.SelActive || sel_.SelFirst > sel_.SelLast)
        return;
    // The removal comes first, since the scroll range and the lines to disable follow from the new
    // count.
    document_.removeSelectedEntries(sel_);
    scroll_->setMaximum(document_.points().ListCount() - 4);
    if (document_.points().ListCount() < 6) {
        scroll_->setEnabled(false);
    } else {
        scroll_->setEnabled(true);
        scroll_->setValue(scroll_->maximum());
    }
    ClearLines();
    for (int i = document_.points().ListCount(); i < 5; ++i)
        lines_[i]->setEnabled(false);
    // Called explicitly because setValue redraws only when the value changes, and ClearLines has
    // just emptied the lines.
    RedrawLines();
}

void ListPanel::lineMouseDown(int line, Qt::KeyboardModifiers modifiers) {
    lines_[line]->deselect();
    const bool modifier = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    selectLine(sel_, line + topIndex(), modifier);
    RedrawLines();
}

// Returning true swallows a mouse event before the line edit sees it, while other kinds of event
// go on to it.
bool ListPanel::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 5; ++i) {
        if (watched != lines_[i])
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Lines that show no entry are disabled and do not react.
            if (!lines_[i]->isEnabled())
                return true;
            lineMouseDown(i, static_cast<QMouseEvent*>(event)->modifiers());
            return true;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            lines_[i]->deselect();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}
