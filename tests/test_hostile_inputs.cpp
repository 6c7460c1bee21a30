// Hostile inputs through the real window: damaged, disguised, empty and gigantic image files
// opened by "Open...", hand-mangled settings files read at start-up, and data files saved where
// they cannot be written. Each gives its message, and the window keeps its image, points and
// settings and goes on working.
#include "app/graphize.h"
#include "capture/classic_palette.h"
#include "image/pdf_page_dialog.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "support/file_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>

using platform::Msg::Critical;
using namespace Qt::Literals::StringLiterals;

using testing::fileBytes;
using testing::fileClaiming;
using testing::FileSizeLimit;
using testing::UnprivilegedFiles;

namespace {

// The order matters: formatName finds a format's display name by the position of its extension
// here, so a new entry needs its partner at the same place in that list. The loop in
// hostileImageIsRefused_data also builds its rows from this list.
const QStringList Extensions = {"bmp", "dib", "pcx", "tif", "tga", "gif", "jpg", "png"};

// The scripted saves below pass this text to expectInput and answer it with a title or an empty
// string, so it has to stay word for word what the window asks.
const QString SavePrompt = QStringLiteral("Enter file title line (press Enter to Skip)");

// Records every message box and answers questions with questionAnswer (No unless given), so
// that nothing blocks and the test can look at what was said.
class SeenMessages {
public:
    // The responder captures this, so the object has to stay where it was built for as long as the
    // responder is installed; the tests keep it as a local in a block around the action they
    // watch.
    explicit SeenMessages(int questionAnswer = platform::Msg::No)
        : seam_([this, questionAnswer](const platform::MsgRequest& r) {
              seen_.append(r);
              // Only the bits under 0x70 are compared, so button flags do not hide the kind of
              // box: YesNoCancel | Question still counts as a question. Every other kind is
              // answered with Ok.
              return (r.style & 0x70) == platform::Msg::Question ? questionAnswer
                                                                 : platform::Msg::Ok;
          }) {}
    const QList<platform::MsgRequest>& all() const { return seen_; }
    QList<platform::MsgRequest> critical() const {
        QList<platform::MsgRequest> found;
        for (const platform::MsgRequest& r : seen_)
            if ((r.style & 0x70) == Critical)
                found.append(r);
        return found;
    }

private:
    // Declared before seam_, so the list exists before the responder is installed and is destroyed
    // after the responder is gone.
    QList<platform::MsgRequest> seen_;
    platform::ScopedMsgResponder seam_;
};

// Bytes without any image signature: a fixed pseudo-random sequence.
QByteArray noise(int count) {
    // The sequence opens with the letter Z, and even a count of 0 returns that one byte. The rest
    // is the same on every run, so a row that fails can be repeated exactly.
    QByteArray out("Z");
    quint32 state = 12345;
    while (out.size() < count) {
        // The unsigned arithmetic wraps at 2^32 by design. From 12345 the first step gives
        // 3554416254, whose top byte is 211, so the output begins with Z and then byte 211. The
        // top byte is taken because the low bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        out += char(state >> 24);
    }
    return out;
}

// The user's name for a format, as the imaging buffer's messages give it.
QString formatName(const QString& extension) {
    // Must run in step with Extensions: "tif" is at position 3 and gives TIFF. An extension that
    // is not listed has position -1, for which value() returns an empty string.
    const QStringList names = {"BMP", "DIB", "PCX", "TIFF", "TARGA", "GIF", "JPEG", "PNG"};
    return names.value(Extensions.indexOf(extension));
}

// A black-and-white plot (no reduction question when it opens): a diagonal on white.
QImage plotPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The diagonal ends at the shorter side so that setPixel never leaves the image: a 40 x 30
    // picture has black pixels from (0, 0) to (29, 29).
    for (int x = 0; x < std::min(width, height); ++x)
        image.setPixel(x, x, qRgb(0, 0, 0));
    return image;
}

// WriteOnly empties a file that already exists, so a row can reuse a name from an earlier one.
// False means that the file did not open or that fewer bytes were taken than given.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// All tests and data rows share one temporary folder, and files left by one row are still there
// for the next, so names must not clash by accident. Each test builds its own Graphize, and the
// settings file is removed after every row.
class HostileInputsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // A valid file of every format, made by the imaging buffer.
    QString validFile(const QString& extension) {
        const QString name = path(QStringLiteral("valid.") + extension);
        // The file is made on first use and then reused, so rows that damage or rename a format
        // all start from the same bytes. It relies on nothing else writing to a name beginning
        // with "valid.".
        if (!QFile::exists(name)) {
            ImagingBuffer buffer;
            buffer.setPicture(plotPicture(40, 30));
            buffer.setFileName(name);
            // JPEG is the one format saved with an option other than 0. Its pixels do not survive
            // exactly, which is why wrongExtensionOpensByContent leaves it out of the pixel
            // comparison.
            buffer.setSaveOption(extension == "jpg" ? 75 : 0);
            buffer.save();
        }
        return name;
    }

    // A started window showing previous.png with three points captured.
    void prepareWindow(Graphize& w) {
        // Start-up comes before opening the picture, as in a real session. Since cleanup removes
        // the settings file, a window prepared this way starts without one.
        w.startUp();
        showPrevious(w);
    }

    // Opens previous.png and captures three points.
    void showPrevious(Graphize& w) {
        ImagingBuffer buffer;
        buffer.setPicture(plotPicture(50, 20));
        buffer.setFileName(path("previous.png"));
        buffer.save();
        // Opening must be silent here: a message at this stage would mean that the starting state
        // is already wrong, and the later checks would say nothing about the hostile input.
        SeenMessages none;
        w.OpenImageFile(path("previous.png"));
        QVERIFY(none.all().isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - previous.png (50x20)"));
        // The points are (1, 1), (2, 4) and (3, 9). checkWindowGoesOn recognises the last by its Y
        // of 9.
        for (int i = 1; i <= 3; ++i)
            w.AddPointXY(true, float(i), float(i * i));
    }

    // The window still shows previous.png and holds its three points, and opening works.
    void checkWindowGoesOn(Graphize& w) {
        // Needs the state left by showPrevious: previous.png on show and exactly three captured
        // points. It ends with valid.png open instead, so it belongs at the end of a test.
        const QImage previous = plotPicture(50, 20);
        // The surface and the buffer are compared separately because a half-finished load could
        // replace one and leave the other. The persistent image is the picture without the blocker
        // marks, which appear in display(), so this also holds after a blocker was placed.
        QCOMPARE(w.plot()->surface().persistent(), previous);
        QCOMPARE(w.imagingBuffer().picture(), previous);
        QVERIFY(w.document().ImageFromFile());
        QCOMPARE(int(w.document().points().DataCount()), 3);
        QCOMPARE(int(w.document().points().ListCount()), 3);
        // The points are counted from 1, so index 3 is the third and last of them, (3, 9).
        QCOMPARE(w.document().points().DataY()[3], 9.0f);

        SeenMessages none;
        // A refusal must not leave opening blocked, so a good file has to open afterwards without
        // a message. The three points stay although the picture changes.
        w.OpenImageFile(validFile("png"));
        QVERIFY(none.all().isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - valid.png (40x30)"));
        QCOMPARE(w.plot()->surface().persistent(), plotPicture(40, 30));
        QCOMPARE(int(w.document().points().DataCount()), 3);
    }

    // Writes a settings file, starts a window over it.
    void startWith(Graphize& w, const QByteArray& ini) {
        // The bytes have to be on disk before startUp, since the tests look for their effect in
        // the window's state as soon as it returns.
        QVERIFY(writeBytes(platform::settingsFilePath(), ini));
        w.startUp();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Others may pass through, so that permission tests meet the permissions they set.
        QVERIFY(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ExeOther));
        // Opening a file for writing does not create missing folders, so startWith would fail
        // without this one.
        QDir().mkpath(QFileInfo(platform::settingsFilePath()).absolutePath());
    }

    // Runs after every test and every data row, so hand-written settings do not leak into the next
    // window. Removing a file that was never written does no harm.
    void cleanup() { QFile::remove(platform::settingsFilePath()); }

    void hostileImageIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("description");
        for (const QString& ext : Extensions) {
            const QString format = formatName(ext);
            const QByteArray valid = fileBytes(validFile(ext));
            // An empty valid file would turn the truncated row into a second empty row, so the
            // building of the table stops here instead.
            QVERIFY(!valid.isEmpty());
            // A PCX file ends with a 769-byte colour table that 24-bit pictures do not use:
            // cut into the pixels instead.
            const qsizetype cut =
                ext == "pcx" ? 128 + (valid.size() - 128 - 769) / 2 : valid.size() / 2;
            // For PCX the cut falls halfway between the 128-byte header and the table at the end:
            // a file of 2897 bytes has 2000 bytes between them and is cut at 1128. The expected
            // text stops at the opening bracket because the reason that follows depends on the
            // reader.
            QTest::addRow("truncated %s", qPrintable(ext))
                << "truncated." + ext << valid.left(cut)
                << "truncated." + ext + ": Not a readable " + format + " image (";
            // TARGA and DIB files carry no signature, so noise named after them reaches their
            // readers; every other name finds no picture format at all.
            const bool unsigned_ = ext == "tga" || ext == "dib";
            // With "Z" as its first byte the noise matches none of the signatures, so the file
            // name alone decides how far it gets.
            QTest::addRow("random bytes %s", qPrintable(ext))
                << "random." + ext << noise(3000)
                << (unsigned_ ? "random." + ext + ": Not a readable " + format + " image ("
                              : "random." + ext +
                                    ": Not a supported image file (BMP, DIB, PCX, TIFF, TARGA, "
                                    "GIF, JPEG, PNG or PDF)");
            // The DIB reader measures the data against the header before it tells the size.
            QTest::addRow("60000 x 60000 %s", qPrintable(ext))
                << "huge." + ext << fileClaiming(ext, 60000, 60000)
                << (ext == "dib" ? "huge.dib: Not a readable DIB image (Unexpected end-of-file)"
                                 : "huge." + ext +
                                       ": Image too large (60000 x 60000 pixels; at "
                                       "most 32767 pixels on a side)");
            // The message is the same for every format, including the two without a signature, so
            // emptiness has to be noticed before a reader gets the file.
            QTest::addRow("empty %s", qPrintable(ext))
                << "empty." + ext << QByteArray() << "empty." + ext + ": The file is empty";
        }
        // Without a signature only the name tells TARGA and DIB files, and a wrong name hides
        // them.
        QTest::newRow("TARGA named .png")
            << "targa.png" << fileBytes(validFile("tga"))
            << "targa.png: Not a supported image file (BMP, DIB, PCX, TIFF, TARGA, GIF, JPEG, "
               "PNG or PDF)";
        QTest::newRow("DIB named .bmp")
            << "dib.bmp" << fileBytes(validFile("dib"))
            << "dib.bmp: Not a supported image file (BMP, DIB, PCX, TIFF, TARGA, GIF, JPEG, "
               "PNG or PDF)";
        // The bytes of this row are not used: hostileImageIsRefused makes a folder instead of a
        // file when the name starts with "folder". Any new folder row has to keep that prefix.
        QTest::newRow("a folder") << "folder.bmp" << QByteArray()
                                  << "folder.bmp: Path/File access error (not a file)";
        // The library names what it read by a descriptor path and reports rows it never reached
        // as row 4294967295: neither reaches the user.
        QTest::newRow("TIFF cut before its directory")
            << "cut.tif" << fileBytes(validFile("tif")).left(100)
            << "cut.tif: Not a readable TIFF image (Can not read TIFF directory count.)";
        // PDF documents are refused before their page is asked for.
        const QByteArray pdf = testing::writtenPlotPdf(testing::PdfPlot(), path("valid.pdf"));
        // The rows below depend on this signature being at the very start: half of the document
        // still has to be taken for a PDF.
        QVERIFY(pdf.startsWith("%PDF-"));
        const QString damaged = QStringLiteral(": Not a readable PDF document (it is damaged)");
        QTest::newRow("truncated pdf")
            << "truncated.pdf" << pdf.left(pdf.size() / 2) << "truncated.pdf" + damaged;
        QTest::newRow("random bytes pdf") << "random.pdf" << noise(3000) << "random.pdf" + damaged;
        // The counterpart of the row above: there the name alone makes the file a PDF, here the
        // header does it under a name that says nothing.
        QTest::newRow("PDF header named .dat")
            << "header.dat"
            << "%PDF-1.7\n" + noise(500) << "header.dat" + damaged;
        QTest::newRow("empty pdf") << "empty.pdf" << QByteArray() << "empty.pdf: The file is empty";
        QTest::newRow("PDF without pages") << "nopages.pdf" << testing::zeroPagePdf()
                                           << "nopages.pdf: The PDF document has no pages";
        QTest::newRow("encrypted pdf") << "locked.pdf" << testing::encryptedPdf()
                                       << "locked.pdf: The PDF document is protected by a "
                                          "password and cannot be opened";
        QTest::newRow("a folder named .pdf")
            << "folder.pdf" << QByteArray() << "folder.pdf: Path/File access error (not a file)";
        // The header describes 40 x 30 pixels but no pixel data follows. The 1200 bytes in the
        // message are 40 x 30 at one byte each.
        QTest::newRow("TIFF without its pixels")
            << "bare.tif" << fileClaiming("tif", 40, 30)
            << "bare.tif: Not a readable TIFF image (Read error; got 0 bytes, expected 1200.)";
    }
    // The window gets its picture and points first, so there is something a failed open could
    // damage; then the file is put in place, opened once, and the single message and the surviving
    // state are checked.
    void hostileImageIsRefused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, description);
        Graphize w;
        prepareWindow(w);
        if (name.startsWith("folder"))
            QVERIFY(QDir(dir_.path()).mkpath(name));
        else
            QVERIFY(writeBytes(path(name), bytes));
        {
            // The block ends this recorder before checkWindowGoesOn sets up its own, so messages
            // from the later, valid open are not counted here.
            SeenMessages seen;
            bool pageAsked = false;
            // Returning no choice stands for a cancelled page dialog, so a document that wrongly
            // got this far would not stop the test; the flag then makes it fail.
            const ScopedPdfPageResponder pages([&](const PdfPageRequest&) {
                pageAsked = true;
                return std::optional<PdfPageChoice>();
            });
            w.OpenImageFile(path(name));
            QVERIFY(!pageAsked);
            // Exactly one message: none would be a silent refusal, and two would mean that the
            // same failure was reported at two levels.
            QCOMPARE(seen.all().size(), 1);
            const platform::MsgRequest& shown = seen.all().first();
            QVERIFY2(shown.text.startsWith("Error opening file " + description),
                     qPrintable(shown.text));
            // 4294967295 is 2^32 - 1, what -1 becomes in an unsigned 32-bit number, and /proc/ is
            // where descriptor paths live. Both are details of the reading library that mean
            // nothing to the user.
            QVERIFY2(!shown.text.contains("/proc/") && !shown.text.contains("4294967295"),
                     qPrintable(shown.text));
            QCOMPARE(shown.style, Critical);
            QCOMPARE(shown.title, QStringLiteral("Graphize-Pro"));
        }
        // A single space is the idle text, so no "opening" notice is left standing after the
        // failure.
        QCOMPARE(w.statusPanel("status")->text(), QStringLiteral(" "));
        checkWindowGoesOn(w);
    }

    // A damaged or hostile project file is refused with one message through Open Project, and
    // the window keeps its picture and its points.
    void hostileProjectIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause");
        // What stands in the project's place: a file of the bytes unless the row names a FIFO
        // or a link.
        QTest::addColumn<QString>("kind");
        const QByteArray axis = "{\"pixel\": [0, 0], \"value\": [0, 0], \"defined\": false}";
        // Opens the project object and leaves it open after a comma; each row adds its own last
        // part. Everything here is well-formed, so that a refusal comes from the one thing the row
        // breaks.
        const QByteArray head =
            "{\"format\": \"Graphize-Pro project\", \"version\": 1, \"calibration\": "
            "{\"points\": [" +
            axis + ", " + axis + ", " + axis +
            "], \"xLog\": false, "
            "\"yLog\": false}, \"blockers\": [], \"tracer\": {\"xRange\": 2, \"yRange\": "
            "3, \"above\": false, \"center\": true, \"below\": false}, ";
        const QByteArray curve = "{\"name\": \"Curve 1\", \"points\": [[1, 2]], "
                                 "\"list\": [[1, 2]], \"listHolds\": \"data\"}";
        // One entry here and 32000 from the loop make 32001, one more than the limit named in the
        // expected message.
        QByteArray manyPoints = "[0, 0]";
        for (int i = 0; i < 32000; ++i)
            manyPoints += ", [1, 2]";
        // The same by one for curves: the first and 100 more make 101, against a limit of 100.
        QByteArray manyCurves = curve;
        for (int i = 0; i < 100; ++i)
            manyCurves += ", " + curve;
        // Builds a project that is complete except for where its image path leads. The parameter
        // hides the path() helper of the class inside this lambda.
        const auto image = [&](const char* path) {
            return head + "\"image\": {\"name\": \"passwd\", \"path\": \"" + path +
                   "\"}, \"curves\": [" + curve + "]}";
        };
        QTest::newRow("truncated")
            << head + "\"curves\": [{\"name\": \"Cur"
            << u"ends early or is not JSON (unterminated string"_s << QString();
        QTest::newRow("binary garbage") << noise(2000) << u"is not JSON"_s << QString();
        // Most of the fields a project needs are absent, yet the expected message speaks of the
        // version. The version therefore has to be judged before the contents, which a newer
        // format may lay out differently.
        QTest::newRow("newer version")
            << QByteArray("{\"format\": \"Graphize-Pro project\", \"version\": 99, "
                          "\"curves\": []}")
            << u"saved by a newer version of the program (project format 99"_s << QString();
        QTest::newRow("points as text")
            << head + "\"curves\": [{\"name\": \"a\", \"points\": \"many\", "
                      "\"list\": [], \"listHolds\": \"data\"}]}"
            << u"\"curves[0].points\" should be a list"_s << QString();
        // The list beside the points is empty, so the count of the points alone must cause the
        // refusal.
        QTest::newRow("too many points")
            << head + "\"curves\": [{\"name\": \"a\", \"points\": [" + manyPoints +
                   "], \"list\": [], \"listHolds\": \"data\"}]}"
            << u"holds 32001 entries; at most 32000"_s << QString();
        QTest::newRow("too many curves") << head + "\"curves\": [" + manyCurves + "]}"
                                         << u"holds 101 entries; at most 100"_s << QString();
        QTest::newRow("image outside the folder")
            << image("../../../etc/passwd") << u"leads outside the project's folder"_s << QString();
        QTest::newRow("absolute image path")
            << image("/etc/passwd") << u"\"/etc/passwd\" leads outside"_s << QString();
        // A FIFO would block the open for good, /dev/zero never ends.
        QTest::newRow("FIFO") << QByteArray() << u"could not be opened: it is not a regular file"_s
                              << u"fifo"_s;
        QTest::newRow("link to /dev/zero")
            << QByteArray() << u"could not be opened: it is not a regular file"_s
            << u"link to /dev/zero"_s;
        // The path itself is a plain name inside the folder. Only following the link shows that
        // the file lies elsewhere, so comparing path text is not enough to pass this row.
        QTest::newRow("link in the folder to a file outside")
            << image("outside.png") << u"\"outside.png\" leads outside the project's folder"_s
            << u"link outside"_s;
    }

    void hostileProjectIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        QFETCH(QString, kind);
        Graphize w;
        prepareWindow(w);
        const QString project = path("hostile.gpro");
        // An earlier row may have left a FIFO or a link under this name. mkfifo and link fail on
        // an existing name, and writeBytes would wait on the FIFO or write through the link.
        QFile::remove(project);
        if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(project).constData(), 0600), 0);
        else if (kind == "link to /dev/zero")
            QVERIFY(QFile::link("/dev/zero", project));
        else
            QVERIFY(writeBytes(project, bytes));
        // This kind needs two things: the project file written just above, and the link beside it
        // that the project names as its image.
        if (kind == "link outside") {
            QFile::remove(path("outside.png"));
            QVERIFY(QFile::link("/etc/passwd", path("outside.png")));
        }
        {
            SeenMessages seen;
            w.openProject(path("hostile.gpro"));
            QCOMPARE(seen.all().size(), 1);
            QVERIFY2(seen.all().first().text.contains(cause), qPrintable(seen.all().first().text));
            QVERIFY(seen.all().first().text.contains(u"hostile.gpro"_s));
            QCOMPARE(seen.all().first().style, Critical);
        }
        // A refused project must not become the current one, or a later save could go to the
        // hostile file.
        QVERIFY(w.projectPath().isEmpty());
        checkWindowGoesOn(w);
    }

    // A file whose signature names another format than its extension opens by its content.
    void wrongExtensionOpensByContent_data() {
        // TARGA and DIB have no rows here because they carry no signature;
        // hostileImageIsRefused_data expects them to be refused under a wrong name.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("BMP named .pcx") << "bmp"
                                        << "bmp.pcx";
        QTest::newRow("PCX named .gif") << "pcx"
                                        << "pcx.gif";
        QTest::newRow("TIFF named .jpg") << "tif"
                                         << "tif.jpg";
        QTest::newRow("GIF named .tif") << "gif"
                                        << "gif.tif";
        QTest::newRow("JPEG named .png") << "jpg"
                                         << "jpg.png";
        QTest::newRow("PNG named .bmp") << "png"
                                        << "png.bmp";
    }
    void wrongExtensionOpensByContent() {
        QFETCH(QString, format);
        QFETCH(QString, name);
        Graphize w;
        prepareWindow(w);
        QVERIFY(writeBytes(path(name), fileBytes(validFile(format))));
        SeenMessages seen;
        w.OpenImageFile(path(name));
        // Only critical boxes are ruled out. The lossy JPEG need not come back in pure black and
        // white, so a question about it is tolerated and answered with No.
        QVERIFY(seen.critical().isEmpty());
        QCOMPARE(w.windowTitle(), "Graphize-Pro - " + name + " (40x30)");
        QCOMPARE(w.document().DocName(), name);
        QCOMPARE(int(w.document().points().DataCount()), 3);
        if (format != "jpg")
            QCOMPARE(w.plot()->surface().persistent(), plotPicture(40, 30));
    }

    void hostileSettingsStartSanely_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("xJump");
        QTest::addColumn<int>("yJump");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("xFormat");
        QTest::addColumn<QString>("delimiter");
        QByteArray garbage;
        // Gives a fixed mix that covers control characters, line ends and bytes above 127: i = 0
        // gives 0, i = 1 gives 7919 % 256 = 239. The i / 13 term keeps the pattern from simply
        // repeating every 256 bytes.
        for (int i = 0; i < 4096; ++i)
            garbage += char((i * 7919 + i / 13) % 256);
        QTest::newRow("binary garbage") << garbage << 50 << 50 << 1 << "0.00000E+00"
                                        << "\t";
        // XJump=7 counts because junk lines do not end its section. YJump=8 does not, since [\xff]
        // has opened another section by then. The lone "[" opens none, so XDigits=3 still belongs
        // to [Data Format] and gives the three places before the point. The _qba literal keeps its
        // length, so the text after the zero bytes is not lost.
        QTest::newRow("garbage between real keys")
            << "[Options]\n\x01\xff\xfe junk\nXJump=7\n\xfe=\xfd\n\0\0\0\n[\xff]\nYJump=8\n"
               "[Data Format]\n=\n==\n[\nXDigits=3\n"_qba
            << 7 << 50 << 1 << "##0.00000E+00"
            << "\t";
        // Each number is out of range and must give the default instead of wrapping round: cut to
        // 16 bits, 70000 would become 4464 and 65536 would become 0; cut to 32 bits, 4294967297
        // would become 1.
        QTest::newRow("huge numbers")
            << "[Options]\nXJump=99999999999999999999999999\nYJump=70000\nZoom=-2147483649\n"
               "[Data Format]\nXDigits=4294967297\nXDecimals=-99999\nDelimiter=65536\n"_qba
            << 50 << 50 << 1 << "0.00000E+00"
            << "\t";
        QTest::newRow("delimiter outside its four")
            << "[Data Format]\nDelimiter=77\n"_qba << 50 << 50 << 1 << "0.00000E+00"
            << "\t";
        // The first entry wins: XJump is 11, not 12 or 13, and Delimiter 2 gives the space. YJump
        // stands only in the second section, which is not searched, so it keeps 50. Zoom=0 is a
        // valid value and is not replaced by the default of 1.
        QTest::newRow("duplicate sections and keys")
            << "[Options]\nXJump=11\nxjump=12\nZoom=0\n[OPTIONS]\nXJump=13\nYJump=14\n"
               "[Data Format]\nDelimiter=2\nDelimiter=3\n[data format]\nDelimiter=1\n"_qba
            << 11 << 50 << 0 << "0.00000E+00"
            << " ";
        // As long as a settings file may be (larger ones are not read at all).
        const qsizetype huge = platform::IniFile::MaxFileSize - 100;
        QTest::newRow("1 MB comment line") << "[Options]\nXJump=21\n;" + QByteArray(huge, 'x') +
                                                  "\nYJump=22\n[Data Format]\nDelimiter=1\n"
                                           << 21 << 22 << 1 << "0.00000E+00"
                                           << ",";
        // A number with about a million digits is one more value out of range: XJump falls back to
        // 50, and the line after it must still be read.
        QTest::newRow("1 MB value") << "[Options]\nXJump=" + QByteArray(huge, '9') + "\nYJump=23\n"
                                    << 50 << 23 << 1 << "0.00000E+00"
                                    << "\t";
        // The last line is all opening brackets with neither a closing one nor a line end; the
        // YJump before it has to survive.
        QTest::newRow("1 MB without a line end")
            << "[Options]\nYJump=24\n" + QByteArray(huge, '[') << 50 << 24 << 1 << "0.00000E+00"
            << "\t";
    }
    void hostileSettingsStartSanely() {
        QFETCH(QByteArray, ini);
        QFETCH(int, xJump);
        QFETCH(int, yJump);
        QFETCH(int, zoom);
        QFETCH(QString, xFormat);
        QFETCH(QString, delimiter);
        Graphize w;
        startWith(w, ini);
        QCOMPARE(int(w.state().settings.XJump), xJump);
        QCOMPARE(int(w.state().settings.YJump), yJump);
        QCOMPARE(int(w.state().settings.ZoomWindow), zoom);
        QCOMPARE(w.state().format.XFormat, xFormat);
        QCOMPARE(w.state().format.YFormat, QStringLiteral("0.00000E+00"));
        QCOMPARE(w.state().DelimStr, delimiter);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro"));
        QVERIFY(w.isVisible());
        // The file is only read: start-up never writes it.
        QCOMPARE(fileBytes(platform::settingsFilePath()), ini);
        showPrevious(w);
        checkWindowGoesOn(w);
    }

    // Mark colours from a hand-edited file outside the 16-colour palette: the marks take the
    // built-in colours, and placing a blocker or tracing never stops the window.
    void coloursOutsideThePaletteTakeTheirDefaults() {
        Graphize w;
        startWith(w, "[Options]\nTraceColor=99\nBlockColor=-1\n"_qba);
        // 99 lies above the palette's indexes 0 to 15 and -1 below them. Used unchecked, either
        // would reach outside the table when a mark is drawn.
        QCOMPARE(int(w.state().settings.TraceColor), 14);
        QCOMPARE(int(w.state().settings.BlockColor), 4);
        showPrevious(w);
        w.findChild<QSlider*>("BlockSize")->setValue(4);
        w.toolbarButton("blocktest")->trigger();
        // The point (30, 10) is off the diagonal of previous.png, so the colour read there
        // afterwards comes from the blocker and not from the picture.
        testing::clickAt(w, {30, 10});
        QCOMPARE(int(w.document().blockers().BlockCount), 1);
        QCOMPARE(w.plot()->surface().display().pixel(30, 10), capture::ClassicPalette[4]);
        checkWindowGoesOn(w);
    }

    // The largest snap distance a file can hold searches the whole image, and no further: the
    // click snaps to the centre of every black pixel of the axes cross.
    void hugeSnapDistanceSearchesTheImageOnly() {
        Graphize w;
        startWith(w, "[Snaps]\nSnapMode=3\nSnapDistance=32767\n"_qba);
        // The value itself is kept and not cut down or replaced by the default, so the limit to
        // the image has to come from the search.
        QCOMPARE(int(w.state().settings.SnapDistance), 32767);
        w.imagingBuffer().setPicture(testing::axesImage());
        w.LoadImage(QStringLiteral("axes.png"));
        // The clicks give X 0 at column 20 and 10 at column 220, and Y 0 at row 149 and 10 at row
        // 9. Capturing becomes available only with the axes calibrated, as the next check shows.
        testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"10", "", {220, 149}},
                                   {"", "10", {20, 9}});
        QVERIFY(w.toolbarButton("graphize")->isEnabled());
        w.toolbarButton("graphize")->trigger();
        testing::clickAt(w, {150, 60});
        QCOMPARE(int(w.document().points().DataCount()), 1);
        // 240 pixels on row 149 and 159 more on column 20: their mean is (79.85, 121.13).
        QCOMPARE(int(w.state().LastPixX), 79);
        // Y is counted from the bottom of the image, which is 160 pixels high: 160 - 121 = 39. For
        // X, 79.85 counts as 79, so a change to rounding would show here as 80.
        QCOMPARE(int(w.state().LastPixY), 160 - 121);
    }

    // Scroll jumps at the ends of their range: a trace across a plot wider than the view still
    // follows the whole curve, the view kept within the scroll bars' range.
    void extremeScrollJumpsStillTrace_data() {
        QTest::addColumn<QByteArray>("jumps");
        QTest::newRow("lowest") << "XJump=-32768\nYJump=-32768\n"_qba;
        QTest::newRow("zero") << "XJump=0\nYJump=0\n"_qba;
        QTest::newRow("largest") << "XJump=32767\nYJump=32767\n"_qba;
    }
    void extremeScrollJumpsStillTrace() {
        QFETCH(QByteArray, jumps);
        QImage image(1000, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, 289, qRgb(0, 0, 0));
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(20, y, qRgb(0, 0, 0));
        // The curve covers the 900 columns 40 to 939 and steps between rows 150 and 151 at columns
        // 300, 600 and 900, so the trace has to follow small jumps as well as scroll.
        for (int x = 40; x < 940; ++x)
            image.setPixel(x, 150 + (x / 300) % 2, qRgb(0, 0, 0));
        Graphize w;
        startWith(w, "[Options]\n" + jumps);
        w.imagingBuffer().setPicture(image);
        w.LoadImage(QStringLiteral("wide.png"));
        w.document().setImageSource(true, w.document().ImageFromClipboard());
        testing::calibrateByClicks(w, {"0", "0", {20, 289}}, {"100", "", {120, 289}},
                                   {"", "100", {20, 189}});
        w.toolbarButton("graphize")->trigger();
        // Starts on the first pixel of the curve. The whole trace runs inside this one click, so
        // Tracing must be off again when it returns.
        testing::clickAt(w, {40, 150}, Qt::RightButton);
        QVERIFY(!w.state().Tracing);
        // Every column of the curve but its last, and the click after the release.
        QCOMPARE(int(w.document().points().DataCount()), 900);
        // One pixel is one unit of X from column 20 on. Columns 40 to 938 give points 1 to 899, so
        // point 899 is column 938, or 918; point 900 comes from the click.
        QCOMPARE(w.document().points().DataX()[899], 918.0f);
    }

    // Positions and sizes from a hand-edited file: the window stays a window on the screen.
    void absurdPlacementKeepsTheWindowUsable_data() {
        QTest::addColumn<QByteArray>("placement");
        // These are the ends of the 32-bit range, where adding a width to a left edge, or a height
        // to a top edge, would overflow.
        QTest::newRow("largest") << "WindowTop=2147483647\nWindowLeft=2147483647\n"
                                    "WindowWidth=2147483647\nWindowHeight=2147483647\n"_qba;
        QTest::newRow("lowest") << "WindowTop=-2147483648\nWindowLeft=-2147483648\n"
                                   "WindowWidth=-2147483648\nWindowHeight=-2147483648\n"_qba;
        QTest::newRow("zero size") << "WindowWidth=0\nWindowHeight=0\n"_qba;
    }
    void absurdPlacementKeepsTheWindowUsable() {
        QFETCH(QByteArray, placement);
        Graphize w;
        startWith(w, "[Window Position]\nWindowState=0\n" + placement);
        QVERIFY(!w.isMaximized());
        // The virtual geometry spans all the screens joined into one desktop, so a window placed
        // on a second monitor also counts as visible.
        const QRect screen = w.screen()->availableVirtualGeometry();
        const QRect frame = w.frameGeometry();
        // No larger than the screen, unless the window's own fixed parts need more.
        const QSize size = w.size();
        const QSize least = w.minimumSizeHint();
        QVERIFY2(size.width() <= std::max(screen.width(), least.width()) &&
                     size.height() <= std::max(screen.height(), least.height()),
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        // At least 32 x 32 pixels of the frame have to remain on the screen, enough to find the
        // window and drag it back.
        const QRect onScreen = screen.intersected(frame);
        QVERIFY2(onScreen.width() >= 32 && onScreen.height() >= 32,
                 qPrintable(QStringLiteral("at %1, %2").arg(frame.x()).arg(frame.y())));
        showPrevious(w);
        checkWindowGoesOn(w);
    }

    void unwritableDataFileLosesNothing_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a folder") << "folder.dat" << false;
        QTest::newRow("in a missing folder") << "gone/points.dat" << false;
        QTest::newRow("in a read-only folder") << "locked/points.dat" << true;
    }
    void unwritableDataFileLosesNothing() {
        QFETCH(QString, target);
        QFETCH(bool, readOnly);
        Graphize w;
        prepareWindow(w);
        const QString full = path(target);
        if (target == "folder.dat") {
            QVERIFY(QDir(dir_.path()).mkpath(target));
            // The file inside shows later that the folder was neither replaced nor emptied by the
            // attempt to save over it.
            QVERIFY(writeBytes(full + "/inside.txt", "kept"));
        }
        const QByteArray old = "old points\r\n";
        if (readOnly) {
            QVERIFY(QDir(dir_.path()).mkpath("locked"));
            QVERIFY(writeBytes(full, old));
            // The order counts: the old file is written and made writable first and its folder is
            // locked last, because nothing can be created in the folder afterwards. The rights for
            // others are set as well, since the save below runs under UnprivilegedFiles.
            QVERIFY(QFile::setPermissions(full, QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadOther | QFile::WriteOther));
            QVERIFY(QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther));
        }
        {
            testing::ScriptedMessages input;
            input.expectInput(SavePrompt, QString());
            testing::ScriptedFileDialogs dialogs;
            dialogs.choose(full);
            // Created after the script, so message boxes come to this recorder while the title
            // prompt is still answered by the script.
            SeenMessages seen;
            // Engaged just for the read-only row, where ordinary permissions must apply. As the
            // last local of the block it is destroyed first, so the checks on the files run with
            // the test's own rights again.
            std::optional<UnprivilegedFiles> asUser;
            if (readOnly)
                asUser.emplace();
            w.SavePoints();
            QCOMPARE(seen.all().size(), 1);
            QVERIFY2(seen.all().first().text.startsWith("Error while saving. \r\n"),
                     qPrintable(seen.all().first().text));
            // The old file is writable; the folder, where the new one is made, is not.
            if (readOnly)
                QCOMPARE(seen.all().first().text,
                         "Error while saving. \r\nThe folder " +
                             QDir::toNativeSeparators(path("locked")) +
                             " is read-only: save the file in another folder.");
            QVERIFY(seen.all().first().text.size() >
                    QStringLiteral("Error while saving. \r\n").size());
            QCOMPARE(seen.all().first().style, Critical);
        }
        if (readOnly) {
            QCOMPARE(fileBytes(full), old);
            // Hidden files are listed too, so a temporary file left behind by the failed save
            // would be found.
            QCOMPARE(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"points.dat"});
        } else if (target == "folder.dat") {
            QVERIFY(QFileInfo(full).isDir());
            QCOMPARE(fileBytes(full + "/inside.txt"), QByteArray("kept"));
        } else {
            // The save must not create the missing folder on its own.
            QVERIFY(!QFileInfo::exists(path("gone")));
        }
        QCOMPARE(int(w.document().points().ListCount()), 3);

        testing::ScriptedMessages input;
        input.expectInput(SavePrompt, QString());
        testing::ScriptedFileDialogs dialogs;
        dialogs.choose(path("saved.dat"));
        w.SavePoints();
        // One line end for each of the three points: the empty title adds no line, and the earlier
        // failure has cost no point.
        QCOMPARE(fileBytes(path("saved.dat")).count("\r\n"), 3);
        checkWindowGoesOn(w);
    }

    // A write that fails midway (a full disk, a size limit): the old file stays whole.
    void failedWriteKeepsTheOldDataFile() {
        Graphize w;
        prepareWindow(w);
        // Makes the file long enough to hit the limit below: with the three earlier points there
        // are 203 lines, and even at five bytes each they would need 1015 bytes.
        for (int i = 0; i < 200; ++i)
            w.AddPointXY(false, float(i) * 1.5f, float(i) * 2.5f);
        const QString full = path("kept.dat");
        const QByteArray old = "1\t2\r\n3\t4\r\n";
        QVERIFY(writeBytes(full, old));
        {
            testing::ScriptedMessages input;
            input.expectInput(SavePrompt, QStringLiteral("title"));
            testing::ScriptedFileDialogs dialogs;
            dialogs.choose(full);
            SeenMessages seen;
            // In force only around the save. It is the last local of the block, so it is lifted
            // first, before other files are written.
            FileSizeLimit limit(1000);
            w.SavePoints();
            QCOMPARE(seen.critical().size(), 1);
            QVERIFY(seen.critical().first().text.startsWith("Error while saving. \r\n"));
        }
        QCOMPARE(fileBytes(full), old);
        // The pattern also matches names that merely begin with kept.dat, so an unfinished copy
        // beside the old file would be noticed.
        QCOMPARE(QDir(dir_.path()).entryList({"kept.dat*"}, QDir::Files | QDir::Hidden),
                 QStringList{"kept.dat"});
        QCOMPARE(int(w.document().points().ListCount()), 203);
    }

    // Closing asks about the points whether the program or the desktop closes the window, and
    // a save that does not happen keeps the window open with its points.
    void closingWithoutASaveKeepsThePoints() {
        Graphize w;
        prepareWindow(w);
        const QString question = QStringLiteral("Do you want to save graphized points ?");
        const int style = platform::Msg::YesNoCancel | platform::Msg::Question;
        {
            testing::ScriptedMessages input;
            input.expectInput(SavePrompt, QString());
            testing::ScriptedFileDialogs dialogs;
            dialogs.choose(path("gone/closing.dat"));
            // Yes is given to the question only; the error box that follows gets Ok. The chosen
            // folder does not exist, so the save fails and close() has to report that the window
            // stayed open.
            SeenMessages seen(platform::Msg::Yes);
            QVERIFY(!w.close());
            QCOMPARE(seen.all().size(), 2);
            QCOMPARE(seen.all().first().text, question);
            QCOMPARE(seen.all().first().style, style);
            QVERIFY(seen.all().last().text.startsWith("Error while saving. \r\n"));
        }
        QVERIFY(w.isVisible());
        {
            testing::ScriptedMessages messages;
            messages.expect(question, style, platform::Msg::Yes);
            messages.expectInput(SavePrompt, QString());
            testing::ScriptedFileDialogs dialogs;
            // Cancelling the file dialog is no error: the script expects no message after the
            // title prompt, yet the window must stay open just as after a failed save.
            dialogs.cancel();
            QVERIFY(!w.close());
        }
        QVERIFY(w.isVisible());
        QCOMPARE(int(w.document().points().DataCount()), 3);
        {
            // The window manager's close button reaches the window as a close event of its
            // native window.
            testing::ScriptedMessages messages;
            // With Cancel neither the title prompt nor the file dialog may follow, so none is
            // scripted.
            messages.expect(question, style, platform::Msg::Cancel);
            // A new event counts as accepted until someone ignores it, so finding it not accepted
            // proves that the window refused to close.
            QCloseEvent desktopClose;
            QApplication::sendEvent(w.windowHandle(), &desktopClose);
            QVERIFY(!desktopClose.isAccepted());
        }
        QVERIFY(w.isVisible());
        {
            testing::ScriptedMessages messages;
            messages.expect(question, style, platform::Msg::Yes);
            messages.expectInput(SavePrompt, QString());
            testing::ScriptedFileDialogs dialogs;
            dialogs.choose(path("closing.dat"));
            // The one path on which the window may close: the question is answered with Yes and
            // the save succeeds, leaving one line for each of the three points.
            QVERIFY(w.close());
        }
        QCOMPARE(fileBytes(path("closing.dat")).count("\r\n"), 3);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
GRAPHIZE_TEST_MAIN(HostileInputsTest)
#include "test_hostile_inputs.moc"
