// The window placement under a real window manager: a window saved and opened again comes back
// exactly where it was, frame and all, however often that is done.
#include "app/graphize.h"
#include "platform/ini_file.h"
#include "settings/settings.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <utility>

namespace {

// Saves the window's settings as the options dialog's "&Save" does.
void saveSettings(const Graphize& w) {
    platform::IniFile ini;
    Write_INI(ini, w.state().settings, w.state().format, w);
    QVERIFY(ini.save(platform::settingsFilePath()));
}

// The window manager has framed the window: its outer rectangle is larger than its inside.
bool framed(const QWidget& w) {
    return w.frameGeometry().size() != w.size();
}

} // namespace

class X11WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // Openbox runs its start-up command once it manages the screen.
        const QString ready = startup_.filePath(QStringLiteral("ready"));
        windowManager_.start(QStringLiteral("openbox"),
                             {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                              QStringLiteral("touch ") + ready});
        QVERIFY2(windowManager_.waitForStarted(), "openbox did not start");
        QTRY_VERIFY(QFileInfo::exists(ready));
    }

    void cleanupTestCase() {
        windowManager_.terminate();
        windowManager_.waitForFinished();
    }

    void placementSurvivesSaveAndReopen() {
        // A normal window saved at 60, 90 with 1100 x 600 inside its frame (in twips).
        platform::IniFile ini;
        const std::pair<const char*, int> placement[] = {{"WindowState", 0},
                                                         {"WindowTop", 90 * TwipsPerPixel},
                                                         {"WindowLeft", 60 * TwipsPerPixel},
                                                         {"WindowWidth", 1100 * TwipsPerPixel},
                                                         {"WindowHeight", 600 * TwipsPerPixel}};
        for (const auto& [key, value] : placement)
            ini.writeString("Window Position", key, QByteArray::number(value));
        QVERIFY(ini.save(platform::settingsFilePath()));
        for (int opening = 1; opening <= 3; ++opening) {
            Graphize w;
            w.startUp();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_VERIFY(framed(w));
            // The frame's outer corner where it was saved, the inside as large as it was.
            QTRY_COMPARE(w.frameGeometry().topLeft(), QPoint(60, 90));
            QTRY_COMPARE(w.size(), QSize(1100, 600));
            saveSettings(w);
        }
    }

private:
    QTemporaryDir startup_;
    QProcess windowManager_;
};

GRAPHIZE_TEST_MAIN(X11WindowPlacementTest)
#include "test_x11_window_placement.moc"
