// The platform layer's base: file-dialog filters, the Escape test, the hourglass, message text.
#include "platform/cursors.h"
#include "platform/escape_key.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "support/test_support.h"

#include <QKeyEvent>
#include <stdexcept>

// Runs the platform helpers through plain values, injected key states and scripted replies, so no
// dialog or real keyboard is needed. Qt Test calls the private slots in turn and feeds the rows of
// the _data slot to the slot of the same name. The slots build their own objects, but the override
// cursor belongs to the whole application, so those that show the hourglass take it down again
// before they end.
class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void oldFiltersBecomeNameFilters_data() {
        QTest::addColumn<QString>("oldFilter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one entry")
            << "Data Files (*.dat)|*.dat" << QStringList{"Data Files (*.dat)"};
        // Fields alternate between description and patterns, so these four fields make two
        // filters. Semicolons become spaces, which is how Qt separates patterns inside the
        // brackets.
        QTest::newRow("several patterns") << "Pictures|*.bmp;*.gif|TIFF (*.tif)|*.tif"
                                          << QStringList{"Pictures (*.bmp *.gif)", "TIFF (*.tif)"};
        // As a plain wildcard *.* needs a dot in the name and would miss a file called Makefile; a
        // lone * matches it too.
        QTest::newRow("all files") << "All Files (*.*)|*.*" << QStringList{"All Files (*)"};
        // Qt reads the patterns from the brackets, so the label's own list has to give way to the
        // real one, or *.tiff would be lost.
        QTest::newRow("label shows fewer patterns")
            << "TIFF Files (*.tif)|*.tif;*.tiff" << QStringList{"TIFF Files (*.tif *.tiff)"};
        QTest::newRow("words in brackets stay")
            << "Scans (old)|*.tif" << QStringList{"Scans (old) (*.tif)"};
        // A description with no pattern field after it yields no filter at all.
        QTest::newRow("dangling description") << "Lonely" << QStringList{};
    }
    void oldFiltersBecomeNameFilters() {
        QFETCH(QString, oldFilter);
        QFETCH(QStringList, expected);
        QCOMPARE(platform::toNameFilters(oldFilter), expected);
    }

    void escapeCountsOnlyWhenAlreadyHeld() {
        platform::EscapeKey esc;
        bool down = false;
        // The probe captures the flag by reference, so each later assignment to it changes what
        // the next query sees.
        esc.setProbe([&] { return down; });
        QVERIFY(!esc.EscapeHeld());
        down = true;
        QVERIFY(!esc.EscapeHeld()); // first seen down: a fresh press
        QVERIFY(esc.EscapeHeld());  // still down: held
        QVERIFY(esc.EscapeHeld());
        down = false;
        // A query that sees the key up ends the hold, which is why the next one to see it down
        // answers false again.
        QVERIFY(!esc.EscapeHeld());
        down = true;
        QVERIFY(!esc.EscapeHeld());
    }

    void escapePressBetweenQueriesIsNotHeld() {
        platform::EscapeKey esc;
        bool down = true;
        esc.setProbe([&] { return down; });
        // The answer is dropped on purpose: this call makes esc remember the key as down, so
        // without the events below the next query would report it held.
        esc.EscapeHeld();
        // Released and pressed again between two queries: a new press, not a held key.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers before it returns, and the probe says "down" throughout, so these two
        // events are the sole sign of a new press.
        QCoreApplication::sendEvent(&esc, &release);
        QCoreApplication::sendEvent(&esc, &press);
        QVERIFY(!esc.EscapeHeld());
        QVERIFY(esc.EscapeHeld());
    }

    void escapeFromKeyEventsWithoutX11() {
        platform::EscapeKey esc;
        QWidget target;
        // No probe is set and the key goes to a widget unrelated to esc, so esc has to notice key
        // events addressed to other objects.
        QTest::keyPress(&target, Qt::Key_Escape);
        QVERIFY(!esc.EscapeHeld());
        QVERIFY(esc.EscapeHeld());
        QTest::keyRelease(&target, Qt::Key_Escape);
        QVERIFY(!esc.EscapeHeld());
    }

    void hourglassIsNotAStack() {
        platform::ShowHourglass();
        // Qt stacks override cursors, so passing both calls straight on would take two restores to
        // undo; here one must do.
        platform::ShowHourglass();
        QVERIFY(platform::HourglassShown());
        platform::RestorePointer();
        QVERIFY(!platform::HourglassShown());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void scopedHourglassEndsWithItsScope() {
        {
            // The guard needs a name: an unnamed temporary would be destroyed at the semicolon,
            // before the check.
            const platform::ScopedHourglass hourglass;
            QVERIFY(platform::HourglassShown());
        }
        QVERIFY(!platform::HourglassShown());

        // An error leaving the scope takes the hourglass with it.
        try {
            const platform::ScopedHourglass hourglass;
            throw std::runtime_error("stop");
        } catch (const std::runtime_error&) {
        }
        QVERIFY(!platform::HourglassShown());

        // Restored early (before a message, say), its end leaves a later hourglass alone.
        {
            platform::ScopedHourglass hourglass;
            hourglass.restore();
            QVERIFY(!platform::HourglassShown());
            platform::ShowHourglass();
        }
        QVERIFY(platform::HourglassShown());
        // This hourglass belongs to no guard, so it is taken down by hand or it would stay on for
        // the slots that follow.
        platform::RestorePointer();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void oldLineBreaksShowAsOne() {
        QCOMPARE(platform::displayText("a\r\nb\n\rc"), QStringLiteral("a\nb\nc"));
    }

    void responderAnswersAndRecords() {
        testing::ScriptedMessages messages;
        messages.expect("Sure ?", platform::Msg::YesNo | platform::Msg::Question,
                        platform::Msg::No);
        messages.expectInput("Title?", "My title");
        QCOMPARE(platform::MsgBox("Sure ?", platform::Msg::YesNo | platform::Msg::Question),
                 platform::Msg::No);
        // The default "T" differs from the scripted reply, so the result proves which of the two
        // came back.
        QCOMPARE(platform::InputBox("Title?", "T"), QStringLiteral("My title"));
        // The caller passed no title, so the one recorded is what MsgBox supplied itself.
        QCOMPARE(messages.shown().first().title, QStringLiteral("Graphize-Pro"));
    }
};

GRAPHIZE_TEST_MAIN(PlatformTest)
#include "test_platform.moc"
