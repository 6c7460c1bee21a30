// File > Open Project..., Save Project and Save Project As...: the window's work in a project
// file and back, and the close question about unsaved project changes.
#include "app/graphize.h"

#include "app/project_picture.h"
#include "calibration/axis_def_frame.h"
#include "data/list_panel.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "project/project_calibration.h"
#include "project/project_document.h"
#include "project/project_recovery.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString ProjectFilter = QStringLiteral("Graphize-Pro Projects (*.gpro)|*.gpro");

} // namespace

// The calibration is recorded again click by click from the saved points, so the frame, the
// derived axis geometry and the enabled tools come out exactly as when the user made them. The
// project's calibration was checked first: every click records.
void Graphize::restoreCalibration(const project::Project& p) {
    axisDefFrame_->setLogScales(p.xLog, p.yLog);
    for (int k = 0; k < 3 && p.axes[std::size_t(k)].defined; ++k) {
        AxisDefControls typed = axisDefFrame_->shownControls();
        project::enterAxisPoint(p, k, typed);
        axisDefFrame_->xBox(k)->setText(typed.xPosText[k]);
        axisDefFrame_->yBox(k)->setText(typed.yPosText[k]);
        axisDefFrame_->setLivePixel(p.axes[std::size_t(k)].pixX, p.axes[std::size_t(k)].pixY);
        axisDefFrame_->calibrationClick();
    }
}

void Graphize::showProjectPicture(const project::Project& p, const ProjectPicture& picture) {
    if (picture.buffer.isNull()) {
        // As at start: no picture, no name, the caption the program's title alone.
        Picbuf1_.release();
        plot_->setImage(QImage());
        picture2_->ResetScrBars();
        document_.setImageSource(false, false);
        document_.setDocName(QString());
        state_.PdfPage = 0;
        state_.PdfDpi = 0;
        state_.ReducedToBlackWhite.reset();
        setWindowTitle(QStringLiteral("Graphize-Pro"));
        for (const char* key : {"sizex", "sizey"})
            statusPanel(QLatin1String(key))->clear();
        return;
    }
    if (picture.fromFile) {
        imageCommands_->showOpenedFile(picture.buffer, picture.pdfPage, picture.pdfDpi,
                                       picture.reducedToBlackWhite);
        return;
    }
    Picbuf1_.setPicture(picture.buffer.picture());
    LoadImage(ImageCaptionName(p.imageName, p.pdfPage), picture.reducedToBlackWhite);
    document_.setDocName(p.imageName);
    document_.setImageSource(false, true);
    state_.PdfPage = p.pdfPage;
    state_.PdfDpi = p.pdfDpi;
}

void Graphize::restoreBlockers(const project::Project& p) {
    for (const capture::Blocker& b : p.blockers)
        document_.addBlocker(b);
}

project::Project Graphize::projectOfWindow() const {
    project::Project p;
    if (document_.ImageFromFile())
        p.imagePath = Picbuf1_.fileName();
    if (document_.imageShown()) {
        p.image = Picbuf1_.picture();
        p.pdfPage = state_.PdfPage;
        p.pdfDpi = state_.PdfDpi;
    }
    p.keepPicture = menuEntries_.value(QStringLiteral("MNU_FileKeepPicture"))->isChecked();
    p.embedImage = p.keepPicture;
    p.reducedToBlackWhite = state_.ReducedToBlackWhite;
    p.imageName = document_.DocName();
    const Calibration& c = document_.calibration();
    for (int i = 0; i < 3; ++i)
        p.axes[i] = {c.AxisPixX[i], c.AxisPixY[i], c.AxisValX[i], c.AxisValY[i], c.AxisDefined[i]};
    p.xLog = c.XLog;
    p.yLog = c.YLog;
    p.curves = project::curvesOf(document_.snapshot());
    p.currentCurve = document_.currentCurve();
    for (int i = 1; i <= document_.blockers().BlockCount; ++i)
        p.blockers.append(document_.blockers().Blockers[std::size_t(i)]);
    // Increments the tracer cannot read are written as it would use them.
    try {
        p.tracer = tracerControl();
    } catch (const RuntimeError&) {
    }
    return p;
}

// False means that the dialog was cancelled or the write failed. projectPath_ and the clean mark
// change only after a successful write, so a failed Save As leaves the window tied to its former
// project.
bool Graphize::saveProject(bool chooseName) {
    QString path = projectPath_;
    if (path.isEmpty() || chooseName) {
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogRequest::Kind::Save;
        request.title = tr("Save Project As...");
        request.defaultExt = QStringLiteral("gpro");
        request.filter = ProjectFilter;
        request.overwritePrompt = true;
        // Only the last suffix is replaced: plot.v2.png suggests plot.v2.gpro.
        request.fileName =
            QFileInfo(document_.DocName()).completeBaseName() + QStringLiteral(".gpro");
        const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
        if (!chosen.accepted)
            return false;
        path = chosen.fileName;
    }
    if (const std::optional<QString> failure = project::saveProject(path, projectOfWindow())) {
        platform::MsgBox(*failure, platform::Msg::Critical);
        return false;
    }
    projectPath_ = path;
    history_.setClean();
    return true;
}

void Graphize::openProject(const QString& chosenPath) {
    QString path = chosenPath;
    if (path.isEmpty()) {
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogRequest::Kind::Open;
        request.title = tr("Open Project");
        request.filter = ProjectFilter;
        const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
        if (!chosen.accepted)
            return;
        path = chosen.fileName;
    }
    openProjectAt(path, {});
}

bool Graphize::openProjectAt(const QString& path, const project::RecoveryOrigin& origin) {
    const project::ReadResult read = project::loadProject(path);
    if (const QString* message = std::get_if<QString>(&read)) {
        platform::MsgBox(*message, platform::Msg::Critical);
        return false;
    }
    const project::Project& p = std::get<project::Project>(read);
    // All or nothing: the calibration and the picture are checked and read before the window's
    // work is given up.
    const QString name = QFileInfo(path).fileName();
    if (const std::optional<QString> refusal = project::calibrationRefusal(p, name)) {
        platform::MsgBox(*refusal, platform::Msg::Critical);
        return false;
    }
    std::optional<ProjectPicture> picture = ProjectPictureReader::read(p, name, *this);
    if (!picture || !mayLeaveThePoints())
        return false;
    // Kept work shows the pixels it kept, under the file they came from while it is there.
    if (!picture->fromFile && QFileInfo(origin.pictureFile).isFile()) {
        picture->fromFile = true;
        picture->buffer.setFileName(origin.pictureFile);
        picture->pdfPage = origin.pdfPage;
        picture->pdfDpi = origin.pdfDpi;
    }
    ResetForNewImage();
    ReleaseButtons();
    showProjectPicture(p, *picture);
    restoreCalibration(p);
    restoreBlockers(p);
    if (!p.curves.isEmpty())
        document_.restore(project::documentOf(p.curves, p.currentCurve));
    xRange_->setText(QString::number(p.tracer.xRange));
    yRange_->setText(QString::number(p.tracer.yRange));
    traceChecks_[0]->setChecked(p.tracer.above);
    traceChecks_[1]->setChecked(p.tracer.center);
    traceChecks_[2]->setChecked(p.tracer.below);
    menuEntries_.value(QStringLiteral("MNU_FileKeepPicture"))->setChecked(p.keepPicture);
    showRestoredPoints();
    history_.clear();
    // The picture's new place is a change the project is to be saved with.
    if (picture->relocated)
        history_.markUnsaved();
    projectPath_ = path;
    setStatusText(QStringLiteral(" "));
    plot_->update();
    return true;
}

std::optional<QString> Graphize::keepWorkAsProject(const QString& path) const {
    project::Project p = projectOfWindow();
    p.embedImage = true;
    project::RecoveryOrigin origin;
    origin.projectPath = projectPath_;
    if (document_.ImageFromFile()) {
        origin.pictureFile = QFileInfo(Picbuf1_.fileName()).absoluteFilePath();
        origin.pdfPage = state_.PdfPage;
        origin.pdfDpi = state_.PdfDpi;
    }
    return project::saveRecoveryProject(path, p, origin);
}

bool Graphize::openKeptWork(const QString& path) {
    const project::RecoveryOrigin origin = project::recoveryOrigin(path);
    if (!openProjectAt(path, origin))
        return false;
    // Work of a project comes back as that project with unsaved changes; other work is new.
    projectPath_ = origin.projectPath;
    if (!projectPath_.isEmpty())
        history_.markUnsaved();
    return true;
}

// No value means that no project is open and the caller has to decide by other means; true allows
// leaving, false keeps the window as it is.
std::optional<bool> Graphize::mayLeaveTheProject() {
    if (projectPath_.isEmpty())
        return std::nullopt;
    if (history_.isClean())
        return true;
    const int answer = platform::MsgBox(
        tr("Save the changes to the project %1 ?").arg(QFileInfo(projectPath_).fileName()),
        platform::Msg::YesNoCancel | platform::Msg::Question);
    if (answer == platform::Msg::Cancel)
        return false;
    // Yes saves under the known path without a dialog; if that write fails the result is false and
    // leaving is called off.
    return answer == platform::Msg::No || saveProject(false);
}
