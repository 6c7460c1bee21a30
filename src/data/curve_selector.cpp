/*
 * Builds a tool button whose menu lists the document's curves and holds the commands that edit
 * them. Changes go to the document and not to the widget: a command opens a history recording,
 * calls the document, and the curvesChanged signal brings the button and menu back in line through
 * showCurves. Switching curves takes the same path without a recording. Commands that would change
 * the document are refused while a recording is already running, and curveShown tells listeners
 * that different points or colours are to be drawn.
 */
#include "data/curve_selector.h"

#include "document/document.h"
#include "document/document_history.h"
#include "platform/message_box.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QMenu>
#include <QPixmap>
#include <QShortcut>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(12, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// How far (RGB distance) a colour offered for a curve must lie from black and from white.
constexpr int MarkContrast = 80;

// The name is only marked for translation here and goes through tr() when the menu is built; the
// index picks the colour from curveColour and ends up in the action's object name.
struct NamedColour {
    const char* name;
    int index;
};

} // namespace

CurveSelector::CurveSelector(Document& document, DocumentHistory& history, QWidget* parent)
    : QToolButton(parent), document_(document), history_(history) {
    setObjectName(QStringLiteral("CurveSelector"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(12, 12));
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setPopupMode(QToolButton::InstantPopup);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("CurveMenu"));
    choices_ = new QActionGroup(this);
    // Curve entries are inserted before this separator, so they stay above the commands however
    // often the list is rebuilt.
    curvesEnd_ = menu_->addSeparator();
    auto add = [this](QMenu* m, const char* name, const QString& caption, auto slot) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    new_ = add(menu_, "CurveNew", tr("&New Curve..."), &CurveSelector::newCurve);
    add(menu_, "CurveRename", tr("&Rename Curve..."), &CurveSelector::renameCurve);
    delete_ = add(menu_, "CurveDelete", tr("&Delete Curve"), &CurveSelector::deleteCurve);
    QMenu* colours = menu_->addMenu(tr("C&olour"));
    colours->setObjectName(QStringLiteral("CurveColourMenu"));
    colourMarks_ = new QActionGroup(this);
    const NamedColour named[] = {{QT_TR_NOOP("Red"), 0},    {QT_TR_NOOP("Blue"), 1},
                                 {QT_TR_NOOP("Green"), 2},  {QT_TR_NOOP("Magenta"), 3},
                                 {QT_TR_NOOP("Orange"), 4}, {QT_TR_NOOP("Teal"), 5},
                                 {QT_TR_NOOP("Brown"), 6},  {QT_TR_NOOP("Purple"), 7}};
    for (const NamedColour& c : named) {
        const QColor colour = curveColour(c.index);
        QAction* a = colours->addAction(swatch(colour), tr(c.name));
        a->setObjectName(QStringLiteral("CurveColour_%1").arg(c.index));
        // showCurves compares this data with the current curve's colour to decide which entry gets
        // the check mark.
        a->setData(colour);
        connect(a, &QAction::triggered, this, [this, colour] { setColour(colour); });
    }
    isolatedColour_ = colours->addAction(QString());
    isolatedColour_->setObjectName(QStringLiteral("CurveColourIsolated"));
    isolatedColour_->setVisible(false);
    // The colour is read when the entry is chosen, not captured as for the named colours, because
    // offerColour replaces it later.
    connect(isolatedColour_, &QAction::triggered, this,
            [this] { setColour(isolatedColour_->data().value<QColor>()); });
    colours->addSeparator();
    otherColour_ =
        add(colours, "CurveColourOther", tr("O&ther..."), &CurveSelector::chooseOtherColour);
    for (QAction* a : colours->actions()) {
        if (a->isSeparator())
            continue;
        a->setCheckable(true);
        // The group is exclusive by default, so checking one entry unchecks the others, Other...
        // and the hidden isolated entry included.
        colourMarks_->addAction(a);
    }
    setMenu(menu_);

    auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this);
    connect(key, &QShortcut::activated, this, &QToolButton::showMenu);
    connect(&document_, &Document::curvesChanged, this, &CurveSelector::showCurves);
    showCurves();
}

QList<QAction*> CurveSelector::curveActions() const {
    return choices_->actions();
}

bool CurveSelector::busy() const {
    return history_.recording();
}

void CurveSelector::showCurves() {
    // The entry chosen may be the one whose signal runs now: it goes once that is over.
    for (QAction* a : choices_->actions()) {
        menu_->removeAction(a);
        // deleteLater leaves the action alive until the event loop runs again, so it must leave
        // the group now or curveActions would still return it.
        choices_->removeAction(a);
        a->deleteLater();
    }
    const QList<CurveEntry>& curves = document_.curves().entries;
    for (qsizetype i = 0; i < curves.size(); ++i) {
        // The name as typed: an ampersand in it is no shortcut.
        QAction* a =
            new QAction(swatch(curves[i].colour),
                        QString(curves[i].name).replace(u'&', QStringLiteral("&&")), choices_);
        a->setObjectName(QStringLiteral("CurveChoice"));
        a->setCheckable(true);
        a->setChecked(i == document_.currentCurve());
        // The index is captured by value and fits only this build of the list; select checks it
        // against the curve count again.
        connect(a, &QAction::triggered, this, [this, i] { select(int(i)); });
        menu_->insertAction(curvesEnd_, a);
    }
    // This needs at least one curve to exist, which deleteCurve preserves by refusing to remove
    // the last one.
    const CurveEntry& current = curves[document_.currentCurve()];
    QAction* mark = otherColour_;
    // The loop runs on after a match, so when the isolated colour equals a named one, the isolated
    // entry, added later, takes the mark.
    for (QAction* a : colourMarks_->actions())
        if (a != otherColour_ && a->isVisible() && a->data().value<QColor>() == current.colour)
            mark = a;
    // setChecked does not emit triggered, so moving the mark here never calls setColour.
    mark->setChecked(true);
    setIcon(swatch(current.colour));
    setText(current.name);
    setToolTip(tr("Curve: %1 (Alt+U for the curves)").arg(current.name));
    setAccessibleName(tr("Curve: %1").arg(current.name));
    new_->setEnabled(curves.size() < CurveList::MaxCurves);
    delete_->setEnabled(curves.size() > 1);
    updateGeometry();
    update();
}

// Measures the button as if it showed the icon alone, which lets a layout shrink it until no text
// is left.
QSize CurveSelector::minimumSizeHint() const {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    option.text.clear();
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, iconSize(), this);
}

void CurveSelector::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The room the icon and the menu mark leave for the name.
    const int room = width() - minimumSizeHint().width() - fontMetrics().averageCharWidth();
    // Only the style option gets the shortened name; text() keeps the full one, so a wider button
    // shows more of it at the next paint.
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(room, 0));
    if (option.text.isEmpty() || option.text == QStringLiteral("…"))
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void CurveSelector::select(int index) {
    if (busy() || index < 0 || index >= document_.curveCount()) {
        // Qt has already checked the clicked entry by now; rebuilding puts the mark back on the
        // curve that is still current.
        showCurves();
        return;
    }
    if (index == document_.currentCurve())
        return;
    document_.selectCurve(index);
    emit curveShown();
}

void CurveSelector::newCurve() {
    if (busy() || document_.curveCount() >= CurveList::MaxCurves)
        return;
    const QString name = platform::InputBox(tr("Name of the new curve:"), tr("New Curve"),
                                            tr("Curve %1").arg(document_.curveCount() + 1))
                             .left(CurveList::MaxNameLength);
    if (name.isEmpty())
        return;
    {
        // The inner block closes the recording before curveShown is emitted, so slots connected to
        // it run outside the undo step.
        const DocumentHistory::Recording recording(history_, ChangeKind::NewCurve);
        // The count is taken before the curve is added, so it equals the new curve's index: with
        // two curves present, the third gets curveColour(2), the menu's Green.
        document_.addCurve(name, forNewCurve_.isValid() ? forNewCurve_
                                                        : curveColour(document_.curveCount()));
    }
    // Cleared only once a curve has used it; leaving the name empty returns earlier and keeps the
    // colour for the next attempt.
    forNewCurve_ = QColor();
    emit curveShown();
}

// Emits no curveShown, unlike the other commands, because a new name changes neither the points
// nor their colour.
void CurveSelector::renameCurve() {
    if (busy())
        return;
    const int current = document_.currentCurve();
    const QString name = platform::InputBox(tr("New name of the curve:"), tr("Rename Curve"),
                                            document_.curves().entries[current].name)
                             .left(CurveList::MaxNameLength);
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
    if (busy()) {
        // The click has already moved the check mark to the refused colour, so the menu is rebuilt
        // from the document.
        showCurves();
        return;
    }
    {
        const DocumentHistory::Recording recording(history_, ChangeKind::CurveColour);
        document_.setCurveColour(document_.currentCurve(), colour);
    }
    emit curveShown();
}

void CurveSelector::offerColour(const QColor& colour) {
    // Marks are drawn over the black curve on white paper: a colour near either would hide them.
    const auto near = [&colour](const QColor& other) {
        const int dr = colour.red() - other.red();
        const int dg = colour.green() - other.green();
        const int db = colour.blue() - other.blue();
        // Squared distances are compared, which avoids a root: the limit is 6400, so grey (40, 40,
        // 40) at 4800 from black is too near, while (50, 50, 50) at 7500 passes.
        return dr * dr + dg * dg + db * db < MarkContrast * MarkContrast;
    };
    // A rejected colour leaves an earlier offer in place, both in the menu and for the next new
    // curve.
    if (near(Qt::black) || near(Qt::white))
        return;
    forNewCurve_ = colour;
    isolatedColour_->setData(colour);
    isolatedColour_->setIcon(swatch(colour));
    isolatedColour_->setText(
        tr("&Isolated Colour (%1)").arg(colour.name(QColor::HexRgb).toUpper()));
    isolatedColour_->setVisible(true);
    // Run after the data is set and the entry is visible, since both decide whether the mark moves
    // to it when the current curve already has this colour.
    showCurves();
}

void CurveSelector::chooseOtherColour() {
    const QColor colour = QColorDialog::getColor(
        document_.curves().entries[document_.currentCurve()].colour, window(), tr("Curve Colour"));
    // A cancelled dialog returns an invalid colour.
    if (colour.isValid())
        setColour(colour);
    else
        showCurves(); // the mark goes back to the curve's colour
}
