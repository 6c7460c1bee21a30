// Where "Select Curve Colour..." opens on a real X server: beside the picture, never over the
// part of it the user clicks, and where the user moved it once it was shown.
#include "app/graphize.h"
#include "document/image_view.h"
#include "image/curve_colour_dialog.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "support/test_support.h"

#include <QAction>
#include <QScreen>

namespace {

// The part of the picture the plot shows, in screen coordinates.
QRect visiblePicture(Graphize& w) {
    const QWidget* viewport = static_cast<ImageView&>(w).viewport();
    return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size())
        .intersected(QRect(w.plot()->mapToGlobal(QPoint(0, 0)), w.plot()->size()));
}

CurveColourDialog* openDialog(Graphize& w) {
    w.findChild<QAction*>("MNU_IMAGE_CurveColour")->trigger();
    auto* dialog = w.findChild<CurveColourDialog*>("CurveColourDialog");
    if (dialog != nullptr && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

} // namespace

class X11CurveColourDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    // The window on the left of the screen, the window on its right: the dialog takes the room
    // beside the picture on either side. A window over the whole screen leaves no room beside
    // a large picture: the dialog then hides as little of it as it can.
    void opensBesideThePictureAndWhereItWasLeft_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("room on the right") << "left";
        QTest::newRow("room on the left") << "right";
        QTest::newRow("no room beside") << "whole screen";
    }
    void opensBesideThePictureAndWhereItWasLeft() {
        QFETCH(QString, window);
        const bool whole = window == "whole screen";
        Graphize w;
        w.startUp();
        QImage image(whole ? QSize(1000, 800) : QSize(400, 300), QImage::Format_RGB32);
        image.fill(Qt::white);
        w.plot()->setImage(image);
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        const QRect screen = w.screen()->availableGeometry();
        if (whole)
            w.setGeometry(screen);
        else
            w.resize(screen.width() * 2 / 5, screen.height() * 3 / 4);
        if (!whole)
            w.move(window == "right" ? screen.right() + 1 - w.frameGeometry().width()
                                     : screen.left(),
                   screen.top());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();

        CurveColourDialog* dialog = openDialog(w);
        QVERIFY(dialog != nullptr);
        const QRect picture = visiblePicture(w);
        QVERIFY(!picture.isEmpty());
        const QRect placed = dialog->frameGeometry();
        const QRect hidden = placed.intersected(picture);
        const double share = hidden.isEmpty() ? 0
                                              : double(hidden.width()) * hidden.height() /
                                                    (double(picture.width()) * picture.height());
        QVERIFY2(whole ? share < 0.15 : share == 0,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 hides %5 of the picture")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())
                                .arg(share)));
        QVERIFY(screen.contains(placed));
        if (!whole)
            QCOMPARE(placed.left() > picture.right(), window == "left");

        // Moved by the user and closed: it opens there again.
        const QPoint chosen(screen.left() + 40, screen.bottom() - placed.height() - 40);
        dialog->move(chosen);
        QTRY_COMPARE(dialog->pos(), chosen);
        dialog->reject();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(openDialog(w), dialog);
        QTRY_COMPARE(dialog->pos(), chosen);
    }
};

GRAPHIZE_TEST_MAIN(X11CurveColourDialogTest)
#include "test_x11_curve_colour_dialog.moc"
