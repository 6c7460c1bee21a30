#pragma once

#include <QPixmap>
#include <QProxyStyle>
#include <utility>
#include <vector>

namespace platform {

// The application's style, except that a line edit's panel (its background and frame) and a
// framed label's frame are drawn once per look and then copied: the read-outs repaint at every
// pointer move, and the style's antialiased rounded frame costs more than their text. A frame
// depends only on its size, state, palette and width, which the copy is kept by.
class PanelCacheStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over base (taken over), or a new instance of the application's style.
    explicit PanelCacheStyle(QObject* parent = nullptr, QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    struct Look {
        PrimitiveElement element;
        QSize size;
        int state;
        qint64 palette;
        int lineWidth;
        int features;
        qreal ratio;
        bool operator==(const Look& other) const;
    };
    // Drawn on demand during a paint, hence mutable.
    mutable std::vector<std::pair<Look, QPixmap>> looks_;
};

} // namespace platform
