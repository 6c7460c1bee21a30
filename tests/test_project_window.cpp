// Project files through the real window: Save Project As... then Open Project... in a fresh
// window gives back the picture, the points, the list and the tracer controls; a picture that
// moved is asked for; a damaged project is refused and the window keeps its work; the close
// question asks about unsaved project changes only.
#include "app/graphize.h"
#include "data/curve_selector.h"
#include "image/pdf_page_dialog.h"
#include "image/plot_widget.h"
#include "platform/local_file_name.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "support/pdf_fixtures.h"
#include "support/picture_files.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// Lets Qt's meta-type system hold an AxisPoint, as the test table stores lists of them in a
// column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(testing::AxisPoint)

namespace {

// Stops the whole run when the name is unknown, so callers can use the result without checking it,
// and a renamed entry is reported by name.
QAction* entry(Graphize& w, const char* name) {
    QAction* a = w.findChild<QAction*>(QLatin1String(name));
    if (a == nullptr)
        qFatal("no menu entry %s", name);
    return a;
}

// Adds a black stroke of 100 pixels, columns 40 to 139 in row 80, to the plain axes, so that the
// picture has something in it besides them.
QImage plotImage() {
    QImage image = testing::axesImage();
    for (int x = 40; x < 140; ++x)
        image.setPixel(x, 80, qRgb(0, 0, 0));
    return image;
}

// A window showing the plot file at imagePath, with captured points sorted in the list and the
// tracer controls changed.
void prepare(Graphize& w, const QString& imagePath) {
    // The values test how numbers are written: 1/3 has no exact binary form and 7e-20 is lost when
    // rounded to a few decimals. The X values 5.5, 1/3, 3 are captured out of order, so the sorted
    // list cannot pass for a copy of the points.
    w.startUp();
    w.OpenImageFile(imagePath);
    testing::capturePoints(w, {{5.5f, -1.25f}, {1.0f / 3, 7e-20f}, {3, 2}});
    entry(w, "MNU_DATA_SORT_Asc")->trigger();
    // Moves one tracer control from where the test found it, so that its return from the project
    // can be seen.
    w.findChild<QCheckBox*>("CHK_Above")->setChecked(true);
}

// File > Save Project As... answered with the given file name.
void saveAsThroughTheMenu(Graphize& w, const QString& project) {
    // The scripted answer must be in place before the entry is triggered, as the dialog opens
    // during trigger().
    testing::ScriptedFileDialogs files;
    files.choose(project);
    entry(w, "MNU_FileSaveProjectAs")->trigger();
}

// Save Project, the file dialog answered with the given name.
bool saveInto(Graphize& w, const QString& project) {
    // For a window that has no project yet: only then does saveProject(false) ask for the name
    // scripted here.
    testing::ScriptedFileDialogs files;
    files.choose(project);
    return w.saveProject(false);
}

// True only when all the bytes were written. The file is closed on return, so the window that
// opens it next finds it complete.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sends the close event straight to the window and reads the verdict. A close event starts out
// accepted, so a false result means the window turned it down. The window object lives on, so a
// test can close it again or read its work afterwards.
bool closes(Graphize& w) {
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    return close.isAccepted();
}

} // namespace

// The usual course is that one window does the work and saves it, then a second, fresh window
// opens the file and is compared with the first. The second window has no other source, so
// whatever matches came through the project.
class ProjectWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aSavedProjectOpensAsItWas() {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(plotImage().save(image));
        const QString project = dir.filePath(u"work.gpro"_s);
        Graphize saved;
        prepare(saved, image);
        {
            // The block ends this script before the opening window gets its own.
            testing::ScriptedFileDialogs files;
            files.choose(project);
            entry(saved, "MNU_FileSaveProjectAs")->trigger();
            QCOMPARE(files.requests().size(), 1);
            QCOMPARE(files.requests().first().title, u"Save Project As..."_s);
            // The suggested name is the picture's, with its suffix replaced: plot.png gives
            // plot.gpro.
            QCOMPARE(files.requests().first().fileName, u"plot.gpro"_s);
        }
        QCOMPARE(saved.projectPath(), project);

        Graphize opened;
        opened.startUp();
        testing::ScriptedFileDialogs files;
        files.choose(project);
        entry(opened, "MNU_FileOpenProject")->trigger();
        QCOMPARE(testing::capturedPoints(opened), testing::capturedPoints(saved));
        QCOMPARE(testing::workingList(opened), testing::workingList(saved));
        // Whether the list holds data is saved beside the list, as the numbers alone do not tell.
        QCOMPARE(opened.document().ListIsData(), saved.document().ListIsData());
        QCOMPARE(opened.document().DocName(), u"plot.png"_s);
        // The picture is known as a file, not as a pasted one, which decides how the next save
        // keeps it.
        QVERIFY(opened.document().ImageFromFile());
        QCOMPARE(opened.plot()->surface().display().size(), plotImage().size());
        QCOMPARE(opened.findChild<QLabel*>("npts")->text(), u"3"_s);
        QVERIFY(opened.findChild<QCheckBox*>("CHK_Above")->isChecked());
        QCOMPARE(opened.projectPath(), project);
        // Nothing changed since: the window closes without a question.
        QVERIFY(closes(opened));
    }

    void theCalibrationAndTheBlockersComeBack_data() {
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<bool>("yLog");
        // Three points a row, in the order the test passes them on: origin, X axis point, Y axis
        // point.
        QTest::addColumn<QList<testing::AxisPoint>>("axes");
        QTest::newRow("linear") << false << false
                                << QList<testing::AxisPoint>{{u"0"_s, u"0"_s, {20, 110}},
                                                             {u"100"_s, u""_s, {150, 110}},
                                                             {u""_s, u"40"_s, {20, 10}}};
        // The X axis climbs 8 pixels over 138, from (22, 108) to (160, 100), so the angle is not
        // zero. Its values fall from 0.1 to 1e-05, four decades downwards, which also tests a log
        // axis that runs backwards.
        QTest::newRow("log X, tilted, short fractions")
            << true << false
            << QList<testing::AxisPoint>{{u"0.1"_s, u"-2.5"_s, {22, 108}},
                                         {u"1e-05"_s, u""_s, {160, 100}},
                                         {u""_s, u"0.3333"_s, {25, 12}}};
        // Three decades over 130 pixels in X and four over 100 pixels in Y, 25 pixels a decade. An
        // axis opened as linear or with X and Y exchanged would read other values.
        QTest::newRow("log-log") << true << true
                                 << QList<testing::AxisPoint>{{u"1"_s, u"10"_s, {20, 110}},
                                                              {u"1000"_s, u""_s, {150, 110}},
                                                              {u""_s, u"100000"_s, {20, 10}}};
    }

    // The axes are recorded again from the project, so the same pointer position reads the
    // same values, and the blockers stand where they stood.
    void theCalibrationAndTheBlockersComeBack() {
        QFETCH(bool, xLog);
        QFETCH(bool, yLog);
        QFETCH(QList<testing::AxisPoint>, axes);
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(plotImage().save(image));
        const QString project = dir.filePath(u"work.gpro"_s);
        Graphize saved;
        prepare(saved, image);
        saved.findChild<QCheckBox*>("CHK_XLog")->setChecked(xLog);
        saved.findChild<QCheckBox*>("CHK_Ylog")->setChecked(yLog);
        testing::calibrateByClicks(saved, axes[0], axes[1], axes[2]);
        // Guards the comparison further down: two incomplete calibrations could be equal as well.
        QVERIFY(saved.document().calibration().complete());
        // Switches the window to placing blockers, so that each of the next two clicks sets one
        // down.
        saved.toolbarButton("blocktest")->trigger();
        testing::clickAt(saved, {60, 40});
        testing::clickAt(saved, {90, 70});
        QCOMPARE(saved.document().blockers().BlockCount, 2);
        saveAsThroughTheMenu(saved, project);

        Graphize opened;
        opened.startUp();
        testing::ScriptedFileDialogs files;
        files.choose(project);
        entry(opened, "MNU_FileOpenProject")->trigger();
        // Whether the origin's Y box once had the focus is not part of the work, only of how
        // the clicks were made.
        Calibration recorded = saved.document().calibration();
        recorded.OriginFocus = opened.document().calibration().OriginFocus;
        QCOMPARE(opened.document().calibration(), recorded);
        QVERIFY(opened.toolbarButton("graphize")->isEnabled());
        // The label is on screen, not in the calibration compared above, so it shows that the axis
        // frame was filled in as well.
        QCOMPARE(opened.findChild<QLabel*>("LBL_Angle")->text(),
                 saved.findChild<QLabel*>("LBL_Angle")->text());
        // Puts 0, 1 and 2 into both names, which gives the six boxes from TXT_XPos(0) to
        // TXT_YPos(2).
        for (int k = 0; k < 3; ++k) {
            for (const char* box : {"TXT_XPos(%1)", "TXT_YPos(%1)"}) {
                const QString name = QString::fromLatin1(box).arg(k);
                const QString text = opened.findChild<QLineEdit*>(name)->text();
                // The texts may be spelled differently, as 1e-05 and 0.00001 are the same value,
                // so the numbers are compared. Whether a box is empty is checked on its own, so
                // that an unset box is not confused with a filled one.
                QCOMPARE(text.isEmpty(), saved.findChild<QLineEdit*>(name)->text().isEmpty());
                QCOMPARE(numbers::val(text),
                         numbers::val(saved.findChild<QLineEdit*>(name)->text()));
            }
        }
        // Both windows get the same button and the same pointer position, so the readings depend
        // only on their calibrations. processEvents() lets queued work finish before the boxes are
        // read.
        for (Graphize* w : {&saved, &opened}) {
            w->toolbarButton("graphize")->trigger();
            testing::moveTo(*w, {111, 57});
            QCoreApplication::processEvents();
        }
        QCOMPARE(opened.findChild<QLineEdit*>("XValue")->text(),
                 saved.findChild<QLineEdit*>("XValue")->text());
        QCOMPARE(opened.findChild<QLineEdit*>("YValue")->text(),
                 saved.findChild<QLineEdit*>("YValue")->text());
        // Two empty boxes would be equal too, so this makes sure that a value was read at all.
        QVERIFY(!opened.findChild<QLineEdit*>("XValue")->text().isEmpty());

        const capture::BlockerList& placed = saved.document().blockers();
        const capture::BlockerList& back = opened.document().blockers();
        QCOMPARE(back.BlockCount, placed.BlockCount);
        // Blockers are counted from 1, so the loop runs up to and including BlockCount.
        for (int i = 1; i <= placed.BlockCount; ++i) {
            QCOMPARE(back.Blockers[std::size_t(i)].X, placed.Blockers[std::size_t(i)].X);
            QCOMPARE(back.Blockers[std::size_t(i)].Y, placed.Blockers[std::size_t(i)].Y);
            QCOMPARE(back.Blockers[std::size_t(i)].Size, placed.Blockers[std::size_t(i)].Size);
        }
        QVERIFY(entry(opened, "MNU_EDIT_ClearBlockers")->isEnabled());
        // Left to the end, when both windows have gone through the same button and pointer move.
        // It covers what is drawn over the picture, the blockers among it.
        QCOMPARE(opened.plot()->surface().display(), saved.plot()->surface().display());
    }

    // A page of a PDF document comes back at its page and resolution, without the page
    // dialog, so that the calibration still fits it.
    void aPdfPageOpensAtItsPageAndResolution() {
        QTemporaryDir dir;
        const QString document = dir.filePath(u"paper.pdf"_s);
        QVERIFY(testing::writePlotPdf(document, testing::PdfPlot()));
        const QString project = dir.filePath(u"paper.gpro"_s);
        // Counts the page questions of both windows, since the one responder answers for either.
        int asked = 0;
        const ScopedPdfPageResponder pages([&](const PdfPageRequest&) {
            ++asked;
            return std::optional<PdfPageChoice>({2, 150});
        });
        Graphize saved;
        prepare(saved, document);
        QCOMPARE(asked, 1);
        saveAsThroughTheMenu(saved, project);

        Graphize opened;
        opened.startUp();
        testing::ScriptedFileDialogs files;
        files.choose(project);
        entry(opened, "MNU_FileOpenProject")->trigger();
        // Still 1 after the second window opened the project: the page and the resolution came
        // from the file.
        QCOMPARE(asked, 1);
        // Resolution counts here, because the same page drawn at another dpi has another size and
        // the recorded axis pixels would no longer fit it.
        QCOMPARE(opened.imagingBuffer().picture(), saved.imagingBuffer().picture());
        // At 150 dpi, 900x650 pixels are a page of 6 by 4 1/3 inches.
        QCOMPARE(opened.windowTitle(), u"Graphize-Pro - paper.pdf, page 2 (900x650)"_s);
        QCOMPARE(testing::capturedPoints(opened), testing::capturedPoints(saved));
        // Reload draws the same page again.
        entry(opened, "MNU_FileReload")->trigger();
        QCOMPARE(opened.imagingBuffer().picture(), saved.imagingBuffer().picture());
    }

    // Three curves with their names, colours and points, the second one current, come back
    // from the project as they were saved.
    void threeCurvesOpenAsTheyWere() {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(plotImage().save(image));
        const QString project = dir.filePath(u"curves.gpro"_s);
        Graphize saved;
        prepare(saved, image);
        // The curves end up with 3, 2 and 4 points, so points given to the wrong curve would show
        // in the counts already.
        for (const auto& [name, points] :
             {std::pair{u"Rising"_s, QList<QPointF>{{1, 2}, {2, 4}}},
              std::pair{u"Falling"_s, QList<QPointF>{{0.1, -3}, {7, 1e-30}, {8, 9}, {9, 8}}}}) {
            testing::ScriptedMessages messages;
            messages.expectInput(u"Name of the new curve:"_s, name);
            // The new curve becomes the current one, so the points captured next go to it. The
            // name has to be scripted beforehand, as the input box opens during trigger().
            entry(saved, "CurveNew")->trigger();
            testing::capturePoints(saved, points);
        }
        // Colour and swap both act on the current curve, here the last one made. That makes it
        // differ from the others in more than its points.
        entry(saved, "CurveColour_5")->trigger();
        entry(saved, "MNU_DATA_SwapXY")->trigger();
        // Picks the second curve, counting from 0, so that the current curve is neither the first
        // nor the one made last.
        saved.findChild<CurveSelector*>()->curveActions()[1]->trigger();
        saveAsThroughTheMenu(saved, project);

        Graphize opened;
        opened.startUp();
        testing::ScriptedFileDialogs files;
        files.choose(project);
        entry(opened, "MNU_FileOpenProject")->trigger();
        const Document& a = saved.document();
        const Document& b = opened.document();
        QCOMPARE(b.curveCount(), 3);
        QCOMPARE(b.currentCurve(), 1);
        // Curves are counted from 0, while the points and list entries inside them are counted
        // from 1, as the inner loops show.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(b.curves().entries[i].name, a.curves().entries[i].name);
            QCOMPARE(b.curves().entries[i].colour, a.curves().entries[i].colour);
            QCOMPARE(b.curveListIsLength(i), a.curveListIsLength(i));
            const PointStore& p = a.curvePoints(i);
            const PointStore& q = b.curvePoints(i);
            QCOMPARE(q.DataCount(), p.DataCount());
            QCOMPARE(q.ListCount(), p.ListCount());
            // Compared with plain equality, because QCOMPARE lets small differences between
            // floating-point numbers pass, and the project has to give back the very same values.
            for (int k = 1; k <= p.DataCount(); ++k)
                QVERIFY(q.DataX()[k] == p.DataX()[k] && q.DataY()[k] == p.DataY()[k]);
            for (int k = 1; k <= p.ListCount(); ++k)
                QVERIFY(q.ListX()[k] == p.ListX()[k] && q.ListY()[k] == p.ListY()[k]);
        }
        // Checked against the palette itself: had the colour never been applied, both windows
        // would still agree with each other.
        QCOMPARE(b.curves().entries[2].colour, curveColour(5));
        QCOMPARE(opened.findChild<CurveSelector*>()->text(), u"Rising"_s);
        // The list of the current curve in its original order. The swap made on the last curve
        // must not have touched it.
        QCOMPARE(testing::workingList(opened), QList<QPointF>({{1, 2}, {2, 4}}));
        QCOMPARE(opened.findChild<QLabel*>("npts")->text(), u"2"_s);
    }

    void aPastedPictureTravelsInsideTheProject() {
        QTemporaryDir dir;
        const QString project = dir.filePath(u"pasted.gpro"_s);
        Graphize saved;
        saved.startUp();
        // Does the work of a paste without the system clipboard: the pixels go into the buffer
        // first, then LoadImage makes the window show them under the given name.
        saved.imagingBuffer().setPicture(plotImage());
        saved.LoadImage(u"Pasted Plot"_s);
        saved.document().setDocName(u"untitled.dat"_s);
        // Marks the picture as coming from the clipboard and leaves the file flag as it is. There
        // is no file to point to, so the project has to carry the pixels.
        saved.document().setImageSource(saved.document().ImageFromFile(), true);
        testing::capturePoints(saved, {{1, 2}});
        QVERIFY(saveInto(saved, project));
        Graphize opened;
        opened.startUp();
        opened.openProject(project);
        QVERIFY(opened.document().ImageFromClipboard());
        // QImage equality also compares the pixel format, and the picture may come back in another
        // one, so it is brought to the format of plotImage() first.
        QCOMPARE(opened.imagingBuffer().picture().convertToFormat(QImage::Format_RGB32),
                 plotImage());
        QCOMPARE(testing::capturedPoints(opened), testing::capturedPoints(saved));
    }

    // File > Keep Picture in Project puts the pixels of a picture file into the project, so it
    // opens without the file.
    void aPictureFileTravelsInsideWhenAsked() {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(plotImage().save(image));
        const QString project = dir.filePath(u"kept.gpro"_s);
        Graphize saved;
        prepare(saved, image);
        QAction* keep = entry(saved, "MNU_FileKeepPicture");
        QVERIFY(keep->isCheckable());
        // Off unless asked for: by default the project names the file and does not hold its
        // pixels.
        QVERIFY(!keep->isChecked());
        keep->setChecked(true);
        QVERIFY(saveInto(saved, project));
        // Removed before opening, so a project that only named the file could not show the
        // picture.
        QVERIFY(QFile::remove(image));
        Graphize opened;
        opened.startUp();
        // Scripts no answer. It is there to show that the window did not ask where the picture is.
        testing::ScriptedFileDialogs noDialog;
        opened.openProject(project);
        QVERIFY(noDialog.requests().isEmpty());
        QCOMPARE(opened.imagingBuffer().picture().convertToFormat(QImage::Format_RGB32),
                 plotImage());
        QCOMPARE(opened.document().DocName(), u"plot.png"_s);
        QCOMPARE(testing::capturedPoints(opened), testing::capturedPoints(saved));
    }

    void aMovedPictureIsAskedFor() {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(plotImage().save(image));
        const QString project = dir.filePath(u"work.gpro"_s);
        Graphize saved;
        prepare(saved, image);
        // One script serves both steps: this answer is used up by the save, and the one added
        // further down answers the search for the picture.
        testing::ScriptedFileDialogs files;
        files.choose(project);
        QVERIFY(saved.saveProject(true));
        const QString moved = dir.filePath(u"moved.png"_s);
        // Renamed, not deleted, so that the same pixels are there to be found under the new name.
        QVERIFY(QFile::rename(image, moved));

        Graphize opened;
        opened.startUp();
        testing::ScriptedMessages messages;
        messages.expect(u"The picture plot.png of the project is not where it was. Choose where it "
                        "is now."_s,
                        platform::Msg::Exclamation, platform::Msg::Ok);
        files.choose(moved);
        opened.openProject(project);
        QVERIFY(messages.allShown());
        // The last request is the one for the picture. Its title tells it from the save dialog
        // recorded before it.
        QCOMPARE(files.requests().last().title, u"Open Image File"_s);
        QCOMPARE(opened.document().DocName(), u"moved.png"_s);
        QCOMPARE(testing::capturedPoints(opened), testing::capturedPoints(saved));
    }

    // An image that failed to open is not the one the project keeps: the window still shows
    // the picture opened before, and that is what the project opens.
    void aPictureThatFailedToOpenIsNotTheProjects() {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(plotImage().save(image));
        const QString damaged = dir.filePath(u"damaged.png"_s);
        // Starts with the first four bytes of the PNG signature and then breaks off, so it looks
        // like a PNG file but cannot be read as one.
        QVERIFY(writeFile(damaged, "\x89PNG but nothing after"));
        Graphize saved;
        prepare(saved, image);
        {
            testing::ScriptedMessages messages;
            messages.expectStartingWith(u"Error opening file "_s, platform::Msg::Critical,
                                        platform::Msg::Ok);
            saved.OpenImageFile(damaged);
            QVERIFY(messages.allShown());
        }
        const QString project = dir.filePath(u"work.gpro"_s);
        // Saved after the failed attempt: if that attempt had already changed the name or the
        // source of the picture, the project would now point to damaged.png.
        QVERIFY(saveInto(saved, project));

        Graphize opened;
        opened.startUp();
        testing::ScriptedMessages noMessage;
        opened.openProject(project);
        QVERIFY(noMessage.shown().isEmpty());
        QCOMPARE(opened.document().DocName(), u"plot.png"_s);
        QCOMPARE(opened.imagingBuffer().picture().convertToFormat(QImage::Format_RGB32),
                 plotImage());
        QCOMPARE(testing::capturedPoints(opened), testing::capturedPoints(saved));
    }

    // A picture of more than 2^25 pixels (here an A4 page at 600 dpi in colour) kept in the
    // project opens again through File > Open Project, as it opens from a file.
    void aLargePictureKeptInTheProjectOpens() {
        QTemporaryDir dir;
        const QString project = dir.filePath(u"page.gpro"_s);
        // 4960 x 7016 = 34,799,360 pixels, above 2^25 = 33,554,432. At 4 bytes a pixel that is
        // about 139 million bytes in memory.
        QImage page(4960, 7016, QImage::Format_RGB32);
        page.fill(Qt::white);
        // A red line falling from row 3010 to 3479 and a blue one rising from row 4990 to 4521.
        // They make the page a colour picture and give the comparison at the end something other
        // than white.
        for (int x = 100; x < 4800; ++x) {
            page.setPixel(x, 3000 + x / 10, qRgb(200, 0, 0));
            page.setPixel(x, 5000 - x / 10, qRgb(0, 0, 200));
        }
        // The colours bring up the black-and-white question, and No keeps them. With Yes the page
        // would be reduced and could not equal the original.
        const auto keepColours = [](testing::ScriptedMessages& messages) {
            messages.expectStartingWith(u"Image is not Black & White !"_s,
                                        testing::ColourQuestionStyle, platform::Msg::No);
        };
        Graphize saved;
        saved.startUp();
        {
            testing::ScriptedMessages messages;
            keepColours(messages);
            saved.imagingBuffer().setPicture(page);
            saved.LoadImage(u"Pasted Plot"_s);
            QVERIFY(messages.allShown());
        }
        // Neither file nor name to go back to: the picture is marked as pasted, so its pixels have
        // to go into the project.
        saved.document().setImageSource(false, true);
        testing::capturePoints(saved, {{1, 2}});
        QVERIFY(saveInto(saved, project));

        Graphize opened;
        opened.startUp();
        testing::ScriptedMessages messages;
        testing::ScriptedFileDialogs files;
        files.choose(project);
        entry(opened, "MNU_FileOpenProject")->trigger();
        // No refusal, and no black-and-white question: the project keeps the answer.
        QCOMPARE(messages.shown().size(), 0);
        QCOMPARE(opened.projectPath(), project);
        // Compared without converting, so size, format and colours must all come back as they
        // were.
        QCOMPARE(opened.imagingBuffer().picture(), page);
        QCOMPARE(testing::capturedPoints(opened), testing::capturedPoints(saved));
    }

    // A picture whose file name is not valid UTF-8 is found again beside the project, and names
    // with control characters in them do not make the project unreadable.
    void unusualNamesOpenAgain() {
        QTemporaryDir dir;
        // The bytes 0xff and 0xfe never occur in valid UTF-8. The path is put together as bytes,
        // because such a name has no ordinary QString form.
        const QByteArray bytes = QFile::encodeName(dir.path()) + "/\xffplot\xfe.png";
        QVERIFY(plotImage().save(dir.filePath(u"plain.png"_s)));
        // The picture is saved under a plain name and then renamed through the C library, which
        // takes the bytes as they are. It returns 0 on success.
        QCOMPARE(::rename(QFile::encodeName(dir.filePath(u"plain.png"_s)).constData(),
                          bytes.constData()),
                 0);
        // Turns the raw bytes into a string the window can take as a file name, and which must
        // lead back to the same file.
        const QString image = platform::DecodeFileName(bytes);
        Graphize saved;
        prepare(saved, image);
        // A tab is a control character. When the project is opened again, U+FFFD stands in its
        // place and the rest of the name is unchanged.
        saved.document().renameCurve(0, u"Curve\t1"_s);
        const QString project = dir.filePath(u"work.gpro"_s);
        QVERIFY(saveInto(saved, project));

        Graphize opened;
        opened.startUp();
        testing::ScriptedMessages noMessage;
        testing::ScriptedFileDialogs noDialog;
        opened.openProject(project);
        QVERIFY(noMessage.shown().isEmpty());
        QVERIFY(noDialog.requests().isEmpty());
        QCOMPARE(opened.projectPath(), project);
        QCOMPARE(opened.document().DocName(), saved.document().DocName());
        QVERIFY(opened.document().ImageFromFile());
        QCOMPARE(opened.document().curves().entries[0].name, u"Curve\uFFFD1"_s);
        QCOMPARE(testing::capturedPoints(opened), testing::capturedPoints(saved));
    }

    void aDamagedProjectLeavesTheWindowAsItWas() {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(plotImage().save(image));
        const QString project = dir.filePath(u"bad.gpro"_s);
        // Format and version are right, so the file is recognised as a project. It is refused for
        // its content: a number stands where the curves belong.
        QVERIFY(
            writeFile(project, R"({"format": "Graphize-Pro project", "version": 1, "curves": 5})"));
        Graphize w;
        prepare(w, image);
        const QList<QPointF> before = testing::capturedPoints(w);
        testing::ScriptedMessages messages;
        messages.expectStartingWith(u"The project file bad.gpro is damaged: "_s,
                                    platform::Msg::Critical, platform::Msg::Ok);
        w.openProject(project);
        QVERIFY(messages.allShown());
        QCOMPARE(testing::capturedPoints(w), before);
        // The window had no project before, and a refused one must not become the target of its
        // next save.
        QVERIFY(w.projectPath().isEmpty());
    }

    // With a project open, the close question is about its unsaved changes: Cancel keeps the
    // window, Yes saves the project and closes.
    void closingAsksAboutUnsavedProjectChanges() {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(plotImage().save(image));
        const QString project = dir.filePath(u"work.gpro"_s);
        Graphize w;
        prepare(w, image);
        {
            testing::ScriptedFileDialogs files;
            files.choose(project);
            QVERIFY(w.saveProject(true));
        }
        // The first change since the save. Without it the window would close with no question.
        entry(w, "MNU_DATA_SwapXY")->trigger();
        const QString question = u"Save the changes to the project work.gpro ?"_s;
        const int style = platform::Msg::YesNoCancel | platform::Msg::Question;
        testing::ScriptedMessages messages;
        // Cancel must leave the change unsaved and still known, so the second attempt asks the
        // same question again. Yes then saves to the path the project already has, without a file
        // dialog.
        messages.expect(question, style, platform::Msg::Cancel);
        QVERIFY(!closes(w));
        messages.expect(question, style, platform::Msg::Yes);
        QVERIFY(closes(w));
        QVERIFY(messages.allShown());
        Graphize reopened;
        reopened.startUp();
        reopened.openProject(project);
        // The swapped list is read from the file by a fresh window, which shows that Yes wrote the
        // change and did not merely let the window close.
        QCOMPARE(testing::workingList(reopened), testing::workingList(w));
    }
};

// As Q_OBJECT is used in this .cpp file, its moc output has to be included after the class.
GRAPHIZE_TEST_MAIN(ProjectWindowTest)
#include "test_project_window.moc"
