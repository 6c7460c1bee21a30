#include "data/curve_selector.h"

#include "document/document.h"
#include "document/document_history.h"
#include "platform/message_box.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QVBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

// Longer names are cut: the project file keeps names up to this length.
constexpr int MaxCurveName = 256;

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(12, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

struct NamedColour {
    const char* name;
    int index;
};

} // namespace

CurveSelector::CurveSelector(Document& document, DocumentHistory& history, QWidget* parent)
    : QWidget(parent), document_(document), history_(history) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("C&urve:"), this);
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("CurveSelector"));
    combo_->setAccessibleName(tr("Current curve"));
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(6);
    label->setBuddy(combo_);
    connect(combo_, &QComboBox::activated, this, &CurveSelector::select);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("CurveMenu"));
    auto add = [this](QMenu* m, const char* name, const QString& caption, auto slot) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(menu, "CurveNew", tr("&New Curve..."), &CurveSelector::newCurve);
    add(menu, "CurveRename", tr("&Rename Curve..."), &CurveSelector::renameCurve);
    delete_ = add(menu, "CurveDelete", tr("&Delete Curve"), &CurveSelector::deleteCurve);
    QMenu* colours = menu->addMenu(tr("&Colour"));
    colours->setObjectName(QStringLiteral("CurveColourMenu"));
    const NamedColour named[] = {{QT_TR_NOOP("Red"), 0},    {QT_TR_NOOP("Blue"), 1},
                                 {QT_TR_NOOP("Green"), 2},  {QT_TR_NOOP("Magenta"), 3},
                                 {QT_TR_NOOP("Orange"), 4}, {QT_TR_NOOP("Teal"), 5},
                                 {QT_TR_NOOP("Brown"), 6},  {QT_TR_NOOP("Purple"), 7}};
    for (const NamedColour& c : named) {
        const QColor colour = curveColour(c.index);
        QAction* a = colours->addAction(swatch(colour), tr(c.name));
        a->setObjectName(QStringLiteral("CurveColour_%1").arg(c.index));
        connect(a, &QAction::triggered, this, [this, colour] { setColour(colour); });
    }
    colours->addSeparator();
    add(colours, "CurveColourOther", tr("&Other..."), &CurveSelector::chooseOtherColour);

    commands_ = new QToolButton(this);
    commands_->setObjectName(QStringLiteral("CurveCommands"));
    commands_->setText(tr("Cur&ves"));
    commands_->setToolTip(tr("Add, rename, delete or colour curves"));
    commands_->setAccessibleName(tr("Curve commands"));
    commands_->setFocusPolicy(Qt::StrongFocus);
    commands_->setPopupMode(QToolButton::InstantPopup);
    commands_->setMenu(menu);

    column->addWidget(label);
    column->addWidget(combo_);
    column->addWidget(commands_);
    column->addStretch();
    connect(&document_, &Document::curvesChanged, this, &CurveSelector::showCurves);
    showCurves();
}

bool CurveSelector::busy() const {
    return history_.recording();
}

void CurveSelector::showCurves() {
    const QSignalBlocker blocker(combo_);
    combo_->clear();
    for (const CurveEntry& c : document_.curves().entries)
        combo_->addItem(swatch(c.colour), c.name);
    combo_->setCurrentIndex(document_.currentCurve());
    delete_->setEnabled(document_.curveCount() > 1);
}

void CurveSelector::select(int index) {
    if (busy() || index < 0 || index >= document_.curveCount()) {
        showCurves();
        return;
    }
    if (index == document_.currentCurve())
        return;
    document_.selectCurve(index);
    emit curveShown();
}

void CurveSelector::newCurve() {
    if (busy())
        return;
    const QString name = platform::InputBox(tr("Name of the new curve:"), tr("New Curve"),
                                            tr("Curve %1").arg(document_.curveCount() + 1))
                             .left(MaxCurveName);
    if (name.isEmpty())
        return;
    {
        const DocumentHistory::Recording recording(history_, ChangeKind::NewCurve);
        document_.addCurve(name, curveColour(document_.curveCount()));
    }
    emit curveShown();
}

void CurveSelector::renameCurve() {
    if (busy())
        return;
    const int current = document_.currentCurve();
    const QString name = platform::InputBox(tr("New name of the curve:"), tr("Rename Curve"),
                                            document_.curves().entries[current].name)
                             .left(MaxCurveName);
    if (name.isEmpty())
        return;
    const DocumentHistory::Recording recording(history_, ChangeKind::RenameCurve);
    document_.renameCurve(current, name);
}

void CurveSelector::deleteCurve() {
    if (busy() || document_.curveCount() <= 1)
        return;
    {
        const DocumentHistory::Recording recording(history_, ChangeKind::DeleteCurve);
        document_.deleteCurve(document_.currentCurve());
    }
    emit curveShown();
}

void CurveSelector::setColour(const QColor& colour) {
    if (busy())
        return;
    {
        const DocumentHistory::Recording recording(history_, ChangeKind::CurveColour);
        document_.setCurveColour(document_.currentCurve(), colour);
    }
    emit curveShown();
}

void CurveSelector::chooseOtherColour() {
    const QColor colour = QColorDialog::getColor(
        document_.curves().entries[document_.currentCurve()].colour, window(), tr("Curve Colour"));
    if (colour.isValid())
        setColour(colour);
}
