/*
 * Paints line edit panels and plain frames from stored pixmaps. drawPrimitive() describes the
 * request as a Look, searches the stored copies for an equal one, draws and stores it through the
 * base style if there is none, and copies the pixmap to the place asked for. Other elements go
 * straight to the base style.
 */
#include "platform/panel_cache_style.h"

#include <QApplication>
#include <algorithm>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>

namespace platform {

namespace {
// A handful of looks are in use (two kinds of frame, focus and hover); more means the palette
// or the sizes keep changing, and the old copies go.
constexpr std::size_t MaxLooks = 32;
} // namespace

// Whatever changes the drawn pixels has to be compared here, or a stale copy would be shown. The
// position is left out, so equal frames in different places share one copy.
bool PanelCacheStyle::Look::operator==(const Look& other) const {
    return element == other.element && size == other.size && state == other.state &&
           palette == other.palette && lineWidth == other.lineWidth && features == other.features &&
           ratio == other.ratio;
}

PanelCacheStyle::PanelCacheStyle(QObject* parent, QStyle* base)
    : QProxyStyle(base != nullptr ? base : QStyleFactory::create(QApplication::style()->name())) {
    setParent(parent);
}

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if ((element != PE_PanelLineEdit && element != PE_Frame) || frame == nullptr ||
        painter->device() == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const Look look{element,
                    option->rect.size(),
                    int(option->state),
                    option->palette.cacheKey(),
                    frame->lineWidth,
                    int(frame->features),
                    painter->device()->devicePixelRatio()};
    auto known = std::find_if(looks_.begin(), looks_.end(),
                              [&look](const auto& entry) { return entry.first == look; });
    if (known == looks_.end()) {
        // The pixmap is sized in device pixels: a 100 x 20 frame at ratio 2 takes 200 x 40.
        QPixmap panel(look.size * look.ratio);
        panel.setDevicePixelRatio(look.ratio);
        panel.fill(Qt::transparent);
        QStyleOptionFrame atOrigin(*frame);
        // The pixmap holds just the frame, so the drawing starts at its corner.
        atOrigin.rect.moveTo(0, 0);
        QPainter p(&panel);
        QProxyStyle::drawPrimitive(element, &atOrigin, &p, widget);
        p.end();
        if (looks_.size() >= MaxLooks)
            looks_.clear();
        looks_.emplace_back(look, panel);
        // Clearing or growing the vector invalidates the iterator, so it is set anew.
        known = looks_.end() - 1;
    }
    painter->drawPixmap(option->rect.topLeft(), known->second);
}

} // namespace platform
