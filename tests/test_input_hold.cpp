// A window held during a long command: no click, key, wheel or shortcut reaches its controls or
// the windows it owns, it is not repainted for the hold, and application filters (the Escape key
// the commands poll) still hear every key.
#include "platform/input_hold.h"
#include "support/test_support.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Counts the events of one type that reach an object.
class Counter : public QObject {
public:
    Counter(QObject& watched, QEvent::Type type) : type_(type) { watched.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

// A window with a button and a Ctrl+K shortcut, and a window it owns with a button of its own.
struct Held {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Go"), &window);
    QAction* action = new QAction(&window);
    QDialog owned{&window};
    QPushButton* ownedButton = new QPushButton(QStringLiteral("Go"), &owned);
    platform::InputHold hold{window};
    int clicks = 0;
    int triggers = 0;

    Held() {
        (new QVBoxLayout(&window))->addWidget(button);
        (new QVBoxLayout(&owned))->addWidget(ownedButton);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        window.addAction(action);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(ownedButton, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(action, &QAction::triggered, [this] { ++triggers; });
        window.show();
        owned.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowExposed(&owned));
    }
};

void click(QPushButton* button) {
    QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(button->window(), button->rect().center()));
}

void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

} // namespace

class InputHoldTest : public QObject {
    Q_OBJECT
private slots:
    // Each way in, held and then let go: the same input works again once the hold ends.
    void nothingReachesTheControlsWhileHeld_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("click on the window's button") << 0 << false;
        QTest::newRow("click on the owned window's button") << 1 << false;
        QTest::newRow("space on the focused button") << 2 << false;
        QTest::newRow("the window's shortcut") << 3 << true;
    }
    void nothingReachesTheControlsWhileHeld() {
        QFETCH(int, way);
        QFETCH(bool, shortcut);
        Held h;
        h.button->setFocus();
        auto act = [&] {
            if (way == 0)
                click(h.button);
            else if (way == 1)
                click(h.ownedButton);
            else if (way == 2)
                press(h.window, Qt::Key_Space);
            else
                press(h.window, Qt::Key_K, Qt::ControlModifier);
            QCoreApplication::processEvents();
        };
        h.hold.setHeld(true);
        act();
        QCOMPARE(h.clicks + h.triggers, 0);
        h.hold.setHeld(false);
        act();
        QCOMPARE(shortcut ? h.triggers : h.clicks, 1);
    }

    // The hold shows nothing: the controls stay enabled and nothing is repainted for it.
    void theHoldRepaintsNothing() {
        Held h;
        QCoreApplication::processEvents();
        const Counter paints(*h.button, QEvent::Paint);
        h.hold.setHeld(true);
        QCoreApplication::processEvents();
        QVERIFY(h.button->isEnabled());
        h.hold.setHeld(false);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
    }

    // An application filter sees the keys the hold keeps from the window, as it would in a
    // disabled window.
    void applicationFiltersStillHearTheKeys() {
        Held h;
        Counter presses(*qApp, QEvent::KeyPress);
        h.hold.setHeld(true);
        press(h.window, Qt::Key_Escape);
        QVERIFY(presses.count >= 1);
        QVERIFY(h.hold.held());
    }
};

QTEST_MAIN(InputHoldTest)
#include "test_input_hold.moc"
