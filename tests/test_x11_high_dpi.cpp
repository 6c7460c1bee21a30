// The main window on a 1920 x 1080 screen at twice the scale (QT_SCALE_FACTOR=2, so 960 x 540
// device-independent pixels): it opens inside the screen, with the point list and the plot's
// scroll bar on it.
#include "app/graphize.h"
#include "support/test_support.h"

#include <QScreen>
#include <QScrollBar>

class X11HighDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().width(), 960);
    }

    void windowFitsTheScreen() {
        Graphize w;
        w.startUp();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect area = w.screen()->availableGeometry();
        QVERIFY2(area.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("window %1 x %2 at %3, %4")
                                .arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())
                                .arg(w.frameGeometry().x())
                                .arg(w.frameGeometry().y())));
        for (const char* name : {"List_PNL", "VpScroll", "HPScroll", "Picture2"}) {
            auto* part = w.findChild<QWidget*>(QLatin1String(name));
            QVERIFY(part->isVisible());
            const QRect onScreen(part->mapToGlobal(QPoint(0, 0)), part->size());
            QVERIFY2(area.contains(onScreen), name);
        }
    }
};

int main(int argc, char** argv) {
    testing::prepareTestEnvironment();
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    X11HighDpiTest tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "test_x11_high_dpi.moc"
