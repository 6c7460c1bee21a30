// The window placement under a real window manager: a window saved and opened again comes back
// exactly where it was, frame and all, however often that is done.
#include "app/graphize.h"
#include "platform/ini_file.h"
#include "settings/settings.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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
        QRect frame;
        QSize inside;
        {
            Graphize w;
            w.startUp();
            // A normal window at a place of its own, in pixels converted to twips.
            w.setWindowState(0);
            w.moveWindow(60 * TwipsPerPixel, 90 * TwipsPerPixel, 1100 * TwipsPerPixel,
                         600 * TwipsPerPixel);
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_VERIFY(framed(w));
            QTRY_COMPARE(w.size(), QSize(1100, 600));
            frame = w.frameGeometry();
            inside = w.size();
            saveSettings(w);
        }
        for (int reopening = 1; reopening <= 2; ++reopening) {
            Graphize w;
            w.startUp();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_VERIFY(framed(w));
            QTRY_COMPARE(w.frameGeometry(), frame);
            QCOMPARE(w.size(), inside);
            saveSettings(w);
        }
    }

private:
    QTemporaryDir startup_;
    QProcess windowManager_;
};

GRAPHIZE_TEST_MAIN(X11WindowPlacementTest)
#include "test_x11_window_placement.moc"
