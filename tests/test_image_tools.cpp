// The image tools dialog driven through the real main window: its opening state and amounts,
// each tool's effect on the shown image, the colour-depth round trip of two-colour images, the
// new sizes of resize and stretch, the size warnings, undo, errors, and hiding with the main
// window.
#include "app/graphize.h"
#include "image/black_white_pixels.h"
#include "image/frm_image_tools.h"
#include "image/plot_widget.h"
#include "platform/cursors.h"
#include "platform/message_box.h"
#include "platform/picture_memory.h"
#include "platform/runtime_error.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>

#include <optional>

using platform::Msg::Critical;
using platform::Msg::Exclamation;
using platform::Msg::Information;
using platform::Msg::Ok;

namespace {

// The titles and texts are compared in full, including the space at the end of SizeWarning.
// Refused or failed processing appears under the error title, while the two axis warnings carry
// the plain program title that sizeWarnings checks.
const QString ErrorTitle = QStringLiteral("Graphize-Pro Error");
const QString RedefineWarning = QStringLiteral("Redefine the axis before graphizing");
const QString SizeWarning =
    QStringLiteral("Image Size Changed, You have to redefine the axis before you graphize ");

// The values double as the indices in the option buttons' object names, so Rotate, which is 7, is
// found as "ToolOption(7)". Reordering the list would make every test click the wrong button. The
// order on the screen is a different one, spelled out in openingState.
enum Tool { Blure, EdgeDetect, Negate, Sharpen, Soften, Resize, Stretch, Rotate };

// Black on the left of column `split`, white from it on: two colours.
QImage halves(QSize size, int split) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A split of 0 skips the inner loop and leaves the picture all white, which the rotation test
    // uses as its blank sheet. The split must not exceed the width, since setPixel needs
    // coordinates inside the image.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < split; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// Grey 80 left of column 20, grey 176 from it on, one white pixel in a corner: three colours,
// so neither the black-and-white question nor the depth round trip comes in.
QImage greyStep() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(qRgb(176, 176, 176));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(80, 80, 80));
    image.setPixel(39, 19, qRgb(255, 255, 255));
    return image;
}

// Puts each pixel's colour value into a set, so the answer is the set's size. It reads colours and
// not palette indices, so the count means the same for an indexed image as for a 32-bit one.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Shows a picture as an opened file named x.bmp would be shown.
// Shows the picture as it is: a picture with grey shades is offered the reduction to black and
// white, which is declined.
void showImage(Graphize& w, const QImage& image) {
    // The picture and the name have to be in place before LoadImage, which is given only the name.
    w.imagingBuffer().setPicture(image);
    w.document().setDocName(QStringLiteral("x.bmp"));
    // The script has to exist before LoadImage runs, because the question is asked during that
    // call. A two-colour picture such as one from halves queues no expectation.
    testing::ScriptedMessages messages;
    if (!isBlackAndWhite(image))
        messages.expectStartingWith(QStringLiteral("Image is not Black & White !"),
                                    platform::Msg::YesNo | platform::Msg::Question,
                                    platform::Msg::No);
    w.LoadImage(w.document().DocName());
    // Sets the first flag and hands the clipboard flag back with the value it already has.
    w.document().setImageSource(true, w.document().ImageFromClipboard());
}

// Goes through the menu action, as a user would, and then looks the dialog up by object name among
// the main window's children. The result is null if there is no such child. Calling it again gives
// the same dialog object, which reopening relies on.
FRM_ImageTools* openTools(Graphize& w) {
    w.findChild<QAction*>(QStringLiteral("MNU_IMAGE_ImageTools"))->trigger();
    return w.findChild<FRM_ImageTools*>(QStringLiteral("FRM_ImageTools"));
}

// Searches all levels below the dialog, so controls inside group boxes are found too. A missing
// name ends the whole test program with that name in the message, because the check macros return
// without a value and so cannot be used in a function that returns a pointer.
template <typename T = QWidget> T* control(QWidget* dialog, const QString& name) {
    T* found = dialog->findChild<T*>(name);
    if (found == nullptr)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QRadioButton* option(QWidget* d, int index) {
    return control<QRadioButton>(d, QStringLiteral("ToolOption(%1)").arg(index));
}
QScrollBar* amount(QWidget* d) {
    return control<QScrollBar>(d, QStringLiteral("ToolAmount"));
}
QString labelText(QWidget* d, const char* name) {
    return control<QLabel>(d, QLatin1String(name))->text();
}
QPushButton* button(QWidget* d, const char* name) {
    return control<QPushButton>(d, QLatin1String(name));
}

// Chooses a tool and its amount (the tool's start value when amount is absent) and processes.
void process(QWidget* d, int tool, std::optional<int> value = std::nullopt) {
    // The tool comes first because choosing it sets the scroll bar's range and start value.
    // Setting 150 for Resize while the bar still ran from 0 to 10 would be cut to 10, and the
    // choice would then replace it with the start value.
    option(d, tool)->click();
    // The optional keeps 0 usable as a real amount, as in the "soften 0" row, apart from no amount
    // at all.
    if (value)
        amount(d)->setValue(*value);
    button(d, "Preview")->click();
}

// Gives a reference to the surface's image and not a snapshot. A test that compares it with a
// later state has to copy it first, as reopening does with its turned picture.
const QImage& shown(Graphize& w) {
    return w.plot()->surface().persistent();
}

QString status(Graphize& w) {
    return w.statusPanel(QStringLiteral("status"))->text();
}

// The status texts as the status bar painted them, consecutive repeats dropped.
class StatusRecorder : public QObject {
public:
    // The recorder listens from its construction to its destruction and keeps a reference to the
    // window, so it must be declared after the window and go away before it.
    explicit StatusRecorder(Graphize& w) : w_(w) { w.statusBar()->installEventFilter(this); }
    ~StatusRecorder() override { w_.statusBar()->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The text is read when a paint event arrives, so a text that is replaced before any
        // painting is never listed. This is why depthRoundTrip expects the working texts but not
        // the closing "completed" one, which is set but not yet painted when the click returns.
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != status(w_)))
            texts.append(status(w_));
        // Returning false passes the event on, so the status bar still paints itself.
        return false;
    }

private:
    Graphize& w_;
};

// The member is built before the constructor body runs, so startUp works on a finished object.
// Tests declare a Window first, which makes it the last local to be destroyed, after recorders and
// message scripts that may still need it.
struct Window {
    Window() { w.startUp(); }
    Graphize w;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner ending in _data runs once
// per row of that table. Each run builds its own Window, so rows share no picture, dialog state or
// calibration and can be run singly or in another order.
class ImageToolsTest : public QObject {
    Q_OBJECT
private slots:
    void openingState() {
        Window win;
        Graphize& w = win.w;
        showImage(w, halves({200, 150}, 50));
        FRM_ImageTools* d = openTools(w);
        QVERIFY(d != nullptr);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QVERIFY(d->ImageToolsOpen());
        QVERIFY(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(d->windowTitle(), QStringLiteral("Image Tools"));
        QCOMPARE(control<QGroupBox>(d, "Frame1")->title(), QStringLiteral("Select "));
        const QStringList captions = {"Blure",  "Sharpen", "Edge Detect", "Soften",
                                      "Negate", "Resize",  "Stretch",     "Rotate"};
        // Pairs each caption with its tool number in the order of the captions. The second entry
        // is Sharpen, value 3, so "ToolOption(3)" must read "Sharpen".
        const int order[] = {Blure, Sharpen, EdgeDetect, Soften, Negate, Resize, Stretch, Rotate};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(option(d, order[i])->text(), captions[i]);
        QVERIFY(option(d, Blure)->isChecked());
        QCOMPARE(control<QGroupBox>(d, "FRM_Amount")->title(), QStringLiteral("Amount"));
        QCOMPARE(labelText(d, "LBL_Min"), QStringLiteral("0"));
        QCOMPARE(labelText(d, "LBL_Max"), QStringLiteral("10"));
        QCOMPARE(labelText(d, "LBL_Amount"), QStringLiteral("5"));
        QCOMPARE(amount(d)->minimum(), 0);
        QCOMPARE(amount(d)->maximum(), 10);
        QCOMPARE(amount(d)->value(), 5);
        // Blure takes no amount, so the bar shows 5 but cannot be moved by the user. Negate
        // behaves the same way in the table of optionsSetTheirAmounts.
        QVERIFY(!amount(d)->isEnabled());
        QCOMPARE(button(d, "Preview")->text(), QStringLiteral("&Process"));
        QCOMPARE(button(d, "BTN_Undo")->text(), QStringLiteral("&Undo"));
        QCOMPARE(button(d, "BTN_Accept")->text(), QStringLiteral("&Return"));
        QVERIFY(!button(d, "BTN_Undo")->isEnabled());
        // Top right of the main window, one pixel (20 twips) inside its right edge.
        const QRect main = w.frameGeometry();
        // Left plus width is the first column beyond the frame, so both sides are measured alike.
        // With a main window at 100 and 800 wide, the dialog must end at 899. Frame geometry is
        // used so that the window borders count.
        const QRect own = d->frameGeometry();
        QCOMPARE(own.top(), main.top());
        QCOMPARE(own.left() + own.width(), main.left() + main.width() - 1);
        // Not modal: the main window stays usable.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(!platform::HourglassShown());
    }

    void optionsSetTheirAmounts_data() {
        // The "before" tool is chosen first, so that each row observes a real change of tool. Most
        // rows come from a tool with another range, such as Rotate's -180 to 180 before Blure's 0
        // to 10.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("blure") << int(Rotate) << int(Blure) << "Amount" << 0 << 10 << 5 << false;
        QTest::newRow("edges") << int(Rotate) << int(EdgeDetect) << "Amount" << 0 << 10 << 5
                               << true;
        QTest::newRow("negate") << int(Resize) << int(Negate) << "Amount" << 0 << 10 << 5 << false;
        QTest::newRow("sharpen") << int(Rotate) << int(Sharpen) << "Amount" << 0 << 10 << 5 << true;
        QTest::newRow("soften") << int(Resize) << int(Soften) << "Amount" << 0 << 10 << 5 << true;
        QTest::newRow("rotate then resize")
            << int(Rotate) << int(Resize) << "Amount (%)" << 0 << 300 << 150 << true;
        QTest::newRow("stretch") << int(Blure) << int(Stretch) << "Amount (%)" << 0 << 300 << 150
                                 << true;
        QTest::newRow("rotate") << int(Negate) << int(Rotate) << "Amount (Deg)" << -180 << 180 << 90
                                << true;
    }
    void optionsSetTheirAmounts() {
        QFETCH(int, before);
        QFETCH(int, tool);
        QFETCH(QString, frame);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        Window win;
        showImage(win.w, halves({60, 40}, 20));
        FRM_ImageTools* d = openTools(win.w);
        option(d, before)->click();
        // Moves the bar off its start value, so the value checked below must come from the new
        // choice and not be left over. In the "blure" row it stands at -180 before the click that
        // has to bring it to 5.
        amount(d)->setValue(amount(d)->minimum());
        option(d, tool)->click();
        QCOMPARE(control<QGroupBox>(d, "FRM_Amount")->title(), frame);
        QCOMPARE(labelText(d, "LBL_Min"), QString::number(minimum));
        QCOMPARE(labelText(d, "LBL_Max"), QString::number(maximum));
        QCOMPARE(amount(d)->minimum(), minimum);
        QCOMPARE(amount(d)->maximum(), maximum);
        QCOMPARE(amount(d)->value(), value);
        QCOMPARE(labelText(d, "LBL_Amount"), QString::number(value));
        QCOMPARE(amount(d)->isEnabled(), enabled);
        // The label must follow the bar for disabled tools too, since setValue in code works on a
        // disabled bar. One above the minimum is inside each range: -179 for Rotate and 1 for the
        // others.
        amount(d)->setValue(minimum + 1);
        QCOMPARE(labelText(d, "LBL_Amount"), QString::number(minimum + 1));
    }

    // "Rotate" chosen without a click on it still sets its amounts, and Process rotates.
    void aChoiceWithoutAClickTakesEffect_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("checked by the program") << "setChecked";
        QTest::newRow("screen reader's toggle") << "accessible toggle";
        QTest::newRow("arrow key from Stretch") << "arrow key";
    }
    void aChoiceWithoutAClickTakesEffect() {
        QFETCH(QString, way);
        Window win;
        Graphize& w = win.w;
        showImage(w, halves({60, 40}, 20));
        FRM_ImageTools* d = openTools(w);
        // Starts from a tool whose range of 0 to 300 cannot be mistaken for Rotate's, and which is
        // the neighbour the arrow key sets out from.
        option(d, Stretch)->click();
        QCOMPARE(amount(d)->maximum(), 300);
        QRadioButton* rotate = option(d, Rotate);
        if (way == QLatin1String("setChecked")) {
            rotate->setChecked(true);
        } else if (way == QLatin1String("accessible toggle")) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(rotate);
            QVERIFY(face != nullptr && face->actionInterface() != nullptr);
            // Checks that the action is on offer before it is invoked, so that a missing action
            // fails here and not later as an unchanged choice.
            QVERIFY(face->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::toggleAction()));
            face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        } else {
            // "Rotate" sits below "Stretch" in the second column.
            d->activateWindow();
            // Activation is granted by the window system some time after the request, so this
            // waits for it. Keyboard focus is reported only for a widget in the active window, and
            // the focus checks below depend on that.
            QTRY_COMPARE(QApplication::activeWindow(), d);
            option(d, Stretch)->setFocus();
            QCOMPARE(QApplication::focusWidget(), option(d, Stretch));
            QTest::keyClick(option(d, Stretch), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), rotate);
        }
        QVERIFY(rotate->isChecked());
        QCOMPARE(control<QGroupBox>(d, "FRM_Amount")->title(), QStringLiteral("Amount (Deg)"));
        QCOMPARE(labelText(d, "LBL_Min"), QStringLiteral("-180"));
        QCOMPARE(labelText(d, "LBL_Max"), QStringLiteral("180"));
        QCOMPARE(amount(d)->minimum(), -180);
        QCOMPARE(amount(d)->maximum(), 180);
        QCOMPARE(amount(d)->value(), 90);
        QVERIFY(amount(d)->isEnabled());
        // The amount is left at its start value of 90, so a 60x40 picture has to come out as
        // 40x60. That shows the processing used the new tool as well as the new amount.
        button(d, "Preview")->click();
        QCOMPARE(status(w), QStringLiteral("Rotate completed"));
        QCOMPARE(shown(w).size(), QSize(40, 60));
    }

    void negateInvertsAndTwiceRestores() {
        Window win;
        Graphize& w = win.w;
        // The picture must be larger than the visible area, or the scroll bars would have no
        // range. Both are moved to their ends below, so that their return to 0 after processing
        // can be seen.
        const QImage original = halves({700, 600}, 100);
        showImage(w, original);
        auto* h = w.findChild<QScrollBar*>(QStringLiteral("HPScroll"));
        auto* v = w.findChild<QScrollBar*>(QStringLiteral("VpScroll"));
        FRM_ImageTools* d = openTools(w);
        h->setValue(h->maximum());
        v->setValue(v->maximum());
        QVERIFY(h->value() > 0 && v->value() > 0);
        process(d, Negate);
        // Copying a QImage shares the pixels until one copy is changed, so inverting this one
        // leaves the original intact for the last comparison.
        QImage inverted = original;
        inverted.invertPixels();
        QCOMPARE(shown(w), inverted);
        QCOMPARE(w.imagingBuffer().picture(), inverted);
        QCOMPARE(status(w), QStringLiteral("Negate completed"));
        QCOMPARE(h->value(), 0);
        QCOMPARE(v->value(), 0);
        QCOMPARE(w.plot()->pos(), QPoint(0, 0));
        QVERIFY(button(d, "BTN_Undo")->isEnabled());
        // The second run gives the original back only because Negate works on the image shown now.
        // Resize and Stretch start from the saved copy instead, see resizeStartsFromTheSavedCopy.
        process(d, Negate);
        QCOMPARE(shown(w), original);
        QVERIFY(!platform::HourglassShown());
    }

    // Left and right of the grey step at column 20, on the middle row: the direction each filter
    // moves them in.
    void filtersChangeTheEdge_data() {
        // A sign of 1 means the pixel became lighter and -1 darker. Blure and Soften pull 80 and
        // 176 towards each other, giving 1 and -1, and Sharpen pushes them apart, giving -1 and 1.
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("leftSign");
        QTest::addColumn<int>("rightSign");
        QTest::addColumn<QString>("completed");
        QTest::newRow("blure") << int(Blure) << 5 << 1 << -1 << "Bluring completed";
        QTest::newRow("soften 0") << int(Soften) << 0 << 1 << -1 << "Softening completed";
        QTest::newRow("soften 10") << int(Soften) << 10 << 1 << -1 << "Softening completed";
        QTest::newRow("sharpen 1") << int(Sharpen) << 1 << -1 << 1 << "Sharpening completed";
        QTest::newRow("sharpen 10") << int(Sharpen) << 10 << -1 << 1 << "Sharpening completed";
    }
    void filtersChangeTheEdge() {
        QFETCH(int, tool);
        QFETCH(int, value);
        QFETCH(int, leftSign);
        QFETCH(int, rightSign);
        QFETCH(QString, completed);
        Window win;
        Graphize& w = win.w;
        showImage(w, greyStep());
        FRM_ImageTools* d = openTools(w);
        process(d, tool, value);
        // Columns 19 and 20 are the last dark and the first light one. Row 10 keeps the samples
        // away from the white pixel in the bottom right corner, which would disturb the light
        // side.
        const int left = qGray(shown(w).pixel(19, 10));
        const int right = qGray(shown(w).pixel(20, 10));
        // Reduces the change to a sign, so a left pixel that went from 80 to 96 counts as 1. The
        // exact strength of a filter is left open.
        QCOMPARE(left > 80 ? 1 : left < 80 ? -1 : 0, leftSign);
        QCOMPARE(right > 176 ? 1 : right < 176 ? -1 : 0, rightSign);
        // The source has exactly three colours, so a fourth can only be a shade the filter made.
        // It would be lost if the result were reduced to two colours.
        QVERIFY2(distinctColours(shown(w)) > 3, "not reduced to two colours afterwards");
        QCOMPARE(status(w), completed);
        QCOMPARE(shown(w).size(), QSize(40, 20));
    }

    void edgeDetectionDrawsTheEdgeDarkAndTheRestWhite() {
        Window win;
        Graphize& w = win.w;
        showImage(w, greyStep());
        FRM_ImageTools* d = openTools(w);
        process(d, EdgeDetect, 10);
        QVERIFY(qGray(shown(w).pixel(20, 10)) < 64);
        // Columns 5 and 32 lie in the even areas, well away from both the step at 20 and the white
        // pixel at the corner, so no edge reaches them.
        QCOMPARE(shown(w).pixel(5, 10), qRgb(255, 255, 255));
        QCOMPARE(shown(w).pixel(32, 10), qRgb(255, 255, 255));
        QCOMPARE(status(w), QStringLiteral("Detect Edges completed"));
    }

    // A two-colour image is raised to 8 bits for the filters and reduced again after them; resize
    // and stretch draw it into a two-colour image without raising it.
    void depthRoundTrip_data() {
        // The first column picks the picture, the third lists the status texts in the order they
        // must be painted, and the last says whether at most two colours may remain.
        QTest::addColumn<bool>("twoColours");
        QTest::addColumn<int>("tool");
        QTest::addColumn<QStringList>("painted");
        QTest::addColumn<bool>("twoColoursAfter");
        QTest::newRow("blure two colours")
            << true << int(Blure)
            << QStringList{"Increasing color depth...", "Bluring image...",
                           "Reducing color depth..."}
            << true;
        QTest::newRow("rotate two colours")
            << true << int(Rotate)
            << QStringList{"Increasing color depth...", "Rotating Image...",
                           "Reducing color depth..."}
            << true;
        QTest::newRow("resize two colours")
            << true << int(Resize) << QStringList{"Resizing Image..."} << true;
        QTest::newRow("stretch two colours")
            << true << int(Stretch) << QStringList{"Stretching Image..."} << true;
        QTest::newRow("blure grey")
            << false << int(Blure) << QStringList{"Bluring image..."} << false;
    }
    void depthRoundTrip() {
        QFETCH(bool, twoColours);
        QFETCH(int, tool);
        QFETCH(QStringList, painted);
        QFETCH(bool, twoColoursAfter);
        Window win;
        Graphize& w = win.w;
        showImage(w, twoColours ? halves({40, 20}, 20) : greyStep());
        FRM_ImageTools* d = openTools(w);
        option(d, tool)->click();
        // At 30 degrees the pixels do not fall squarely on the new grid, as they would at the
        // start value of 90, so the reduction afterwards has in-between positions to settle.
        if (tool == Rotate)
            amount(d)->setValue(30);
        // Created after the tool is chosen and just before the click, so that only texts painted
        // during processing are collected.
        StatusRecorder recorder(w);
        button(d, "Preview")->click();
        QCOMPARE(recorder.texts, painted);
        QCOMPARE(distinctColours(shown(w)) <= 2, twoColoursAfter);
    }

    void resizeAndStretchSizes_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("value");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QString>("completed");
        // Halves go to the even neighbour: 50% of 641 is 320.5 and gives 320, where ordinary
        // rounding would give 321. Other fractions go to the nearest whole number, so 33% of 80 is
        // 26.4 and gives 26. Stretch changes the width alone and leaves its working text standing
        // as the last status.
        QTest::newRow("resize 50% rounds 320.5 to even")
            << int(Resize) << QSize(641, 480) << 50 << QSize(320, 240) << "Resize completed";
        QTest::newRow("resize 150%")
            << int(Resize) << QSize(100, 80) << 150 << QSize(150, 120) << "Resize completed";
        QTest::newRow("resize 33%")
            << int(Resize) << QSize(100, 80) << 33 << QSize(33, 26) << "Resize completed";
        QTest::newRow("stretch 200%")
            << int(Stretch) << QSize(100, 80) << 200 << QSize(200, 80) << "Stretching Image...";
        QTest::newRow("stretch 50% rounds 320.5 to even")
            << int(Stretch) << QSize(641, 480) << 50 << QSize(320, 480) << "Stretching Image...";
    }
    void resizeAndStretchSizes() {
        QFETCH(int, tool);
        QFETCH(QSize, size);
        QFETCH(int, value);
        QFETCH(QSize, expected);
        QFETCH(QString, completed);
        Window win;
        Graphize& w = win.w;
        showImage(w, halves(size, size.width() / 2));
        FRM_ImageTools* d = openTools(w);
        process(d, tool, value);
        QCOMPARE(shown(w).size(), expected);
        // The shown image, the widget, the imaging buffer, the title and the two size panels each
        // have to take the new size, so each is checked on its own.
        QCOMPARE(w.plot()->size(), expected);
        QCOMPARE(w.imagingBuffer().picture().size(), expected);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - x.bmp (%1x%2)")
                                      .arg(expected.width())
                                      .arg(expected.height()));
        QCOMPARE(w.statusPanel("sizex")->text(), QStringLiteral("W=%1").arg(expected.width()));
        QCOMPARE(w.statusPanel("sizey")->text(), QStringLiteral("H=%1").arg(expected.height()));
        QCOMPARE(status(w), completed);
        // The picture is scaled with it: black left, white right, still two colours.
        QCOMPARE(shown(w).pixel(expected.width() / 4, expected.height() / 2), qRgb(0, 0, 0));
        QCOMPARE(shown(w).pixel(expected.width() * 3 / 4, expected.height() / 2),
                 qRgb(255, 255, 255));
        QVERIFY(distinctColours(shown(w)) <= 2);
    }

    // Resize and stretch start from the image as it was when the dialog was opened.
    void resizeStartsFromTheSavedCopy() {
        Window win;
        Graphize& w = win.w;
        const QImage original = halves({80, 60}, 30);
        showImage(w, original);
        FRM_ImageTools* d = openTools(w);
        process(d, Negate);
        // Resizing to 100% keeps the size, so the only visible effect is the change of source. Had
        // it started from the shown image, the result would still be negative.
        process(d, Resize, 100);
        QCOMPARE(shown(w), original);
    }

    void tooSmall_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("completed");
        QTest::newRow("resize") << int(Resize) << "Resize completed";
        QTest::newRow("stretch") << int(Stretch) << "Stretching Image...";
    }
    void tooSmall() {
        QFETCH(int, tool);
        QFETCH(QString, completed);
        Window win;
        Graphize& w = win.w;
        const QImage original = halves({200, 200}, 100);
        showImage(w, original);
        FRM_ImageTools* d = openTools(w);
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Image too small !"), Information, Ok);
        // Two percent of 200 is 4 pixels, which is refused for either tool. The refusal leaves the
        // picture alone, but the tool's closing status text appears all the same.
        process(d, tool, 2);
        // The title is checked separately because the expectation covers only the text, the icon
        // and the buttons.
        QCOMPARE(messages.shown().first().title, ErrorTitle);
        QCOMPARE(shown(w), original);
        QCOMPARE(status(w), completed);
    }

    // Too small after a rotation: the saved copy is drawn at the size the image has now.
    void tooSmallKeepsThePresentSize() {
        Window win;
        Graphize& w = win.w;
        showImage(w, halves({200, 100}, 100));
        FRM_ImageTools* d = openTools(w);
        process(d, Rotate, 90);
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("Image too small !"), Information, Ok);
        // Five percent of the saved 200x100 copy would be 10x5, which is refused. The copy is then
        // drawn into the present 100x200, so black fills the left half. The rotated picture is
        // split into top and bottom instead and would have one colour along row 100, so the two
        // samples below tell them apart.
        process(d, Resize, 5);
        QCOMPARE(shown(w).size(), QSize(100, 200));
        QCOMPARE(shown(w).pixel(10, 100), qRgb(0, 0, 0));
        QCOMPARE(shown(w).pixel(90, 100), qRgb(255, 255, 255));
    }

    void rotateTurnsTheImageAndTheSizeFollows() {
        Window win;
        Graphize& w = win.w;
        // An all-white sheet with one black block in the top right corner makes the direction of
        // the turn visible, which a symmetrical picture would not.
        QImage image = halves({200, 100}, 0);
        for (int y = 0; y < 10; ++y)
            for (int x = 190; x < 200; ++x)
                image.setPixel(x, y, qRgb(0, 0, 0));
        showImage(w, image);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - x.bmp (200x100)"));
        FRM_ImageTools* d = openTools(w);
        process(d, Rotate);
        QCOMPARE(shown(w).size(), QSize(100, 200));
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - x.bmp (100x200)"));
        QCOMPARE(w.statusPanel("sizex")->text(), QStringLiteral("W=100"));
        QCOMPARE(w.statusPanel("sizey")->text(), QStringLiteral("H=200"));
        QCOMPARE(status(w), QStringLiteral("Rotate completed"));
        // A quarter turn counter-clockwise: the top-right corner goes to the top left.
        QCOMPARE(shown(w).pixel(5, 5), qRgb(0, 0, 0));
        QCOMPARE(shown(w).pixel(5, 195), qRgb(255, 255, 255));
        QCOMPARE(distinctColours(shown(w)), 2);

        // Turning 100x200 by 45 degrees needs a canvas of about 300 x 0.707, or 212 pixels, each
        // way. The corners of that canvas lie outside the turned picture and have to be filled
        // with white.
        process(d, Rotate, 45);
        QVERIFY(shown(w).width() > 200 && shown(w).height() > 200);
        QCOMPARE(shown(w).pixel(0, 0), qRgb(255, 255, 255));
    }

    // What each sequence of steps warns about, with the calibration's origin recorded or not.
    void sizeWarnings_data() {
        // In the list of steps, -1 stands for a click on Undo and other numbers are tools. With an
        // origin recorded, Resize and Rotate warn at once and Stretch does not. The warning on
        // return appears in the rows whose last step changed the size, so a following Blure or
        // Undo cancels it.
        QTest::addColumn<bool>("origin");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<bool>("redefine");
        QTest::addColumn<bool>("onReturn");
        QTest::newRow("resize") << true << QList<int>{Resize} << true << true;
        QTest::newRow("rotate") << true << QList<int>{Rotate} << true << true;
        QTest::newRow("stretch") << true << QList<int>{Stretch} << false << true;
        QTest::newRow("resize then blur") << true << QList<int>{Resize, Blure} << true << false;
        QTest::newRow("resize then undo") << true << QList<int>{Resize, -1} << true << false;
        QTest::newRow("filters only") << true << QList<int>{Negate, Soften} << false << false;
        QTest::newRow("no origin") << false << QList<int>{Resize, Rotate} << false << false;
    }
    void sizeWarnings() {
        QFETCH(bool, origin);
        QFETCH(QList<int>, steps);
        QFETCH(bool, redefine);
        QFETCH(bool, onReturn);
        Window win;
        Graphize& w = win.w;
        showImage(w, halves({60, 40}, 20));
        // Marks the origin as defined directly in the calibration, so no axis has to be set by
        // hand. It is done before any tool runs, because the warnings depend on it.
        w.document().changeCalibration([origin](Calibration& c) { c.AxisDefined[0] = origin; });
        FRM_ImageTools* d = openTools(w);
        testing::ScriptedMessages messages;
        // The expectations are queued in the order the messages come: the redefine warning during
        // a step, the size warning on "&Return".
        if (redefine)
            messages.expect(RedefineWarning, Exclamation, Ok);
        if (onReturn)
            messages.expect(SizeWarning, Information, Ok);
        for (int step : steps) {
            if (step < 0)
                button(d, "BTN_Undo")->click();
            else
                process(d, step);
        }
        button(d, "BTN_Accept")->click();
        // Catches a warning that was expected but never came.
        QVERIFY(messages.allShown());
        for (const platform::MsgRequest& shownMessage : messages.shown())
            QCOMPARE(shownMessage.title, QStringLiteral("Graphize-Pro"));
        QVERIFY(!d->isVisible());
        QVERIFY(!d->ImageToolsOpen());
    }

    void undoRestoresTheOpeningImage() {
        Window win;
        Graphize& w = win.w;
        QImage original = greyStep();
        showImage(w, original);
        // A pixel edit made in the main window (in the Draw/Erase mode) before opening belongs
        // to the opening image.
        w.toolbarButton("drawerase")->trigger();
        w.plot()->surface().setPixel(3, 3, QColor(Qt::black));
        // Repeats the edit on the expected picture, so the comparison after Undo fails if the
        // dialog saved the picture without it.
        original.setPixel(3, 3, qRgb(0, 0, 0));
        FRM_ImageTools* d = openTools(w);
        process(d, Negate);
        // An edit between steps is taken into the next step.
        w.plot()->surface().setPixel(30, 5, QColor(Qt::black));
        process(d, Negate);
        // The black pixel was set on the negative, so the second Negate makes it white. If the
        // edit had been missed, the pixel would be back at its grey of 176.
        QCOMPARE(shown(w).pixel(30, 5), qRgb(255, 255, 255));
        process(d, Rotate, 30);
        process(d, Blure);
        process(d, Stretch, 250);
        // Stretching the saved 40x20 copy to 250% gives 100x20, so Undo has a size to restore as
        // well as the pixels.
        QVERIFY(shown(w).size() != original.size());
        button(d, "BTN_Undo")->click();
        QCOMPARE(shown(w), original);
        QCOMPARE(w.plot()->surface().display(), original);
        QCOMPARE(w.imagingBuffer().picture(), original);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - x.bmp (40x20)"));
        QCOMPARE(w.statusPanel("sizex")->text(), QStringLiteral("W=40"));
        QCOMPARE(status(w), QStringLiteral("Undo completed"));
        // One Undo goes back past all the steps to the opening image, so nothing is left to undo
        // afterwards.
        QVERIFY(!button(d, "BTN_Undo")->isEnabled());
        QVERIFY(!platform::HourglassShown());
    }

    // Errors of a conversion and of the imaging buffer: the message, nothing after the failing
    // step, and the dialog and the window go on working.
    void errorsAreReportedAndTheProgramGoesOn_data() {
        // The "working" column is the status text that must remain, since the failure comes before
        // the closing text is set. The resize row asks for 33000 columns, above the 32767 that a
        // signed 16-bit number can hold.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("working");
        // Three times 11000 columns do not fit a 16-bit width.
        QTest::newRow("resize overflow")
            << QSize(11000, 8) << int(Resize) << 300 << "Resizing Image...";
        // The turned canvas would exceed the largest picture the buffer accepts.
        QTest::newRow("rotation too large")
            << QSize(32000, 8) << int(Rotate) << 45 << "Rotating Image...";
    }
    void errorsAreReportedAndTheProgramGoesOn() {
        QFETCH(QSize, size);
        QFETCH(int, tool);
        QFETCH(int, value);
        QFETCH(QString, working);
        Window win;
        Graphize& w = win.w;
        const QImage original = halves(size, 4);
        showImage(w, original);
        QString description;
        if (tool == Resize) {
            description = overflowError().description();
        } else {
            // Runs the same rotation on a separate buffer to learn the wording of its error, so
            // the text is not repeated here. If that rotation did not fail, the description would
            // stay empty and the check below would stop the test.
            ImagingBuffer same;
            same.setPicture(original);
            try {
                same.rotate(value);
            } catch (const RuntimeError& e) {
                description = e.description();
            }
        }
        QVERIFY(!description.isEmpty());
        FRM_ImageTools* d = openTools(w);
        {
            testing::ScriptedMessages messages;
            messages.expect(QStringLiteral("Could not complete processing, ") + description,
                            Critical, Ok);
            process(d, tool, value);
            QCOMPARE(messages.shown().first().title, ErrorTitle);
        }
        QCOMPARE(shown(w), original);
        QCOMPARE(status(w), working);
        // Undo becomes available even though the step failed and the picture is unchanged.
        QVERIFY(button(d, "BTN_Undo")->isEnabled());
        QVERIFY(!platform::HourglassShown());
        QVERIFY(d->isVisible());

        // A further step after the error shows that the dialog still works, and that it works on
        // the untouched original.
        process(d, Negate);
        QImage inverted = original;
        inverted.invertPixels();
        QCOMPARE(shown(w), inverted);
        QCOMPARE(status(w), QStringLiteral("Negate completed"));
    }

    // A new size the machine has no memory for is reported with the advice to make it smaller.
    void newSizeWithoutMemoryAsksToReduceIt_data() {
        // The sizes follow from a 40x30 picture. 150% gives 60 x 45 and a stretch to 200% gives 80
        // x 30. A turn by 30 degrees needs 40 x 0.866 + 30 x 0.5 = 49.6 by 40 x 0.5 + 30 x 0.866 =
        // 46.0, which is 50 x 46.
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("size");
        QTest::newRow("resize") << int(Resize) << 150 << "60 x 45";
        QTest::newRow("stretch") << int(Stretch) << 200 << "80 x 30";
        QTest::newRow("rotate") << int(Rotate) << 30 << "50 x 46";
    }
    void newSizeWithoutMemoryAsksToReduceIt() {
        QFETCH(int, tool);
        QFETCH(int, value);
        QFETCH(QString, size);
        Window win;
        Graphize& w = win.w;
        // The default scaling repeats pixels without blending, so the taller picture gets no new
        // shades.
        const QImage original = greyStep().scaled(40, 30);
        showImage(w, original);
        // Showing the picture and opening the dialog come before the limit is set, so that only
        // the processing step can run into it. The limit is 4800, at four bytes a pixel, while the
        // smallest new size, 50 x 46, needs 9200.
        FRM_ImageTools* d = openTools(w);
        {
            // Room for the shown picture, not for a larger one.
            imaging::ScopedPictureMemoryLimit limit(40 * 30 * 4);
            testing::ScriptedMessages messages;
            messages.expect(QStringLiteral("Could not complete processing, Not enough memory for "
                                           "an image of %1 pixels\r\nTry to reduce image size.")
                                .arg(size),
                            Critical, Ok);
            process(d, tool, value);
            QCOMPARE(messages.shown().first().title, ErrorTitle);
        }
        QCOMPARE(shown(w), original);
        QVERIFY(!platform::HourglassShown());
    }

    void minimisingHidesAndRestoringShows() {
        Window win;
        Graphize& w = win.w;
        showImage(w, halves({60, 40}, 20));
        FRM_ImageTools* d = openTools(w);
        w.showMinimized();
        // Minimising and restoring may take effect only after the window system answers, so the
        // state is awaited before the dialog is looked at.
        QTRY_VERIFY(w.isMinimized());
        QVERIFY(!d->isVisible());
        w.showNormal();
        QTRY_VERIFY(!w.isMinimized());
        QVERIFY(d->isVisible());
        // Once returned, the dialog stays away.
        button(d, "BTN_Accept")->click();
        // The same round as above, now with a dialog that was closed on purpose. Restoring must
        // bring back only a dialog that minimising had hidden.
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
        w.showNormal();
        QTRY_VERIFY(!w.isMinimized());
        QVERIFY(!d->isVisible());
    }

    // Opening again while open changes nothing; after "&Return" (or the close box) it loads
    // anew from the image shown then.
    void reopening() {
        Window win;
        Graphize& w = win.w;
        const QImage original = halves({60, 40}, 20);
        showImage(w, original);
        FRM_ImageTools* d = openTools(w);
        // Half a turn keeps the size at 60x40 but moves the black part to the right, so the turned
        // picture differs from the original in its pixels alone.
        process(d, Rotate, 180);
        QCOMPARE(openTools(w), d);
        QVERIFY(option(d, Rotate)->isChecked());
        QVERIFY(button(d, "BTN_Undo")->isEnabled());

        d->close();
        QVERIFY(!d->isVisible());
        QVERIFY(!d->ImageToolsOpen());
        // The same dialog object is used again, so its choice, amount and Undo button have to be
        // reset on opening and not by a new construction.
        QCOMPARE(openTools(w), d);
        QVERIFY(option(d, Blure)->isChecked());
        QCOMPARE(amount(d)->value(), 5);
        QVERIFY(!button(d, "BTN_Undo")->isEnabled());
        // A copy taken before Negate, to compare with after Undo.
        const QImage turned = shown(w);
        process(d, Negate);
        button(d, "BTN_Undo")->click();
        QCOMPARE(shown(w), turned);
        // Without this, a rotation that did nothing would let the comparison above pass even if
        // Undo went back to the first opening's image.
        QVERIFY(turned != original);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
GRAPHIZE_TEST_MAIN(ImageToolsTest)
#include "test_image_tools.moc"
