#pragma once

// Drives the real main window as a user would: images shown in the plot, the three calibration
// clicks typed and clicked, capture clicks.
#include "app/graphize.h"
#include "image/plot_widget.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace testing {

// A white plot with a black cross of axes: the X axis on row 149, the Y axis on column 20.
inline QImage axesImage(QSize size = {240, 160}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, size.height() - 11, qRgb(0, 0, 0));
    for (int y = 0; y < size.height(); ++y)
        image.setPixel(20, y, qRgb(0, 0, 0));
    return image;
}

// The axes plot with a horizontal black curve on row 80, columns 40..139.
inline QImage curveImage() {
    QImage image = axesImage();
    for (int x = 40; x < 140; ++x)
        image.setPixel(x, 80, qRgb(0, 0, 0));
    return image;
}

// A menu entry or command of the window by its object name.
inline QAction* entry(Graphize& w, const char* name) {
    QAction* a = w.findChild<QAction*>(QLatin1String(name));
    if (a == nullptr)
        qFatal("no menu entry %s", name);
    return a;
}

// Moves the pointer over the plot to (x, y), top-down pixels, as the mouse would.
inline void moveTo(Graphize& w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.plot()->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.plot(), &move);
}

// Press, release and so click at (x, y).
inline void clickAt(Graphize& w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {}) {
    moveTo(w, at);
    QTest::mousePress(w.plot(), button, modifiers, at);
    QTest::mouseRelease(w.plot(), button, modifiers, at);
}

// A right-button drag from one point to another (the scan rectangle), with one move between.
inline void rightDrag(Graphize& w, QPoint from, QPoint to) {
    moveTo(w, from);
    QTest::mousePress(w.plot(), Qt::RightButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w.plot()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w.plot(), &move);
    QTest::mouseRelease(w.plot(), Qt::RightButton, {}, to);
}

// The three calibration clicks: each point's typed values, then its pixel.
struct AxisPoint {
    QString x;
    QString y;
    QPoint pixel;
};

inline void calibrateByClicks(Graphize& w, const AxisPoint& origin, const AxisPoint& xPoint,
                              const AxisPoint& yPoint) {
    w.toolbarButton("axisdef")->trigger();
    auto box = [&](const char* name) { return w.findChild<QLineEdit*>(QLatin1String(name)); };
    box("TXT_XPos(0)")->setText(origin.x);
    box("TXT_YPos(0)")->setText(origin.y);
    clickAt(w, origin.pixel);
    box("TXT_XPos(1)")->setText(xPoint.x);
    clickAt(w, xPoint.pixel);
    box("TXT_YPos(2)")->setText(yPoint.y);
    clickAt(w, yPoint.pixel);
}

// The started window showing image, calibrated at one unit per pixel from the origin at pixel
// (20, 149) by the three clicks.
inline void showCalibrated(Graphize& w, const QImage& image) {
    w.startUp();
    w.imagingBuffer().setPicture(image);
    w.LoadImage(QStringLiteral("plot.bmp"));
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}}, {"", "100", {20, 49}});
}

// Points captured straight into the store, as many clicks would; each must be taken.
inline void capturePoints(Graphize& w, const QList<QPointF>& points) {
    for (const QPointF& p : points)
        QVERIFY(!w.AddPointXY(false, float(p.x()), float(p.y())));
}

// The working list's entries and the captured points, as (x, y).
inline QList<QPointF> workingList(const Graphize& w) {
    const PointStore& s = w.document().points();
    QList<QPointF> list;
    for (int i = 1; i <= s.ListCount(); ++i)
        list.append(QPointF(s.ListX()[i], s.ListY()[i]));
    return list;
}

inline QList<QPointF> capturedPoints(const Graphize& w) {
    const PointStore& s = w.document().points();
    QList<QPointF> list;
    for (int i = 1; i <= s.DataCount(); ++i)
        list.append(QPointF(s.DataX()[i], s.DataY()[i]));
    return list;
}

} // namespace testing
