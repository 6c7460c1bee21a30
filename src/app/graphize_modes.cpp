// Tool modes, toolbar dispatch and the menus that enable entries as they drop down.
#include "app/graphize.h"

#include "calibration/axis_def_frame.h"
#include "app/plot_capture_host.h"
#include "image/plot_widget.h"
#include "settings/frm_about.h"
#include "settings/frm_options.h"
#include "platform/clipboard_picture.h"
#include "platform/cursors.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>

// The mode has no field of its own: its key is derived from the document's tool on each call, so
// it agrees with the plot handlers, which test document_.tool() directly.
QString Graphize::pressedMode() const {
    return toolKey(document_.tool());
}

// Checkable keys go through trigger(), so the action's own signals do the work and a disabled mode
// button does nothing. The plain commands are carried out here, and a key that matches none of
// them is ignored.
void Graphize::toolbarClick(const QString& key) {
    if (QAction* button = toolbarButton(key); button && button->isCheckable()) {
        button->trigger(); // a mode button: as a click on it
    } else if (key == QLatin1String("open")) {
        leaveImageEditing();
        OpenImageFile();
    } else if (key == QLatin1String("paste")) {
        // Ends image editing like leaveImageEditing(), but clears the surface and asks for a
        // repaint instead of drawing the overlay again on the old picture.
        if (plot_->surface().persistentDrawing()) {
            plot_->surface().setPersistentDrawing(false);
            plot_->surface().clear();
            plot_->update();
        }
        PasteImage();
    } else if (key == QLatin1String("undo")) {
        leaveImageEditing();
        app::RemoveLastBlocker(captureHost_->hosts(), document_);
    } else if (key == QLatin1String("delete")) {
        leaveImageEditing();
        ClearAllData(true);
    } else if (key == QLatin1String("aquire")) {
        leaveImageEditing();
        imageCommands_->Aquire();
    } else if (key == QLatin1String("save")) {
        SavePoints();
    } else if (key == QLatin1String("copy")) {
        copyPoints();
    } else if (key == QLatin1String("refresh")) {
        RefreshPlot();
    } else if (key == QLatin1String("setup")) {
        showOptions();
    }
}

// Axisdef, graphize and blocktest end image editing, while drawerase and gridbuster start it.
// Every mode but axisdef passes "graphize" to ShowFrame(), because they share the control panel.
void Graphize::enterMode(const QString& key) {
    if (key == QLatin1String("axisdef")) {
        ShowFrame(key);
        leaveImageEditing();
    } else if (key == QLatin1String("graphize")) {
        ShowFrame(key);
        optError_->setEnabled(true);
        leaveImageEditing();
    } else if (key == QLatin1String("blocktest")) {
        ShowFrame(QStringLiteral("graphize"));
        leaveImageEditing();
    } else if (key == QLatin1String("drawerase")) {
        ShowFrame(QStringLiteral("graphize"));
        enterImageEditing(key);
    } else if (key == QLatin1String("gridbuster")) {
        ShowFrame(QStringLiteral("graphize"));
        enterImageEditing(key);
        setStatusText(QStringLiteral(
            "Click LEFT for X and RIGHT for Y grid lines, SHIFT click for Auto mode"));
    }
}

void Graphize::redrawOverlayIfShown() {
    if (!minimised() && document_.imageShown())
        RedrawPlotView();
}

void Graphize::leaveImageEditing() {
    // With editing already off there is nothing to redraw, so commands can call this without
    // checking the mode first.
    if (!plot_->surface().persistentDrawing())
        return;
    // The flag must go off before the redraw: RedrawPlotView() returns right after placing the
    // plot while persistent drawing is on, and the marks would stay undrawn.
    plot_->surface().setPersistentDrawing(false);
    redrawOverlayIfShown();
}

void Graphize::enterImageEditing(const QString& key) {
    platform::ScopedHourglass hourglass;
    PlotSurface& surface = plot_->surface();
    surface.clear();
    surface.setPersistentDrawing(true);
    surface.clear();
    bool created = false;
    try {
        // A false result and a RuntimeError count as the same failure, handled once below.
        created = surface.createPersistentCopy();
    } catch (const RuntimeError&) {
        created = false;
    }
    if (!created) {
        // The hourglass is taken down before the message box, which would otherwise wait for its
        // answer under a busy pointer.
        hourglass.restore();
        platform::MsgBox(QStringLiteral("Can't edit this image (reduce image size)"),
                         platform::Msg::Information);
        surface.setPersistentDrawing(false);
        surface.clear();
        plot_->update();
        // Without a copy to draw on, the mode's button must not stay pressed.
        toolbarButton(key)->setChecked(false);
    } else {
        // Persistent drawing is on by now, so this only places the plot: blockers, dots and the
        // last point's circle stay away while the picture is edited.
        redrawOverlayIfShown();
    }
}

void Graphize::ShowFrame(const QString& name) {
    // Any name other than axisdef, in whatever case, brings back the control panel.
    if (name.compare(QLatin1String("axisdef"), Qt::CaseInsensitive) == 0) {
        controlPanel_->hide();
        axisDefFrame_->show();
        axisDefFrame_->enterMode();
    } else {
        axisDefFrame_->hide();
        controlPanel_->show();
        controlPanel_->update();
    }
}

// setChecked() emits toggled() but not triggered(), so releasing a button does not count as a
// click on it.
void Graphize::ReleaseButtons() {
    for (QAction* action : modeGroup_->actions())
        action->setChecked(false);
}

// Points and curves are emptied before the history is cleared, so that no step of the old image,
// nor one made by the emptying itself, can be undone on the new one.
void Graphize::ResetForNewImage() {
    ClearAllData(false);
    document_.resetCurves();
    // The steps and the project belong to the image they were taken on.
    history_.clear();
    projectPath_.clear();
    axisDefFrame_->InitAxisDefFrame();
    document_.clearBlockers();
    optPixel_->setChecked(true);
    // The mode buttons start disabled for a new image. For graphize and gridbuster,
    // showCalibrationFace() also sets this state when a calibration step is undone or redone.
    for (const ToolEntry& e : ToolEntries)
        toolbarButton(QLatin1String(e.key))->setEnabled(false);
    optError_->setEnabled(false);
    optPct_->setEnabled(false);
    toolbarButton(QStringLiteral("refresh"))->setEnabled(false);
    menuEntries_.value("MNU_FileReload")->setEnabled(false);
    xValue_->clear();
    yValue_->clear();
    document_.setImageSource(true, false);
    // Ends on the control panel, whichever frame the last image's mode had shown.
    ShowFrame(QStringLiteral("graphize"));
}

void Graphize::EnableBlockerCommands(bool enable) {
    menuEntries_.value("MNU_EDIT_ClearLastBlocker")->setEnabled(enable);
    menuEntries_.value("MNU_EDIT_ClearBlockers")->setEnabled(enable);
    // The toolbar's "undo" belongs to the blockers: toolbarClick() makes it remove the last one.
    // Undo in the Edit menu goes to history_ instead.
    toolbarButton(QStringLiteral("undo"))->setEnabled(enable);
}

void Graphize::fileMenuDropping() {
    menuEntries_.value("MNU_FILE_SaveImage")->setEnabled(document_.imageShown());
}

void Graphize::editMenuDropping() {
    // Other programs can change the clipboard at any time, so it is looked at each time the menu
    // drops down.
    menuEntries_.value("MNU_EDIT_Paste")
        ->setEnabled(platform::holdsPicture(QApplication::clipboard()->mimeData()));
    // Needs the list to be showing data, at least one row in it and an active selection.
    menuEntries_.value("MNU_EDIT_ClearSel")
        ->setEnabled(document_.ListIsData() && document_.points().ListCount() >= 1 &&
                     state_.list.SelActive);
}

void Graphize::imageMenuDropping() {
    menuEntries_.value("MNU_IMAGE_ImageTools")->setEnabled(document_.imageShown());
    menuEntries_.value("MNU_IMAGE_CurveColour")->setEnabled(document_.imageShown());
}

void Graphize::openMouseSettings() {
    // The desktops' own mouse settings, tried in turn; the first found on PATH is started.
    const QList<QStringList> candidates = {
        {"gnome-control-center", "mouse"},
        {"kcmshell6", "kcm_mouse"},
        {"kcmshell5", "mouse"},
        {"xfce4-mouse-settings"},
        {"mate-mouse-properties"},
        {"cinnamon-settings", "mouse"},
        {"lxqt-config-input"},
        {"lxinput"},
    };
    for (const QStringList& c : candidates) {
        // The first string is the program and the rest are its arguments: {"kcmshell6",
        // "kcm_mouse"} starts kcmshell6 with kcm_mouse, while {"lxinput"} starts with none.
        const QString program = QStandardPaths::findExecutable(c.first());
        if (!program.isEmpty()) {
            QProcess::startDetached(program, c.mid(1));
            return;
        }
    }
    platform::MsgBox(QStringLiteral("No mouse settings program was found on this system."),
                     platform::Msg::Information);
}

void Graphize::showAbout() {
    frmAbout about(this);
    about.exec();
}

void Graphize::undoEdits() {
    {
        // The inner block ends the recording before the redraw, so the step covers the replaced
        // picture and nothing of the views.
        const DocumentHistory::Recording recording(history_, ChangeKind::UndoEdits);
        plot_->surface().replaceImage(Picbuf1_.picture());
    }
    // The tool stays as it was, so persistent drawing follows it. This comes before the redraw,
    // which draws the marks only when the flag is off.
    plot_->surface().setPersistentDrawing(editsThePicture(document_.tool()));
    redrawOverlayIfShown();
    plot_->update();
}

void Graphize::showOptions() {
    frmOptions options(*this);
    options.exec();
}
