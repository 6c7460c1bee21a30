// The about box, the system-information lookup and the help window with its manual.
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "settings/frm_about.h"
#include "settings/help_window.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// Replaces PATH for the lifetime of the guard.
class PathGuard {
public:
    // The old value is saved in the initialiser, before the body overwrites the variable. The
    // variable belongs to the whole process, so programs started while the guard lives inherit the
    // replacement too.
    explicit PathGuard(const QString& path) : saved_(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~PathGuard() { qputenv("PATH", saved_); }
    // A copy would put the old PATH back when it died, while the first guard was still meant to be
    // in force.
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    QByteArray saved_;
};

// Writes an executable shell script named name into folder.
void writeScript(const QString& folder, const QString& name, const QString& body) {
    // A failed QVERIFY in this helper marks the test as failed but returns only from the helper,
    // so the calling test carries on.
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(body.toUtf8());
    // Closing flushes the script and releases the write handle; Linux refuses to execute a file
    // that is still open for writing.
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A stand-in system-information program: it leaves a marker file named after itself.
void writeFakeProgram(const QString& folder, const QString& name) {
    const QString marker = QDir(folder).filePath(name + QStringLiteral(".started"));
    // The colon is a shell builtin and the redirection creates the marker, so the script needs no
    // other program. That matters because PATH then holds only the test's folder. The marker's
    // path is built from the folder, so the script's working directory makes no difference.
    writeScript(folder, name, QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker));
}

// Tells only that the script has run. The program is a separate process, so a test expecting the
// marker has to poll for it.
bool started(const QString& folder, const QString& name) {
    return QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".started")));
}

// Returns the raw HTML, for checks on tags and attributes that the rendered document does not keep
// as written. The resources are registered first, since the file is read from the program's
// built-in resources. An unreadable file gives an empty string.
QString manualSource() {
    InitHelpResources();
    QFile file(QStringLiteral(":/help/manual.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Anchor names and link targets as the help browser's document holds them.
struct DocumentLinks {
    // A set merges repeated names, so duplicates cannot be seen here; anchorsAreUnique looks for
    // them in the HTML source instead.
    QSet<QString> anchors;
    QStringList hrefs;
};

// Visits each block and, inside it, each fragment, which is a run of text with one format. A link
// whose text changes format midway therefore adds its target more than once, which does no harm to
// the checks made on the list.
DocumentLinks documentLinks(const QTextDocument* document) {
    DocumentLinks links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames())
                links.anchors.insert(name);
            // A fragment can be an anchor just by having a name, so the target must also be
            // non-empty before it counts as a link.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links.hrefs.append(format.anchorHref());
        }
    }
    return links;
}

// The result is in document coordinates and belongs to the first occurrence of text. Comparing it
// with the viewport's height tells whether the text is on screen only while the view is scrolled
// to the top.
int anchorTop(QTextBrowser* browser, const QString& text) {
    const QTextCursor found = browser->document()->find(text);
    return qRound(browser->document()->documentLayout()->blockBoundingRect(found.block()).top());
}

} // namespace

// QtTest runs the private slots in the order declared and feeds each slot the rows of the slot
// with the same name plus _data. The tests share only manualText_, which is filled once and then
// read; each builds its own windows, guards and scripts.
class AboutHelpTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this once before the other slots and runs none of them if it fails. The manual
    // is loaded in a plain browser so that markup is dropped and character entities are decoded,
    // which lets captions be compared as the reader sees them. The title check proves that the
    // text was really loaded.
    void initTestCase() {
        InitHelpResources();
        QTextBrowser browser;
        browser.setSource(HelpWindow::ManualUrl());
        manualText_ = browser.toPlainText();
        QVERIFY(manualText_.contains(QStringLiteral("Graphize-Pro User Guide")));
    }

    void aboutBoxTexts() {
        frmAbout about;
        QCOMPARE(about.objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Graphize-Pro"));
        const auto* title = about.findChild<QLabel*>(QStringLiteral("lblTitle"));
        const auto* version = about.findChild<QLabel*>(QStringLiteral("lblDisclaimer"));
        QVERIFY(title != nullptr && version != nullptr);
        // The number captured from the title must reappear in the version label, so the test needs
        // no fixed version: a title ending in 1.2.3 requires "Version 1.2.3 for Linux". The
        // pattern is anchored at both ends and demands three numeric parts.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Graphize-Pro (\\d+\\.\\d+\\.\\d+)$"))
                .match(title->text());
        QVERIFY2(m.hasMatch(), qPrintable(title->text()));
        QCOMPARE(version->text(),
                 QStringLiteral("Version ") + m.captured(1) + QStringLiteral(" for Linux"));
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("lblDescription"))->text().isEmpty());
        const auto* license = about.findChild<QLabel*>(QStringLiteral("lblLicense"));
        QVERIFY(license != nullptr);
        QCOMPARE(license->text(), QStringLiteral("Free software under the GNU General Public "
                                                 "License, version 3 or later."));
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
        QCOMPARE(about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(),
                 QStringLiteral("OK"));
        QCOMPARE(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(),
                 QStringLiteral("&System Info..."));
        // The parentheses are part of the object names, not an index into something. Searching for
        // QFrame also checks the type of each line.
        for (const char* line : {"Line1(0)", "Line1(1)", "Line2", "Line3"})
            QVERIFY2(about.findChild<QFrame*>(QLatin1String(line)) != nullptr, line);
    }

    // The box is shown first because a dialog that was never shown would pass the visibility check
    // without closing. click() runs the connected slots directly, so no event loop is needed
    // before the checks.
    void okClosesTheAboutBox() {
        frmAbout about;
        about.show();
        about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void systemInfoWithoutAProgram() {
        // Replacing PATH cannot hide a program installed in /usr/sbin, so on such a machine the
        // test could not produce the message it expects.
        if (!platform::SysInfoProgramIn(QStringLiteral("/usr/sbin")).isEmpty())
            QSKIP("this machine has a system-information program in /usr/sbin");
        QTemporaryDir empty;
        PathGuard path(empty.path());
        // The script must exist before the click, since the message is answered while click() is
        // still running.
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("System Information Is Unavailable At This Time"),
                        platform::Msg::OkOnly, platform::Msg::Ok);
        frmAbout about;
        about.show();
        about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
        QVERIFY(messages.allShown());
        // The script compares text and style but not the title, so the title is checked here. The
        // list cannot be empty at this point, because allShown() has just confirmed that the one
        // queued message was used.
        QCOMPARE(messages.shown().constLast().title, QStringLiteral("Graphize-Pro"));
        QVERIFY(about.isVisible());
    }

    // Each row gives the candidates to install, as indexes into SysInfoPrograms() in order of
    // creation, and the index that should start. In the row {last, 2}, the program at index 2 is
    // written second yet must win, so the order of the candidate list decides and not the order of
    // creation.
    void systemInfoStartsTheFirstProgramFound_data() {
        QTest::addColumn<QList<int>>("installed");
        QTest::addColumn<int>("expected");
        const int last = int(platform::SysInfoPrograms().size()) - 1;
        QTest::newRow("only the last candidate") << QList<int>{last} << last;
        QTest::newRow("the first candidate") << QList<int>{0, last} << 0;
        QTest::newRow("an earlier one wins") << QList<int>{last, 2} << 2;
    }
    void systemInfoStartsTheFirstProgramFound() {
        QFETCH(QList<int>, installed);
        QFETCH(int, expected);
        QTemporaryDir folder;
        const QStringList& names = platform::SysInfoPrograms();
        for (int i : installed)
            writeFakeProgram(folder.path(), names.at(i));
        PathGuard path(folder.path());
        // With nothing queued, any message box shown during the test becomes a failure.
        testing::ScriptedMessages noMessage;
        frmAbout about;
        about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
        // The program starts asynchronously, so the marker is polled for until the macro's time
        // limit. The other candidates are looked at only afterwards, when the chosen one is known
        // to have run.
        QTRY_VERIFY(started(folder.path(), names.at(expected)));
        for (int i : installed) {
            if (i != expected)
                QVERIFY2(!started(folder.path(), names.at(i)), qPrintable(names.at(i)));
        }
    }

    // The script exists and is executable, so a search for a program accepts it, but the system
    // cannot run it because its interpreter is missing. This reaches the failure to start, whereas
    // systemInfoWithoutAProgram reaches the failure to find; both must end in the same message.
    void systemInfoThatCannotStartIsUnavailable() {
        QTemporaryDir folder;
        writeScript(folder.path(), platform::SysInfoPrograms().first(),
                    QStringLiteral("#!/nonexistent/interpreter\n"));
        PathGuard path(folder.path());
        testing::ScriptedMessages messages;
        messages.expect(QStringLiteral("System Information Is Unavailable At This Time"),
                        platform::Msg::OkOnly, platform::Msg::Ok);
        frmAbout about;
        about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
        QVERIFY(messages.allShown());
    }

    // The value is set to "stale" before lookups so that a failed one must be seen to clear it,
    // and not merely to return false. A successful lookup for PATH gives the full path of the
    // program found, not the folder or the bare name.
    void keyValues() {
        QTemporaryDir folder;
        const QStringList& names = platform::SysInfoPrograms();
        writeFakeProgram(folder.path(), names.at(3));
        PathGuard path(folder.path());
        QString value = QStringLiteral("stale");
        QVERIFY(platform::GetKeyValue(QStringLiteral("system information"), QStringLiteral("PATH"),
                                      value));
        QCOMPARE(value, QDir(folder.path()).filePath(names.at(3)));
        value = QStringLiteral("stale");
        QVERIFY(!platform::GetKeyValue(platform::SysInfoKey, QStringLiteral("Colour"), value));
        QCOMPARE(value, QString());
        value = QStringLiteral("stale");
        QVERIFY(!platform::GetKeyValue(QStringLiteral("Nothing Here"), platform::SysInfoPathValue,
                                       value));
        QCOMPARE(value, QString());
        // Not every machine has this folder, so both the expected result and the expected value
        // follow from what is on the disk: either true with the path, or false with an empty
        // string.
        const bool hasAdminFolder = QFileInfo(QStringLiteral("/usr/sbin")).isDir();
        QCOMPARE(platform::GetKeyValue(platform::SysToolsKey, platform::SysToolsFolderValue, value),
                 hasAdminFolder);
        QCOMPARE(value, hasAdminFolder ? QStringLiteral("/usr/sbin") : QString());
    }

    // Key and value names are both valid here, unlike the failing lookups in keyValues; only the
    // program is missing. The output must still be cleared.
    void keyValueWithoutAProgramIsEmpty() {
        QTemporaryDir empty;
        PathGuard path(empty.path());
        QString value = QStringLiteral("stale");
        QVERIFY(!platform::GetKeyValue(platform::SysInfoKey, platform::SysInfoPathValue, value));
        QCOMPARE(value, QString());
    }

    // A newly created file has no execute permission, so the first candidate is present but must
    // not count. Once index 4 is installed as a real script, the search has to pass over the
    // unusable file at index 0 and return the later one.
    void programInAFolderMustBeExecutable() {
        QTemporaryDir folder;
        const QStringList& names = platform::SysInfoPrograms();
        QFile plain(QDir(folder.path()).filePath(names.at(0)));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QCOMPARE(platform::SysInfoProgramIn(folder.path()), QString());
        writeFakeProgram(folder.path(), names.at(4));
        QCOMPARE(platform::SysInfoProgramIn(folder.path()),
                 QDir(folder.path()).filePath(names.at(4)));
    }

    // No window exists until the first open(). After that the same window is reused: close() only
    // hides it, and a later open() must return the same pointer, visible again.
    void helpOpensOnItsContents() {
        HelpCommand help;
        QCOMPARE(help.window(), nullptr);
        HelpWindow* window = help.open();
        QVERIFY(window != nullptr && window->isVisible());
        QTextBrowser* browser = window->browser();
        QCOMPARE(browser->source(), HelpWindow::ManualUrl());
        QCOMPARE(browser->documentTitle(), QStringLiteral("Graphize-Pro User Guide"));
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        // A scroll range above zero shows that the manual is longer than the view. Without it, a
        // scroll position of 0 would say nothing about where the window opened.
        QVERIFY(browser->verticalScrollBar()->maximum() > 0);
        QVERIFY(anchorTop(browser, QStringLiteral("A first session in six steps")) <
                browser->viewport()->height());

        // A bare fragment is resolved against the current source, so this jumps within the manual.
        // It moves the view off the top so that the next open() has something to undo.
        browser->setSource(QUrl(QStringLiteral("#tips")));
        QVERIFY(browser->verticalScrollBar()->value() > 0);
        QCOMPARE(help.open(), window); // one help window, back on its contents
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        help.close();
        QVERIFY(!window->isVisible());
        QCOMPARE(help.open(), window);
        QVERIFY(window->isVisible());
    }

    void contentsButtonAndFind() {
        HelpCommand help;
        HelpWindow* window = help.open();
        QTextBrowser* browser = window->browser();
        QVERIFY(window->findText(QStringLiteral("Undo Erase/Grids")));
        QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("Undo Erase/Grids"));
        QVERIFY(browser->verticalScrollBar()->value() > 0);
        // The last occurrence is followed by the first one again.
        const int first = browser->textCursor().position();
        int rounds = 0;
        // With three occurrences the calls find the second, the third and then the first again,
        // and the loop ends. The limit of 50 passes stops a search that never returns to its
        // start, and the comparison after the loop tells the two endings apart.
        do {
            QVERIFY(window->findText(QStringLiteral("Undo Erase/Grids")));
        } while (browser->textCursor().position() != first && ++rounds < 50);
        QCOMPARE(browser->textCursor().position(), first);
        QVERIFY(!window->findText(QStringLiteral("no such words in the manual")));
        window->findChild<QPushButton*>(QStringLiteral("BTN_Contents"))->click();
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
    }

    void everyInternalLinkResolves() {
        HelpCommand help;
        // The links are copied into strings and sets, but help has to stay alive during this call
        // because its window holds the document.
        const DocumentLinks links = documentLinks(help.open()->browser()->document());
        // Without a minimum, a document in which no links were recognised would pass the loop
        // below with nothing checked.
        QVERIFY2(links.hrefs.size() > 60, "the manual's links were not parsed");
        QVERIFY(links.anchors.contains(QStringLiteral("contents")));
        for (const QString& href : links.hrefs) {
            QVERIFY2(href.startsWith(QLatin1Char('#')), qPrintable(href + " leaves the manual"));
            // mid(1) drops the leading #, so "#tips" is looked up as "tips".
            QVERIFY2(links.anchors.contains(href.mid(1)), qPrintable(href + " has no anchor"));
        }
    }

    // Finds each h2 heading whose first attribute is an id and requires a list entry written
    // exactly as the pattern below: a heading with id "tips" needs <li><a href="#tips">. The
    // contents heading is left out because it need not list itself. The minimum count guards
    // against a pattern that no longer matches the manual's markup.
    void everySectionIsInTheContents() {
        const QString html = manualSource();
        const QRegularExpression section(QStringLiteral("<h2 id=\"([^\"]+)\""));
        int sections = 0;
        for (const QRegularExpressionMatch& m : section.globalMatch(html)) {
            if (m.captured(1) == QLatin1String("contents"))
                continue;
            ++sections;
            QVERIFY2(html.contains(QStringLiteral("<li><a href=\"#%1\">").arg(m.captured(1))),
                     qPrintable(m.captured(1)));
        }
        QVERIFY(sections >= 20);
    }

    void anchorsAreUnique() {
        const QString html = manualSource();
        QSet<QString> seen;
        // The space before id keeps the pattern from matching longer attribute names that end in
        // the same letters, such as data-id.
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral(" id=\"([^\"]+)\"")).globalMatch(html)) {
            QVERIFY2(!seen.contains(m.captured(1)), qPrintable(m.captured(1)));
            seen.insert(m.captured(1));
        }
    }

    void picturesExistAndAreDescribed() {
        const QString html = manualSource();
        const QRegularExpression img(QStringLiteral("<img ([^>]*)>"));
        const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
        const QRegularExpression alt(QStringLiteral("alt=\"([^\"]*)\""));
        int pictures = 0;
        for (const QRegularExpressionMatch& m : img.globalMatch(html)) {
            ++pictures;
            const QString file = src.match(m.captured(1)).captured(1);
            // A missing alt attribute gives an empty capture and so fails like a short one; at
            // least 11 characters are required.
            QVERIFY2(alt.match(m.captured(1)).captured(1).size() > 10, qPrintable(file));
            // The picture is decoded in full rather than just looked up, so a damaged file or an
            // unsupported format fails as well as a missing one.
            QImageReader reader(QStringLiteral(":/help/") + file);
            QVERIFY2(!reader.read().isNull(), qPrintable(file + ": " + reader.errorString()));
        }
        QVERIFY(pictures >= 5);
    }

    // Captions are listed with their mnemonic markers, which also appear in the row names. The
    // list is kept by hand and not read from the menus, so a new or renamed entry has to be
    // entered here too.
    void manualNamesEveryMenuEntry_data() {
        QTest::addColumn<QString>("caption");
        const char* const captions[] = {
            // File
            "&Open...", "Save &As...", "&Reload Plot", "&Select Source...", "Ac&quire...",
            "Save &Image As...", "E&xit",
            // Edit
            "&Paste Plot", "&Copy X,Y", "Clear &Selected Data", "Clear All &Data",
            "Clear &Last Blocker", "Clear &All Blockers", "&Undo Erase/Grids",
            // Image
            "&Image Tools...",
            // Data
            "&Sample...", "Curve &Length...", "&Integrate...", "S&ort", "&Ascending", "&Descending",
            "Swap X&Y", "&Graphized X Y (Undo)",
            // Options
            "Show Last &Point", "O&verlay Data", "Change &Settings...",
            // System
            "&Mouse Tracking...",
            // Help
            "&Using GRAPHIZE...", "&About..."};
        for (const char* caption : captions)
            QTest::newRow(caption) << QString::fromLatin1(caption);
    }
    void manualNamesEveryMenuEntry() {
        QFETCH(QString, caption);
        // The markers are removed in place from the row's own copy: "Save &As..." is searched for
        // as "Save As...", and "Swap X&Y" as "Swap XY". The search respects case and includes the
        // three dots.
        QVERIFY2(manualText_.contains(caption.remove(QLatin1Char('&'))), qPrintable(caption));
    }

    // These strings are searched for exactly as written, spelling, colons and capitals included,
    // with no markers removed. Rewording one in the manual alone makes its row fail.
    void manualNamesEveryToolAndSetting_data() {
        QTest::addColumn<QString>("caption");
        const char* const captions[] = {
            // Toolbar tool tips
            "Open Graphics", "Aquire from scanner", "Save Data", "Copy Data", "Paste Graphics",
            "Change Settings...", "Refresh Plot", "Undo Blocker", "Delete all data", "Define Axis",
            "Graphize", "Auto-Trace Test/Block", "Draw/Erase", "Grid Buster",
            // Control panel and calibration frame
            "Zoom:", "B/E Size:", "Pixel/Error", "Tracer Control", "Edge Above", "Center",
            "Edge Below", "Graphized Points:", "Axis Definitions", "Redefine", "X Log", "Y Log",
            "Rotation:",
            // Settings dialog
            "Peaks, Edges, smooth", "Smooth", "Scan (all black points)", "no Snap", "Snap to X",
            "Snap to Y", "Snap Center", "Snap distance:", "Refresh List", "Zoom Window",
            "Scroll Jumps", "X Jump", "Y Jump", "Defualt Colors",
            "Test the cursor here:", "Exponent", "Digits:", "Decimals:", "Decimal Point",
            "Semicolon", "Example:",
            // Settings file
            "graphize.ini", "XDG_CONFIG_HOME", "~/.config",
            // Messages of the calibration
            "Enter the origin X,Y values in the text box and click on the plot origin",
            "Enter an X axis value and click on the apropriate location on the plot",
            "Enter a Y axis value and click on the apropriate location on the plot",
            "Enter an Y axis value and click on the apropriate location on the plot",
            "To continue, click the Graphize button"};
        for (const char* caption : captions)
            QTest::newRow(caption) << QString::fromLatin1(caption);
    }
    void manualNamesEveryToolAndSetting() {
        QFETCH(QString, caption);
        QVERIFY2(manualText_.contains(caption), qPrintable(caption));
    }

    void manualNamesTheShortcuts_data() {
        QTest::addColumn<QString>("keys");
        // The last entry is a phrase from the manual rather than the name of a single key
        // combination.
        for (const char* keys : {"Ctrl+V", "Ctrl+C", "Ctrl+L", "Ctrl+D", "Ctrl+arrow keys"})
            QTest::newRow(keys) << QString::fromLatin1(keys);
    }
    void manualNamesTheShortcuts() {
        QFETCH(QString, keys);
        QVERIFY2(manualText_.contains(keys), qPrintable(keys));
    }

private:
    // The manual as the help window shows it, without its markup.
    QString manualText_;
};

// Supplies main, so this source builds into a test program of its own. The moc output is included
// after it because the Q_OBJECT class is defined in this source and must be complete by then.
GRAPHIZE_TEST_MAIN(AboutHelpTest)
#include "test_about_help.moc"
