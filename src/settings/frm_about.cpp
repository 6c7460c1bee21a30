/*
 * Shows the program's name, version, description and licence in a dialog, and can start a system
 * information program. The constructor builds the widgets and their layout, then calls Load, which
 * fills in the texts that depend on the program's title and version. The System Info button leads
 * to StartSysInfo, which looks for the program in two places and shows a message when it cannot be
 * started.
 */
#include "settings/frm_about.h"

#include "platform/message_box.h"
#include "platform/system_info.h"
#include "settings/help_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

namespace {

// The release this build was made from, named by the build system.
const QString VersionText = QStringLiteral(GRAPHIZE_VERSION);

// The line is owned by its parent widget; the shape decides whether it runs across or down.
QFrame* separator(const QString& name, QFrame::Shape shape, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    // Comes before the logo is loaded from its ":/help" path below.
    InitHelpResources();
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About MyApp"));

    auto* picIcon = namedLabel(QStringLiteral("picIcon"), QString(), this);
    picIcon->setPixmap(QIcon(QStringLiteral(":/help/images/logo.svg")).pixmap(64, 64));
    picIcon->setAccessibleName(QStringLiteral("Program icon"));
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblTitle_ = namedLabel(QStringLiteral("lblTitle"), QStringLiteral("Application Title"), this);
    QFont titleFont = lblTitle_->font();
    // Scales the widget's own font, so the title keeps its proportion to the user's setting: 10
    // points become 15.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle_->setFont(titleFont);

    auto* lblDescription = namedLabel(
        QStringLiteral("lblDescription"),
        QStringLiteral("Turns a picture of a graph into numbers: calibrate the axes with three "
                       "clicks, capture points by hand, by tracing a curve or by scanning an "
                       "area, and save them as delimited text."),
        this);
    lblDescription->setWordWrap(true);

    auto* lblLicense = namedLabel(
        QStringLiteral("lblLicense"),
        tr("Free software under the GNU General Public License, version 3 or later."), this);
    lblLicense->setWordWrap(true);

    // Left empty until Load sets it.
    lblDisclaimer_ = namedLabel(QStringLiteral("lblDisclaimer"), QString(), this);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The default button is the one Enter presses.
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // Given the dialog as parent, the grid becomes its layout. There are three columns: icon,
    // vertical line, texts. The icon and the line span the first four rows, beside the texts; the
    // second horizontal line and the button row span all three columns.
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    grid->addWidget(picIcon, 0, 0, 4, 1);
    grid->addWidget(separator(QStringLiteral("Line2"), QFrame::VLine, this), 0, 1, 4, 1);
    grid->addWidget(lblTitle_, 0, 2);
    grid->addWidget(separator(QStringLiteral("Line1(0)"), QFrame::HLine, this), 1, 2);
    grid->addWidget(lblDescription, 2, 2);
    grid->addWidget(lblLicense, 3, 2);
    grid->addWidget(separator(QStringLiteral("Line1(1)"), QFrame::HLine, this), 4, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    // The stretch gives this label the spare width and so pushes the buttons to the right.
    bottom->addWidget(lblDisclaimer_, 1);
    bottom->addWidget(separator(QStringLiteral("Line3"), QFrame::VLine, this));
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdSysInfo);
    grid->addLayout(bottom, 5, 0, 1, 3);
    // Extra width goes to the texts, while the icon's column keeps its size.
    grid->setColumnStretch(2, 1);
    setMinimumWidth(460);

    // Must come after both labels it fills have been created.
    Load();
}

// Replaces the placeholder window title and heading set in the constructor.
void frmAbout::Load() {
    setWindowTitle(QStringLiteral("About ") + platform::ProgramTitle);
    lblTitle_->setText(QStringLiteral("Graphize-Pro ") + VersionText);
    lblDisclaimer_->setText(QStringLiteral("Version ") + VersionText +
                            QStringLiteral(" for Linux"));
}

void frmAbout::StartSysInfo() {
    QString SysInfoPath;
    // A path to the program itself is tried first; only when there is none is one built from the
    // tools folder. If both lookups fail, the empty path leads to the message below.
    if (!platform::GetKeyValue(platform::SysInfoKey, platform::SysInfoPathValue, SysInfoPath)) {
        QString folder;
        if (platform::GetKeyValue(platform::SysToolsKey, platform::SysToolsFolderValue, folder))
            SysInfoPath = platform::SysInfoProgramIn(folder);
    }
    // A program that cannot be started is reported like a missing one.
    if (SysInfoPath.isEmpty() || !QProcess::startDetached(SysInfoPath))
        platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"),
                         platform::Msg::OkOnly, platform::ProgramTitle);
}
