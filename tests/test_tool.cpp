// The current tool: the enum follows the pressed mode button however it gets pressed or
// released, and the tool table names the buttons.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "support/test_support.h"

#include <QAction>
#include <QActionGroup>

Q_DECLARE_METATYPE(Tool)

namespace {

void enableTools(Graphize& w) {
    QImage image(QSize(200, 150), QImage::Format_RGB32);
    image.fill(Qt::white);
    w.plot()->setImage(image);
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    for (const ToolEntry& e : ToolEntries)
        w.toolbarButton(QLatin1String(e.key))->setEnabled(true);
}

// The tool the checked button stands for, read from the buttons themselves.
Tool checkedTool(const Graphize& w) {
    for (const ToolEntry& e : ToolEntries)
        if (w.toolbarButton(QLatin1String(e.key))->isChecked())
            return e.tool;
    return Tool::None;
}

} // namespace

class ToolTest : public QObject {
    Q_OBJECT
private slots:
    void tableNamesTheButtons() {
        Graphize w;
        w.startUp();
        for (const ToolEntry& e : ToolEntries) {
            QAction* button = w.toolbarButton(QLatin1String(e.key));
            QVERIFY(button != nullptr);
            QCOMPARE(button->objectName(), QLatin1String(e.key));
            QCOMPARE(button->text(), QLatin1String(e.tip));
            QVERIFY(button->isCheckable());
            QCOMPARE(toolKey(e.tool), QLatin1String(e.key));
        }
        QVERIFY(toolKey(Tool::None).isEmpty());
    }

    void toolFollowsThePressedButton_data() {
        QTest::addColumn<Tool>("tool");
        for (const ToolEntry& e : ToolEntries)
            QTest::newRow(e.key) << e.tool;
    }
    void toolFollowsThePressedButton() {
        QFETCH(Tool, tool);
        Graphize w;
        w.startUp();
        enableTools(w);
        QCOMPARE(w.tool(), Tool::None);
        const QString key = toolKey(tool);

        w.toolbarButton(key)->trigger();
        QCOMPARE(w.tool(), tool);
        QCOMPARE(w.pressedMode(), key);
        // Clicked again, the button stays pressed.
        w.toolbarButton(key)->trigger();
        QCOMPARE(w.tool(), tool);

        // Pressing every other button moves the tool along; unchecking one that is not pressed
        // leaves the pressed one.
        for (const ToolEntry& other : ToolEntries) {
            w.toolbarButton(QLatin1String(other.key))->trigger();
            QCOMPARE(w.tool(), checkedTool(w));
            QCOMPARE(w.tool(), other.tool);
            if (other.tool != tool) {
                w.toolbarButton(key)->setChecked(false);
                QCOMPARE(w.tool(), other.tool);
            }
        }

        w.toolbarButton(key)->setChecked(true);
        QCOMPARE(w.tool(), tool);
        w.toolbarButton(key)->setChecked(false);
        QCOMPARE(w.tool(), Tool::None);
        QVERIFY(w.pressedMode().isEmpty());

        w.toolbarButton(key)->setChecked(true);
        w.ReleaseButtons();
        QCOMPARE(w.tool(), Tool::None);
    }
};

GRAPHIZE_TEST_MAIN(ToolTest)
#include "test_tool.moc"
