#pragma once

#include "data/list_scroll.h"
#include "document/document.h"

#include <QFrame>
#include <functional>

class QLineEdit;
class QScrollBar;

// The five-line viewer of the working list with its scroll bar. Each line shows one entry as
// formatted X, separator, formatted Y; clicks select a run of entries.
class ListPanel : public QFrame {
    Q_OBJECT
public:
    // The text of one line for a list entry (x, y).
    using LineText = std::function<QString(float x, float y)>;

    ListPanel(Document& document, ListScroll& selection, QWidget* parent = nullptr);

    void setLineText(LineText lineText) { lineText_ = std::move(lineText); }

    void InitList();
    // Empty, disabled lines; the list emptied; no selection.
    void ClearList();
    // Empty lines with the normal background; nothing else changes.
    void ClearLines();
    // Shows the last five entries and scrolls to them; ends the selection anchor.
    void ShowLastLines();
    // The list as the document holds it now, its last entries shown, lines past its end empty
    // and disabled, no selection; the document is not changed (after an undo).
    void ShowListAfresh();
    // Shows the entries from the scroll position, painting the selected run.
    void RedrawLines();
    // Removes the selected run from the points and the list.
    void DeleteSelected();

    QLineEdit* line(int i) const { return lines_[i]; }
    QScrollBar* scrollBar() const { return scroll_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int topIndex() const;
    int lastLine() const;
    void showEntry(int line, int index);
    void setSelectedLook(int line, bool selected);
    void lineMouseDown(int line, Qt::KeyboardModifiers modifiers);

    Document& document_;
    ListScroll& sel_;
    LineText lineText_;
    QLineEdit* lines_[5] = {};
    QScrollBar* scroll_ = nullptr;
};
