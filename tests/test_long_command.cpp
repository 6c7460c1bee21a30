// The frame of a long capture command: what it shows while it lives and what it puts back when
// it ends, also when an error leaves the command early.
#include "app/long_command.h"
#include "fake_window.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

using app::LongCommand;
using Pointer = LongCommand::PointerAtEnd;

// Runs one command frame per table row against a fake window and compares the ordered log of what
// reached that window. The row's flags decide whether the window is disabled, the bar shown and an
// error thrown inside the block that owns the command. By the time the checks run, that block has
// been left by either path and the command destroyed. The metatype declaration lets the pointer
// choice travel through the table's variants.
Q_DECLARE_METATYPE(LongCommand::PointerAtEnd)

class LongCommandTest : public QObject {
    Q_OBJECT
private slots:
    void framesTheCommand_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("disable");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<Pointer>("pointerAtEnd");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("events");
        const QStringList hinted{"pointer:11", "caption:Stop", "caption:Graphize-Pro", "pointer:0"};
        QTest::newRow("hint") << "Stop" << false << false << Pointer::Arrow << false << hinted;
        QTest::newRow("hint, failing")
            << "Stop" << false << false << Pointer::Arrow << true << hinted;
        // Without a hint the caption is left alone, and AsBefore ends on 2, the value put in
        // window.pointer before the command starts; the Arrow rows end on 0.
        QTest::newRow("no hint, pointer as before")
            << QString() << false << false << Pointer::AsBefore << false
            << QStringList{"pointer:11", "pointer:2"};
        // The first four entries come while the command lives, the last four when it ends. The
        // comparison is exact, so the order of undoing counts too: the bar is hidden last.
        const QStringList scan{"pointer:11",     "caption:Stop",         "enabled:0",
                               "progress:shown", "caption:Graphize-Pro", "enabled:1",
                               "pointer:0",      "progress:hidden"};
        QTest::newRow("window and bar")
            << "Stop" << true << true << Pointer::Arrow << false << scan;
        QTest::newRow("window and bar, failing")
            << "Stop" << true << true << Pointer::Arrow << true << scan;
    }
    void framesTheCommand() {
        QFETCH(QString, hint);
        QFETCH(bool, disable);
        QFETCH(bool, progress);
        QFETCH(Pointer, pointerAtEnd);
        QFETCH(bool, fails);
        QFETCH(QStringList, events);
        testing::FakeWindow window(testing::whiteImage(4, 4));
        window.pointer = 2;
        try {
            LongCommand command(window, hint, pointerAtEnd);
            QCOMPARE(window.viewsHeld, 1);
            if (disable)
                command.disableWindow();
            if (progress)
                command.showProgress();
            if (fails)
                throw overflowError();
        } catch (const RuntimeError&) {
        }
        QCOMPARE(window.events, events);
        QCOMPARE(window.viewsHeld, 0);
        QCOMPARE(window.captionText, QStringLiteral("Graphize-Pro"));
        QVERIFY(window.mainWindowEnabled);
        QVERIFY(!window.progressVisible);
    }
};

GRAPHIZE_TEST_MAIN(LongCommandTest)
#include "test_long_command.moc"
