// File names that are not valid UTF-8 keep their bytes on the way to the open call: the name
// conversion itself, a picture named on the command line and one dropped on the window, and the
// name the open dialog shows for such a file.
#include "app/command_line.h"
#include "app/graphize.h"
#include "image/plot_widget.h"
#include "platform/local_file_name.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary folder removed byte for byte: QTemporaryDir cannot name what it holds.
class TemporaryFolder {
public:
    TemporaryFolder() { dir_.setAutoRemove(false); }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(bytes().toStdString()), ignored);
    }
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QByteArray bytes() const { return QFile::encodeName(dir_.path()); }

private:
    QTemporaryDir dir_;
};

// Writes bytes to the file whose name is path, byte for byte.
bool writeAt(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// A 60 x 40 black-and-white plot as a BMP file at path, so no colour question stops the opening.
bool writePlotAt(const QByteArray& path) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    return testing::axesImage({60, 40}).save(&buffer, "BMP") && writeAt(path, bmp);
}

// The picture is shown: its size in the plot and the caption, taken from a file.
void checkPlotShown(const Graphize& w) {
    QCOMPARE(w.plot()->width(), 60);
    QCOMPARE(w.plot()->height(), 40);
    QVERIFY(w.document().ImageFromFile());
    QVERIFY2(w.windowTitle().endsWith(QStringLiteral(" (60x40)")), qPrintable(w.windowTitle()));
}

} // namespace

class LocalFileNamesTest : public QObject {
    Q_OBJECT
private slots:
    void namesKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("validUtf8");
        QTest::newRow("plain") << QByteArray("/data/plot 1.bmp") << true;
        QTest::newRow("accents and a symbol beyond 16 bits")
            << QByteArray("/d\xc3\xa9j\xc3\xa0/\xf0\x9f\x93\x88.png") << true;
        QTest::newRow("a Latin-1 byte") << QByteArray("/data/\xff.bmp") << false;
        QTest::newRow("Latin-1 word") << QByteArray("/donn\xe9"
                                                    "es/courbe.bmp")
                                      << false;
        QTest::newRow("sequence cut short") << QByteArray("/a\xc3") << false;
        QTest::newRow("continuation byte alone") << QByteArray("/a\x80z") << false;
        QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf.bmp") << false;
        QTest::newRow("encoded surrogate") << QByteArray("/a\xed\xa0\x80.bmp") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("/a\xf4\x90\x80\x80.bmp") << false;
        QTest::newRow("bytes that read as a kept byte's stand-in")
            << QByteArray("/\xed\xb3\xbf\xff") << false;
        QTest::newRow("valid and invalid mixed") << QByteArray("/\xe9t\xc3\xa9\xfe.tif") << false;
    }
    void namesKeepTheirBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, validUtf8);
        const QString name = platform::DecodeFileName(bytes);
        QCOMPARE(platform::EncodeFileName(name), bytes);
        // Valid names read as Qt reads them; the others differ only where bytes were kept.
        if (validUtf8)
            QCOMPARE(name, QFile::decodeName(bytes));
        else
            QVERIFY(!name.contains(QChar::ReplacementCharacter));
    }

    void commandLineOpensANameThatIsNotUtf8() {
        TemporaryFolder dir;
        QVERIFY(dir.isValid());
        const QByteArray path = dir.bytes() + "/\xff plot.bmp";
        QVERIFY(writePlotAt(path));
        const char* argv[] = {"graphize-pro", path.constData()};
        const CommandLineRequest request = readCommandLine(2, argv);
        QVERIFY(!request.exitStatus);
        QVERIFY(request.image);
        QCOMPARE(platform::EncodeFileName(*request.image), path);

        Graphize w;
        w.startUp();
        testing::ScriptedMessages messages;
        w.OpenImageFile(*request.image);
        checkPlotShown(w);
    }

    // A file manager hands the dropped file's bytes percent-encoded in text/uri-list.
    void dropOpensANameThatIsNotUtf8() {
        TemporaryFolder dir;
        QVERIFY(dir.isValid());
        const QByteArray folder = dir.bytes();
        QVERIFY(writePlotAt(folder + "/courbe \xe9t\xe9.bmp"));
        QMimeData mime;
        mime.setData(QStringLiteral("text/uri-list"),
                     "file://" + folder.toPercentEncoding("/") + "/courbe%20%E9t%E9.bmp\r\n");

        Graphize w;
        w.startUp();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::ScriptedMessages messages;
        const QPoint at = w.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(drop.isAccepted());
        checkPlotShown(w);
    }

    // The open dialog lists such a file with U+FFFD for the bytes it cannot show; the name it
    // returns is matched back to the file, when only one fits.
    void dialogNameFindsTheFile_data() {
        QTest::addColumn<QByteArrayList>("files");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("found");
        const QString mark(QChar::ReplacementCharacter);
        QTest::newRow("one file fits") << QByteArrayList{"\xff.bmp", "other.bmp"}
                                       << mark + QStringLiteral(".bmp") << QByteArray("\xff.bmp");
        QTest::newRow("its folder too")
            << QByteArrayList{"donn\xe9"
                              "es/\xe9t\xe9.bmp"}
            << QStringLiteral("donn") + mark + QStringLiteral("es/") + mark + QStringLiteral("t") +
                   mark + QStringLiteral(".bmp")
            << QByteArray("donn\xe9"
                          "es/\xe9t\xe9.bmp");
        QTest::newRow("a real U+FFFD in the name")
            << QByteArrayList{"\xef\xbf\xbd.bmp", "\xff.bmp"} << mark + QStringLiteral(".bmp")
            << QByteArray("\xef\xbf\xbd.bmp");
        QTest::newRow("two files fit: the name stays")
            << QByteArrayList{"\xfe.bmp", "\xff.bmp"} << mark + QStringLiteral(".bmp")
            << QByteArray("\xef\xbf\xbd.bmp");
        QTest::newRow("none fits: the name stays")
            << QByteArrayList{"\xff.png"} << mark + QStringLiteral(".bmp")
            << QByteArray("\xef\xbf\xbd.bmp");
    }
    void dialogNameFindsTheFile() {
        QFETCH(QByteArrayList, files);
        QFETCH(QString, shown);
        QFETCH(QByteArray, found);
        TemporaryFolder dir;
        QVERIFY(dir.isValid());
        const QByteArray folder = dir.bytes();
        for (const QByteArray& file : files) {
            if (const qsizetype slash = file.lastIndexOf('/'); slash > 0)
                QCOMPARE(::mkdir((folder + '/' + file.left(slash)).constData(), 0755), 0);
            QVERIFY(writeAt(folder + '/' + file, "x"));
        }
        QCOMPARE(platform::EncodeFileName(platform::FindLocalFile(dir.path() + u'/' + shown)),
                 folder + '/' + found);
    }
};

GRAPHIZE_TEST_MAIN(LocalFileNamesTest)
#include "test_local_file_names.moc"
