// The keyboard shortcuts of the main window: the usual keys for open, save, exit and the manual
// reach their commands through the window, and no key serves two commands or a plot key.
#include "app/graphize.h"
#include "platform/message_box.h"
#include "support/test_support.h"

#include <QAction>
#include <QKeySequence>
#include <QSignalSpy>

namespace {

QAction* entry(Graphize& w, const QString& name) {
    QAction* a = w.findChild<QAction*>(name);
    if (a == nullptr)
        qFatal("no menu entry %s", qPrintable(name));
    return a;
}

// A started, shown and active window holding one captured point, so every File entry is
// available.
void startWithOnePoint(Graphize& w) {
    w.startUp();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(!w.AddPointXY(false, 1.5f, 2.5f));
}

// The keys the plot reads (the pointer moves, Enter as a click, the zoom keys, Esc to stop a
// trace), each also with Shift and with Ctrl.
QList<QKeySequence> plotKeys() {
    const int keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                        Qt::Key_Return, Qt::Key_Enter,    Qt::Key_Less, Qt::Key_Greater,
                        Qt::Key_Escape};
    QList<QKeySequence> sequences;
    for (int key : keys)
        for (Qt::KeyboardModifiers m :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
              Qt::KeyboardModifiers(Qt::ControlModifier)})
            sequences.append(QKeySequence(QKeyCombination(m, Qt::Key(key))));
    return sequences;
}

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void standardKeysRunTheirCommands_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("inputPrompt");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("message");
        QTest::newRow("Ctrl+O opens an image")
            << "MNU_FileOpen" << int(Qt::Key_O) << int(Qt::ControlModifier) << QString()
            << "Open Image File" << QString();
        QTest::newRow("Ctrl+S saves the points")
            << "MNU_FileSave" << int(Qt::Key_S) << int(Qt::ControlModifier)
            << "Enter file title line (press Enter to Skip)"
            << "Save Points As..." << QString();
        QTest::newRow("Ctrl+Q exits")
            << "MNU_FileExit" << int(Qt::Key_Q) << int(Qt::ControlModifier) << QString()
            << QString() << "Do you want to save graphized points ?";
        QTest::newRow("F1 shows the manual")
            << "MNU_Help_UsingGraphize" << int(Qt::Key_F1) << int(Qt::NoModifier) << QString()
            << QString() << QString();
    }

    void standardKeysRunTheirCommands() {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, inputPrompt);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, message);
        Graphize w;
        startWithOnePoint(w);
        testing::ScriptedMessages messages;
        testing::ScriptedFileDialogs files;
        if (!inputPrompt.isEmpty())
            messages.expectInput(inputPrompt, QString());
        if (!dialogTitle.isEmpty())
            files.cancel();
        // Asked on exit about the point: Cancel keeps the window.
        if (!message.isEmpty())
            messages.expect(message, platform::Msg::YesNoCancel | platform::Msg::Question,
                            platform::Msg::Cancel);
        QSignalSpy triggered(entry(w, name), &QAction::triggered);

        QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(triggered.count(), 1);
        QVERIFY(messages.allShown());
        if (!dialogTitle.isEmpty()) {
            QCOMPARE(files.requests().size(), 1);
            QCOMPARE(files.requests().first().title, dialogTitle);
        }
    }

    void noKeyServesTwoCommands() {
        Graphize w;
        w.startUp();
        QHash<QKeySequence, QString> owner;
        for (const QKeySequence& key : plotKeys())
            owner.insert(key, QStringLiteral("the plot"));
        int shortcuts = 0;
        for (QAction* a : w.findChildren<QAction*>()) {
            for (const QKeySequence& key : a->shortcuts()) {
                ++shortcuts;
                QVERIFY2(!owner.contains(key),
                         qPrintable(QStringLiteral("%1 on %2 and %3")
                                        .arg(key.toString(), owner.value(key), a->objectName())));
                owner.insert(key, a->objectName());
            }
        }
        // The four given keys and the four standard ones at least.
        QVERIFY(shortcuts >= 8);
        for (const char* given :
             {"Ctrl+V", "Ctrl+C", "Ctrl+L", "Ctrl+D", "Ctrl+O", "Ctrl+S", "Ctrl+Q", "F1"})
            QVERIFY2(owner.contains(QKeySequence(QLatin1String(given))), given);
    }
};

GRAPHIZE_TEST_MAIN(ShortcutsTest)
#include "test_shortcuts.moc"
