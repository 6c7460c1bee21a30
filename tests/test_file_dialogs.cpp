// The file dialogs through the real window: the types they offer and list, the name and type
// the save dialog starts from, names that are not UTF-8.
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "platform/local_file_name.h"
#include "platform/message_box.h"
#include "support/file_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/picture_files.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <cstdio>

#include <dirent.h>

using platform::Msg::Question;
using testing::BlackWhiteQuestion;
using testing::twoColourImage;
using testing::writeImage;

class FileDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The save dialog offers every type it writes and starts from the shown picture's own.
    void saveDialogStartsFromTheShownType_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("type");
        QTest::newRow("png") << "plot.png"
                             << "plot.png"
                             << "PNG Files (*.png)";
        QTest::newRow("tiff") << "scan.tiff"
                              << "scan.tiff"
                              << "TIFF Files (*.tif *.tiff)";
        QTest::newRow("jpeg") << "photo.jpeg"
                              << "photo.jpeg"
                              << "JPEG Files (*.jpg *.jpeg)";
        QTest::newRow("page of a PDF") << "paper.pdf"
                                       << "paper.png"
                                       << "PNG Files (*.png)";
    }
    void saveDialogStartsFromTheShownType() {
        QFETCH(QString, opened);
        QFETCH(QString, proposed);
        QFETCH(QString, type);
        QTemporaryDir dir;
        const QString path = dir.filePath(opened);
        if (opened.endsWith(".pdf"))
            QVERIFY(!testing::writtenPlotPdf(testing::PdfPlot(), path).isEmpty());
        else
            writeImage(dir, opened, twoColourImage({30, 20}));
        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages;
        if (opened.endsWith(".jpeg")) // its grey edges are no longer black and white
            messages.expect(BlackWhiteQuestion, platform::Msg::YesNo | Question, platform::Msg::No);
        w.OpenImageFile(path, 1, 72);
        QCOMPARE(w.document().DocName(), opened);
        testing::ScriptedFileDialogs files;
        files.choose(dir.filePath(proposed), files.requests().size() + 1);
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        const platform::FileDialogRequest& save = files.requests().first();
        QCOMPARE(save.fileName, proposed);
        QCOMPARE(platform::toNameFilters(save.filter).value(save.filterIndex - 1), type);
        QCOMPARE(w.statusPanel("status")->text(), QStringLiteral("Image was successfully saved"));
        ImagingBuffer back;
        back.setFileName(dir.filePath(proposed));
        back.load();
        QCOMPARE(back.picture().size(), w.plot()->size());
    }

    // A picture whose name is not UTF-8, saved under the name proposed (shown with U+FFFD by
    // the dialog), replaces its own file and makes no second one.
    void savingUnderAShownNameReplacesItsFile() {
        QTemporaryDir dir;
        const QString path =
            platform::DecodeFileName(QFile::encodeName(dir.path()) + "/donn\xe9.bmp");
        writeImage(dir, "plain.bmp", twoColourImage({30, 20}));
        QVERIFY(::rename(QFile::encodeName(dir.filePath("plain.bmp")).constData(),
                         platform::EncodeFileName(path).constData()) == 0);
        Graphize w;
        w.startUp();
        w.OpenImageFile(path);
        QCOMPARE(w.plot()->size(), QSize(30, 20));
        testing::ScriptedFileDialogs files;
        files.choose(dir.path() + QStringLiteral("/donn\uFFFD.bmp"));
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        QCOMPARE(w.statusPanel("status")->text(), QStringLiteral("Image was successfully saved"));
        // Counted from the system's own list: Qt's leaves out names that are not UTF-8.
        int entries = 0;
        DIR* folder = ::opendir(QFile::encodeName(dir.path()).constData());
        while (const dirent* entry = ::readdir(folder))
            entries += entry->d_name[0] != '.';
        ::closedir(folder);
        QCOMPARE(entries, 1);
        ImagingBuffer back;
        back.setFileName(path);
        back.load();
        QCOMPARE(back.picture().size(), QSize(30, 20));
    }

    // Every picture is listed under All Images and under its type, whatever the case of its
    // name, also where the dialog matches patterns case-sensitively as some desktops' do.
    void openDialogListsEveryPictureUnderItsType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("JPG") << "IMG_0001.JPG"
                             << "JPEG Files (*.jpg *.jpeg)";
        QTest::newRow("jpeg") << "photo.jpeg"
                              << "JPEG Files (*.jpg *.jpeg)";
        QTest::newRow("PNG") << "UPPER.PNG"
                             << "PNG Files (*.png)";
        QTest::newRow("tiff") << "scan.tiff"
                              << "TIFF Files (*.tif *.tiff)";
        QTest::newRow("Tif") << "Scan.Tif"
                             << "TIFF Files (*.tif *.tiff)";
        QTest::newRow("dib") << "plot.dib"
                             << "DIB Files (*.dib)";
        QTest::newRow("PDF") << "PAPER.PDF"
                             << "PDF Files (*.pdf)";
    }
    void openDialogListsEveryPictureUnderItsType() {
        QFETCH(QString, name);
        QFETCH(QString, type);
        Graphize w;
        w.startUp();
        testing::ScriptedFileDialogs files;
        files.cancel();
        w.findChild<QAction*>("MNU_FileOpen")->trigger();
        const QStringList shown = platform::toNameFilters(files.requests().first().filter);
        const QStringList given = platform::dialogFilters(shown);
        QCOMPARE(given.size(), shown.size());
        const auto lists = [&](const QString& filter) {
            const QStringList patterns = filter.section('(', -1).chopped(1).split(' ');
            return std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
                return QRegularExpression::fromWildcard(p, Qt::CaseSensitive)
                    .match(name)
                    .hasMatch();
            });
        };
        QVERIFY(shown.contains(type));
        QVERIFY2(lists(given.first()), qPrintable(given.first()));
        QVERIFY2(lists(given[shown.indexOf(type)]), qPrintable(given[shown.indexOf(type)]));
        for (int i = 0; i < given.size(); ++i)
            QVERIFY(given[i].startsWith(shown[i] + " ("));
    }

    // The real dialog starts in the last folder used, shows the filters as they read and lists
    // the picture under its type.
    void realOpenDialogShowsTheTypes() {
        QTemporaryDir dir;
        writeImage(dir, "UPPER.PNG", twoColourImage({30, 20}));
        writeImage(dir, "other.bmp", twoColourImage({8, 6}));
        Graphize w;
        w.startUp();
        platform::setFileDialogFolder(dir.path());
        QStringList types;
        QStringList listed;
        QString startFolder;
        answerRealDialog(
            [&](QFileDialog* dialog) {
                startFolder = dialog->directory().absolutePath();
                auto* combo = chooseType(dialog, "PNG Files (*.png)");
                for (int i = 0; i < combo->count(); ++i)
                    types << combo->itemText(i);
                auto* view = dialog->findChild<QListView*>("listView");
                QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
                listed << view->model()->index(0, 0, view->rootIndex()).data().toString();
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText("UPPER.PNG");
                static_cast<QDialog*>(dialog)->accept();
            },
            [&] { w.findChild<QAction*>("MNU_FileOpen")->trigger(); });
        QCOMPARE(
            types.first(),
            "All Images (*.bmp *.dib *.pcx *.tif *.tiff *.tga *.gif *.jpg *.jpeg *.png *.pdf)");
        QVERIFY2(types.contains("DIB Files (*.dib)"), qPrintable(types.join('|')));
        QCOMPARE(startFolder, dir.path());
        QCOMPARE(listed, QStringList{"UPPER.PNG"});
        QCOMPARE(w.document().DocName(), QStringLiteral("upper.png"));
    }

    // The type chosen in the real dialog is the one the command gets: a name typed without an
    // extension in Export All Curves takes the extension of the type chosen.
    void realSaveDialogTellsTheChosenType() {
        QTemporaryDir dir;
        Graphize w;
        w.startUp();
        QVERIFY(!w.AddPointXY(false, 1, 2));
        platform::setFileDialogFolder(dir.path());
        answerRealDialog(
            [&](QFileDialog* dialog) {
                chooseType(dialog, "Data Files (*.dat)");
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText("curves");
                static_cast<QDialog*>(dialog)->accept();
            },
            [&] { w.findChild<QAction*>("MNU_FileExportCurves")->trigger(); });
        QVERIFY(QFileInfo::exists(dir.filePath("curves.dat")));
        QVERIFY(!QFileInfo::exists(dir.filePath("curves.csv")));
    }

    // Each test starts without a settings file: no recent files, no folder used.
    void init() {
        QFile::remove(platform::settingsFilePath());
        platform::setFileDialogFolder(QString());
    }

    // Every dialog starts in the folder of the file opened or saved last, however it came; a
    // failed open changes nothing.
    void dialogsStartInTheFolderLastUsed() {
        QTemporaryDir dir;
        for (const char* folder : {"pictures", "projects", "elsewhere"})
            QVERIFY(QDir(dir.path()).mkpath(folder));
        const QString picture = writeImage(dir, "pictures/plot.png", twoColourImage({30, 20}));
        Graphize w;
        w.startUp();
        w.OpenImageFile(picture); // as a drop or the command line does
        testing::ScriptedFileDialogs files;
        files.cancel().cancel().choose(dir.filePath("projects/work.gpro"));
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        {
            testing::ScriptedMessages messages;
            messages.expectInput("Enter file title line (press Enter to Skip)", QString());
            w.SavePoints();
        }
        w.findChild<QAction*>("MNU_FileSaveProjectAs")->trigger();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(files.requests()[i].folder, dir.filePath("pictures"));
        QCOMPARE(files.requests()[2].fileName, QStringLiteral("plot.gpro"));

        const QString damaged = dir.filePath("elsewhere/half.png");
        QFile bad(damaged);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("no picture");
        bad.close();
        {
            testing::ScriptedMessages messages;
            messages.expectStartingWith("Error opening file half.png", platform::Msg::Critical,
                                        platform::Msg::Ok);
            files.choose(damaged);
            w.findChild<QAction*>("MNU_FileOpen")->trigger();
        }
        files.cancel();
        w.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        QCOMPARE(files.requests().last().folder, dir.filePath("projects"));
        QCOMPARE(files.requests().last().fileName, QStringLiteral("plot.png"));
    }

    // File > Open Recent lists the pictures and projects opened or saved last, newest first,
    // kept in the settings file for the next start; a missing file is taken off with a
    // message, and Clear empties the list.
    void recentFilesListPicturesAndProjects() {
        QTemporaryDir dir;
        const QString a = writeImage(dir, "a.png", twoColourImage({30, 20}));
        const QString b = writeImage(dir, "b & c.png", twoColourImage({40, 20}));
        const QString project = dir.filePath("work.gpro");
        {
            Graphize w;
            w.startUp();
            QCOMPARE(recentEntries(w), QStringList());
            w.OpenImageFile(a);
            w.OpenImageFile(b);
            testing::ScriptedFileDialogs files;
            files.choose(project);
            w.findChild<QAction*>("MNU_FileSaveProjectAs")->trigger();
            QCOMPARE(recentEntries(w),
                     (QStringList{"&1 " + project, "&2 " + dir.filePath("b && c.png"), "&3 " + a}));
            recentEntry(w, 3)->trigger();
            QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - a.png (30x20)"));
            QCOMPARE(recentEntries(w).first(), "&1 " + a);
        }
        QVERIFY(testing::fileBytes(platform::settingsFilePath()).contains("[Recent Files]"));

        Graphize w;
        w.startUp();
        QCOMPARE(recentEntries(w).size(), 3);
        recentEntry(w, 2)->trigger(); // the project
        QCOMPARE(w.projectPath(), project);
        QCOMPARE(recentEntries(w).first(), "&1 " + project);
        QVERIFY(QFile::remove(b));
        {
            testing::ScriptedMessages messages;
            messages.expect(b + " is no longer there; it is taken off the recent files.",
                            platform::Msg::Exclamation, platform::Msg::Ok);
            recentEntry(w, 3)->trigger();
        }
        QCOMPARE(recentEntries(w), (QStringList{"&1 " + project, "&2 " + a}));
        QCOMPARE(w.projectPath(), project);

        w.findChild<QAction*>("MNU_FileRecentClear")->trigger();
        QCOMPARE(recentEntries(w), QStringList());
        QVERIFY(!w.findChild<QAction*>("MNU_FileRecentClear")->isEnabled());
        Graphize next;
        QCOMPARE(recentEntries(next), QStringList());
    }

    // The list keeps the last ten, and names that are not UTF-8 survive the settings file.
    void recentFilesKeepTenWhateverTheirNames() {
        QTemporaryDir dir;
        const QString odd =
            platform::DecodeFileName(QFile::encodeName(dir.path()) + "/donn\xe9 1.bmp");
        {
            Graphize w;
            w.startUp();
            QVERIFY(::rename(QFile::encodeName(writeImage(dir, "plain.bmp", twoColourImage({8, 6})))
                                 .constData(),
                             platform::EncodeFileName(odd).constData()) == 0);
            w.OpenImageFile(odd);
            for (int i = 1; i <= 10; ++i)
                w.OpenImageFile(
                    writeImage(dir, QStringLiteral("p%1.png").arg(i), twoColourImage({8, 6})));
            QCOMPARE(recentEntries(w).size(), 10);
            QVERIFY(!recentEntries(w).contains("10 " + odd));
            w.OpenImageFile(odd);
        }
        Graphize w;
        w.startUp();
        QCOMPARE(recentEntries(w).size(), 10);
        recentEntry(w, 1)->trigger();
        QCOMPARE(w.imagingBuffer().fileName(), odd);
        QCOMPARE(w.plot()->size(), QSize(8, 6));
    }

private:
    // Runs command with the real dialog, which answer handles once it is shown; the dialog is
    // closed however answer ends.
    static void answerRealDialog(const std::function<void(QFileDialog*)>& answer,
                                 const std::function<void()>& command) {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            poll.stop();
            const auto close = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    static_cast<QDialog*>(dialog)->reject();
            });
            answer(dialog);
        });
        poll.start();
        const platform::ScopedFileDialogResponder realDialog{platform::FileDialogResponder()};
        command();
    }
    // Chooses a type in the dialog's list of types, as a click would; the list.
    static QComboBox* chooseType(QFileDialog* dialog, const QString& type) {
        auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
        combo->setCurrentIndex(combo->findText(type));
        emit combo->activated(combo->currentIndex());
        return combo;
    }
    static QMenu* recentMenu(Graphize& w) {
        auto* menu = w.findChild<QMenu*>("MNU_FileRecent");
        emit menu->aboutToShow();
        return menu;
    }
    // The captions of the recent entries, without the Clear entry.
    static QStringList recentEntries(Graphize& w) {
        QStringList captions;
        for (QAction* a : recentMenu(w)->actions())
            if (a->objectName().startsWith("MNU_FileRecent") &&
                a->objectName() != "MNU_FileRecentClear")
                captions << a->text();
        return captions;
    }
    static QAction* recentEntry(Graphize& w, int n) {
        recentMenu(w);
        return w.findChild<QAction*>(QStringLiteral("MNU_FileRecent%1").arg(n));
    }
};

GRAPHIZE_TEST_MAIN(FileDialogsTest)
#include "test_file_dialogs.moc"
