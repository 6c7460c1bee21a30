// What the offscreen platform cannot show: on a real X server the window appears, the arrow
// keys move the real pointer over the plot, every key typed on the server's keyboard over the
// plot acts once and on the plot only, the server's mouse wheel scrolls the plot, and Escape held
// on the server's keyboard stops a trace.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "support/test_support.h"
#include "support/x11_keys.h"
#include "window_driver.h"

#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>

#include <X11/keysym.h>

namespace {

// Counts the presses of one key as they arrive at a window, before the program sees them (the
// application's filter installed last runs first).
class KeyArrivals : public QObject {
public:
    // A filter on the application is offered the events of all its objects, which is why
    // eventFilter has to compare the receiver. Create it after the window under test, so that it
    // is the filter installed last.
    KeyArrivals(QWindow* window, int key) : window_(window), key_(key) {
        qApp->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt hands a key press to the QWindow first and then passes it on to widgets. Matching the
        // window alone counts one press once, however many widgets it visits afterwards.
        if (watched == window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == key_)
            ++count;
        // False lets the press travel on, so counting does not change what the program does with
        // it.
        return false;
    }

private:
    // Held only to compare addresses with the receiver; it is never dereferenced.
    QObject* window_;
    int key_;
};

// The window started with a blank 300 x 200 picture in the plot.
void startOnABlankPlot(Graphize& w) {
    w.startUp();
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    w.plot()->setImage(image);
}

} // namespace

class X11MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the other tests, which mean nothing without a real server.
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void windowAppearsOnScreen() {
        Graphize w;
        w.startUp();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The screen itself shows the toolbar: grab it from the X server, not from the widget.
        const QPoint topLeft = w.mapToGlobal(QPoint(0, 0));
        // Window id 0 grabs the screen itself. The position and size passed are
        // device-independent, while the image comes back in device pixels, hence the ratio in the
        // size check.
        const QImage shot =
            w.screen()->grabWindow(0, topLeft.x(), topLeft.y(), w.width(), w.height()).toImage();
        QCOMPARE(shot.size(), w.size() * w.devicePixelRatio());
        QSet<QRgb> colours;
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, shot.height() / 2));
        QVERIFY2(colours.size() > 1, "the window area is blank");
    }

    void arrowKeysMoveTheRealPointer_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("delta");
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << QPoint(1, 0);
        QTest::newRow("ctrl+right")
            << int(Qt::Key_Right) << int(Qt::ControlModifier) << QPoint(10, 0);
        QTest::newRow("shift+right")
            << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QPoint(1, 0);
        QTest::newRow("ctrl+up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << QPoint(0, -10);
        // Screen y grows downwards, so (1, 1) is right and down, and Home's (-1, -1) is left and
        // up.
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << QPoint(1, 1);
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << QPoint(-1, -1);
        QTest::newRow("end") << int(Qt::Key_End) << 0 << QPoint(-1, 1);
    }
    void arrowKeysMoveTheRealPointer() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, delta);
        Graphize w;
        startOnABlankPlot(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint start = w.plot()->mapToGlobal(QPoint(200, 150));
        QCursor::setPos(start);
        // The server moves the pointer in its own time; a key sent before it arrives would step
        // from the wrong place.
        QTRY_COMPARE(QCursor::pos(), start);
        // A line edit uses Right, Home and End for its own text cursor, so focus here shows that
        // the pointer moves even then.
        w.findChild<QLineEdit*>("XValue")->setFocus();
        QTest::keyClick(w.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(QCursor::pos(), start + delta);
    }

    void repeatedKeysOverThePlotActOncePerPress_data() {
        QTest::addColumn<int>("keysym");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("presses");
        // This column and the two after it hold the effect of a single press. The test multiplies
        // them by the presses: "ctrl+right twice" expects 2 * (10, 0) = (20, 0).
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("zoom");
        QTest::newRow("right twice")
            << XK_Right << int(Qt::Key_Right) << false << 2 << QPoint(1, 0) << 0 << 0;
        QTest::newRow("right three times")
            << XK_Right << int(Qt::Key_Right) << false << 3 << QPoint(1, 0) << 0 << 0;
        QTest::newRow("left three times")
            << XK_Left << int(Qt::Key_Left) << false << 3 << QPoint(-1, 0) << 0 << 0;
        QTest::newRow("ctrl+right twice")
            << XK_Right << int(Qt::Key_Right) << true << 2 << QPoint(10, 0) << 0 << 0;
        QTest::newRow("ctrl+down three times")
            << XK_Down << int(Qt::Key_Down) << true << 3 << QPoint(0, 10) << 0 << 0;
        QTest::newRow("enter twice")
            << XK_Return << int(Qt::Key_Return) << false << 2 << QPoint() << 1 << 0;
        QTest::newRow("enter three times")
            << XK_Return << int(Qt::Key_Return) << false << 3 << QPoint() << 1 << 0;
        QTest::newRow("< twice") << XK_less << int(Qt::Key_Less) << false << 2 << QPoint() << 0
                                 << -1;
        QTest::newRow("> three times")
            << XK_greater << int(Qt::Key_Greater) << false << 3 << QPoint() << 0 << 1;
    }
    void repeatedKeysOverThePlotActOncePerPress() {
        QFETCH(int, keysym);
        QFETCH(int, qtKey);
        QFETCH(bool, ctrl);
        QFETCH(int, presses);
        QFETCH(QPoint, step);
        QFETCH(int, clicks);
        QFETCH(int, zoom);
        Graphize w;
        startOnABlankPlot(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The keys go where a user's would: to the focused read-out box.
        auto* box = w.findChild<QLineEdit*>("XValue");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        const QPoint start = w.plot()->mapToGlobal(QPoint(150, 100));
        QCursor::setPos(start);
        QTRY_COMPARE(QCursor::pos(), start);
        int plotClicks = 0;
        connect(w.plot(), &PlotWidget::clicked, this, [&] { ++plotClicks; });
        auto* zoomer = w.findChild<QSlider*>("zoomer");
        const int zoomStart = zoomer->value();
        KeyArrivals arrivals(w.windowHandle(), qtKey);

        for (int i = 0; i < presses; ++i)
            QVERIFY(testing::typeKeyOnServer(keysym, ctrl));
        // Typed keys come back from the server through the event loop. The count is looked at
        // between rounds of event processing, so once it matches, the last press has also been
        // handled.
        QTRY_COMPARE(arrivals.count, presses);

        // These are plain comparisons because a retrying one could pass on the way to too large a
        // value: with two steps per press, three presses of Right would go through +3 before
        // reaching +6.
        QCOMPARE(QCursor::pos(), start + presses * step);
        QCOMPARE(plotClicks, presses * clicks);
        QCOMPARE(zoomer->value(), zoomStart + presses * zoom);
        QCOMPARE(box->text(), QString()); // no character reached the box
    }

    void wheelScrollsThePlot_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QPoint>("notches"); // notches scrolled across and down
        QTest::newRow("down") << 10 << false << false << QPoint(0, 10);
        QTest::newRow("down and back up") << 0 << false << false << QPoint(0, 0);
        QTest::newRow("shift: sideways") << 4 << true << false << QPoint(4, 0);
        QTest::newRow("ctrl: left for zooming") << 10 << false << true << QPoint(0, 0);
    }
    void wheelScrollsThePlot() {
        QFETCH(int, clicks);
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        QFETCH(QPoint, notches);
        Graphize w;
        w.startUp();
        QImage page(2400, 1800, QImage::Format_RGB32); // a PDF page at 200 dots per inch
        page.fill(Qt::white);
        w.imagingBuffer().setPicture(page);
        w.LoadImage(QStringLiteral("page.bmp"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* across = w.findChild<QScrollBar*>("HPScroll");
        auto* down = w.findChild<QScrollBar*>("VpScroll");
        QTRY_VERIFY(across->isEnabled() && down->isEnabled());
        // An arrow click moves a twentieth of the view, a click beside the handle the rest.
        const QWidget* view = w.findChild<QWidget*>("Picture2");
        QCOMPARE(down->singleStep(), view->height() / 20);
        QCOMPARE(down->pageStep(), view->height() - down->singleStep());
        QCOMPARE(across->singleStep(), view->width() / 20);
        const QPoint over = w.plot()->mapToGlobal(QPoint(300, 300));
        QCursor::setPos(over);
        QTRY_COMPARE(QCursor::pos(), over);

        if (clicks == 0) { // ten down, then ten up
            QVERIFY(testing::turnWheelOnServer(10));
            QTRY_VERIFY(down->value() > 0);
            QVERIFY(testing::turnWheelOnServer(-10));
        } else {
            QVERIFY(testing::turnWheelOnServer(clicks, shift, ctrl));
        }
        const int lines = QApplication::wheelScrollLines();
        const QPoint scrolled(notches.x() * lines * across->singleStep(),
                              notches.y() * lines * down->singleStep());
        QTRY_COMPARE(QPoint(across->value(), down->value()), scrolled);
        QTest::qWait(50); // turns still on their way would show by now
        QCOMPARE(QPoint(across->value(), down->value()), scrolled);
        // The plot moved with the bars, and where it moved the read-outs follow the pixel now
        // under the pointer.
        QCOMPARE(w.plot()->pos(), -scrolled);
        if (!ctrl) {
            const QPoint under = QPoint(300, 300) + scrolled;
            QCOMPARE(QPoint(w.state().CurPixX, w.state().CurPixY),
                     QPoint(under.x(), w.plot()->scaleHeight() - under.y()));
        }
    }

    void pointerKeysOverThePlotLeaveAFocusedSliderAlone_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("keysym");
        QTest::addColumn<QPoint>("delta");
        for (const char* slider : {"BlockSize", "zoomer"}) {
            const QByteArray name(slider);
            QTest::newRow(name + " end") << QString::fromLatin1(slider) << XK_End << QPoint(-1, 1);
            QTest::newRow(name + " home")
                << QString::fromLatin1(slider) << XK_Home << QPoint(-1, -1);
            QTest::newRow(name + " page up")
                << QString::fromLatin1(slider) << XK_Prior << QPoint(1, -1);
            QTest::newRow(name + " page down")
                << QString::fromLatin1(slider) << XK_Next << QPoint(1, 1);
            QTest::newRow(name + " up") << QString::fromLatin1(slider) << XK_Up << QPoint(0, -1);
            QTest::newRow(name + " left")
                << QString::fromLatin1(slider) << XK_Left << QPoint(-1, 0);
        }
    }
    void pointerKeysOverThePlotLeaveAFocusedSliderAlone() {
        QFETCH(QString, slider);
        QFETCH(int, keysym);
        QFETCH(QPoint, delta);
        Graphize w;
        startOnABlankPlot(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The slider has the focus, as after a click on it.
        auto* focused = w.findChild<QSlider*>(slider);
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());
        const int value = focused->value();
        const QPoint start = w.plot()->mapToGlobal(QPoint(150, 100));
        QCursor::setPos(start);
        QTRY_COMPARE(QCursor::pos(), start);

        QVERIFY(testing::typeKeyOnServer(keysym));
        QTRY_COMPARE(QCursor::pos(), start + delta);
        QTest::qWait(50); // a key the slider took late would show by now
        QCOMPARE(focused->value(), value);
    }

    void heldEscapeStopsATrace() {
        // A curve across 20000 columns, 3 pixels thick on rows 29..31.
        QImage image = testing::axesImage({20000, 60});
        // Columns 30 to 19999 make 19970 columns of curve, which is why a whole trace must give
        // more than 19000 points.
        for (int x = 30; x < 20000; ++x)
            for (int y = 29; y <= 31; ++y)
                image.setPixel(x, y, qRgb(0, 0, 0));
        Graphize w;
        w.startUp();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.imagingBuffer().setPicture(image);
        w.LoadImage(QStringLiteral("long.bmp"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        testing::calibrateByClicks(w, {"0", "0", {20, 49}}, {"100", "", {120, 49}},
                                   {"", "40", {20, 9}});
        w.ApplyTraceType(0);
        w.toolbarButton("graphize")->trigger();
        w.plotButtonDown(2, 0, 30, 30);
        // The trace without Escape is the yardstick: it shows that the later small count comes
        // from the key and not from a curve that cannot be followed.
        const int wholeTrace = w.document().points().DataCount();
        QVERIFY2(wholeTrace > 19000, qPrintable(QString::number(wholeTrace)));

        w.ClearAllData(false);
        // The key must go down before the call, because plotButtonDown returns only when the trace
        // is over.
        QVERIFY(testing::setEscapeOnServer(true));
        w.plotButtonDown(2, 0, 30, 30);
        QVERIFY(testing::setEscapeOnServer(false));
        // Seen down at the first column, held at the next: the trace ends after a few columns.
        QVERIFY2(w.document().points().DataCount() < 50,
                 qPrintable(QString::number(w.document().points().DataCount())));
        QVERIFY(!w.state().Tracing);
    }
};

GRAPHIZE_TEST_MAIN(X11MainWindowTest)
#include "test_x11_main_window.moc"
