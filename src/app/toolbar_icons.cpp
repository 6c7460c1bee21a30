/*
 * Recolours SVG pictures by replacing colour codes in their text, then renders them once per icon
 * size. The toolbar object remembers each action with its resource, so a palette change seen by
 * the event filter rebuilds the icons from the source picture and not from the recoloured one.
 */
#include "app/toolbar_icons.h"

#include <QAction>
#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QToolBar>

namespace {

// The sizes a toolbar asks for: small and large icons, at one and two device pixels per point.
const int IconSizes[] = {16, 22, 24, 32, 44, 48};

QByteArray colourName(const QColor& colour) {
    return colour.name(QColor::HexRgb).toLatin1();
}

// Each channel is averaged in whole numbers, rounding down: 0 and 255 give 127.
QColor halfWay(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QPixmap render(const QByteArray& svg, int size) {
    QBuffer buffer;
    buffer.setData(svg);
    QImageReader reader(&buffer, "svg");
    // Set before read(), so the drawing is rendered at this size and not scaled afterwards as a
    // bitmap.
    reader.setScaledSize(QSize(size, size));
    return QPixmap::fromImage(reader.read());
}

} // namespace

QIcon PaletteIcon(const QString& resource, const QPalette& palette) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    svg.replace("#2e3436", colourName(text));
    svg.replace("#888a85", colourName(halfWay(text, window)));
    svg.replace("#ffffff", colourName(palette.color(QPalette::Active, QPalette::Base)));
    // The disabled look is the style's, made from these pictures, as for any other icon.
    QIcon icon;
    for (int size : IconSizes)
        icon.addPixmap(render(svg, size));
    return icon;
}

// The toolbar is the parent as well as the watched object, so it deletes this filter along with
// itself.
ToolbarIcons::ToolbarIcons(QToolBar* toolbar) : QObject(toolbar), toolbar_(toolbar) {
    toolbar->installEventFilter(this);
}

void ToolbarIcons::add(QAction* action, const QString& resource) {
    entries_.append({action, resource});
    action->setIcon(PaletteIcon(resource, toolbar_->palette()));
}

bool ToolbarIcons::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed here, so the toolbar still handles the change itself.
    if (watched == toolbar_ && event->type() == QEvent::PaletteChange)
        recolour();
    return QObject::eventFilter(watched, event);
}

void ToolbarIcons::recolour() {
    for (const Entry& e : entries_)
        e.action->setIcon(PaletteIcon(e.resource, toolbar_->palette()));
}
