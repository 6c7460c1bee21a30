// Edit > Undo and Redo of the point changes, and the views after either.
#include "app/graphize.h"

#include "data/list_panel.h"
#include "image/plot_widget.h"

#include <QAction>
#include <QMenu>

void Graphize::buildHistoryEntries(QMenu* edit) {
    QAction* undo = addMenuEntry(edit, "MNU_EDIT_UndoPoints", tr("U&ndo"));
    undo->setShortcuts(QKeySequence::keyBindings(QKeySequence::Undo));
    connect(undo, &QAction::triggered, &history_, &DocumentHistory::undo);
    QAction* redo = addMenuEntry(edit, "MNU_EDIT_RedoPoints", tr("&Redo"));
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    redo->setShortcuts(redoKeys);
    connect(redo, &QAction::triggered, &history_, &DocumentHistory::redo);
    addMenuSeparator(edit, "MNU_EDIT_LineHistory");
    connect(&history_, &DocumentHistory::changed, this, &Graphize::updateHistoryEntries);
    connect(&history_, &DocumentHistory::restored, this, &Graphize::showRestoredPoints);
    updateHistoryEntries();
}

void Graphize::updateHistoryEntries() {
    QAction* undo = menuEntries_.value(QStringLiteral("MNU_EDIT_UndoPoints"));
    QAction* redo = menuEntries_.value(QStringLiteral("MNU_EDIT_RedoPoints"));
    const QString undoText = history_.undoText();
    const QString redoText = history_.redoText();
    undo->setText(undoText.isEmpty() ? tr("U&ndo") : tr("U&ndo %1").arg(undoText));
    redo->setText(redoText.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(redoText));
    undo->setEnabled(history_.canUndo());
    redo->setEnabled(history_.canRedo());
}

void Graphize::showRestoredPoints() {
    listPanel_->ShowListAfresh();
    setNpts(document_.points().ListCount());
    EnableDataCommands(document_.points().DataCount() > 0);
    // The trace marks of undone points go; the overlay shows the points there are now.
    plot_->surface().clear();
    redrawOverlayIfShown();
    update();
}
