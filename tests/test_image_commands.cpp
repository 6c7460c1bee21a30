// Bringing images in and out through the real window: open, the caption and size panels, the
// reset question, the black-and-white offer, reload, paste and saving the image.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "platform/message_box.h"
#include "platform/picture_memory.h"
#include "platform/local_file_name.h"
#include "support/file_fixtures.h"
#include "support/picture_files.h"
#include "support/pdf_fixtures.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstdio>

#include <dirent.h>

using platform::Msg::Question;
using testing::BlackWhiteQuestion;
using testing::twoColourImage;
using testing::writeImage;

namespace {

// In a table of answers: the user presses Enter.
constexpr int Enter = 0;

// The grey of a pixel is its column number, so a picture 200 wide holds 200 different greys and
// one 100 wide holds 100. Past 256 columns the greys start again from black.
QImage greyImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, x % 256, x % 256));
    return image;
}

// Sets just the defined flags, with no axis values, which is enough for complete() to hold and so
// for opening another image to ask about a reset.
void completeCalibration(Graphize& w) {
    w.document().changeCalibration([](Calibration& c) {
        for (bool& defined : c.AxisDefined)
            defined = true;
    });
}

} // namespace

// Each test starts a Graphize window of its own, so documents and calibrations do not carry over.
// The clipboard is shared by the whole process, so a test that pastes fills it first. Answers to
// dialogs and messages are queued before the command that needs them, because the command runs
// through the dialog before it returns.
class ImageCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // The file is written as PLOT.BMP while the caption and DocName are expected as plot.bmp, so
    // the test also fixes that names are shown in lower case.
    void openShowsTheImageWithCaptionAndSizes() {
        QTemporaryDir dir;
        const QString path = writeImage(dir, "PLOT.BMP", twoColourImage({640, 480}));
        Graphize w;
        w.startUp();
        testing::ScriptedFileDialogs files;
        files.choose(path);
        w.findChild<QAction*>("MNU_FileOpen")->trigger();
        const platform::FileDialogRequest& open = files.requests().first();
        QCOMPARE(open.title, QStringLiteral("Open Image File"));
        // Labels and patterns alternate between bars here. Just the tail of the filter is
        // compared; the "All Images" entry at its head is checked in
        // fileDialogFiltersShowEveryImageOnce.
        QVERIFY(open.filter.endsWith("|PNG Files (*.png)|*.png|All Files (*.*)|*.*"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - plot.bmp (640x480)"));
        QCOMPARE(w.statusPanel("sizex")->text(), QStringLiteral("W=640"));
        QCOMPARE(w.statusPanel("sizey")->text(), QStringLiteral("H=480"));
        QCOMPARE(w.document().DocName(), QStringLiteral("plot.bmp"));
        QVERIFY(w.document().ImageFromFile());
        // An image alone is enough for these buttons. The graphize button, checked next, has to
        // stay off, as no axis has been defined in this window.
        for (const char* key : {"refresh", "axisdef", "blocktest", "drawerase"})
            QVERIFY2(w.toolbarButton(QLatin1String(key))->isEnabled(), key);
        QVERIFY(!w.toolbarButton("graphize")->isEnabled());
        QVERIFY(w.findChild<QAction*>("MNU_FileReload")->isEnabled());
        // Row 240 is half of the height of 480, where the test picture is black. A surface that
        // merely had the right size would pass the caption and panel checks but fail here.
        QCOMPARE(w.plot()->surface().pixel(3, 240), qRgb(0, 0, 0));

        // The save dialog starts from the shown name and its format.
        files.cancel();
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        QCOMPARE(files.requests().last().fileName, QStringLiteral("plot.bmp"));
        QCOMPARE(files.requests().last().filterIndex, 3);
    }

    // Opens the same file three times: with two axes defined, with all defined and the answer No,
    // and with all defined and the answer Yes. Just the last may clear anything.
    void resetQuestionOnlyWithACompleteCalibration() {
        QTemporaryDir dir;
        const QString path = writeImage(dir, "a.png", twoColourImage({50, 40}));
        Graphize w;
        w.startUp();
        w.document().changeCalibration(
            [](Calibration& c) { c.AxisDefined[0] = c.AxisDefined[1] = true; });
        // This one point is the witness for the data: the count stays 1 over the first two
        // openings and drops to 0 after the answer Yes.
        w.AddPointXY(false, 1, 1);
        w.OpenImageFile(path); // partial calibration: no question
        QCOMPARE(int(w.document().points().DataCount()), 1);
        QVERIFY(w.document().calibration().AxisDefined[1]);

        completeCalibration(w);
        testing::ScriptedMessages messages;
        // The text is compared in the program's own spelling, so a change of wording there has to
        // be made here as well.
        messages.expect("Clear data and reset axis definisions ?", platform::Msg::YesNo | Question,
                        platform::Msg::No);
        w.OpenImageFile(path);
        QCOMPARE(int(w.document().points().DataCount()), 1);
        QVERIFY(w.document().calibration().complete());
        messages.expect("Clear data and reset axis definisions ?", platform::Msg::YesNo | Question,
                        platform::Msg::Yes);
        w.OpenImageFile(path);
        QCOMPARE(int(w.document().points().DataCount()), 0);
        QVERIFY(!w.document().calibration().AxisDefined[0]);
        QVERIFY(w.document().ImageFromFile());
    }

    // The column "colours" is the number of different colours on the surface after opening. An
    // answer of Yes brings it down to 2, and No leaves what the file had.
    void blackAndWhiteOffer_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("colours");
        // The answer 0 has no effect in this row: it equals Enter and is turned into a default
        // answer, but with "asked" false no question is scripted.
        QTest::newRow("two colours") << "bw" << false << 0 << 2;
        // Few colours are not black and white: only pure black and white pass unasked.
        QTest::newRow("four colours (2 bits)") << "four" << true << int(platform::Msg::No) << 4;
        QTest::newRow("red curve on white, answered No")
            << "red" << true << int(platform::Msg::No) << 2;
        QTest::newRow("red curve on white, answered Yes")
            << "red" << true << int(platform::Msg::Yes) << 2;
        QTest::newRow("grey answered No") << "grey" << true << int(platform::Msg::No) << 200;
        QTest::newRow("grey answered Yes") << "grey" << true << int(platform::Msg::Yes) << 2;
        // Enter presses the default button: No where there are colours to lose, Yes on grey.
        QTest::newRow("red curve on white, Enter") << "red" << true << Enter << 2;
        QTest::newRow("grey, Enter") << "grey" << true << Enter << 2;
    }
    void blackAndWhiteOffer() {
        QFETCH(QString, kind);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QFETCH(int, colours);
        // The grey picture has 200 colours by its width. The other kinds start from black and
        // white, and the steps below add their colours.
        QImage image = kind == "grey" ? greyImage({200, 20}) : twoColourImage({200, 20});
        // One red and one blue pixel next to black and white make the 4 colours of the table, few
        // enough for 2 bits but still a reason to ask.
        if (kind == "four") {
            image.setPixel(1, 1, qRgb(255, 0, 0));
            image.setPixel(2, 2, qRgb(0, 0, 255));
        }
        QTemporaryDir dir;
        QString path = writeImage(dir, "p.png", image);
        if (kind == "red") {
            // A 24-bit PNG as a plotting program writes it: a red curve on white.
            image = twoColourImage({200, 20});
            // Row 10 is the black line at half the height of 20. Painting it red over the full
            // width leaves white and red, which is why the row answered No expects 2 colours.
            for (int x = 0; x < 200; ++x)
                image.setPixel(x, 10, qRgb(220, 30, 30));
            path = dir.filePath("red.png");
            QVERIFY(image.convertToFormat(QImage::Format_RGB888).save(path, "PNG"));
        }
        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages;
        // The default button is part of the style that the script compares. Grey has no
        // DefaultButton2, so its first button, Yes, is the default; the coloured kinds have No as
        // default.
        const int style =
            platform::Msg::YesNo | Question | (kind == "grey" ? 0 : platform::Msg::DefaultButton2);
        // Replaces the marker by the button that Enter would press: Yes for grey, No for red. It
        // is stored back in answer because the pixel check at the end depends on it too.
        if (answer == Enter)
            answer = platform::defaultAnswer(style);
        if (asked)
            messages.expect(BlackWhiteQuestion, style, answer);
        w.OpenImageFile(path);
        // Counts the different colours by putting every shown pixel into a set. Grey answered No
        // gives 200, one for each column; answered Yes it gives 2.
        QSet<QRgb> seen;
        const QImage& shown = w.plot()->surface().persistent();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                seen.insert(shown.pixel(x, y));
        QCOMPARE(int(seen.size()), colours);
        // The red curve ends with two colours under either answer, so the count cannot tell them
        // apart. A pixel on the curve can: black after Yes, its own red after No.
        if (kind == "red")
            QCOMPARE(shown.pixel(5, 10),
                     answer == platform::Msg::Yes ? qRgb(0, 0, 0) : qRgb(220, 30, 30));
    }

    // The answer Yes reduces 100 greys to black and white on the surface. The saved file must come
    // from that surface and not from the opened file, which would need more than one bit a pixel.
    void reducedImageIsWhatSavingWrites() {
        QTemporaryDir dir;
        const QString path = writeImage(dir, "g.png", greyImage({100, 10}));
        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages;
        messages.expect(BlackWhiteQuestion, platform::Msg::YesNo | Question, platform::Msg::Yes);
        w.OpenImageFile(path);
        testing::ScriptedFileDialogs files;
        // The extension is in capitals on purpose: saving and loading both have to find the format
        // from it.
        files.choose(dir.filePath("Out.TIF"));
        w.saveImageAs();
        QCOMPARE(w.statusPanel("status")->text(), QStringLiteral("Image was successfully saved"));
        // A fresh buffer reads the file from disk, so the depth compared below is that of the
        // written file and not something the window still remembers.
        ImagingBuffer saved;
        saved.setFileName(dir.filePath("Out.TIF"));
        saved.load();
        QCOMPARE(saved.bitsPerPixel(), 1);
        QCOMPARE(w.document().DocName(), QStringLiteral("g.png")); // saving renames nothing
    }

    // A picture of few colours is saved at the depth it has: a 1-bit bitmap reopened and saved
    // stays 1-bit; a table of 16 colours stays 4-bit; a photograph stays 24-bit.
    void savedImageKeepsItsDepth_data() {
        // The depth follows from the number of colours: 2 fit in 1 bit, 16 in 4 bits and 200 in 8
        // bits, while 1000 are more than the 256 a table can hold and need 24 bits.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("depth");
        QTest::newRow("two colours, bmp") << "out.bmp" << 2 << 1;
        QTest::newRow("two colours, dib") << "out.dib" << 2 << 1;
        QTest::newRow("16 colours, bmp") << "out.bmp" << 16 << 4;
        QTest::newRow("200 colours, bmp") << "out.bmp" << 200 << 8;
        QTest::newRow("photograph, bmp") << "out.bmp" << 1000 << 24;
        QTest::newRow("two colours, png") << "out.png" << 2 << 1;
        QTest::newRow("16 colours, png") << "out.png" << 16 << 4;
        QTest::newRow("photograph, png") << "out.png" << 1000 << 24;
    }
    void savedImageKeepsItsDepth() {
        QFETCH(QString, name);
        QFETCH(int, colours);
        QFETCH(int, depth);
        QTemporaryDir dir;
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Draws colours - 1 different pixels on white, which is the last colour. Pixel 0 is black,
        // pixel 1 is (1, 0, 90), and pixel 256 is (0, 60, 90), where the green step keeps it apart
        // from the first 256. With 1000 colours the last is pixel 998, at column 98 of row 9.
        for (int i = 0; i < colours - 1; ++i)
            image.setPixel(i % 100, i / 100, qRgb(i % 256, (i / 256) * 60, i == 0 ? 0 : 90));
        const QString opened = dir.filePath("in.bmp");
        // As another program writes it, at the depth it needs.
        const QImage::Format stored = depth == 1   ? QImage::Format_Mono
                                      : depth <= 8 ? QImage::Format_Indexed8
                                                   : QImage::Format_RGB888;
        // ThresholdDither takes the nearest colour for each pixel instead of spreading the error
        // to its neighbours, so the black and white picture reaches the file unchanged.
        QVERIFY(image.convertToFormat(stored, Qt::ThresholdDither).save(opened, "BMP"));
        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages;
        // More than two colours bring up the black-and-white question. The answer must be No here,
        // since Yes would reduce the picture to 1 bit and the deeper rows of the table would test
        // nothing.
        if (colours > 2)
            messages.expect(BlackWhiteQuestion, testing::ColourQuestionStyle, platform::Msg::No);
        w.OpenImageFile(opened);
        testing::ScriptedFileDialogs files;
        files.choose(dir.filePath(name));
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        QCOMPARE(w.statusPanel("status")->text(), QStringLiteral("Image was successfully saved"));
        // The header is read from the raw bytes, because a decoder may widen a picture while
        // loading and hide the depth it was stored at.
        const QByteArray bytes = testing::fileBytes(dir.filePath(name));
        if (name.endsWith(".png")) {
            // The IHDR chunk: bits a sample at 24, colour type at 25 (0 grey, 2 RGB, 3 a table).
            const int type = int(bytes[25]);
            // Bits are given for one sample. Colour type 2 has three samples of 8 bits and counts
            // as 24; grey and table pictures have one sample a pixel, so byte 24 is already the
            // depth.
            QCOMPARE(type == 2 ? 24 : int(bytes[24]), depth);
            // The photograph has to be RGB, while smaller depths may be grey or use a table. The
            // types with an alpha channel, 4 and 6, fail in both cases.
            QVERIFY2(depth == 24 ? type == 2 : type == 0 || type == 3,
                     qPrintable(QString::number(type)));
        } else {
            // The bit count of the info header, after the file header of a .bmp.
            const int at = name.endsWith(".bmp") ? 14 + 14 : 14;
            // For a .bmp this is byte 28. A .dib is expected to begin with the info header itself,
            // so there it is byte 14.
            QCOMPARE(int(quint8(bytes[at])), depth);
        }
        ImagingBuffer back;
        back.setFileName(dir.filePath(name));
        back.load();
        // The small depth must not cost a single pixel: the file read back equals the picture on
        // the surface.
        QCOMPARE(back.picture(), w.plot()->surface().persistent());
    }

    // The calibration is complete here, a state in which opening a file asks about a reset. No
    // question is scripted for the reload, which must keep the calibration without asking.
    void reloadDiscardsEditsAndKeepsTheCalibration() {
        QTemporaryDir dir;
        const QString path = writeImage(dir, "r.bmp", twoColourImage({60, 40}));
        Graphize w;
        w.startUp();
        w.OpenImageFile(path);
        completeCalibration(w);
        // QAction::trigger does nothing while the action is disabled, so the button is enabled
        // first and the command is sure to run.
        w.toolbarButton("drawerase")->setEnabled(true);
        w.toolbarButton("drawerase")->trigger();
        w.plot()->surface().setPixel(5, 5, Qt::black); // an edit
        w.findChild<QAction*>("MNU_FileReload")->trigger();
        // This spot is white in the file, so black here would mean that the edit survived the
        // reload.
        QCOMPARE(w.plot()->surface().pixel(5, 5), qRgb(255, 255, 255));
        QVERIFY(w.document().calibration().complete());
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - r.bmp (60x40)"));
    }

    // The file changed size on disk after it was opened: the reload shows the new size in the
    // caption and in both size panels.
    void reloadShowsTheNewSizeOfTheFile() {
        QTemporaryDir dir;
        const QString path = writeImage(dir, "r.bmp", twoColourImage({60, 40}));
        Graphize w;
        w.startUp();
        w.OpenImageFile(path);
        // The old size is checked first, so that the new values at the end can come from nothing
        // but the reload.
        QCOMPARE(w.statusPanel("sizex")->text(), QStringLiteral("W=60"));
        QCOMPARE(w.statusPanel("sizey")->text(), QStringLiteral("H=40"));
        // Overwrites the file under the same name behind the window's back; nothing tells the
        // window about it before the reload.
        writeImage(dir, "r.bmp", twoColourImage({90, 70}));
        w.findChild<QAction*>("MNU_FileReload")->trigger();
        QCOMPARE(w.plot()->size(), QSize(90, 70));
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - r.bmp (90x70)"));
        QCOMPARE(w.statusPanel("sizex")->text(), QStringLiteral("W=90"));
        QCOMPARE(w.statusPanel("sizey")->text(), QStringLiteral("H=70"));
    }

    // A file that fails to open, in another folder, leaves everything as it was: the picture,
    // the caption, the name the save dialogs and the reload start from.
    void failedOpenLeavesTheShownPicture_data() {
        // The bytes are chosen to fail at different points. The first and third begin like a PNG
        // and a PDF and are reported as damaged files of that kind; the text matches no format, so
        // its message lists what can be opened.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged PNG") << "half.png" << QByteArray("\x89PNG\r\n\x1a\n-cut-")
                                     << "Error opening file half.png: Not a readable PNG image";
        QTest::newRow("no picture")
            << "notes.txt" << QByteArray("this is no picture")
            << "Error opening file notes.txt: Not a supported image file (BMP, DIB, PCX, TIFF, "
               "TARGA, GIF, JPEG, PNG or PDF)";
        QTest::newRow("damaged PDF")
            << "paper.pdf" << QByteArray("%PDF-1.7\nnothing more")
            << "Error opening file paper.pdf: Not a readable PDF document (it is damaged)";
    }
    void failedOpenLeavesTheShownPicture() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString good = writeImage(dir, "good.png", twoColourImage({30, 20}));
        // The bad file lies in a folder of its own, so a folder taken over from the failed open
        // would show in the full path compared below.
        QVERIFY(QDir(dir.path()).mkpath("other"));
        const QString bad = dir.filePath("other/" + name);
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write(bytes);
        // Closing writes out the buffered bytes, so the window finds the whole file on disk.
        badFile.close();
        Graphize w;
        w.startUp();
        w.OpenImageFile(good);
        const QString caption = QStringLiteral("Graphize-Pro - good.png (30x20)");
        QCOMPARE(w.windowTitle(), caption);
        testing::ScriptedFileDialogs files;
        files.choose(bad);
        {
            // The block ends this script before another ScriptedMessages is made for the title
            // line further down.
            testing::ScriptedMessages messages;
            messages.expectStartingWith(message, platform::Msg::Critical, platform::Msg::Ok);
            w.findChild<QAction*>("MNU_FileOpen")->trigger();
            QVERIFY(messages.allShown());
        }
        QCOMPARE(w.plot()->size(), QSize(30, 20));
        QVERIFY(w.document().ImageFromFile());
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.document().DocName(), QStringLiteral("good.png"));
        // The whole path is compared, since DocName holds just the name and would not reveal a
        // change of folder.
        QCOMPARE(w.imagingBuffer().fileName(), good);

        // One cancel for each dialog that follows: saving the image, the points and the project.
        // With the failed open as request 0 that makes 4 requests, and the suggested names are
        // found at 1, 2 and 3.
        files.cancel().cancel().cancel();
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        {
            testing::ScriptedMessages messages;
            // SavePoints asks for a title line as well as a file name; the empty answer stands for
            // skipping it.
            messages.expectInput("Enter file title line (press Enter to Skip)", QString());
            w.SavePoints();
        }
        w.saveProject(true);
        QCOMPARE(files.requests().size(), 4);
        QCOMPARE(files.requests()[1].fileName, QStringLiteral("good.png"));
        QCOMPARE(files.requests()[2].fileName, QStringLiteral("good.dat"));
        QCOMPARE(files.requests()[3].fileName, QStringLiteral("good.gpro"));
        // The reload opens no dialog. It has to read good.png again, and the unchanged caption
        // with 30x20 shows that it did.
        w.findChild<QAction*>("MNU_FileReload")->trigger();
        QCOMPARE(w.windowTitle(), caption);
    }

    // A picture keeps its format whatever its name: one named .pdf opens as the picture.
    void pictureNamedPdfOpensAsThePicture() {
        QTemporaryDir dir;
        const QString png = writeImage(dir, "scan.png", twoColourImage({30, 20}));
        const QString named = dir.filePath("scan.pdf");
        // Renaming leaves the bytes as they are, so the file has the name of a PDF and the content
        // of a PNG.
        QVERIFY(QFile::rename(png, named));
        Graphize w;
        w.startUp();
        w.OpenImageFile(named);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - scan.pdf (30x20)"));
        QCOMPARE(w.plot()->surface().pixel(3, 10), qRgb(0, 0, 0));
    }

    // Goes through a clipboard without a picture, then one with a picture while an axis is
    // defined, and last the name under which a pasted picture is offered for saving.
    void pasteTakesTheClipboardBitmap() {
        Graphize w;
        w.startUp();
        // Putting text on the clipboard also removes a picture that an earlier test may have left
        // there.
        QApplication::clipboard()->setText("no picture here");
        {
            testing::ScriptedMessages messages;
            messages.expect("No Bitmap in Clipboard", platform::Msg::Information,
                            platform::Msg::Ok);
            w.findChild<QAction*>("MNU_EDIT_Paste")->trigger();
            QVERIFY(!w.document().imageShown());
        }
        // A single defined axis is enough for the question here, whereas opening a file asks only
        // when the calibration is complete. The wording differs too: this question speaks of the
        // axes alone.
        w.document().changeCalibration([](Calibration& c) { c.AxisDefined[0] = true; });
        QApplication::clipboard()->setImage(twoColourImage({70, 50}));
        testing::ScriptedMessages messages;
        messages.expect("Reset Axis Definisions ?", platform::Msg::YesNo | Question,
                        platform::Msg::Yes);
        // The first attempt went through the menu action; this one uses the toolbar, so both ways
        // to paste are covered.
        w.toolbarClick("paste");
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - Pasted Plot (70x50)"));
        QVERIFY(w.document().ImageFromClipboard());
        QVERIFY(!w.document().ImageFromFile());
        // The caption says "Pasted Plot", but the document name is untitled.dat. The image save
        // dialog below puts its own extension on that name and offers untitled.tif.
        QCOMPARE(w.document().DocName(), QStringLiteral("untitled.dat"));
        QVERIFY(!w.document().calibration().AxisDefined[0]);

        testing::ScriptedFileDialogs files;
        files.cancel();
        w.saveImageAs();
        QCOMPARE(files.requests().first().fileName, QStringLiteral("untitled.tif"));
        QCOMPARE(files.requests().first().filterIndex, 1);
    }

    // A picture copied by another program comes encoded; one as large as a page scanned at
    // 600 dpi is taken as a file of that size would be, and data that decodes to nothing is no
    // bitmap.
    void pasteOfAnEncodedPicture_data() {
        // An empty message stands for a paste that succeeds, and an invalid QSize for one that
        // shows nothing.
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QSize>("shown");
        // A4 is 210 x 297 mm, which at 600 dots an inch gives about 4960 x 7016. At 4 bytes a
        // pixel that is 139,197,440 bytes once decoded, though the encoded data of an almost white
        // page is small.
        QImage page(4960, 7016, QImage::Format_RGB32);
        page.fill(Qt::white);
        // One black pixel on the white page lets the test tell a decoded picture from a blank
        // surface of the right size.
        page.setPixel(10, 10, qRgb(0, 0, 0));
        QByteArray encoded;
        QBuffer device(&encoded);
        device.open(QIODevice::WriteOnly);
        QVERIFY(page.save(&device, "PNG"));
        QTest::newRow("A4 page at 600 dpi") << encoded << QString() << QSize(4960, 7016);
        QTest::newRow("no picture in the data")
            << QByteArray("\x89PNG\r\n\x1a\n-cut-") << "No Bitmap in Clipboard" << QSize();
        QTest::newRow("too large")
            << testing::fileClaiming("png", 60000, 60000)
            << "Image too large (60000 x 60000 pixels; at most 32767 pixels on a side)" << QSize();
    }
    void pasteOfAnEncodedPicture() {
        QFETCH(QByteArray, png);
        QFETCH(QString, message);
        QFETCH(QSize, shown);
        Graphize w;
        w.startUp();
        auto* mime = new QMimeData;
        // Offers just the encoded bytes and no ready QImage, so the paste has to decode them
        // itself.
        mime->setData("image/png", png);
        // The clipboard takes ownership of the mime data, which is why nothing here deletes it.
        QApplication::clipboard()->setMimeData(mime);
        testing::ScriptedMessages messages;
        // Having no bitmap is mere information, while a picture that is there but too large is an
        // error, so the icon follows from the text.
        if (!message.isEmpty())
            messages.expect(message,
                            message.startsWith("No Bitmap") ? platform::Msg::Information
                                                            : platform::Msg::Critical,
                            platform::Msg::Ok);
        w.findChild<QAction*>("MNU_EDIT_Paste")->trigger();
        QVERIFY(messages.allShown());
        // A default QSize is -1 x -1 and not valid, so the two failing rows expect that no picture
        // came from the clipboard.
        QCOMPARE(w.document().ImageFromClipboard(), shown.isValid());
        if (shown.isValid()) {
            QCOMPARE(w.plot()->size(), shown);
            QCOMPARE(w.plot()->surface().pixel(10, 10), qRgb(0, 0, 0));
        } else {
            QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro"));
        }
    }

    // Ctrl+V looks at the clipboard when pressed, whatever it held when the Edit menu was last
    // open.
    void ctrlVPastesWhatTheClipboardHoldsNow() {
        // The order matters: the menu is opened while the clipboard holds text, and the picture
        // arrives after it has closed, so the greyed state is out of date when the key is pressed.
        Graphize w;
        w.startUp();
        w.show();
        w.activateWindow();
        // Shortcuts go to the active window, so the key press further down would be lost if it
        // came before activation.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QApplication::clipboard()->setText("no picture here");
        auto* edit = w.findChild<QMenu*>("MNU_Edit");
        // popup returns at once, unlike exec, so the test can look at the action while the menu is
        // open.
        edit->popup(QPoint(0, 0));
        QVERIFY(!w.findChild<QAction*>("MNU_EDIT_Paste")->isEnabled()); // greyed while open
        edit->hide();
        QApplication::clipboard()->setImage(twoColourImage({70, 50}));
        // The shortcut of a disabled QAction does not fire. The paste works only if the state left
        // by the menu no longer holds when the key arrives.
        QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - Pasted Plot (70x50)"));
    }

    void failedImageSaveReports() {
        QTemporaryDir dir;
        Graphize w;
        w.startUp();
        QApplication::clipboard()->setImage(twoColourImage({20, 20}));
        w.PasteImage();
        testing::ScriptedFileDialogs files;
        // Neither folder exists inside the new temporary one, so the file cannot be created. Just
        // the start of the message is compared, as the reason follows on the next line.
        files.choose(dir.filePath("missing/folder/x.bmp"));
        testing::ScriptedMessages messages;
        messages.expectStartingWith("Error while saving Image\r\n", platform::Msg::Critical,
                                    platform::Msg::Ok);
        w.saveImageAs();
        QVERIFY(messages.allShown());
        // The panel stays empty; above all, it must not say that the image was saved.
        QCOMPARE(w.statusPanel("status")->text(), QString());
    }

    // A picture the machine has no memory for is reported with the advice to make it smaller,
    // whether it comes from a file or from the clipboard; nothing is shown instead.
    void pictureWithoutMemoryAsksToReduceItsSize_data() {
        // The first column is the object name of the action to trigger. Opening puts the file name
        // in front of the message, and pasting has no file to name.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("open") << "MNU_FileOpen"
                              << "Error opening file big.png: Not enough memory for an image of 40 "
                                 "x 30 pixels\r\nTry to reduce image size.";
        QTest::newRow("paste") << "MNU_EDIT_Paste"
                               << "Not enough memory for an image of 40 x 30 pixels\r\nTry to "
                                  "reduce image size.";
    }
    void pictureWithoutMemoryAsksToReduceItsSize() {
        QFETCH(QString, command);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = writeImage(dir, "big.png", twoColourImage({40, 30}));
        // The picture is on the clipboard for both rows, but the file dialog is scripted just for
        // opening, as pasting shows none.
        QApplication::clipboard()->setImage(twoColourImage({40, 30}));
        Graphize w;
        w.startUp();
        testing::ScriptedFileDialogs files;
        if (command == "MNU_FileOpen")
            files.choose(path);
        testing::ScriptedMessages messages;
        messages.expect(message, platform::Msg::Critical, platform::Msg::Ok);
        {
            // A picture of 40 x 30 at 4 bytes a pixel needs 4800 bytes, and the limit of 4799 is
            // one short. It covers just the command: the file, the clipboard and the window are
            // ready before it begins.
            imaging::ScopedPictureMemoryLimit limit(40 * 30 * 4 - 1);
            w.findChild<QAction*>(command)->trigger();
        }
        QVERIFY(messages.allShown());
        // Both the document and the surface must be without a picture, so a half-made one is not
        // left behind.
        QVERIFY(!w.document().imageShown());
        QVERIFY(!w.plot()->surface().hasImage());
        QCOMPARE(w.statusPanel("status")->text(), QStringLiteral(" "));
    }

    // "All Images" lists every extension the imaging buffer reads, and no dialog label shows
    // its patterns twice.
    void fileDialogFiltersShowEveryImageOnce() {
        // Runs through the open, image save and points save dialogs first and examines their three
        // recorded filters afterwards.
        QTemporaryDir dir;
        Graphize w;
        w.startUp();
        testing::ScriptedFileDialogs files;
        files.choose(writeImage(dir, "shown.bmp", twoColourImage({8, 6})));
        w.findChild<QAction*>("MNU_FileOpen")->trigger();
        files.cancel();
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        files.cancel();
        testing::ScriptedMessages messages;
        messages.expectInput("Enter file title line (press Enter to Skip)", QString());
        w.SavePoints();
        QCOMPARE(files.requests().size(), 3);

        const QStringList open = platform::toNameFilters(files.requests().first().filter);
        QVERIFY(open.first().startsWith("All Images ("));
        // Takes what follows the first parenthesis, drops the closing one and splits at the
        // blanks: "All Images (*.bmp *.png)" becomes "*.bmp" and "*.png".
        const QStringList patterns =
            open.first().section('(', 1).chopped(1).split(' ', Qt::SkipEmptyParts);
        for (const char* extension :
             {"bmp", "dib", "pcx", "tif", "tiff", "tga", "gif", "jpg", "jpeg", "png"}) {
            const QString name = QStringLiteral("plot.") + QLatin1String(extension);
            // The extension has to be one the buffer really reads, so a picture is written and
            // loaded under it before its pattern is looked up.
            ImagingBuffer read;
            read.setFileName(writeImage(dir, name, twoColourImage({8, 6})));
            read.load();
            QCOMPARE(read.picture().size(), QSize(8, 6));
            const bool listed =
                std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
                    // The wildcard must match the whole name, so "*.tif" does not cover plot.tiff
                    // and each spelling needs a pattern of its own.
                    return QRegularExpression::fromWildcard(p, Qt::CaseInsensitive)
                        .match(name)
                        .hasMatch();
                });
            QVERIFY2(listed, qPrintable(name + " is not in " + open.first()));
        }
        // The loop writes no PDF, so its pattern is looked up directly. The next check wants its
        // own entry in the list exactly once.
        QVERIFY2(patterns.contains("*.pdf"), qPrintable(open.first()));
        QCOMPARE(open.count("PDF Files (*.pdf)"), 1);
        // A label with its patterns written twice would have two opening parentheses, as in "BMP
        // (*.bmp) (*.bmp)".
        for (const platform::FileDialogRequest& request : files.requests())
            for (const QString& filter : platform::toNameFilters(request.filter))
                QVERIFY2(filter.count('(') == 1 && filter.endsWith(')'), qPrintable(filter));
    }

    // A writable file in a read-only folder cannot be replaced safely: the message says why.
    void savingIntoAReadOnlyFolderNamesTheFolder() {
        QTemporaryDir dir;
        const QString locked = dir.filePath("locked");
        QVERIFY(QDir().mkpath(locked));
        const QString target = writeImage(dir, "locked/kept.png", twoColourImage({8, 6}));
        const QByteArray old = testing::fileBytes(target);
        const QFile::Permissions everyone =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
        // The file itself may be written by everyone, so a refusal can come only from the folder
        // around it.
        QVERIFY(QFile::setPermissions(target, everyone));
        // A QTemporaryDir is open to its owner alone. The execute bit for others lets a different
        // user pass through it to the locked folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ExeOther));
        // Without a write bit no file can be created, renamed or removed in this folder, though
        // kept.png can still be opened for writing.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
        Graphize w;
        w.startUp();
        QApplication::clipboard()->setImage(twoColourImage({20, 20}));
        w.PasteImage();
        {
            testing::ScriptedFileDialogs files;
            files.choose(target);
            testing::ScriptedMessages messages;
            messages.expect("Error while saving Image\r\nkept.png: The folder " +
                                QDir::toNativeSeparators(locked) +
                                " is read-only: save the file in another folder.",
                            platform::Msg::Critical, platform::Msg::Ok);
            // Permission bits do not hold back root, so the save runs under this guard. It ends
            // with the block, before the permissions are changed back.
            testing::UnprivilegedFiles asUser;
            w.saveImageAs();
            QVERIFY(messages.allShown());
        }
        // Gives the write bit back before the last checks: a failing check leaves the test at
        // once, and QTemporaryDir could not remove kept.png from a locked folder.
        QVERIFY(
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(testing::fileBytes(target), old);
        // Hidden files are listed too, so a temporary file left over from the attempt would be
        // noticed even if its name began with a dot.
        QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.png"});
    }
};

GRAPHIZE_TEST_MAIN(ImageCommandsTest)
#include "test_image_commands.moc"
