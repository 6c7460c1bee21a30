// File > Open Project..., Save Project and Save Project As...: the window's work in a project
// file and back, and the close question about unsaved project changes.
#include "app/graphize.h"

#include "data/list_panel.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "project/project_document.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

namespace {

const QString ProjectFilter = QStringLiteral("Graphize-Pro Projects (*.gpro)|*.gpro");

} // namespace

project::Project Graphize::projectOfWindow() const {
    project::Project p;
    if (state_.ImageFromFile)
        p.imagePath = Picbuf1_.fileName();
    if (state_.imageShown())
        p.image = Picbuf1_.picture();
    p.imageName = state_.DocName;
    const Calibration& c = state_.calibration;
    for (int i = 0; i < 3; ++i)
        p.axes[i] = {c.AxisPixX[i], c.AxisPixY[i], c.AxisValX[i], c.AxisValY[i], c.AxisDefined[i]};
    p.xLog = c.XLog;
    p.yLog = c.YLog;
    p.curves = project::curvesOf(document_.snapshot());
    p.currentCurve = document_.currentCurve();
    for (int i = 1; i <= state_.blockers.BlockCount; ++i)
        p.blockers.append(state_.blockers.Blockers[i]);
    // Increments the tracer cannot read are written as it would use them.
    try {
        p.tracer = tracerControl();
    } catch (const RuntimeError&) {
    }
    return p;
}

bool Graphize::saveProject(bool chooseName) {
    QString path = projectPath_;
    if (path.isEmpty() || chooseName) {
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogRequest::Kind::Save;
        request.title = tr("Save Project As...");
        request.defaultExt = QStringLiteral("gpro");
        request.filter = ProjectFilter;
        request.overwritePrompt = true;
        request.fileName = QFileInfo(state_.DocName).completeBaseName() + QStringLiteral(".gpro");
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
    const project::ReadResult read = project::loadProject(path);
    if (const QString* message = std::get_if<QString>(&read)) {
        platform::MsgBox(*message, platform::Msg::Critical);
        return;
    }
    if (!mayLeaveThePoints())
        return;
    const project::Project& p = std::get<project::Project>(read);
    ResetForNewImage();
    if (!p.imagePath.isEmpty()) {
        if (QFileInfo::exists(p.imagePath)) {
            OpenImageFile(p.imagePath);
        } else {
            platform::MsgBox(tr("The picture %1 of the project is not where it was. Choose where "
                                "it is now.")
                                 .arg(QFileInfo(p.imagePath).fileName()),
                             platform::Msg::Exclamation);
            OpenImageFile();
        }
    } else if (!p.image.isNull()) {
        Picbuf1_.setPicture(p.image);
        LoadImage(p.imageName);
        state_.DocName = p.imageName;
        state_.ImageFromClipboard = true;
        state_.ImageFromFile = false;
    }
    if (!p.curves.isEmpty())
        document_.restore(project::documentOf(p.curves, p.currentCurve));
    xRange_->setText(QString::number(p.tracer.xRange));
    yRange_->setText(QString::number(p.tracer.yRange));
    traceChecks_[0]->setChecked(p.tracer.above);
    traceChecks_[1]->setChecked(p.tracer.center);
    traceChecks_[2]->setChecked(p.tracer.below);
    showRestoredPoints();
    history_.clear();
    projectPath_ = path;
}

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
    return answer == platform::Msg::No || saveProject(false);
}
