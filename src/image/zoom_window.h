#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class QRubberBand;

// The magnifier: shows a square of the plot enlarged with a green cross-hair, and can be dragged
// over the viewport. A drag shows an outline that follows the pointer; on release the viewport
// is told where the magnifier was dropped.
class ZoomWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZoomWindow(QWidget* parent = nullptr);

    // Copies the span x span square at (sx, sy) of source onto the whole magnifier, stretched
    // with repeated pixels, and draws the cross-hair. Pixels outside the source show grey.
    void showSquare(const QImage& source, int sx, int sy, int span);
    const QImage& picture() const { return picture_; }

signals:
    // The drag ended with the pointer at this global position.
    void dropped(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QRubberBand* outline_ = nullptr;
    QPoint grabOffset_;
};
