// The window placement under a real window manager: a window saved and opened again comes back
// exactly where it was, frame and all, however often that is done; a saved placement that would
// put part of the frame off the screen brings the whole frame onto it.
#include "app/graphize.h"
#include "platform/ini_file.h"
#include "settings/settings.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <utility>

namespace {

// Writes a normal window's saved placement, in pixels, as the settings file holds it (twips).
void savePlacement(QRect placement) {
    platform::IniFile ini;
    const std::pair<const char*, int> keys[] = {
        {"WindowState", 0},
        {"WindowTop", placement.y() * TwipsPerPixel},
        {"WindowLeft", placement.x() * TwipsPerPixel},
        {"WindowWidth", placement.width() * TwipsPerPixel},
        {"WindowHeight", placement.height() * TwipsPerPixel}};
    for (const auto& [key, value] : keys)
        ini.writeString("Window Position", key, QByteArray::number(value));
    QVERIFY(ini.save(platform::settingsFilePath()));
}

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
        // A normal window saved at 60, 90 with 1100 x 600 inside its frame.
        savePlacement({60, 90, 1100, 600});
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

    void wholeFrameComesOnScreen_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<bool>("fits"); // the saved size fits the screen with the frame
        // The screen is 1280 x 1024.
        QTest::newRow("larger than the screen, not at its corner")
            << QRect(200, 100, 1900, 1060) << false;
        QTest::newRow("as large as the screen at its corner") << QRect(0, 0, 1280, 1024) << false;
        QTest::newRow("beyond the right and bottom edges") << QRect(700, 800, 1000, 500) << true;
        QTest::newRow("beyond the left and top edges") << QRect(-300, -200, 1000, 500) << true;
    }
    void wholeFrameComesOnScreen() {
        QFETCH(QRect, saved);
        QFETCH(bool, fits);
        savePlacement(saved);
        Graphize w;
        w.startUp();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(framed(w));
        const QRect area = w.screen()->availableGeometry();
        auto onScreen = [&] { return area.contains(w.frameGeometry()); };
        QTRY_VERIFY2(onScreen(), qPrintable(QStringLiteral("frame %1 x %2 at %3, %4")
                                                .arg(w.frameGeometry().width())
                                                .arg(w.frameGeometry().height())
                                                .arg(w.frameGeometry().x())
                                                .arg(w.frameGeometry().y())));
        QTest::qWait(100); // a late move of the window manager would show by now
        QVERIFY(onScreen());
        // Moved no more than it had to: a window that fits keeps its size.
        if (fits)
            QCOMPARE(w.size(), saved.size());
        for (const char* name :
             {"List_PNL", "VpScroll", "HPScroll", "StatusBar", "CurveSelector"}) {
            auto* part = w.findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(part != nullptr, name);
            QVERIFY2(area.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size())), name);
        }
    }

private:
    QTemporaryDir startup_;
    QProcess windowManager_;
};

GRAPHIZE_TEST_MAIN(X11WindowPlacementTest)
#include "test_x11_window_placement.moc"
