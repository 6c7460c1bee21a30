// Edit > Undo and Redo of the point and calibration changes, and the views after either.
#include "app/graphize.h"

#include "calibration/axis_def_frame.h"
#include "data/list_panel.h"
#include "image/image_commands.h"
#include "image/plot_viewport.h"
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
    // The keys also reach them from the tool windows left open beside the plot (Image Tools):
    // their steps are in this history too. A modal dialog still keeps them.
    for (QAction* entry : {undo, redo})
        entry->setShortcutContext(Qt::ApplicationShortcut);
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
    // An image tool taken back or done again may have changed the picture's size.
    const QSize pictureSize = plot_->surface().persistent().size();
    if (plot_->size() != pictureSize && plot_->surface().hasImage()) {
        plot_->resize(pictureSize);
        picture2_->ResetScrBars();
        showSizeCaption(ImageCaptionName(document_, state_));
        showSizePanels();
    }
    // The trace marks of undone points go; the overlay shows the points there are now.
    plot_->surface().clear();
    redrawOverlayIfShown();
    update();
    plot_->update();
}

namespace {

// There is no default case, so a compiler's switch warning can point out a step added without its
// kind. The final return covers values outside the enumerators.
ChangeKind changeKindOf(CalibrationStep step) {
    switch (step) {
    case CalibrationStep::Point:
        return ChangeKind::CalibrationPoint;
    case CalibrationStep::Redefine:
        return ChangeKind::RedefineAxis;
    case CalibrationStep::XLog:
        return ChangeKind::XLog;
    case CalibrationStep::YLog:
        return ChangeKind::YLog;
    }
    return ChangeKind::CalibrationPoint;
}

} // namespace

void Graphize::recordCalibrationSteps() {
    // The frame passes each step as a callable, so the Recording is built before the step runs and
    // destroyed after it. Running the step outside that scope would leave its change unbracketed.
    axisDefFrame_->setStepRecorder([this](CalibrationStep step, const std::function<void()>& run) {
        const DocumentHistory::Recording recording(history_, changeKindOf(step));
        run();
    });
    history_.setCalibrationFace([this] { return calibrationFace(); },
                                [this](const CalibrationFace& face) { showCalibrationFace(face); });
}

CalibrationFace Graphize::calibrationFace() const {
    return {axisDefFrame_->shownControls(), toolbarButton(QStringLiteral("graphize"))->isEnabled(),
            toolbarButton(QStringLiteral("gridbuster"))->isEnabled()};
}

// The log flags come from the document, not from the face, so the calibration must be put back
// before this is called.
void Graphize::showCalibrationFace(const CalibrationFace& face) {
    const Calibration& c = document_.calibration();
    axisDefFrame_->showAgain(face.controls, c.XLog, c.YLog);
    toolbarButton(QStringLiteral("graphize"))->setEnabled(face.captureTool);
    toolbarButton(QStringLiteral("gridbuster"))->setEnabled(face.gridBuster);
    // A tool whose calibration was taken back cannot stay pressed: it would capture with
    // half a calibration.
    const Tool tool = document_.tool();
    if ((tool == Tool::Graphize && !face.captureTool) ||
        (tool == Tool::GridBuster && !face.gridBuster)) {
        // This does nothing for the capture tool unless persistent drawing is on. For the grid
        // tool it ends the editing before the buttons are released.
        leaveImageEditing();
        ReleaseButtons();
    }
}
