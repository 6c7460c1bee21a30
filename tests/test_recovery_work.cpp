// Work kept at a termination signal, per program and per project: each program keeps its own
// file and the next start offers every file it finds; a project without unsaved changes needs
// nothing kept, a changed one comes back as that project, changed, with its picture file, its
// PDF page, its Keep Picture tick and its black-and-white answer.
#include "app/graphize.h"
#include "app/recovery.h"
#include "image/pdf_page_dialog.h"
#include "platform/message_box.h"
#include "support/pdf_fixtures.h"
#include "support/kept_work.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

using testing::BlackWhiteQuestion;
using testing::readAll;
using testing::StateFolder;
using testing::writeFile;

int terminateInEventLoop() {
    return testing::raiseInEventLoop(SIGTERM);
}

// The question a kept points file asks, for its number of points.
QString pointsQuestion(int count) {
    return u"Unsaved graphized points were kept when the program was stopped: %1.\r\nDo you want "
           "to restore them?"_s.arg(count);
}

constexpr int QuestionStyle = platform::Msg::YesNo | platform::Msg::Question;

} // namespace

class RecoveryWorkTest : public QObject {
    Q_OBJECT
private slots:
    // Work an earlier program of the same process number left, while another starting program
    // offers it, is not overwritten: this program keeps its own beside it, and the next starts
    // offer both, one each.
    void eachProgramKeepsItsOwnFileAndEveryOneIsOffered() {
        StateFolder state;
        const QString waiting =
            recoveryFolder() + u"/recovery-%1.dat"_s.arg(QCoreApplication::applicationPid());
        const QByteArray earlier = "first.png\r\n1\t2\r\n";
        QVERIFY(writeFile(waiting, earlier));
        QString kept;
        {
            QLockFile offeredElsewhere(waiting + u".lock"_s);
            QVERIFY(offeredElsewhere.tryLock());
            Graphize w;
            w.startUp();
            testing::ScriptedMessages none;
            const PointRecovery recovery(w);
            QVERIFY(none.shown().isEmpty());
            kept = recovery.keptPointsPath();
            QVERIFY(kept != waiting);
            testing::capturePoints(w, {{3, 4}, {5, 6}});
            QCOMPARE(terminateInEventLoop(), 0);
        }
        QCOMPARE(readAll(waiting), earlier);
        QVERIFY(readAll(kept).endsWith("3\t4\r\n5\t6\r\n"));

        // The next start offers the older file first; once one is restored it says that
        // another waits, and the start after it offers that one.
        QFile(waiting).setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                   QFileDevice::FileModificationTime);
        for (const auto& [count, points, more] :
             {std::tuple{1, QList<QPointF>{{1, 2}}, true},
              std::tuple{2, QList<QPointF>{{3, 4}, {5, 6}}, false}}) {
            Graphize w;
            w.startUp();
            testing::ScriptedMessages messages;
            messages.expect(pointsQuestion(count), QuestionStyle, platform::Msg::Yes);
            if (more)
                messages.expect(u"One more piece of unsaved work was kept when the program was "
                                "stopped: it is offered when you start the program again."_s,
                                platform::Msg::Information, platform::Msg::Ok);
            const PointRecovery recovery(w);
            QVERIFY(messages.allShown());
            QCOMPARE(testing::capturedPoints(w), points);
        }
        QVERIFY(!QFile::exists(waiting));
        QVERIFY(!QFile::exists(kept));
    }

    // Each file declined keeps its own declined name.
    void declinedFilesKeepTheirOwnNames() {
        StateFolder state;
        const QString folder = recoveryFolder();
        QVERIFY(writeFile(folder + u"/recovery-11.dat"_s, "a\r\n1\t2\r\n"));
        QVERIFY(writeFile(folder + u"/recovery-12.dat"_s, "b\r\n3\t4\r\n"));
        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages;
        messages.expect(pointsQuestion(1), QuestionStyle, platform::Msg::No);
        messages.expect(pointsQuestion(1), QuestionStyle, platform::Msg::No);
        const PointRecovery recovery(w);
        QVERIFY(messages.allShown());
        QCOMPARE(readAll(folder + u"/recovery-declined-11.dat"_s), "a\r\n1\t2\r\n");
        QCOMPARE(readAll(folder + u"/recovery-declined-12.dat"_s), "b\r\n3\t4\r\n");
    }

    // A project saved and not changed since needs nothing kept: the next start asks nothing.
    void aCleanProjectIsNotKept() {
        StateFolder state;
        QTemporaryDir dir;
        const QString image = dir.filePath(u"plot.png"_s);
        QVERIFY(testing::axesImage().save(image));
        Graphize w;
        w.startUp();
        testing::ScriptedMessages none;
        const PointRecovery recovery(w);
        w.OpenImageFile(image);
        testing::capturePoints(w, {{1, 2}});
        w.document().addCurve(u"Second"_s, Qt::red);
        testing::capturePoints(w, {{3, 4}});
        testing::ScriptedFileDialogs files;
        files.choose(dir.filePath(u"work.gpro"_s));
        QVERIFY(w.saveProject(false));
        QCOMPARE(terminateInEventLoop(), 0);
        QVERIFY(!QFile::exists(recovery.keptPointsPath()));
        QVERIFY(!QFile::exists(recovery.keptWorkPath()));
    }

    // A changed project comes back as that project, changed: its picture from its file at its
    // PDF page, its tick and its black-and-white answer; saving it writes the project itself.
    void aChangedProjectComesBackAsThatProject_data() {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("keep");
        QTest::newRow("picture file in colour, kept inside") << false << true;
        QTest::newRow("PDF page") << true << false;
    }
    void aChangedProjectComesBackAsThatProject() {
        QFETCH(bool, pdf);
        QFETCH(bool, keep);
        StateFolder state;
        QTemporaryDir dir;
        const QString picture = dir.filePath(pdf ? u"paper.pdf"_s : u"plot.png"_s);
        QVERIFY(pdf ? testing::writePlotPdf(picture, testing::PdfPlot())
                    : testing::colourPlot().save(picture));
        const ScopedPdfPageResponder pages([](const PdfPageRequest&) {
            return std::optional<PdfPageChoice>({2, 150});
        });
        const QString project = dir.filePath(u"work.gpro"_s);
        Graphize stopped;
        stopped.startUp();
        QString keptWork;
        {
            testing::ScriptedMessages messages;
            const PointRecovery recovery(stopped);
            keptWork = recovery.keptWorkPath();
            if (!pdf)
                messages.expect(BlackWhiteQuestion, testing::ColourQuestionStyle,
                                platform::Msg::No);
            stopped.OpenImageFile(picture);
            testing::calibrateByClicks(stopped, {u"0"_s, u"0"_s, {20, 140}},
                                       {u"10"_s, u""_s, {220, 140}}, {u""_s, u"5"_s, {20, 20}});
            testing::capturePoints(stopped, {{1, 2}, {3, 4}});
            stopped.findChild<QAction*>(u"MNU_FileKeepPicture"_s)->setChecked(keep);
            testing::ScriptedFileDialogs files;
            files.choose(project);
            QVERIFY(stopped.saveProject(false));
            // The change the signal interrupts.
            stopped.findChild<QAction*>(u"MNU_DATA_SwapXY"_s)->trigger();
            QCOMPARE(terminateInEventLoop(), 0);
            QVERIFY(messages.allShown());
        }
        QVERIFY(QFile::exists(keptWork));

        Graphize restarted;
        restarted.startUp();
        {
            testing::ScriptedMessages messages;
            messages.expect(u"Unsaved changes to the project work.gpro were kept when the program "
                            "was stopped.\r\nDo you want to restore them?"_s,
                            QuestionStyle, platform::Msg::Yes);
            const PointRecovery recovery(restarted);
            QVERIFY(messages.allShown());
        }
        QCOMPARE(restarted.projectPath(), project);
        QCOMPARE(testing::capturedPoints(restarted), testing::capturedPoints(stopped));
        QCOMPARE(testing::workingList(restarted), QList<QPointF>({{2, 1}, {4, 3}}));
        QVERIFY(restarted.document().ImageFromFile());
        QCOMPARE(restarted.windowTitle(), stopped.windowTitle());
        QCOMPARE(restarted.imagingBuffer().picture(), stopped.imagingBuffer().picture());
        QCOMPARE(restarted.findChild<QAction*>(u"MNU_FileKeepPicture"_s)->isChecked(), keep);
        QVERIFY(restarted.document().calibration().complete());
        QVERIFY(!QFile::exists(keptWork));
        QVERIFY(testing::closesSavingTheProject(restarted, u"work.gpro"_s));
        QVERIFY(!readAll(project).contains("\"recovery\""));
        Graphize reopened;
        reopened.startUp();
        testing::ScriptedMessages none;
        reopened.openProject(project);
        QCOMPARE(testing::workingList(reopened), QList<QPointF>({{2, 1}, {4, 3}}));
        QCOMPARE(reopened.windowTitle(), stopped.windowTitle());
    }
};

GRAPHIZE_TEST_MAIN(RecoveryWorkTest)
#include "test_recovery_work.moc"
