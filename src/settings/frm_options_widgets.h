#pragma once

#include "settings/settings_target.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <functional>

// A label that reports a click (press and release over it with the left button): the palette
// boxes and the cursor pictures of the settings dialog.
class ClickLabel : public QLabel {
public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    // Run on every click.
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// The area where the user tries the chosen pointer: every button press leaves a black dot.
class CursorTestArea : public QWidget {
public:
    explicit CursorTestArea(QWidget* parent = nullptr);

    // Clears the area to white with a faint grid to aim at.
    void prepare();
    // What the area shows.
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
};

// Colour i of the classic 16-colour palette; an index outside 0..15 (only from a hand-edited
// settings file) gives an invalid colour, shown as the control's own background.
QColor classicPaletteColor(std::int32_t index);

// The pointer for a cursor choice: the cross-hair, or a custom picture with its hot spot.
QCursor cursorFor(PlotCursor cursor);
