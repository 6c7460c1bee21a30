// The main window on a 1920 x 1080 screen at twice or three times the scale (QT_SCALE_FACTOR=2
// or 3, so 960 x 540 or 640 x 360 device-independent pixels; GRAPHIZE_TEST_SCALE chooses): it
// opens inside the screen, with the plot's scroll bars on it and the point list on it or a
// sideways scroll of the top panel away, also where its saved placement would put it partly off.
#include "app/graphize.h"
#include "platform/ini_file.h"
#include "settings/settings.h"
#include "support/test_support.h"

#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {
int scale() {
    return qEnvironmentVariableIntValue("GRAPHIZE_TEST_SCALE");
}
} // namespace

class X11HighDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().width(), 1920 / scale());
    }

    void windowFitsTheScreen_data() {
        QTest::addColumn<QRect>("saved"); // in twips; none: no settings file
        QTest::newRow("first start") << QRect();
        // Saved on a screen at the usual scale: as large as that screen, not at its corner.
        QTest::newRow("saved at 900, 600 twips") << QRect(900, 600, 1900 * 15, 1060 * 15);
    }
    void windowFitsTheScreen() {
        QFETCH(QRect, saved);
        QFile::remove(platform::settingsFilePath());
        if (!saved.isNull()) {
            platform::IniFile ini;
            const std::pair<const char*, int> keys[] = {{"WindowState", 0},
                                                        {"WindowTop", saved.y()},
                                                        {"WindowLeft", saved.x()},
                                                        {"WindowWidth", saved.width()},
                                                        {"WindowHeight", saved.height()}};
            for (const auto& [key, value] : keys)
                ini.writeString("Window Position", key, QByteArray::number(value));
            QVERIFY(ini.save(platform::settingsFilePath()));
        }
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
        // Where the screen is narrower than the panel, the panel scrolls to the list.
        auto* list = w.findChild<QWidget*>(QStringLiteral("List_PNL"));
        w.findChild<QScrollArea*>(QStringLiteral("TopPanel"))->ensureWidgetVisible(list);
        for (const char* name :
             {"List_PNL", "CurveSelector", "VpScroll", "HPScroll", "Picture2", "StatusBar"}) {
            auto* part = w.findChild<QWidget*>(QLatin1String(name));
            QVERIFY(part->isVisible());
            const QRect onScreen(part->mapToGlobal(QPoint(0, 0)), part->size());
            QVERIFY2(area.contains(onScreen), name);
        }
    }
};

int main(int argc, char** argv) {
    testing::prepareTestEnvironment();
    if (scale() < 2) {
        qWarning("GRAPHIZE_TEST_SCALE must name the scale factor to test");
        return 1;
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale()));
    QApplication app(argc, argv);
    X11HighDpiTest tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "test_x11_high_dpi.moc"
