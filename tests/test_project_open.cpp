// Opening a project is all or nothing, through the real window: a project whose picture cannot
// be read, or whose calibration the axis frame would refuse, is refused with a message naming
// it, and the window keeps its picture, its points and its calibration. A project that opens
// puts back the Keep Picture in Project tick and the black-and-white answer, and a picture found
// in its new place is a change to save.
#include "app/graphize.h"
#include "image/pdf_page_dialog.h"
#include "platform/message_box.h"
#include "support/pdf_fixtures.h"
#include "support/kept_work.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

using testing::BlackWhiteQuestion;
using testing::writeFile;

// Spliced into the project text as it stands. The path has no folder in it, so the picture is
// looked for beside the project file, where the test writes other.png.
const QByteArray ValidImage = R"({"name": "other.png", "path": "other.png"})";
// Origin, X axis point and Y axis point, in that order. The rows below edit this text with
// replace(), so its spacing matters: a search that no longer matches changes nothing and leaves
// the row valid. The opening bracket matters too, as it keeps "[20, 140]" from matching inside
// "[220, 140]".
const QByteArray ValidPoints = R"([{"pixel": [20, 140], "value": [1, 2], "defined": true},
    {"pixel": [220, 140], "value": [10, 2], "defined": true},
    {"pixel": [20, 20], "value": [1, 5], "defined": true}])";

// A project naming the picture and calibration given, with one curve of one point.
QByteArray projectText(const QByteArray& image, const QByteArray& points, bool xLog = false,
                       bool yLog = false) {
    // The two fragments go in without escaping, so each must be complete JSON. The one curve holds
    // (7, 8), a point the window never captures itself, so finding it later proves the project was
    // read.
    return R"({"format": "Graphize-Pro project", "version": 1, "image": )" + image +
           R"(, "calibration": {"points": )" + points + R"(, "xLog": )" +
           (xLog ? "true" : "false") + R"(, "yLog": )" + (yLog ? "true" : "false") +
           R"(}, "curves": [{"name": "Curve 1", "points": [[7, 8]], "list": [[7, 8]],
           "listHolds": "data"}], "blockers": [],
           "tracer": {"xRange": 2, "yRange": 4, "above": false, "center": true, "below": false}})";
}

// What the window shows of its work.
struct Work {
    // The defaulted comparison below goes through all the fields, so one added here is checked
    // wherever two snapshots are compared.
    QString docName;
    QString title;
    // QImage equality looks at size, format and pixels, not at identity: a picture loaded anew
    // with the same content counts as equal.
    QImage picture;
    QList<QPointF> points;
    Calibration calibration;
    bool operator==(const Work&) const = default;
};

// Fills the fields by position, so the order here must follow that in Work. The results are
// copies, so a snapshot stays as it was while the window goes on changing.
Work workOf(Graphize& w) {
    return {w.document().DocName(), w.windowTitle(), w.imagingBuffer().picture(),
            testing::capturedPoints(w), w.document().calibration()};
}

// Looks the entry up by object name in the window passed, so it serves several windows in one
// test. findChild gives null when no action has that name.
QAction* keepPicture(Graphize& w) {
    return w.findChild<QAction*>(u"MNU_FileKeepPicture"_s);
}

constexpr int QuestionStyle = platform::Msg::YesNo | platform::Msg::Question;

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test makes its own temporary folder and windows, so none depends on
// what another left behind.
class ProjectOpenTest : public QObject {
    Q_OBJECT
private slots:
    // The first row is the control: it shows that the unchanged text opens, so a later row is
    // refused for the value it alters and not for something wrong in the common part.
    void aRefusedProjectLeavesTheWindowsWork_data() {
        // Each row must give its values in this order and with these types, and the test fetches
        // them by these names.
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QByteArray>("points");
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<bool>("yLog");
        // The message's start and a part of it naming the value; empty when the project opens.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("naming");

        // Only the fixed start of the message. The detail that follows it is checked through the
        // naming column.
        const QString picture = u"The picture of the project bad.gpro cannot be opened:\r\n"_s;
        const QString calibration =
            u"The calibration of the project bad.gpro cannot be restored: "_s;
        QTest::newRow("valid, opens")
            << ValidImage << ValidPoints << false << false << QString() << QString();
        // Refused by the path check already: a link leading out of the project's folder.
        QTest::newRow("link to /dev/zero")
            << QByteArray(R"({"path": "zero.png"})") << ValidPoints << false << false
            << u"The project file bad.gpro is damaged: the image path "_s << u"zero.png"_s;
        // The name exists and stays inside the project's folder, so unlike the link it gets past
        // the path check. The refusal therefore comes with the message about the picture, not the
        // one about a damaged file.
        QTest::newRow("folder") << QByteArray(R"({"path": "folder.png"})") << ValidPoints << false
                                << false << picture << u"folder.png"_s;
        // A text file under a picture's name: the suffix promises an image and the content does
        // not hold one.
        QTest::newRow("not an image") << QByteArray(R"({"path": "notes.png"})") << ValidPoints
                                      << false << false << picture << u"notes.png"_s;
        // The document itself is readable, and its page 2 opens in a later test. The message has
        // to name the page, since the file is not what is wrong.
        QTest::newRow("PDF page out of range")
            << QByteArray(R"({"path": "paper.pdf", "pdfPage": 5, "pdfDpi": 150})") << ValidPoints
            << false << false << picture << u"page 5"_s;
        // The whole message is given here, picture name included, so nothing is left for the
        // naming column.
        QTest::newRow("neither path nor pixels")
            << QByteArray(R"({"name": "other.png"})") << ValidPoints << false << false
            << u"The project bad.gpro cannot be opened: its picture other.png is in it neither "
               "as a file's path nor as pixels."_s
            << QString();
        // The origin's value becomes (0, 2). On a linear axis 0 is an ordinary value, but with
        // xLog set it has no logarithm.
        QTest::newRow("log X, origin 0")
            << ValidImage
            << QByteArray(ValidPoints).replace("[1, 2]", "[0, 2]").replace("[10, 2]", "[10, 0]")
            << true << false << calibration << u"origin's X value 0 is not above 0"_s;
        // The origin's value becomes (1, -1) and only yLog is set, so the message must blame Y and
        // leave X alone.
        QTest::newRow("log Y, origin -1")
            << ValidImage << QByteArray(ValidPoints).replace("[1, 2]", "[1, -1]") << false << true
            << calibration << u"origin's Y value -1 is not above 0"_s;
        // JSON has no number for NaN, so the value is given as the string "NaN". The refusal has
        // to come from the calibration check, with the point and the coordinate named.
        QTest::newRow("NaN") << ValidImage
                             << QByteArray(ValidPoints).replace("[1, 2]", R"(["NaN", 2])") << false
                             << false << calibration << u"X value of the origin is NaN"_s;
        // Here the second point is altered, not the origin, and the message must keep the minus
        // sign.
        QTest::newRow("Infinity")
            << ValidImage << QByteArray(ValidPoints).replace("[10, 2]", R"(["-Infinity", 2])")
            << false << false << calibration << u"X value of the X axis point is -Infinity"_s;
        // Origin (20, 140) and X axis point (20, 100) are different pixels, but their columns are
        // 20 - 20 = 0 apart, which leaves no width to spread the X values over.
        QTest::newRow("X axis point in the origin's column")
            << ValidImage << QByteArray(ValidPoints).replace("[220, 140]", "[20, 100]") << false
            << false << calibration
            << u"X axis point (20, 100) lies in the origin's pixel column"_s;
        // The same for the other axis: both points lie in row 140, so there is no height to spread
        // the Y values over.
        QTest::newRow("Y axis point in the origin's row")
            << ValidImage << QByteArray(ValidPoints).replace("[20, 20]", "[90, 140]") << false
            << false << calibration << u"Y axis point (90, 140) lies in the origin's pixel row"_s;
        // Each coordinate fits a signed 16-bit integer, but the distance between them, 32767 +
        // 32768 = 65535, does not.
        QTest::newRow("pixels at -32768 and 32767")
            << ValidImage
            << QByteArray(ValidPoints)
                   .replace("[20, 140]", "[-32768, 140]")
                   .replace("[220, 140]", "[32767, 140]")
            << false << false << calibration << u"(32767, 140)"_s;
        // Only the flag of the X axis point changes, its pixel and value stay. This gives a state
        // with the third point recorded and the second missing.
        QTest::newRow("Y axis point without the X axis point")
            << ValidImage
            << QByteArray(ValidPoints)
                   .replace(R"([10, 2], "defined": true)", R"([10, 2], "defined": false)")
            << false << false << calibration
            << u"the Y axis point is recorded but the X axis point is not"_s;
    }

    // Gives the window a picture, a calibration and points of its own before it opens the row's
    // project, so that a refusal has something to lose. The files the rows name are all made each
    // time, whichever of them the row uses.
    void aRefusedProjectLeavesTheWindowsWork() {
        QFETCH(QByteArray, image);
        QFETCH(QByteArray, points);
        QFETCH(bool, xLog);
        QFETCH(bool, yLog);
        QFETCH(QString, message);
        QFETCH(QString, naming);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QVERIFY(testing::axesImage().save(dir.filePath(u"plot.png"_s)));
        // Reduced to two colours beforehand, because a colour plot brings up the black-and-white
        // question on opening, and the row that opens expects no message but the one about saving
        // points.
        QVERIFY(testing::colourPlot()
                    .convertToFormat(QImage::Format_Mono)
                    .save(dir.filePath(u"other.png"_s)));
        // /dev/zero never comes to an end when read, so a project that followed the link would
        // hang instead of failing. The target needs a system that has this device.
        QVERIFY(QFile::link(u"/dev/zero"_s, dir.filePath(u"zero.png"_s)));
        QVERIFY(folder.mkdir(u"folder.png"_s));
        QVERIFY(writeFile(dir.filePath(u"notes.png"_s), "not a picture\n"));
        QVERIFY(testing::writePlotPdf(dir.filePath(u"paper.pdf"_s), testing::PdfPlot()));
        const QString project = dir.filePath(u"bad.gpro"_s);
        QVERIFY(writeFile(project, projectText(image, points, xLog, yLog)));

        Graphize w;
        w.startUp();
        w.OpenImageFile(dir.filePath(u"plot.png"_s));
        // Each axis point is its X text, its Y text and its pixel, with an empty text for the
        // value that point does not set. For Y, 50 units over rows 130 to 30 make 2 pixels a unit.
        testing::calibrateByClicks(w, {u"0"_s, u"0"_s, {30, 130}}, {u"100"_s, u""_s, {200, 130}},
                                   {u""_s, u"50"_s, {30, 30}});
        // Values that differ from the project's (7, 8), so points taken over from a refused
        // project would show.
        testing::capturePoints(w, {{1.5, 2.5}, {3, 4}});
        // Taken after the last change made by the test and before the project is touched. Any
        // later difference comes from opening it.
        const Work before = workOf(w);
        {
            testing::ScriptedMessages messages;
            // The window holds two unsaved points, so a project that opens first asks about them,
            // and No lets them go. For a refused project only the refusal is expected, with no
            // question before it.
            if (!message.isEmpty())
                messages.expectStartingWith(message, platform::Msg::Critical, platform::Msg::Ok);
            else
                messages.expect(u"Do you want to save graphized points ?"_s,
                                platform::Msg::YesNoCancel | platform::Msg::Question,
                                platform::Msg::No);
            w.openProject(project);
            QVERIFY(messages.allShown());
            // The script matched how the message starts. The value at fault stands further on, so
            // it is looked for in the text that was shown, and that text is printed if the search
            // fails.
            if (!naming.isEmpty())
                QVERIFY2(messages.shown().last().text.contains(naming),
                         qPrintable(messages.shown().last().text));
        }
        // The control row: the project's picture name and point have replaced the window's own. It
        // returns here because the checks below hold only for a refusal.
        if (message.isEmpty()) {
            QCOMPARE(w.document().DocName(), u"other.png"_s);
            QCOMPARE(testing::capturedPoints(w), QList<QPointF>({{7, 8}}));
            QVERIFY(w.document().calibration().complete());
            QCOMPARE(w.projectPath(), project);
            return;
        }
        QVERIFY(workOf(w) == before);
        // The button's state is not part of Work, so a refusal that disabled it would slip past
        // the comparison above.
        QVERIFY(w.toolbarButton(u"graphize"_s)->isEnabled());
        // If a refused project became the window's project, the next save would write over that
        // file without asking for a name.
        QVERIFY(w.projectPath().isEmpty());
        // Saved now, the project names the picture the window shows.
        testing::ScriptedFileDialogs files;
        // With no project open, saveProject(false) asks for a file name, and this is the answer.
        files.choose(dir.filePath(u"saved.gpro"_s));
        QVERIFY(w.saveProject(false));
        QVERIFY(testing::readAll(dir.filePath(u"saved.gpro"_s)).contains(R"("path": "plot.png")"));
    }

    // A project saved while no picture was shown opens as it was: without a picture, not over
    // the one the window shows.
    void aProjectWithoutAPictureOpensWithoutOne() {
        QTemporaryDir dir;
        const QString project = dir.filePath(u"points.gpro"_s);
        {
            // In a block of its own, so that the window that saved is gone before the other one
            // opens the file.
            Graphize saved;
            saved.startUp();
            testing::capturePoints(saved, {{7, 8}});
            testing::ScriptedFileDialogs files;
            files.choose(project);
            QVERIFY(saved.saveProject(false));
        }
        Graphize w;
        w.startUp();
        // Read before any picture is opened, as the caption the window must come back to.
        const QString startCaption = w.windowTitle();
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(testing::axesImage().save(image));
        w.OpenImageFile(image);
        // Makes sure there is a picture to take away. Without it the checks after opening would
        // pass on an empty window.
        QVERIFY(w.imageShown());
        w.openProject(project);
        // The picture has to go from every place that shows it: the flag, the buffer, the caption,
        // the document's name and the axis button, which has nothing to work on without a picture.
        QVERIFY(!w.imageShown());
        QVERIFY(w.imagingBuffer().isNull());
        QCOMPARE(w.windowTitle(), startCaption);
        QVERIFY(w.document().DocName().isEmpty());
        QVERIFY(!w.toolbarButton(u"axisdef"_s)->isEnabled());
        QCOMPARE(testing::capturedPoints(w), QList<QPointF>({{7, 8}}));
        QCOMPARE(w.projectPath(), project);
    }

    // A PDF page kept inside the project keeps its page in the caption, also saved again.
    void aPdfPageKeptInsideKeepsItsPage() {
        QTemporaryDir dir;
        const QString document = dir.filePath(u"paper.pdf"_s);
        QVERIFY(testing::writePlotPdf(document, testing::PdfPlot()));
        // Answers in place of the page dialog with page 2 at 150 dpi, for as long as this object
        // lives.
        const ScopedPdfPageResponder pages([](const PdfPageRequest&) {
            return std::optional<PdfPageChoice>({2, 150});
        });
        const QString project = dir.filePath(u"paper.gpro"_s);
        Graphize saved;
        saved.startUp();
        saved.OpenImageFile(document);
        const QString caption = u"Graphize-Pro - paper.pdf, page 2 (900x650)"_s;
        QCOMPARE(saved.windowTitle(), caption);
        keepPicture(saved)->setChecked(true);
        testing::ScriptedFileDialogs files;
        files.choose(project);
        QVERIFY(saved.saveProject(false));
        // With the document gone, the picture can only come from the pixels in the project.
        QVERIFY(QFile::remove(document));
        // The first round saves the project again after opening it, and the second opens what that
        // save wrote. A page number read but not written back would show only in the second round.
        for (int open = 0; open < 2; ++open) {
            Graphize opened;
            opened.startUp();
            opened.openProject(project);
            QCOMPARE(opened.windowTitle(), caption);
            QCOMPARE(opened.imagingBuffer().picture(), saved.imagingBuffer().picture());
            QVERIFY(opened.saveProject(false));
        }
        // A picture shown next names no page.
        Graphize w;
        w.startUp();
        w.openProject(project);
        // The window has just opened page 2. Setting the buffer and calling LoadImage shows
        // another picture, which must clear the page from the caption and from the state.
        w.imagingBuffer().setPicture(testing::axesImage());
        w.LoadImage(u"Pasted Plot"_s);
        QCOMPARE(w.windowTitle(), u"Graphize-Pro - Pasted Plot (240x160)"_s);
        QCOMPARE(w.state().PdfPage, 0);
    }

    // A picture that moved and whose new place the user does not give: nothing is opened.
    void aMovedPictureNotFoundAgainOpensNothing() {
        QTemporaryDir dir;
        QVERIFY(testing::axesImage().save(dir.filePath(u"plot.png"_s)));
        const QString project = dir.filePath(u"bad.gpro"_s);
        // No gone.png is ever written, so the project is sound in all but its picture.
        QVERIFY(writeFile(project, projectText(R"({"path": "gone.png"})", ValidPoints)));
        Graphize w;
        w.startUp();
        w.OpenImageFile(dir.filePath(u"plot.png"_s));
        testing::capturePoints(w, {{1.5, 2.5}});
        const Work before = workOf(w);
        testing::ScriptedMessages messages;
        messages.expect(u"The picture gone.png of the project is not where it was. Choose where "
                        "it is now."_s,
                        platform::Msg::Exclamation, platform::Msg::Ok);
        testing::ScriptedFileDialogs files;
        files.cancel();
        w.openProject(project);
        QVERIFY(messages.allShown());
        // Exactly one request: cancelling ends the opening instead of asking again.
        QCOMPARE(files.requests().size(), 1);
        QVERIFY(workOf(w) == before);
        QVERIFY(w.projectPath().isEmpty());
    }

    // The picture found in its new place is a change: closing asks to save it, and the saved
    // project names the new place, so the next open asks nothing.
    void aPictureFoundAgainIsAChangeToSave() {
        QTemporaryDir dir;
        const QString project = dir.filePath(u"work.gpro"_s);
        QVERIFY(testing::axesImage().save(dir.filePath(u"moved.png"_s)));
        // The project names plot.png while the folder holds only moved.png.
        QVERIFY(writeFile(project, projectText(R"({"path": "plot.png"})", ValidPoints)));
        Graphize w;
        w.startUp();
        {
            testing::ScriptedMessages messages;
            messages.expectStartingWith(u"The picture plot.png of the project is not where it "
                                        "was."_s,
                                        platform::Msg::Exclamation, platform::Msg::Ok);
            testing::ScriptedFileDialogs files;
            files.choose(dir.filePath(u"moved.png"_s));
            w.openProject(project);
            QVERIFY(messages.allShown());
        }
        // The project counts as open under its own path, so the save on closing needs no file
        // name.
        QCOMPARE(w.projectPath(), project);
        QVERIFY(testing::closesSavingTheProject(w, u"work.gpro"_s));
        Graphize reopened;
        reopened.startUp();
        // Nothing is expected of these two. They record what the window shows, and the checks
        // below want both empty.
        testing::ScriptedMessages none;
        testing::ScriptedFileDialogs noDialog;
        reopened.openProject(project);
        QVERIFY(none.shown().isEmpty());
        QVERIFY(noDialog.requests().isEmpty());
        QCOMPARE(reopened.document().DocName(), u"moved.png"_s);
    }

    // The Keep Picture in Project tick and the answer to the black-and-white question travel
    // with the project: opening it again ticks the entry and asks no more.
    void theKeepTickAndTheBlackAndWhiteAnswerComeBack_data() {
        // Two ways of keeping the picture times two answers make the four rows, since the stored
        // answer must work for pixels inside the project and for a file read again.
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("answer");
        QTest::newRow("kept inside, reduced") << true << int(platform::Msg::Yes);
        QTest::newRow("kept inside, in colour") << true << int(platform::Msg::No);
        QTest::newRow("file, reduced") << false << int(platform::Msg::Yes);
        QTest::newRow("file, in colour") << false << int(platform::Msg::No);
    }
    void theKeepTickAndTheBlackAndWhiteAnswerComeBack() {
        QFETCH(bool, keep);
        QFETCH(int, answer);
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        // Must be in colour, as a black-and-white picture would not raise the question.
        QVERIFY(testing::colourPlot().save(image));
        const QString project = dir.filePath(u"work.gpro"_s);
        Graphize saved;
        saved.startUp();
        {
            testing::ScriptedMessages messages;
            messages.expect(BlackWhiteQuestion, testing::ColourQuestionStyle, answer);
            saved.OpenImageFile(image);
            QVERIFY(messages.allShown());
        }
        testing::capturePoints(saved, {{1, 2}});
        keepPicture(saved)->setChecked(keep);
        {
            testing::ScriptedFileDialogs files;
            files.choose(project);
            QVERIFY(saved.saveProject(false));
        }
        // Two rounds, because each one saves the project again: the second shows that the tick and
        // the answer survive being opened and rewritten.
        for (int open = 0; open < 2; ++open) {
            Graphize opened;
            opened.startUp();
            testing::ScriptedMessages none;
            opened.openProject(project);
            QVERIFY(none.shown().isEmpty());
            QCOMPARE(keepPicture(opened)->isChecked(), keep);
            // Equality with the saving window's picture shows that the answer was applied, not
            // only that the question stayed away.
            QCOMPARE(opened.imagingBuffer().picture(), saved.imagingBuffer().picture());
            QCOMPARE(opened.projectPath(), project);
            // Saved again, the project still holds the answer.
            QVERIFY(opened.saveProject(false));
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output is included below it, where
// the class is already known.
GRAPHIZE_TEST_MAIN(ProjectOpenTest)
#include "test_project_open.moc"
