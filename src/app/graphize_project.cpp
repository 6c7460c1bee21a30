// File > Open Project..., Save Project and Save Project As...: the window's work in a project
// file and back, and the close question about unsaved project changes.
#include "app/graphize.h"

#include "calibration/axis_def_frame.h"
#include "data/list_panel.h"
#include "platform/file_dialog.h"
#include "platform/local_file_name.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "project/project_document.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <charconv>
#include <cstdlib>

namespace {

const QString ProjectFilter = QStringLiteral("Graphize-Pro Projects (*.gpro)|*.gpro");

// The fewest digits that read back as the same single-precision value, written as the frame
// writes numbers ("100", "0.1", "1E-05").
QString valueText(float value) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text - 1, value);
    *end.ptr = '\0';
    return plainNumberText(std::strtod(text, nullptr));
}

} // namespace

// The calibration is recorded again click by click from the saved points, so the frame, the
// derived axis geometry and the enabled tools come out exactly as when the user made them.
void Graphize::restoreCalibration(const project::Project& p) {
    axisDefFrame_->setLogScales(p.xLog, p.yLog);
    for (int k = 0; k < 3 && p.axes[std::size_t(k)].defined; ++k) {
        const project::AxisPoint& a = p.axes[std::size_t(k)];
        // The workflow fills the other box of points 1 and 2 from the origin, as it did then.
        if (k != 2)
            axisDefFrame_->xBox(k)->setText(valueText(a.valueX));
        if (k != 1)
            axisDefFrame_->yBox(k)->setText(valueText(a.valueY));
        axisDefFrame_->setLivePixel(a.pixX, a.pixY);
        axisDefFrame_->calibrationClick();
        if (!document_.calibration().AxisDefined[k])
            break;
    }
}

void Graphize::restoreBlockers(const project::Project& p) {
    for (const capture::Blocker& b : p.blockers)
        document_.addBlocker(b);
}

project::Project Graphize::projectOfWindow() const {
    project::Project p;
    if (document_.ImageFromFile()) {
        p.imagePath = Picbuf1_.fileName();
        p.pdfPage = state_.PdfPage;
        p.pdfDpi = state_.PdfDpi;
    }
    if (document_.imageShown())
        p.image = Picbuf1_.picture();
    p.embedImage = menuEntries_.value(QStringLiteral("MNU_FileKeepPicture"))->isChecked();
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

bool Graphize::saveProject(bool chooseName) {
    QString path = projectPath_;
    if (path.isEmpty() || chooseName) {
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogRequest::Kind::Save;
        request.title = tr("Save Project As...");
        request.defaultExt = QStringLiteral("gpro");
        request.filter = ProjectFilter;
        request.overwritePrompt = true;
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
        if (platform::LocalFileExists(p.imagePath)) {
            OpenImageFile(p.imagePath, p.pdfPage, p.pdfDpi);
        } else {
            platform::MsgBox(tr("The picture %1 of the project is not where it was. Choose where "
                                "it is now.")
                                 .arg(QFileInfo(p.imagePath).fileName()),
                             platform::Msg::Exclamation);
            OpenImageFile(QString(), p.pdfPage, p.pdfDpi);
        }
    } else if (!p.image.isNull()) {
        Picbuf1_.setPicture(p.image);
        LoadImage(p.imageName);
        document_.setDocName(p.imageName);
        document_.setImageSource(false, true);
    }
    restoreCalibration(p);
    restoreBlockers(p);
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

std::optional<QString> Graphize::keepWorkAsProject(const QString& path) const {
    project::Project p = projectOfWindow();
    p.embedImage = true;
    return project::saveProject(path, p);
}

bool Graphize::openAsNewWork(const QString& path) {
    openProject(path);
    if (projectPath_ != path)
        return false;
    projectPath_.clear();
    return true;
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
