// "Select Curve Colour..." through the real window: a colour plot opened from a file, the colour
// picked by a click on the plot or from the main colours, the tolerance and its preview, Apply
// as an edit of the working image that "&Undo Erase/Grids" takes back, and the choice kept in
// the settings file.
#include "app/graphize.h"
#include "image/colour_isolation.h"
#include "image/curve_colour_dialog.h"
#include "document/curve_list.h"
#include "image/plot_widget.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "settings/curve_colour_settings.h"
#include "support/picture_files.h"
#include "support/test_support.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cmath>

namespace {

const QRgb Red = qRgb(214, 39, 40);
const QRgb Blue = qRgb(31, 119, 180);
const QRgb Grey = qRgb(190, 190, 190);
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// Rows 30 (red, with a paler edge in row 31) and 60 (blue) on white, a grey grid line in
// column 100.
QImage colourPlot() {
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(White);
    for (int x = 0; x < 300; ++x) {
        image.setPixel(x, 30, Red);
        image.setPixel(x, 31, qRgb(235, 147, 148));
        image.setPixel(x, 60, Blue);
    }
    for (int y = 0; y < 100; ++y)
        image.setPixel(100, y, Grey);
    image.setPixel(100, 30, Red);
    return image;
}

struct OpenedPlot {
    QTemporaryDir dir;
    Graphize window;
};

// A colour picture file opened in a started window, the offer to reduce it to black and white
// declined.
void openDeclining(Graphize& w, const QString& path) {
    testing::ScriptedMessages messages;
    messages.expectStartingWith(QStringLiteral("Image is not Black & White !"),
                                testing::ColourQuestionStyle, platform::Msg::No);
    w.OpenImageFile(path);
    QVERIFY(messages.allShown());
}

// The plot opened from a 24-bit PNG.
void openPlot(OpenedPlot& opened) {
    const QString path = opened.dir.filePath("colours.png");
    QVERIFY(colourPlot().convertToFormat(QImage::Format_RGB888).save(path));
    opened.window.startUp();
    openDeclining(opened.window, path);
}

CurveColourDialog* openDialog(Graphize& w) {
    QAction* entry = w.findChild<QAction*>("MNU_IMAGE_CurveColour");
    if (entry == nullptr)
        return nullptr;
    entry->trigger();
    return w.findChild<CurveColourDialog*>("CurveColourDialog");
}

} // namespace

class CurveColourDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(platform::settingsFilePath()); }

    void entryInTheImageMenu() {
        Graphize w;
        w.startUp();
        QAction* entry = w.findChild<QAction*>("MNU_IMAGE_CurveColour");
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->text(), QStringLiteral("Select &Curve Colour..."));
        QMenu* image = w.findChild<QMenu*>("MNU_Image");
        QVERIFY(image->actions().contains(entry));
        // Without an image there is nothing to pick from.
        emit image->aboutToShow();
        QVERIFY(!entry->isEnabled());
    }

    // A click on the plot picks the colour and does nothing else; the list offers the main
    // colours; the preview and Apply keep the red curve only; Undo returns the original.
    void pickPreviewApplyUndo() {
        OpenedPlot opened;
        openPlot(opened);
        Graphize& w = opened.window;
        emit w.findChild<QMenu*>("MNU_Image")->aboutToShow();
        QVERIFY(w.findChild<QAction*>("MNU_IMAGE_CurveColour")->isEnabled());
        CurveColourDialog* dialog = openDialog(w);
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QCOMPARE(dialog->choice().tolerance, colour::DefaultTolerance);
        QCOMPARE(dialog->choice().background, White);

        auto* list = dialog->findChild<QListWidget*>("MainColours");
        QVERIFY(list->count() >= 3);
        QVERIFY(list->item(0)->text().startsWith("#FFFFFF"));
        // The focus alone chooses nothing; Down from the top with the keyboard takes the second
        // most common colour, red or blue.
        list->setFocus();
        QApplication::processEvents();
        QCOMPARE(dialog->choice().curve, Black);
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(dialog->choice().curve == Red || dialog->choice().curve == Blue);

        // The paper's colour would keep everything: Apply waits for a curve's colour.
        QPushButton* apply =
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply);
        QTest::mouseClick(w.plot(), Qt::LeftButton, {}, QPoint(50, 45));
        QCOMPARE(dialog->choice().curve, White);
        QVERIFY(!apply->isEnabled());
        // A click on the curve's pale edge takes the curve's full colour.
        QTest::mouseClick(w.plot(), Qt::LeftButton, {}, QPoint(50, 31));
        QCOMPARE(dialog->choice().curve, Red);
        QVERIFY(apply->isEnabled());
        QCOMPARE(int(w.document().points().DataCount()), 0);

        auto* tolerance = dialog->findChild<QSpinBox*>("Tolerance");
        tolerance->setValue(30);
        QCOMPARE(dialog->choice().tolerance, 30);
        const QImage preview = dialog->findChild<QLabel*>("Preview")->pixmap().toImage();
        QCOMPARE(preview.size(), QSize(300, 100));
        QCOMPARE(preview.pixel(50, 30), Black);
        QCOMPARE(preview.pixel(50, 31), Black);
        QCOMPARE(preview.pixel(50, 60), White);
        QCOMPARE(preview.pixel(100, 50), White);
        // Scrolling the plot moves the preview to the part now shown.
        w.resize(400, 300);
        QApplication::processEvents();
        w.findChild<QScrollBar*>("HPScroll")->setValue(100);
        const QImage scrolled = dialog->findChild<QLabel*>("Preview")->pixmap().toImage();
        const int offset = -w.plot()->pos().x();
        QVERIFY(offset > 0);
        QCOMPARE(scrolled.width(), 300 - offset);
        QCOMPARE(scrolled,
                 colour::isolateCurve(w.plot()->surface().persistent(),
                                      QRect(QPoint(offset, 0), scrolled.size()), dialog->choice())
                     .convertToFormat(scrolled.format()));
        w.resize(1000, 800);
        w.findChild<QScrollBar*>("HPScroll")->setValue(0);
        QApplication::processEvents();
        // Picking blue changes the preview at once.
        QTest::mouseClick(w.plot(), Qt::LeftButton, {}, QPoint(50, 60));
        const QImage bluePreview = dialog->findChild<QLabel*>("Preview")->pixmap().toImage();
        QCOMPARE(bluePreview.pixel(50, 60), Black);
        QCOMPARE(bluePreview.pixel(50, 30), White);
        QTest::mouseClick(w.plot(), Qt::LeftButton, {}, QPoint(50, 30));

        apply->click();
        QVERIFY(!dialog->isVisible());
        const QImage& edited = w.plot()->surface().persistent();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x)
                QCOMPARE(edited.pixel(x, y), (y == 30 || y == 31) ? Black : White);
        QCOMPARE(w.plot()->surface().pixel(50, 30), Black);

        w.findChild<QAction*>("MNU_Edit_UndoErase")->trigger();
        QCOMPARE(w.plot()->surface().persistent().pixel(50, 30), Red);
        QCOMPARE(w.plot()->surface().persistent().pixel(50, 60), Blue);
    }

    // Apply keeps the colour and tolerance in the settings file, next to the other settings,
    // and the dialog starts from them next time.
    void choiceKeptInTheSettingsFile() {
        {
            platform::IniFile ini;
            ini.writeString("Options", "Zoom", "0");
            QVERIFY(ini.save(platform::settingsFilePath()));
        }
        OpenedPlot opened;
        openPlot(opened);
        Graphize& w = opened.window;
        CurveColourDialog* dialog = openDialog(w);
        QTest::mouseClick(w.plot(), Qt::LeftButton, {}, QPoint(20, 60));
        dialog->findChild<QSpinBox*>("Tolerance")->setValue(77);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
        const platform::IniFile saved = platform::IniFile::load(platform::settingsFilePath());
        QCOMPARE(saved.readInt("Options", "Zoom", -1), 0);
        QCOMPARE(saved.readInt("Curve Colour", "Colour", -1), int(Blue & 0xFFFFFFu));
        QCOMPARE(saved.readInt("Curve Colour", "Tolerance", -1), 77);
        // Reloading the file brings its colours back, as after any edit of the picture.
        QCOMPARE(w.plot()->surface().persistent().pixel(20, 30), White);
        {
            testing::ScriptedMessages messages;
            messages.expectStartingWith(QStringLiteral("Image is not Black & White !"),
                                        testing::ColourQuestionStyle, platform::Msg::No);
            w.findChild<QAction*>("MNU_FileReload")->trigger();
        }
        QCOMPARE(w.plot()->surface().persistent().pixel(20, 30), Red);
        openDialog(w);
        QCOMPARE(dialog->choice().curve, Blue);
        QCOMPARE(dialog->choice().tolerance, 77);
        QCOMPARE(dialog->findChild<QSpinBox*>("Tolerance")->value(), 77);
    }

    // A JPEG file draws each curve in several shades: the list names each curve once (no two
    // listed colours nearer than the tolerance), and follows the tolerance as it changes.
    void jpegListsEachCurveColourOnce() {
        QImage plot(300, 200, QImage::Format_RGB32);
        plot.fill(White);
        for (int x = 10; x < 290; ++x)
            for (int dy = 0; dy < 3; ++dy) {
                plot.setPixel(x, 50 + dy + x / 60, Red);
                plot.setPixel(x, 120 + dy - x / 50, Blue);
            }
        OpenedPlot opened;
        const QString path = opened.dir.filePath("plot.jpg");
        QVERIFY(plot.save(path, "JPG", 50));
        Graphize& w = opened.window;
        w.startUp();
        openDeclining(w, path);
        CurveColourDialog* dialog = openDialog(w);
        auto* list = dialog->findChild<QListWidget*>("MainColours");
        const auto listed = [list] {
            QList<QColor> colours;
            for (int i = 0; i < list->count(); ++i)
                colours << QColor::fromRgb(QRgb(list->item(i)->data(Qt::UserRole).toUInt()));
            return colours;
        };
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
        };
        const QList<QColor> colours = listed();
        int reds = 0, blues = 0;
        for (qsizetype i = 1; i < colours.size(); ++i) {
            for (qsizetype j = 1; j < i; ++j)
                QVERIFY2(distance(colours[i], colours[j]) >= colour::DefaultTolerance,
                         qPrintable(colours[i].name() + " " + colours[j].name()));
            // The file pales a thin line's colour: reds and blues by their leading channel.
            const QColor& c = colours[i];
            reds += c.red() > c.green() + 60 && c.red() > c.blue() + 60;
            blues += c.blue() > c.red() + 60 && c.blue() > c.green() + 20;
        }
        QVERIFY(reds >= 1);
        QVERIFY(blues >= 1);
        // A narrower tolerance tells the shades apart again.
        dialog->findChild<QSpinBox*>("Tolerance")->setValue(10);
        QVERIFY(listed().size() > colours.size());
    }

    // The colour just isolated is offered: the next new curve takes it, and the Colour menu
    // has it for the current curve.
    void isolatedColourIsOfferedForTheCurve() {
        OpenedPlot opened;
        openPlot(opened);
        Graphize& w = opened.window;
        CurveColourDialog* dialog = openDialog(w);
        QTest::mouseClick(w.plot(), Qt::LeftButton, {}, QPoint(20, 60));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
        auto* offered = w.findChild<QAction*>("CurveColourIsolated");
        QVERIFY(offered->isVisible());
        QCOMPARE(offered->text(), QStringLiteral("&Isolated Colour (#1F77B4)"));
        {
            testing::ScriptedMessages messages;
            messages.expectInput(QStringLiteral("Name of the new curve:"), "Blue one");
            w.findChild<QAction*>("CurveNew")->trigger();
        }
        QCOMPARE(w.document().curves().entries[1].colour, QColor::fromRgb(Blue));
        QVERIFY(offered->isChecked());
        // Once: the curve after it takes the palette's next colour again.
        {
            testing::ScriptedMessages messages;
            messages.expectInput(QStringLiteral("Name of the new curve:"), "Third");
            w.findChild<QAction*>("CurveNew")->trigger();
        }
        QCOMPARE(w.document().curves().entries[2].colour, curveColour(2));
        offered->trigger();
        QCOMPARE(w.document().curves().entries[2].colour, QColor::fromRgb(Blue));
    }

    // Old files without the keys, and values out of range, give the defaults.
    void missingOrBadKeysGiveDefaults_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("no keys") << QByteArray("[Options]\nZoom=1\n");
        QTest::newRow("out of range") << QByteArray("[Curve Colour]\nColour=-5\nTolerance=900\n");
    }
    void missingOrBadKeysGiveDefaults() {
        QFETCH(QByteArray, text);
        const colour::CurveColour choice = readCurveColour(platform::IniFile::fromBytes(text));
        QCOMPARE(choice.curve, Black);
        QCOMPARE(choice.tolerance, colour::DefaultTolerance);
    }
};

GRAPHIZE_TEST_MAIN(CurveColourDialogTest)
#include "test_curve_colour_dialog.moc"
