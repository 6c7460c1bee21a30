// The project file without a window: what is written reads back whole, floats bit for bit; the
// image is named relative to the project when it lies beside it and kept inside otherwise;
// old, newer, damaged and hostile files each give their message and nothing else.
#include "project/project_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compares bytes, not values: == would take -0.0 for 0.0 and would never match a NaN with itself.
// Sizes are compared first, so testing one list for emptiness covers both and memcmp never gets
// the pointer of an empty list.
bool sameBits(const QList<float>& a, const QList<float>& b) {
    return a.size() == b.size() &&
           (a.isEmpty() ||
            std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(float)) == 0);
}

// Floats of every kind that a curve can hold: random bit patterns (finite ones), the extremes,
// the smallest subnormal, negative zero.
QList<float> awkwardFloats(int count, unsigned seed) {
    // These eight values come first whatever the count, so a count below 8 still returns eight.
    // Tests that overwrite an entry by index, such as 5 or 6, replace one of them.
    QList<float> values = {0.0f,
                           -0.0f,
                           std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min(),
                           0.1f,
                           1.0f / 3.0f};
    // The standard fixes the sequence of mt19937, so a seed gives the same bit patterns in each
    // run and a failure can be repeated.
    std::mt19937 random(seed);
    while (values.size() < count) {
        const std::uint32_t bits = random();
        float f;
        // Copying the bytes reads the bits as a float without breaking the aliasing rules.
        // Patterns that turn out infinite or NaN are dropped and the loop draws again.
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f))
            values.append(f);
    }
    return values;
}

// Fills the fields the round trip compares but sets no pixels. With an empty imagePath the project
// therefore has neither a picture file nor a picture, until a test assigns p.image.
project::Project fullProject(const QString& imagePath) {
    project::Project p;
    p.imagePath = imagePath;
    p.imageName = u"plot.png"_s;
    // The order is pixel x, pixel y, value x, value y, defined. The values 0.5, 2e-7 and 12345.678
    // differ in size, and one pixel is negative, so a lost sign or lost digits show up.
    p.axes[0] = {20, 11, 0.0f, 0.5f, true};
    p.axes[1] = {220, 11, 2e-7f, 0.0f, true};
    p.axes[2] = {20, -300, 0.0f, 12345.678f, true};
    p.xLog = true;
    p.yLog = false;
    project::Curve c;
    c.name = u"Curve 1"_s;
    // Each list has its own seed, so the four differ after their first eight values and a reader
    // that swapped two of them would fail the comparison.
    c.dataX = awkwardFloats(500, 1);
    c.dataY = awkwardFloats(500, 2);
    c.listX = awkwardFloats(300, 3);
    c.listY = awkwardFloats(300, 4);
    c.listHolds = project::ListHolds::Length;
    p.curves.append(c);
    // The second blocker has a negative coordinate, the largest 16-bit one, and 16, the largest
    // size the reader accepts.
    p.blockers = {{10, 20, 4}, {-5, 32767, 16}};
    p.tracer.xRange = 7;
    p.tracer.yRange = 9;
    p.tracer.above = false;
    p.tracer.center = true;
    p.tracer.below = true;
    return p;
}

// Two colours only, so the picture may come back in another format than RGB32. Callers convert it
// before comparing, since QImage's == is false for images of different formats.
QImage smallPlot() {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(3, 2, qRgb(0, 0, 0));
    return image;
}

// The pairs a packed point text holds, as the first layout lists them.
QJsonArray unpacked(const QJsonValue& packed) {
    // A point takes eight bytes: x as a little-endian float, then y four bytes later. The loop
    // condition leaves out a last group shorter than eight bytes.
    const QByteArray bytes = QByteArray::fromBase64(packed.toString().toLatin1());
    QJsonArray pairs;
    for (qsizetype i = 0; i + 8 <= bytes.size(); i += 8)
        pairs.append(QJsonArray{qFromLittleEndian<float>(bytes.constData() + i),
                                qFromLittleEndian<float>(bytes.constData() + i + 4)});
    return pairs;
}

// A project text in the first layout: a JSON pair per point.
QJsonObject firstLayout(QJsonObject root) {
    // The root is passed by value, so the caller's object stays as it was. JSON has no infinity or
    // NaN, so the packed points must be finite to survive as number pairs.
    QJsonArray curves = root[u"curves"_s].toArray();
    for (qsizetype i = 0; i < curves.size(); ++i) {
        QJsonObject c = curves[i].toObject();
        // take() also removes the packed key. Leaving it would give the curve both forms of the
        // same points, which the reader refuses.
        c[u"points"_s] = unpacked(c.take(u"pointsF32LE"_s));
        c[u"list"_s] = unpacked(c.take(u"listF32LE"_s));
        // c is a copy of the array's entry, so the change is lost unless it is stored back; the
        // same holds for the curves array and the root below.
        curves[i] = c;
    }
    root[u"curves"_s] = curves;
    root[u"version"_s] = 1;
    return root;
}

// Packed points of count pairs (i, i).
QString packedPairs(int count) {
    // Eight bytes per pair, written in little-endian order whatever the host's own. Each count up
    // to 32001 is exact as a float.
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        char pair[8];
        qToLittleEndian(float(i), pair);
        qToLittleEndian(float(i), pair + 4);
        bytes.append(pair, 8);
    }
    return QString::fromLatin1(bytes.toBase64());
}

// A valid project text with one value replaced (key path as dotted names and indexes), in the
// layout this version writes or, with first, in the first one.
QByteArray withValue(const QStringList& keys, const QJsonValue& value, bool first = false) {
    // Walks down the key path and rebuilds each array or object on the way back up, because QJson
    // values are copies. It is a std::function because a lambda held in auto could not call itself
    // by name here.
    const std::function<QJsonValue(QJsonValue, int)> set = [&](QJsonValue node, int depth) {
        if (depth == keys.size())
            return value;
        bool index = false;
        // A key that parses as a number is an array index, and any other is an object key: curves,
        // 0, name leads to the name of the first curve.
        const int i = keys[depth].toInt(&index);
        if (index) {
            QJsonArray a = node.toArray();
            // The index must exist already, as QJsonArray does not grow on access.
            a[i] = set(a[i], depth + 1);
            return QJsonValue(a);
        }
        QJsonObject o = node.toObject();
        // A key that is absent gets added, which lets a row bring in an entry the writer left out.
        // Assigning Undefined removes the key instead, which is how the "no curves" row is made.
        o[keys[depth]] = set(o[keys[depth]], depth + 1);
        return QJsonValue(o);
    };
    project::Project p = fullProject({});
    // Two points are enough for the rows that address points 0 and 1. The list keeps its 300
    // entries.
    p.curves[0].dataX.resize(2);
    p.curves[0].dataY.resize(2);
    const QJsonDocument d = QJsonDocument::fromJson(project::projectText(p, u"/p/a.gpro"_s));
    const QJsonObject root = first ? firstLayout(d.object()) : d.object();
    return QJsonDocument(set(root, 0).toObject()).toJson();
}

// Number pairs as in the first layout. Callers that replace a list of points with them pass first
// = true to withValue, so that the packed form is gone.
QJsonArray manyPairs(int count) {
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(QJsonArray{i, i});
    return a;
}

} // namespace

class ProjectFileTest : public QObject {
    Q_OBJECT
private slots:
    // Only the folder img is made, not the picture: saving a path beside the project and reading
    // it back does not need the picture file to exist.
    void everythingReadsBackBitForBit() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"img"_s));
        const QString image = dir.filePath(u"img/plot.png"_s);
        const QString path = dir.filePath(u"plot.gpro"_s);
        project::Project p = fullProject(image);
        // awkwardFloats yields finite values only, so the infinities are put in by hand.
        p.curves[0].dataX[5] = std::numeric_limits<float>::infinity();
        p.curves[0].dataY[6] = -std::numeric_limits<float>::infinity();
        // A curve without points or list must survive as well, and it brings in a second kind of
        // list contents.
        p.curves.append({u"empty"_s, {}, {}, {}, {}, project::ListHolds::Other, {}});
        QCOMPARE(project::saveProject(path, p), std::nullopt);
        // The image is named as a script would find it from the project.
        QVERIFY(fileText(path).contains(R"("path": "img/plot.png")"));

        const project::ReadResult read = project::loadProject(path);
        // On failure the reader's message is printed and the macro returns from the test, so the
        // std::get below cannot meet the string and throw.
        QVERIFY2(std::holds_alternative<project::Project>(read),
                 qPrintable(std::get_if<QString>(&read) ? *std::get_if<QString>(&read) : ""));
        const project::Project& q = std::get<project::Project>(read);
        QCOMPARE(q.imagePath, image);
        // A picture named by path is not loaded by the reader; only pixels kept inside the project
        // fill q.image.
        QVERIFY(q.image.isNull());
        QCOMPARE(q.imageName, p.imageName);
        QVERIFY(q.axes == p.axes);
        QCOMPARE(q.xLog, p.xLog);
        QCOMPARE(q.yLog, p.yLog);
        QCOMPARE(q.curves.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(q.curves[i].name, p.curves[i].name);
            QVERIFY(sameBits(q.curves[i].dataX, p.curves[i].dataX));
            QVERIFY(sameBits(q.curves[i].dataY, p.curves[i].dataY));
            QVERIFY(sameBits(q.curves[i].listX, p.curves[i].listX));
            QVERIFY(sameBits(q.curves[i].listY, p.curves[i].listY));
            QCOMPARE(q.curves[i].listHolds, p.curves[i].listHolds);
        }
        QCOMPARE(q.blockers.size(), 2);
        QCOMPARE(q.blockers[1].X, std::int16_t(-5));
        QCOMPARE(q.blockers[1].Y, std::int16_t(32767));
        QCOMPARE(q.blockers[1].Size, 16);
        QCOMPARE(q.tracer.xRange, std::int16_t(7));
        QCOMPARE(q.tracer.yRange, std::int16_t(9));
        QVERIFY(!q.tracer.above && q.tracer.center && q.tracer.below);
    }

    // A file of the first layout, as the manual shows it, keeps reading with these values when
    // later versions add to the layout.
    void aFirstVersionFileKeepsReading() {
        // Spelled out in full instead of being derived from projectText, so a change in the writer
        // cannot alter what is read here. It has no "colour" and no "currentCurve", so the reader
        // has to do without them.
        const QByteArray text = R"({
    "format": "Graphize-Pro project",
    "version": 1,
    "image": { "name": "plot.png", "path": "img/plot.png" },
    "calibration": {
        "points": [
            { "pixel": [20, 11],  "value": [0, 0],   "defined": true },
            { "pixel": [220, 11], "value": [200, 0], "defined": true },
            { "pixel": [20, 111], "value": [0, 100], "defined": true }
        ],
        "xLog": false, "yLog": true
    },
    "curves": [
        { "name": "Curve 1",
          "points": [[1.5, 2.25], [3, 4]],
          "list": [[3, 4], [1.5, 2.25]],
          "listHolds": "data" }
    ],
    "blockers": [ { "x": 10, "y": 20, "size": 4 } ],
    "tracer": { "xRange": 2, "yRange": 4, "above": false, "center": true, "below": false }
})"_ba;
        const project::ReadResult read = project::readProjectText(text, u"/work/a.gpro"_s);
        QVERIFY(std::holds_alternative<project::Project>(read));
        const project::Project& p = std::get<project::Project>(read);
        // The relative path is resolved against the folder of the project path passed in:
        // /work/a.gpro and img/plot.png give /work/img/plot.png.
        QCOMPARE(p.imagePath, u"/work/img/plot.png"_s);
        QCOMPARE(p.imageName, u"plot.png"_s);
        QVERIFY(p.axes[1] == (project::AxisPoint{220, 11, 200, 0, true}));
        QVERIFY(p.axes[2] == (project::AxisPoint{20, 111, 0, 100, true}));
        QVERIFY(!p.xLog && p.yLog);
        QCOMPARE(p.curves.size(), 1);
        // The pairs are split by column: [1.5, 2.25] and [3, 4] become X = 1.5, 3 and Y = 2.25, 4.
        QCOMPARE(p.curves[0].dataX, (QList<float>{1.5f, 3}));
        QCOMPARE(p.curves[0].dataY, (QList<float>{2.25f, 4}));
        QCOMPARE(p.curves[0].listX, (QList<float>{3, 1.5f}));
        QCOMPARE(p.curves[0].listHolds, project::ListHolds::Data);
        QCOMPARE(p.blockers.size(), 1);
        QCOMPARE(p.blockers[0].Size, 4);
        QCOMPARE(p.tracer.yRange, std::int16_t(4));
    }

    // Checks only that the value is still a NaN, not that its bits are the same, so sameBits is
    // not used here.
    void nanReadsBackAsNan() {
        project::Project p = fullProject({});
        p.curves[0].listY[0] = std::numeric_limits<float>::quiet_NaN();
        const project::ReadResult read =
            project::readProjectText(project::projectText(p, u"/p/a.gpro"_s), u"/p/a.gpro"_s);
        QVERIFY(std::isnan(std::get<project::Project>(read).curves[0].listY[0]));
    }

    // Pixels without a file, a file outside the project's folder, or the user's wish: the
    // pixels go into the project and come back.
    void imageKeptInsideWhenItHasNoPlaceBeside_data() {
        QTest::addColumn<QString>("imageFile");
        QTest::addColumn<bool>("embed");
        QTest::newRow("pasted") << QString() << false;
        // The path climbs out of the project folder. No such file is made, so the decision rests
        // on the path and the pixels come from p.image.
        QTest::newRow("outside the folder") << "../elsewhere/plot.png" << false;
        // This picture would lie beside the project and could be named by path; the flag alone
        // forces the pixels inside.
        QTest::newRow("asked for") << "plot.png" << true;
    }
    void imageKeptInsideWhenItHasNoPlaceBeside() {
        QFETCH(QString, imageFile);
        QFETCH(bool, embed);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"project"_s));
        const QString path = dir.filePath(u"project/a.gpro"_s);
        project::Project p = fullProject(
            imageFile.isEmpty() ? QString() : QDir(dir.filePath(u"project"_s)).filePath(imageFile));
        p.image = smallPlot();
        p.embedImage = embed;
        QCOMPARE(project::saveProject(path, p), std::nullopt);
        // The key must be missing altogether, not merely empty, and loading then leaves imagePath
        // empty.
        QVERIFY(!fileText(path).contains(R"("path")"));
        const project::Project q = std::get<project::Project>(project::loadProject(path));
        QVERIFY(q.imagePath.isEmpty());
        QCOMPARE(q.image.convertToFormat(QImage::Format_RGB32), smallPlot());
        QCOMPARE(q.imageName, u"plot.png"_s);
    }

    // Each row pairs a project text with a part of the expected message, not always the whole,
    // since the check uses contains(). Most rows change one value, so the message has to name
    // exactly that place.
    void hostileProjectsAreRefused_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QByteArray valid = withValue({u"version"_s}, 1);
        QTest::newRow("empty") << QByteArray()
                               << "The project file a.gpro is damaged: it ends early or is not "
                                  "JSON (illegal value at line 1, column 1).";
        // Half the text leaves its braces open, so the JSON parser fails before any field is
        // looked at.
        QTest::newRow("truncated")
            << valid.left(valid.size() / 2) << "The project file a.gpro is damaged: it ends early";
        QTest::newRow("another JSON file") << R"({"name": "x"})"_ba
                                           << "a.gpro is not a project file of this program.";
        QTest::newRow("a list at the top") << "[1, 2]"_ba
                                           << "a.gpro is not a project file";
        // 3 is the first format number above the newest one this reader knows, 2.
        QTest::newRow("newer version")
            << withValue({u"version"_s}, 3)
            << "a.gpro was saved by a newer version of the program (project format 3; this "
               "version reads format 2 and older). Update the program to open it.";
        // Lines and columns count from 1: two spaces, nine characters for the quoted key, the
        // colon and a space put the question mark in column 14.
        QTest::newRow("error on a later line")
            << "{\n  \"format\": \"Graphize-Pro project\",\n  \"version\": ?\n}"_ba
            << "(illegal number at line 3, column 14).";
        QTest::newRow("version as text")
            << withValue({u"version"_s}, u"1"_s)
            << "The project file a.gpro is damaged: \"version\" should be a whole number from 1";
        QTest::newRow("no curves") << withValue({u"curves"_s}, QJsonValue::Undefined)
                                   << "The project file a.gpro is damaged: \"curves\" is missing.";
        // Passes true for first because only that layout has "points" as an array to step into.
        QTest::newRow("point as text")
            << withValue({u"curves"_s, u"0"_s, u"points"_s, u"1"_s, u"0"_s}, u"1.5"_s, true)
            << "damaged: \"curves[0].points[1][0]\" should be a number.";
        // 1e39 is a valid double but above the largest float, about 3.4e38, and would turn into
        // infinity if it were simply converted.
        QTest::newRow("point beyond single precision")
            << withValue({u"curves"_s, u"0"_s, u"points"_s, u"0"_s, u"1"_s}, 1e39, true)
            << "damaged: \"curves[0].points[0][1]\" should be a number.";
        QTest::newRow("point of three numbers")
            << withValue({u"curves"_s, u"0"_s, u"points"_s, u"0"_s}, QJsonArray{1, 2, 3}, true)
            << "damaged: \"curves[0].points[0]\" holds 3 entries; at most 2 are allowed.";
        QTest::newRow("too many points")
            << withValue({u"curves"_s, u"0"_s, u"list"_s}, manyPairs(32001), true)
            << "damaged: \"curves[0].list\" holds 32001 entries; at most 32000 are allowed.";
        // The entries are strings, not curves, yet the message is about their number: the count is
        // checked before any entry is read.
        QTest::newRow("too many curves")
            << withValue({u"curves"_s}, QJsonArray::fromStringList(QStringList(101, u"c"_s)))
            << "damaged: \"curves\" holds 101 entries; at most 100 are allowed.";
        // The objects are empty too, but the wrong number of points is what gets reported.
        QTest::newRow("two calibration points")
            << withValue({u"calibration"_s, u"points"_s}, QJsonArray{QJsonObject{}, QJsonObject{}})
            << "damaged: \"calibration.points\" should hold three points.";
        // Pixel coordinates are 16-bit and end at 32767, so 40000 would wrap to a negative number
        // if it were cut down to fit.
        QTest::newRow("pixel beyond 16 bits")
            << withValue({u"calibration"_s, u"points"_s, u"1"_s, u"pixel"_s, u"0"_s}, 40000)
            << "damaged: \"calibration.points[1].pixel[0]\" should be a whole number from -32768 "
               "to 32767.";
        QTest::newRow("fractional pixel")
            << withValue({u"calibration"_s, u"points"_s, u"0"_s, u"pixel"_s, u"1"_s}, 2.5)
            << "damaged: \"calibration.points[0].pixel[1]\" should be a whole number";
        QTest::newRow("log flag as number") << withValue({u"calibration"_s, u"xLog"_s}, 1)
                                            << "damaged: \"calibration.xLog\" should be true or "
                                               "false.";
        QTest::newRow("unknown list contents")
            << withValue({u"curves"_s, u"0"_s, u"listHolds"_s}, u"lengths"_s)
            << "damaged: \"curves[0].listHolds\" should be \"data\", \"length\" or \"other\".";
        QTest::newRow("colour by name")
            << withValue({u"curves"_s, u"0"_s, u"colour"_s}, u"red"_s)
            << "damaged: \"curves[0].colour\" should be a colour as #rrggbb.";
        // The upper bound is the number of curves less one. The project has a single curve, so 0
        // is the only index allowed.
        QTest::newRow("current curve beyond the curves")
            << withValue({u"currentCurve"_s}, 1)
            << "damaged: \"currentCurve\" should be a whole number from 0 to 0.";
        QTest::newRow("huge blocker") << withValue({u"blockers"_s, u"0"_s, u"size"_s}, 1e9)
                                      << "damaged: \"blockers[0].size\" should be a whole number "
                                         "from 1 to 16.";
        QTest::newRow("negative tracer range")
            << withValue({u"tracer"_s, u"yRange"_s}, -1)
            << "damaged: \"tracer.yRange\" should be a whole number from 1 to 99.";
        // The up-down controls hold 1 to 99.
        QTest::newRow("tracer range 0") << withValue({u"tracer"_s, u"xRange"_s}, 0)
                                        << "damaged: \"tracer.xRange\" should be a whole number "
                                           "from 1 to 99.";
        // One past the upper end, as the row before is one below the lower end.
        QTest::newRow("tracer range 100") << withValue({u"tracer"_s, u"yRange"_s}, 100)
                                          << "damaged: \"tracer.yRange\" should be a whole "
                                             "number from 1 to 99.";
        // Qt's default base64 decoding skips characters outside the alphabet and would return an
        // empty list here, so this message needs a strict decode.
        QTest::newRow("packed points not base64")
            << withValue({u"curves"_s, u"0"_s, u"pointsF32LE"_s}, u"!!!!"_s)
            << "damaged: \"curves[0].pointsF32LE\" should be pairs of single-precision numbers "
               "in base64.";
        // Four bytes are a single float, while a point needs eight; the length must be a multiple
        // of eight.
        QTest::newRow("packed points of half a pair")
            << withValue({u"curves"_s, u"0"_s, u"listF32LE"_s},
                         QString::fromLatin1(QByteArray(4, '\0').toBase64()))
            << "damaged: \"curves[0].listF32LE\" should be pairs of single-precision numbers";
        // The limit counts points, not bytes: 32001 pairs are 256008 bytes.
        QTest::newRow("too many packed points")
            << withValue({u"curves"_s, u"0"_s, u"pointsF32LE"_s}, packedPairs(32001))
            << "damaged: \"curves[0].pointsF32LE\" holds 32001 entries; at most 32000 are "
               "allowed.";
        // Without first the packed key stays in place, so adding "points" gives the curve both
        // forms.
        QTest::newRow("points in both layouts")
            << withValue({u"curves"_s, u"0"_s, u"points"_s}, manyPairs(1))
            << "damaged: \"curves[0]\" holds both \"points\" and \"pointsF32LE\".";
        // The _s literal carries its length, so the string holds all three characters and does not
        // stop at the NUL.
        QTest::newRow("curve name with NUL")
            << withValue({u"curves"_s, u"0"_s, u"name"_s}, QString(u"a\0b"_s))
            << "damaged: \"curves[0].name\" holds a control character.";
        QTest::newRow("picture name with a line break")
            << withValue({u"image"_s, u"name"_s}, u"plot\n.png"_s)
            << "damaged: \"image.name\" holds a control character.";
        QTest::newRow("image path upwards")
            << withValue({u"image"_s, u"path"_s}, u"../../etc/passwd"_s)
            << "damaged: the image path \"../../etc/passwd\" leads outside the project's folder.";
        // The path starts inside the folder, but img/.. is back at the project and the next .. is
        // above it. Looking only at the start of the path would miss this.
        QTest::newRow("image path hidden upwards")
            << withValue({u"image"_s, u"path"_s}, u"img/../../x.png"_s)
            << "damaged: the image path \"img/../../x.png\" leads outside the project's folder.";
        QTest::newRow("absolute image path")
            << withValue({u"image"_s, u"path"_s}, u"/etc/passwd"_s)
            << "damaged: the image path \"/etc/passwd\" leads outside the project's folder.";
        QTest::newRow("image path with a line break")
            << withValue({u"image"_s, u"path"_s}, u"a\nb.png"_s) << "damaged: the image path";
        QTest::newRow("image not base64")
            << withValue({u"image"_s, u"png"_s}, u"!!!"_s)
            << "damaged: the image kept in the project cannot be decoded.";
        // The base64 is valid here, so the refusal has to come from decoding the picture itself.
        QTest::newRow("image not a PNG")
            << withValue({u"image"_s, u"png"_s},
                         QString::fromLatin1(QByteArray("GIF89a").toBase64()))
            << "damaged: the image kept in the project cannot be decoded.";
        // A PNG header claiming 40000 x 40000 pixels: refused before any pixel is made.
        QByteArray giant = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") +
                           QByteArray::fromHex("00009c4000009c400806000000");
        // At four bytes a pixel the claimed size would need 40000 * 40000 * 4 = 6.4 billion bytes.
        QTest::newRow("image of absurd size")
            << withValue({u"image"_s, u"png"_s}, QString::fromLatin1(giant.toBase64()))
            << "damaged: the image kept in the project cannot be decoded.";
    }
    // get_if returns null when the reader produced a project, so the null check is what fails if a
    // damaged text is accepted.
    void hostileProjectsAreRefused() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const project::ReadResult read = project::readProjectText(text, u"/p/a.gpro"_s);
        const QString* said = std::get_if<QString>(&read);
        QVERIFY(said != nullptr);
        QVERIFY2(said->contains(message), qPrintable(*said));
    }

    // The documented limits, 100 curves of 32000 points and as long a list, are written in a
    // form the reader takes, well within its size limit, and read back bit for bit.
    void theLargestProjectReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"large.gpro"_s);
        project::Project p = fullProject({});
        p.curves.clear();
        for (int i = 0; i < project::MaxCurves; ++i) {
            // The four lists of a curve are the same, but each curve has its own seed, so curves
            // read back in the wrong order would be noticed.
            const QList<float> values = awkwardFloats(project::MaxPointsPerCurve, unsigned(i));
            p.curves.append({u"Curve %1"_s.arg(i + 1),
                             values,
                             values,
                             values,
                             values,
                             project::ListHolds::Data,
                             {}});
        }
        QCOMPARE(project::saveProject(path, p), std::nullopt);
        // 100 curves * 4 lists * 32000 floats * 4 bytes is 51.2 million bytes, and base64 adds a
        // third: about 68.3 million, under the bound of 104857600. The shift binds tighter than
        // the comparison.
        QVERIFY2(QFileInfo(path).size() < 100 << 20,
                 qPrintable(QString::number(QFileInfo(path).size())));
        const project::ReadResult read = project::loadProject(path);
        QVERIFY2(std::holds_alternative<project::Project>(read),
                 qPrintable(std::get_if<QString>(&read) ? *std::get_if<QString>(&read) : ""));
        const project::Project& q = std::get<project::Project>(read);
        QCOMPARE(q.curves.size(), p.curves.size());
        for (qsizetype i = 0; i < p.curves.size(); ++i) {
            QVERIFY(sameBits(q.curves[i].dataX, p.curves[i].dataX));
            QVERIFY(sameBits(q.curves[i].dataY, p.curves[i].dataY));
            QVERIFY(sameBits(q.curves[i].listX, p.curves[i].listX));
            QVERIFY(sameBits(q.curves[i].listY, p.curves[i].listY));
        }
    }

    // A picture kept in the project is stored at its depth: two colours as one bit a pixel,
    // greys as eight bits, and comes back pixel for pixel.
    void aPictureKeptInsideKeepsItsDepth_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QImage::Format>("stored");
        // 37 is not a multiple of 8, so at one bit a pixel the last byte of a row is only partly
        // used. Neither colour is black or white, so the palette has to be kept too.
        QImage twoColours(37, 5, QImage::Format_RGB32);
        twoColours.fill(qRgb(250, 250, 240));
        for (int x = 0; x < 37; x += 3)
            twoColours.setPixel(x, x % 5, qRgb(0, 0, 120));
        QImage greys(20, 3, QImage::Format_RGB32);
        // 19 * 13 = 247 stays within a byte, and twenty different greys are too many for one bit a
        // pixel.
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 3; ++y)
                greys.setPixel(x, y, qRgb(x * 13, x * 13, x * 13));
        QImage colours = greys;
        // A single pixel with unequal channels is enough to rule out the grey format.
        colours.setPixel(4, 1, qRgb(255, 0, 0));
        QImage oneColour(3, 3, QImage::Format_RGB32);
        oneColour.fill(Qt::white);
        QTest::newRow("two colours") << twoColours << QImage::Format_Mono;
        QTest::newRow("one colour") << oneColour << QImage::Format_Mono;
        QTest::newRow("greys") << greys << QImage::Format_Grayscale8;
        QTest::newRow("colours") << colours << QImage::Format_RGB32;
    }
    void aPictureKeptInsideKeepsItsDepth() {
        QFETCH(QImage, picture);
        QFETCH(QImage::Format, stored);
        project::Project p = fullProject({});
        p.image = picture;
        const QByteArray text = project::projectText(p, u"/p/a.gpro"_s);
        // The PNG is taken out of the JSON directly, so the format seen is the one the writer
        // stored, whatever the reader does with it later.
        const QByteArray png = QByteArray::fromBase64(
            QJsonDocument::fromJson(text).object()[u"image"_s][u"png"_s].toString().toLatin1());
        QCOMPARE(QImage::fromData(png, "PNG").format(), stored);
        const project::ReadResult read = project::readProjectText(text, u"/p/a.gpro"_s);
        QCOMPARE(std::get<project::Project>(read).image.convertToFormat(QImage::Format_RGB32),
                 picture);
    }

    // A link in the project's folder to a picture elsewhere is not a way out: a project naming
    // it is refused, and the writer keeps such a picture's pixels inside instead.
    void aLinkLeadingOutOfTheFolderIsNotFollowed() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"project"_s));
        const QString outside = dir.filePath(u"secret.png"_s);
        QVERIFY(smallPlot().save(outside));
        const QString link = dir.filePath(u"project/plot.png"_s);
        // The link lies in the project folder while its target lies one level above. By its name
        // alone the path would pass as beside the project.
        QVERIFY(QFile::link(outside, link));
        const QString path = dir.filePath(u"project/a.gpro"_s);
        project::Project p = fullProject(link);
        p.image = smallPlot();
        QCOMPARE(project::saveProject(path, p), std::nullopt);
        QVERIFY(!fileText(path).contains(R"("path")"));
        QVERIFY(std::holds_alternative<project::Project>(project::loadProject(path)));

        // Reads with the real project path, not /p/a.gpro as the rows above do, because the link
        // can only be followed where it exists on disk.
        const project::ReadResult named =
            project::readProjectText(withValue({u"image"_s, u"path"_s}, u"plot.png"_s), path);
        const QString* said = std::get_if<QString>(&named);
        QVERIFY(said != nullptr);
        QVERIFY2(
            said->contains(u"the image path \"plot.png\" leads outside the project's folder"_s),
            qPrintable(*said));
    }

    void aFailedSaveSaysWhy() {
        QTemporaryDir dir;
        // The folder "missing" is never made, so the file cannot be created there.
        const QString path = dir.filePath(u"missing/a.gpro"_s);
        const std::optional<QString> failure = project::saveProject(path, fullProject({}));
        QVERIFY(failure.has_value());
        // Only the beginning is compared, because the reason that follows depends on the system.
        QVERIFY2(failure->startsWith(u"The project "_s + QDir::toNativeSeparators(path) +
                                     u" could not be saved: "_s),
                 qPrintable(*failure));
    }

private:
    // A file that cannot be opened reads as an empty string, in which a check for an absent key
    // also holds. The tests therefore check the result of saveProject before they look at the
    // text.
    static QString fileText(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

GRAPHIZE_TEST_MAIN(ProjectFileTest)
#include "test_project_file.moc"
