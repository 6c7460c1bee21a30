// Reading the project file: every value checked before it is used.
#include "project/project_file.h"

#include "platform/imaging_buffer.h"
#include "platform/picture_decode.h"
#include "platform/regular_file.h"
#include "project/project_paths.h"
#include "project/project_texts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

namespace project {

namespace {

// What makes the file unusable, said of the value at a place ("curves[0].points[3]").
struct Damage {
    // Ends the sentence "The project file ... is damaged: ...", so it carries no full stop of its
    // own.
    QString detail;
};

// The exception leaves all the nested readers at once and is caught in readProjectText, so the
// readers need no error results. Being noreturn, it may also stand where a function would
// otherwise have to return a value.
[[noreturn]] void damaged(const QString& detail) {
    throw Damage{detail};
}

// The values of one place in the file, each checked for its type and range.
class Place {
public:
    Place(QJsonValue value, QString where) : value_(std::move(value)), where_(std::move(where)) {}

    // A key that is not there gives an undefined Place, not an error: the failure comes when its
    // value is read, and optional keys are tested with present() first. Indexing a Place that is
    // not an object itself fails at once, naming that Place. The path grows with each step, from
    // "image" at the root to "image.path".
    Place operator[](const char* key) const {
        return {object().value(QLatin1String(key)),
                where_.isEmpty() ? QString::fromLatin1(key) : where_ + u'.' + key};
    }
    // A JSON null is a value and counts as present, so an optional key set to null is refused for
    // its type and not taken as left out.
    bool present() const { return !value_.isUndefined(); }

    QJsonObject object() const {
        if (!value_.isObject())
            fail(ProjectFile::tr("an object"));
        return value_.toObject();
    }
    // The entries of an array of at most maxCount entries.
    QList<Place> array(int maxCount) const {
        if (!value_.isArray())
            fail(ProjectFile::tr("a list"));
        const QJsonArray a = value_.toArray();
        // Checked before any entry is built, so an overlong list costs no further memory. Too few
        // entries are the caller's to refuse, as an exact count is not known here.
        if (a.size() > maxCount)
            damaged(ProjectFile::tr("\"%1\" holds %2 entries; at most %3 are allowed")
                        .arg(where_)
                        .arg(a.size())
                        .arg(maxCount));
        QList<Place> entries;
        entries.reserve(a.size());
        // The index goes into the path, so a bad third pair of the first curve is reported as
        // "curves[0].points[2]".
        for (qsizetype i = 0; i < a.size(); ++i)
            entries.append({a.at(i), QStringLiteral("%1[%2]").arg(where_).arg(i)});
        return entries;
    }
    bool boolean() const {
        if (!value_.isBool())
            fail(ProjectFile::tr("true or false"));
        return value_.toBool();
    }
    qint64 integer(qint64 lo, qint64 hi) const {
        // A value that is no number becomes NaN, which fails the negated range test as well. The
        // range is tested before the cast to qint64, which would be undefined for a double out of
        // its range. 2.5 is refused by the floor test, while 3.0 passes as 3. The limits are
        // compared as doubles, so they must stay within 2^53 to be exact.
        const double d = value_.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value_.isDouble() || !(d >= double(lo) && d <= double(hi)) || d != std::floor(d))
            fail(ProjectFile::tr("a whole number from %1 to %2").arg(lo).arg(hi));
        return qint64(d);
    }
    // A single-precision number: a JSON number within its range, or "-0", "NaN", "Infinity" or
    // "-Infinity".
    float single() const {
        // JSON numbers have no NaN or infinity, so these come as texts; any other text falls
        // through to the number check and is refused there. Such an axis value therefore reads
        // without complaint, and it is calibrationRefusal that turns it down for a recorded point.
        if (value_.isString()) {
            const QString s = value_.toString();
            if (s == QLatin1String("-0"))
                return -0.0f;
            if (s == QLatin1String("NaN"))
                return std::numeric_limits<float>::quiet_NaN();
            if (s == QLatin1String("Infinity"))
                return std::numeric_limits<float>::infinity();
            if (s == QLatin1String("-Infinity"))
                return -std::numeric_limits<float>::infinity();
        }
        const double d = value_.toDouble(std::numeric_limits<double>::quiet_NaN());
        // The size is tested before narrowing, since converting a double such as 1e39 to float is
        // undefined. A number too small for a float is not refused but rounds, possibly to 0.
        if (!value_.isDouble() || !(std::fabs(d) <= double(std::numeric_limits<float>::max())))
            fail(ProjectFile::tr("a number"));
        return float(d);
    }
    QString text(qsizetype maxLength) const {
        if (!value_.isString())
            fail(ProjectFile::tr("a text"));
        const QString s = value_.toString();
        // The length counts UTF-16 units, so a character outside the basic plane counts as two.
        if (s.size() > maxLength)
            damaged(
                ProjectFile::tr("\"%1\" is longer than %2 characters").arg(where_).arg(maxLength));
        return s;
    }
    // A name shown to the user: a text without control characters.
    QString name(qsizetype maxLength) const {
        const QString s = text(maxLength);
        if (hasControlCharacter(s))
            damaged(ProjectFile::tr("\"%1\" holds a control character").arg(where_));
        return s;
    }
    const QString& where() const { return where_; }

private:
    // Tells a missing value from a wrong one, so callers need not test present() for required
    // keys. Out-of-range numbers end here too, as in "currentCurve" should be a whole number from
    // 0 to 2.
    [[noreturn]] void fail(const QString& expected) const {
        if (!present())
            damaged(ProjectFile::tr("\"%1\" is missing").arg(where_));
        damaged(ProjectFile::tr("\"%1\" should be %2").arg(where_, expected));
    }

    QJsonValue value_;
    QString where_;
};

void readPairs(const Place& place, QList<float>& xs, QList<float>& ys) {
    const QList<Place> pairs = place.array(MaxPointsPerCurve);
    xs.reserve(pairs.size());
    ys.reserve(pairs.size());
    for (const Place& pair : pairs) {
        // A list of three or more is already refused by array(2); the size test below catches an
        // empty list or a single number.
        const QList<Place> xy = pair.array(2);
        if (xy.size() != 2)
            damaged(ProjectFile::tr("\"%1\" should be a pair of numbers").arg(pair.where()));
        xs.append(xy[0].single());
        ys.append(xy[1].single());
    }
}

// The points as one text: base64 of each point's x then y, IEEE 754 single precision, least
// significant byte first.
void readPackedPairs(const Place& place, QList<float>& xs, QList<float>& ys) {
    constexpr qsizetype PairBytes = 2 * sizeof(float);
    // Without the abort option the decoder would skip characters that are not base64, and every
    // point after the gap would be read from shifted bytes.
    const QByteArray::FromBase64Result bytes = QByteArray::fromBase64Encoding(
        place.text(MaxFileBytes).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A point takes 8 bytes: 24 bytes are three points, 20 are refused. An empty text is a curve
    // without points.
    if (!bytes || bytes.decoded.size() % PairBytes != 0)
        damaged(ProjectFile::tr("\"%1\" should be pairs of single-precision numbers in base64")
                    .arg(place.where()));
    const qsizetype count = bytes.decoded.size() / PairBytes;
    // The text limit above is that of a whole file, so the count has to be checked here, before
    // the lists are sized from it.
    if (count > MaxPointsPerCurve)
        damaged(ProjectFile::tr("\"%1\" holds %2 entries; at most %3 are allowed")
                    .arg(place.where())
                    .arg(count)
                    .arg(MaxPointsPerCurve));
    xs.resize(count);
    ys.resize(count);
    const char* data = bytes.decoded.constData();
    for (qsizetype i = 0; i < count; ++i) {
        // Reads byte by byte order, whatever the machine's own, and needs no alignment of data.
        // For i = 2, x starts at byte 16 and y at byte 20.
        xs[i] = qFromLittleEndian<float>(data + i * PairBytes);
        ys[i] = qFromLittleEndian<float>(data + i * PairBytes + sizeof(float));
    }
}

// A curve's points in either layout: packed (packedKey) or as a list of pairs (listKey).
void readPoints(const Place& curve, const char* listKey, const char* packedKey, QList<float>& xs,
                QList<float>& ys) {
    // The keys decide the layout; the file's version number plays no part. With neither key
    // present, readPairs reports the list key as missing.
    const Place packed = curve[packedKey];
    if (!packed.present()) {
        readPairs(curve[listKey], xs, ys);
        return;
    }
    // Two sets of points could disagree and nothing says which one counts, so the file is refused
    // instead of one being picked.
    if (curve[listKey].present())
        damaged(ProjectFile::tr("\"%1\" holds both \"%2\" and \"%3\"")
                    .arg(curve.where(), QLatin1String(listKey), QLatin1String(packedKey)));
    readPackedPairs(packed, xs, ys);
}

ListHolds readHolds(const Place& place) {
    const QString holds = place.text(16);
    if (holds == QLatin1String("data"))
        return ListHolds::Data;
    if (holds == QLatin1String("length"))
        return ListHolds::Length;
    if (holds == QLatin1String("other"))
        return ListHolds::Other;
    // No return follows because damaged() does not come back.
    damaged(
        ProjectFile::tr("\"%1\" should be \"data\", \"length\" or \"other\"").arg(place.where()));
}

// A colour as "#rrggbb".
QColor readColour(const Place& place) {
    const QString text = place.text(16);
    // The form is tested first because QColor::fromString also takes names such as "red" and "#"
    // forms of other lengths. The size test comes before the iteration, so that begin() + 1 is
    // valid for an empty text too.
    const bool hex = text.size() == 7 && text.startsWith(u'#') &&
                     std::all_of(text.begin() + 1, text.end(), [](QChar c) {
                         return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
                     });
    if (!hex)
        damaged(ProjectFile::tr("\"%1\" should be a colour as #rrggbb").arg(place.where()));
    return QColor::fromString(text);
}

// The image file a relative path names, beside the project or below it.
QString imageFile(const Place& place, const QString& projectPath) {
    const QString path = place.text(4096);
    // Cleaning brings hidden steps upward to the front: "a/../../x.png" becomes "../x.png" and is
    // refused below, while "a/../x.png" becomes "x.png" and stays in the folder.
    const QString clean = QDir::cleanPath(path);
    // liesInFolder compares absolute, cleaned paths, so the folder is cleaned like the image path.
    // Whether the file exists is not checked here.
    const QString folder = QDir::cleanPath(QFileInfo(projectPath).absolutePath());
    const QString file = QDir(folder).filePath(clean);
    // A link in the folder to a file elsewhere leads outside as much as "../" does.
    if (path.isEmpty() || hasControlCharacter(path) || QDir::isAbsolutePath(path) ||
        path.startsWith(u'\\') || clean == QLatin1String("..") ||
        clean.startsWith(QLatin1String("../")) || !liesInFolder(file, folder))
        damaged(
            ProjectFile::tr("the image path \"%1\" leads outside the project's folder").arg(path));
    return file;
}

QImage embeddedImage(const Place& place) {
    const QByteArray base64 = place.text(MaxFileBytes).toLatin1();
    const QByteArray::FromBase64Result png =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64 and a picture that does not decode give the same message, so it is made once for
    // both.
    const QString broken = ProjectFile::tr("the image kept in the project cannot be decoded");
    if (!png)
        damaged(broken);
    // The reader pulls the bytes from this buffer while decoding, so the buffer must be open and
    // outlive it. Dereferencing png is valid only after the check above.
    QBuffer buffer;
    buffer.setData(*png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image = platform::decodeWithinPictureLimits(reader);
    if (image.isNull())
        damaged(broken);
    return image;
}

void readImage(const Place& image, const QString& projectPath, Project& p) {
    // A project may have no image at all; p then keeps its defaults.
    if (!image.present())
        return;
    // Called for its type check, the result is dropped.
    image.object();
    if (image["name"].present())
        p.imageName = image["name"].name(4096);
    if (image["keepPicture"].present())
        p.keepPicture = image["keepPicture"].boolean();
    if (image["reducedToBlackAndWhite"].present())
        p.reducedToBlackWhite = image["reducedToBlackAndWhite"].boolean();
    // A path wins over kept pixels: with both keys the PNG is not even decoded. With neither,
    // imagePath and image stay empty and the project still reads.
    if (image["path"].present())
        p.imagePath = imageFile(image["path"], projectPath);
    else if (image["png"].present())
        p.image = embeddedImage(image["png"]);
    // Both or neither: a page without its resolution is asked for again. Pixels kept in the
    // project name the page they were drawn from too, for the caption.
    if (image["pdfPage"].present() && image["pdfDpi"].present()) {
        p.pdfPage = int(image["pdfPage"].integer(1, std::numeric_limits<int>::max()));
        p.pdfDpi = int(image["pdfDpi"].integer(1, ImagingBuffer::MaxSide));
    }
}

// Fills p in a fixed order and stops at the first damage, so the message names the first bad value
// in this order, not in the file's. By then p may be half filled, and the caller drops it. Keys
// not asked for here are ignored.
void readContent(const Place& root, const QString& projectPath, Project& p) {
    readImage(root["image"], projectPath, p);

    const Place calibration = root["calibration"];
    const QList<Place> axes = calibration["points"].array(3);
    // array(3) has refused a longer list; this refuses a shorter one, so that the loop can index
    // all three.
    if (axes.size() != 3)
        damaged(
            ProjectFile::tr("\"%1\" should hold three points").arg(calibration["points"].where()));
    for (int i = 0; i < 3; ++i) {
        const QList<Place> pixel = axes[i]["pixel"].array(2);
        const QList<Place> value = axes[i]["value"].array(2);
        if (pixel.size() != 2 || value.size() != 2)
            damaged(ProjectFile::tr("\"%1\" should hold a pixel and a value pair")
                        .arg(axes[i].where()));
        AxisPoint& a = p.axes[i];
        // The allowed range is exactly that of int16_t, so the cast loses nothing.
        a.pixX = std::int16_t(pixel[0].integer(-32768, 32767));
        a.pixY = std::int16_t(pixel[1].integer(-32768, 32767));
        a.valueX = value[0].single();
        a.valueY = value[1].single();
        // A point that was not recorded must still hold its pixel and value pairs. Whether the
        // three points fit together is left to calibrationRefusal.
        a.defined = axes[i]["defined"].boolean();
    }
    p.xLog = calibration["xLog"].boolean();
    p.yLog = calibration["yLog"].boolean();

    // The key is required, but its list may be empty; currentCurve can then only be 0 and names no
    // curve. With three curves it may be 0 to 2.
    for (const Place& c : root["curves"].array(MaxCurves)) {
        Curve curve;
        curve.name = c["name"].name(CurveList::MaxNameLength);
        // The captured points and the working list are read separately, so each may be in either
        // layout and they may differ in length.
        readPoints(c, "points", "pointsF32LE", curve.dataX, curve.dataY);
        readPoints(c, "list", "listF32LE", curve.listX, curve.listY);
        curve.listHolds = readHolds(c["listHolds"]);
        // Without the key the colour stays invalid, which is how Curve marks that none was named.
        if (c["colour"].present())
            curve.colour = readColour(c["colour"]);
        p.curves.append(curve);
    }
    // Files written before there were several curves name no current one: the first is.
    if (root["currentCurve"].present())
        p.currentCurve =
            int(root["currentCurve"].integer(0, std::max<qsizetype>(p.curves.size() - 1, 0)));

    for (const Place& b : root["blockers"].array(MaxBlockers))
        p.blockers.append({std::int16_t(b["x"].integer(-32768, 32767)),
                           std::int16_t(b["y"].integer(-32768, 32767)),
                           std::int32_t(b["size"].integer(1, MaxBlockerSize))});

    // If the whole object is absent, the first index into it below reports "tracer" as missing.
    const Place tracer = root["tracer"];
    // Only what the increments' controls can show.
    p.tracer.xRange =
        std::int16_t(tracer["xRange"].integer(capture::MinIncrement, capture::MaxIncrement));
    p.tracer.yRange =
        std::int16_t(tracer["yRange"].integer(capture::MinIncrement, capture::MaxIncrement));
    p.tracer.above = tracer["above"].boolean();
    p.tracer.center = tracer["center"].boolean();
    p.tracer.below = tracer["below"].boolean();
}

} // namespace

// The checks go from the outside in: JSON syntax, format marker, version, then the content. Each
// has its own message, and a Project is returned only when all of them pass.
ReadResult readProjectText(const QByteArray& text, const QString& projectPath) {
    const QString name = QFileInfo(projectPath).fileName();
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        // The parser may place an early end one past the last character.
        const QByteArrayView before =
            QByteArrayView(text).first(std::clamp<qsizetype>(parse.offset, 0, text.size()));
        const qsizetype lineStart = before.lastIndexOf('\n') + 1;
        return ProjectFile::tr(
                   "The project file %1 is damaged: it ends early or is not JSON (%2 at line %3, "
                   "column %4).")
            .arg(name, parse.errorString())
            .arg(before.count('\n') + 1)
            .arg(QString::fromUtf8(before.sliced(lineStart)).size() + 1);
    }
    // For a document that is a list this is an empty object, and the test below refuses it. A
    // missing marker means a foreign file, not a damaged one.
    const QJsonObject root = document.object();
    if (!document.isObject() ||
        root.value(QLatin1String("format")) != QLatin1String("Graphize-Pro project"))
        return ProjectFile::tr("%1 is not a project file of this program.").arg(name);
    try {
        const Place top(root, QString());
        // Judged before the content, because a newer layout could fail the checks there and be
        // called damaged. A missing version or one below 1 does count as damage.
        const qint64 version = top["version"].integer(1, std::numeric_limits<int>::max());
        if (version > FormatVersion)
            return ProjectFile::tr(
                       "%1 was saved by a newer version of the program (project format %2; this "
                       "version reads format %3 and older). Update the program to open it.")
                .arg(name)
                .arg(version)
                .arg(FormatVersion);
        Project p;
        readContent(top, projectPath, p);
        return p;
    } catch (const Damage& damage) {
        return ProjectFile::tr("The project file %1 is damaged: %2.").arg(name, damage.detail);
    }
}

// Turns each cause of a refused read into its own message and hands the bytes on with the path,
// which readProjectText needs to place a relative image path.
ReadResult loadProject(const QString& projectPath) {
    // As the settings file: a FIFO or a device in the project's place must not hang the program
    // or fill its memory.
    const std::variant<QByteArray, platform::FileRefusal> read =
        platform::readRegularFile(projectPath, MaxFileBytes);
    if (const platform::FileRefusal* refused = std::get_if<platform::FileRefusal>(&read)) {
        const QString shown = QDir::toNativeSeparators(projectPath);
        switch (refused->cause) {
        case platform::FileRefusal::Cause::NotRegular:
            return ProjectFile::tr("The project %1 could not be opened: it is not a regular file.")
                .arg(shown);
        case platform::FileRefusal::Cause::TooLarge:
            // The shift turns bytes into megabytes: the limit of 512 << 20 is shown as 512.
            return ProjectFile::tr("The project file %1 is too large (more than %2 MB).")
                .arg(QFileInfo(projectPath).fileName())
                .arg(MaxFileBytes >> 20);
        // Leaves the switch for the message below, which carries the detail of the failure.
        case platform::FileRefusal::Cause::CannotOpen:
            break;
        }
        return ProjectFile::tr("The project %1 could not be opened: %2")
            .arg(shown, refused->detail);
    }
    return readProjectText(std::get<QByteArray>(read), projectPath);
}

} // namespace project
