// The picture's edits as steps of the one undo history, through the real window: drawing,
// erasing, a Grid Buster click, a colour kept with Select Curve Colour and an image tool are each
// one step that Undo (Ctrl+Z) takes back and Redo does again, in order with the point steps; Edit >
// Undo Erase/Grids still brings back the unedited picture at once, and is a step of its own; the
// pixels the steps keep stay within the history's budget.
#include "app/graphize.h"
#include "image/curve_colour_dialog.h"
#include "image/frm_image_tools.h"
#include "image/plot_widget.h"
#include "platform/message_box.h"
#include "support/picture_files.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QScrollBar>
#include <functional>

using Action = std::function<void(Graphize&)>;
Q_DECLARE_METATYPE(Action)

using testing::clickAt;
using testing::entry;

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Red = qRgb(230, 20, 20);

// The curve plot with a red curve on row 60 and a vertical grid line on column 180 (rows
// 10..148).
QImage editedImage(bool withColour) {
    QImage image = testing::curveImage();
    for (int x = 40; x < 140 && withColour; ++x)
        image.setPixel(x, 60, Red);
    for (int y = 10; y < 149; ++y)
        image.setPixel(180, y, Black);
    return image;
}

QString shownText(QAction* a) {
    return a->text().remove(u'&');
}

// A calibrated window (one unit per pixel) with no step yet.
void prepare(Graphize& w, bool withColour) {
    {
        testing::ScriptedMessages messages;
        if (withColour)
            messages.expectStartingWith(QStringLiteral("Image is not Black & White !"),
                                        testing::ColourQuestionStyle, platform::Msg::No);
        testing::showCalibrated(w, editedImage(withColour));
    }
    w.history().clear();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A drag on the plot with one move between its ends.
void drag(Graphize& w, Qt::MouseButton button, QPoint from, QPoint to) {
    testing::moveTo(w, from);
    QTest::mousePress(w.plot(), button, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w.plot()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(w.plot(), &move);
    QTest::mouseRelease(w.plot(), button, {}, to);
}

void drawLine(Graphize& w) {
    w.findChild<QSlider*>("BlockSize")->setValue(4);
    w.toolbarButton("drawerase")->trigger();
    drag(w, Qt::LeftButton, {60, 30}, {100, 30});
}

void runImageTool(Graphize& w, int tool) {
    entry(w, "MNU_IMAGE_ImageTools")->trigger();
    auto* tools = w.findChild<FRM_ImageTools*>(QStringLiteral("FRM_ImageTools"));
    tools->findChild<QRadioButton*>(QStringLiteral("ToolOption(%1)").arg(tool))->click();
    tools->findChild<QPushButton*>(QStringLiteral("Preview"))->click();
}

QRgb shownPixel(const Graphize& w, QPoint at) {
    return w.plot()->surface().display().pixel(at);
}

} // namespace

class PictureUndoTest : public QObject {
    Q_OBJECT
private slots:
    // Each edit is one step named in the Edit menu; undo puts back the picture and the imaging
    // buffer as they were, redo as the edit left them.
    void everyEditIsOneStep_data() {
        QTest::addColumn<bool>("withColour");
        QTest::addColumn<Action>("edit");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<QRgb>("edited");
        QTest::addColumn<QString>("caption");
        QTest::newRow("draw") << false << Action(drawLine) << QPoint(80, 30) << Black
                              << "Draw/Erase";
        QTest::newRow("erase") << false << Action([](Graphize& w) {
            w.findChild<QSlider*>("BlockSize")->setValue(4);
            w.toolbarButton("drawerase")->trigger();
            drag(w, Qt::RightButton, {60, 80}, {70, 80});
        }) << QPoint(66, 80) << White
                               << "Draw/Erase";
        QTest::newRow("grid buster") << false << Action([](Graphize& w) {
            w.toolbarButton("gridbuster")->trigger();
            clickAt(w, {178, 30});
        }) << QPoint(180, 100) << White
                                     << "Grid Buster";
        QTest::newRow("colour apply") << true << Action([](Graphize& w) {
            entry(w, "MNU_IMAGE_CurveColour")->trigger();
            auto* dialog = w.findChild<CurveColourDialog*>(QStringLiteral("CurveColourDialog"));
            dialog->pickAt({60, 60});
            dialog->apply();
        }) << QPoint(20, 100) << White << "Select Curve Colour";
        QTest::newRow("image tool") << false << Action([](Graphize& w) {
            runImageTool(w, 2); // Negate
            w.findChild<QPushButton*>(QStringLiteral("BTN_Accept"))->click();
        }) << QPoint(30, 30) << Black
                                    << "Image Tools";
    }
    void everyEditIsOneStep() {
        QFETCH(bool, withColour);
        QFETCH(Action, edit);
        QFETCH(QPoint, probe);
        QFETCH(QRgb, edited);
        QFETCH(QString, caption);
        Graphize w;
        prepare(w, withColour);
        const QImage loaded = w.imagingBuffer().picture();
        const QRgb unedited = shownPixel(w, probe);
        QVERIFY(unedited != edited);
        edit(w);
        QCOMPARE(shownPixel(w, probe), edited);
        QCOMPARE(w.history().count(), 1);
        QCOMPARE(shownText(entry(w, "MNU_EDIT_UndoPoints")), "Undo " + caption);
        const QImage after = w.plot()->surface().persistent().copy();
        const QImage bufferAfter = w.imagingBuffer().picture();

        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QCOMPARE(shownPixel(w, probe), unedited);
        QCOMPARE(w.plot()->surface().persistent(), loaded);
        QCOMPARE(w.imagingBuffer().picture(), loaded);
        QCOMPARE(shownText(entry(w, "MNU_EDIT_RedoPoints")), "Redo " + caption);

        entry(w, "MNU_EDIT_RedoPoints")->trigger();
        QCOMPARE(shownPixel(w, probe), edited);
        QCOMPARE(w.plot()->surface().persistent(), after);
        QCOMPARE(w.imagingBuffer().picture(), bufferAfter);
    }

    // The picture's steps and the points' steps are one history: a drawing, a capture click,
    // then two undos take back the point first and the drawing next.
    void editsAndPointsUndoInOrder() {
        Graphize w;
        prepare(w, false);
        drawLine(w);
        w.toolbarButton("graphize")->trigger();
        clickAt(w, {60, 100});
        QCOMPARE(int(w.document().points().DataCount()), 1);
        QCOMPARE(w.history().count(), 2);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(w.document().points().DataCount()), 0);
        QCOMPARE(w.plot()->surface().persistent().pixel(80, 30), Black);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.plot()->surface().persistent().pixel(80, 30), White);
    }

    // Undo Erase/Grids throws every edit away at once, as before; Ctrl+Z brings them back.
    void undoEraseGridsIsAStepOfItsOwn() {
        Graphize w;
        prepare(w, false);
        drawLine(w);
        w.toolbarButton("gridbuster")->trigger();
        clickAt(w, {178, 30});
        entry(w, "MNU_Edit_UndoErase")->trigger();
        QCOMPARE(w.plot()->surface().persistent(), w.imagingBuffer().picture());
        QVERIFY(w.plot()->surface().persistentDrawing());
        QCOMPARE(shownText(entry(w, "MNU_EDIT_UndoPoints")),
                 QStringLiteral("Undo Undo Erase/Grids"));
        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QCOMPARE(w.plot()->surface().persistent().pixel(80, 30), Black);
        QCOMPARE(w.plot()->surface().persistent().pixel(180, 100), White);
        // Nothing to throw away: no step.
        entry(w, "MNU_Edit_UndoErase")->trigger();
        const int steps = w.history().count();
        entry(w, "MNU_Edit_UndoErase")->trigger();
        QCOMPARE(w.history().count(), steps);
    }

    // A drawing on a large page keeps the tiles it changed, not the page.
    void aStepKeepsTheTilesItChanged() {
        Graphize w;
        w.startUp();
        QImage page(2000, 1500, QImage::Format_RGB32);
        page.fill(White);
        w.imagingBuffer().setPicture(page);
        w.LoadImage(QStringLiteral("page.png"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        drawLine(w);
        QCOMPARE(w.history().count(), 1);
        // The stroke (60..100, 4 pixels wide on row 30) lies in six 32 x 32 tiles.
        QVERIFY(w.history().pictureBytes() > 0);
        QVERIFY(w.history().pictureBytes() <= 6 * 32 * 32 * 4);
        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QCOMPARE(w.plot()->surface().persistent(), page);
    }

    // Full-page filters with a capture click after each, on a 2000 x 1500 page, under a budget
    // counted in filter steps: the picture's steps stay within it (or only the newest is left),
    // the steps kept undo in order back to the oldest kept, where Undo stops, and redo again.
    void theHistoryKeepsToItsBudget_data() {
        QTest::addColumn<double>("budgetInSteps");
        QTest::addColumn<int>("filters");
        QTest::addColumn<int>("stepsKept");
        // The filters and the points that the steps kept take back.
        QTest::addColumn<int>("filtersTakenBack");
        QTest::addColumn<int>("pointsTakenBack");
        QTest::newRow("all fit") << 10.0 << 4 << 8 << 4 << 4;
        QTest::newRow("three of six") << 3.5 << 6 << 7 << 3 << 4;
        QTest::newRow("below one step") << 0.5 << 3 << 1 << 0 << 1;
    }
    void theHistoryKeepsToItsBudget() {
        QFETCH(double, budgetInSteps);
        QFETCH(int, filters);
        QFETCH(int, stepsKept);
        QFETCH(int, filtersTakenBack);
        QFETCH(int, pointsTakenBack);
        QImage page(2000, 1500, QImage::Format_RGB32);
        page.fill(White);
        for (int x = 20; x < 1900; ++x)
            page.setPixel(x, 300, Black);
        Graphize w;
        testing::showCalibrated(w, page);
        w.history().clear();
        QImage negated = page;
        negated.invertPixels();
        const auto captureClick = [&w] {
            w.toolbarButton("graphize")->trigger();
            clickAt(w, {60, 100});
        };
        runImageTool(w, 2); // Negate
        const qint64 oneFilter = w.history().pictureBytes();
        // The page's tiles and the imaging buffer's page.
        QCOMPARE(oneFilter, 2 * page.sizeInBytes());
        const qint64 budget = qint64(budgetInSteps * double(oneFilter));
        w.history().setPictureBudget(budget);
        auto* tools = w.findChild<FRM_ImageTools*>(QStringLiteral("FRM_ImageTools"));
        auto* process = tools->findChild<QPushButton*>(QStringLiteral("Preview"));
        for (int i = 0; i < filters; ++i) {
            if (i > 0)
                process->click();
            captureClick();
            QCOMPARE(int(w.document().points().DataCount()), i + 1);
            QVERIFY(w.history().pictureBytes() <= budget || w.history().count() == 1);
        }
        QCOMPARE(w.history().count(), stepsKept);
        const QImage& shown = w.plot()->surface().persistent();
        const QImage& last = filters % 2 ? negated : page;
        QCOMPARE(shown, last);

        QAction* undo = entry(w, "MNU_EDIT_UndoPoints");
        int points = filters;
        bool filtered = filters % 2 != 0;
        for (int step = 0; step < stepsKept; ++step) {
            const bool aPoint = step % 2 == 0;
            QCOMPARE(shownText(undo), aPoint ? QStringLiteral("Undo Capture Point")
                                             : QStringLiteral("Undo Image Tools"));
            undo->trigger();
            points -= aPoint ? 1 : 0;
            filtered ^= !aPoint;
            QCOMPARE(int(w.document().points().DataCount()), points);
            QCOMPARE(w.plot()->surface().persistent(), filtered ? negated : page);
            QCOMPARE(w.imagingBuffer().picture(), filtered ? negated : page);
        }
        QCOMPARE(points, filters - pointsTakenBack);
        QCOMPARE(filtered, (filters - filtersTakenBack) % 2 != 0);
        // The oldest step kept is the boundary: Undo is off and takes nothing back.
        QVERIFY(!undo->isEnabled());
        QCOMPARE(shownText(undo), QStringLiteral("Undo"));
        w.history().undo();
        QCOMPARE(int(w.document().points().DataCount()), points);

        QAction* redo = entry(w, "MNU_EDIT_RedoPoints");
        for (int step = 0; step < stepsKept; ++step)
            redo->trigger();
        QVERIFY(!redo->isEnabled());
        QCOMPARE(int(w.document().points().DataCount()), filters);
        QCOMPARE(w.plot()->surface().persistent(), last);
        QCOMPARE(w.imagingBuffer().picture(), last);
    }

    // A picture opened with the points kept (the steps stay): undoing a drawing made on the
    // picture before leaves the new one as it is.
    void anEarlierPicturesStepsLeaveANewOneAlone() {
        Graphize w;
        prepare(w, false);
        drawLine(w);
        QImage other = testing::axesImage();
        other.fill(Qt::black);
        w.imagingBuffer().setPicture(other);
        w.LoadImage(QStringLiteral("other.png"));
        QCOMPARE(w.history().count(), 1);
        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QCOMPARE(w.plot()->surface().persistent(), other);
        QCOMPARE(w.imagingBuffer().picture(), other);
    }

    // The keys reach the history from the Image Tools window, which has the keyboard after
    // Process.
    void theKeysWorkFromTheImageTools() {
        Graphize w;
        prepare(w, false);
        runImageTool(w, 2); // Negate
        auto* tools = w.findChild<FRM_ImageTools*>(QStringLiteral("FRM_ImageTools"));
        QVERIFY(QTest::qWaitForWindowActive(tools));
        QCOMPARE(shownPixel(w, {30, 30}), Black);
        QTest::keyClick(tools, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownPixel(w, {30, 30}), White);
        QTest::keyClick(tools, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(shownPixel(w, {30, 30}), Black);
    }

    // An image tool that changes the picture's size: undo brings back the size with the pixels,
    // the plot and its scroll bars follow.
    void aResizeIsTakenBack() {
        Graphize w;
        prepare(w, false);
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Redefine the axis before graphizing"),
                        platform::Msg::Exclamation, platform::Msg::Ok);
        runImageTool(w, 5); // Resize, 150 %
        QCOMPARE(w.plot()->size(), QSize(360, 240));
        entry(w, "MNU_EDIT_UndoPoints")->trigger();
        QCOMPARE(w.plot()->size(), QSize(240, 160));
        QCOMPARE(w.plot()->surface().persistent(), editedImage(false));
        QCOMPARE(w.imagingBuffer().picture().size(), QSize(240, 160));
        entry(w, "MNU_EDIT_RedoPoints")->trigger();
        QCOMPARE(w.plot()->size(), QSize(360, 240));
    }
};

GRAPHIZE_TEST_MAIN(PictureUndoTest)
#include "test_picture_undo.moc"
