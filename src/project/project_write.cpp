// Writing the project file.
#include "project/project_file.h"

#include "platform/atomic_file.h"
#include "project/project_paths.h"
#include "project/project_texts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <array>
#include <cmath>

namespace project {

namespace {

// A float as a JSON number: the double holding it exactly, written in the fewest digits that
// read back to that double, so the float comes back bit for bit. The JSON writer drops the sign
// of a zero and JSON has no infinities or NaN: those are strings that a script's number parser
// reads ("-0", "Infinity", "-Infinity", "NaN").
QJsonValue number(float value) {
    // Negative zero compares equal to 0, so the sign bit is needed to tell the two apart.
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0");
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Widening is exact: 0.1f is written as 0.10000000149011612, and narrowing that on reading
    // gives the same float.
    return double(value);
}

// The points packed as the reader's readPackedPairs() takes them: a JSON value per point would
// make the largest projects several hundred MB, and slow to write and read.
QString packedPairs(const QList<float>& xs, const QList<float>& ys) {
    QByteArray bytes(xs.size() * 2 * qsizetype(sizeof(float)), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < xs.size(); ++i) {
        qToLittleEndian(xs[i], out);
        qToLittleEndian(ys[i], out + sizeof(float));
        out += 2 * sizeof(float);
    }
    return QString::fromLatin1(bytes.toBase64());
}

// The picture in the smallest format that holds its pixels exactly: one bit for two colours,
// eight bits for greys, so a scanned page stays as small in the project as in its file and
// comes back at its depth.
QImage atItsDepth(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::array<QRgb, 2> colours{};
    int count = 0;
    for (int y = 0; y < rgb.height() && count <= 2; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width() && count <= 2; ++x) {
            const QRgb pixel = row[x] | 0xFF000000u;
            if ((count > 0 && pixel == colours[0]) || (count > 1 && pixel == colours[1]))
                continue;
            if (count < 2)
                colours[std::size_t(count)] = pixel;
            ++count;
        }
    }
    if (count > 2)
        return rgb.allGray() ? rgb.convertToFormat(QImage::Format_Grayscale8) : rgb;
    QImage mono(rgb.size(), QImage::Format_Mono);
    mono.setColorTable({colours[0], count > 1 ? colours[1] : colours[0]});
    mono.fill(0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* bits = mono.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            if ((row[x] | 0xFF000000u) != colours[0])
                bits[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return mono;
}

// The words are part of the file format: readHolds compares them letter by letter, so a change
// here needs the same change there.
QString holdsName(ListHolds holds) {
    switch (holds) {
    case ListHolds::Data:
        return QStringLiteral("data");
    case ListHolds::Length:
        return QStringLiteral("length");
    case ListHolds::Other:
        // Leaves the switch for the return after it, which also gives the function a result for a
        // value outside the enumeration.
        break;
    }
    return QStringLiteral("other");
}

// The image path relative to the project's folder, or nothing when the image is not a file
// there (or below it): then its pixels go into the project.
std::optional<QString> relativeImagePath(const Project& project, const QString& projectPath) {
    if (project.embedImage || project.imagePath.isEmpty())
        return std::nullopt;
    const QString folder = QDir::cleanPath(QFileInfo(projectPath).absolutePath());
    const QString relative = QDir::cleanPath(QDir(folder).relativeFilePath(project.imagePath));
    // What the reader would refuse: a path upwards, a link leading out, a name it cannot hold.
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(relative) || hasControlCharacter(relative) ||
        !liesInFolder(QDir(folder).filePath(relative), folder))
        return std::nullopt;
    return relative;
}

QJsonObject imageObject(const Project& project, const QString& projectPath) {
    QJsonObject image;
    if (!project.imageName.isEmpty())
        image.insert(QStringLiteral("name"), withoutControlCharacters(project.imageName));
    if (project.keepPicture)
        image.insert(QStringLiteral("keepPicture"), true);
    if (project.reducedToBlackWhite)
        image.insert(QStringLiteral("reducedToBlackAndWhite"), *project.reducedToBlackWhite);
    if (project.pdfPage > 0 && project.pdfDpi > 0) {
        image.insert(QStringLiteral("pdfPage"), project.pdfPage);
        image.insert(QStringLiteral("pdfDpi"), project.pdfDpi);
    }
    if (const std::optional<QString> path = relativeImagePath(project, projectPath)) {
        image.insert(QStringLiteral("path"), *path);
    } else if (!project.image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        atItsDepth(project.image).save(&buffer, "PNG");
        image.insert(QStringLiteral("png"), QString::fromLatin1(png.toBase64()));
    }
    return image;
}

} // namespace

QByteArray projectText(const Project& project, const QString& projectPath) {
    QJsonArray axes;
    for (const AxisPoint& a : project.axes)
        axes.append(
            QJsonObject{{QStringLiteral("pixel"), QJsonArray{a.pixX, a.pixY}},
                        {QStringLiteral("value"), QJsonArray{number(a.valueX), number(a.valueY)}},
                        {QStringLiteral("defined"), a.defined}});
    QJsonArray curves;
    for (const Curve& c : project.curves) {
        QJsonObject curve{{QStringLiteral("name"), withoutControlCharacters(c.name)},
                          {QStringLiteral("pointsF32LE"), packedPairs(c.dataX, c.dataY)},
                          {QStringLiteral("listF32LE"), packedPairs(c.listX, c.listY)},
                          {QStringLiteral("listHolds"), holdsName(c.listHolds)}};
        if (c.colour.isValid())
            curve.insert(QStringLiteral("colour"), c.colour.name(QColor::HexRgb));
        curves.append(curve);
    }
    QJsonArray blockers;
    for (const capture::Blocker& b : project.blockers)
        blockers.append(QJsonObject{{QStringLiteral("x"), b.X},
                                    {QStringLiteral("y"), b.Y},
                                    {QStringLiteral("size"), b.Size}});
    const capture::TracerControl& t = project.tracer;
    const QJsonObject root{
        {QStringLiteral("format"), QStringLiteral("Graphize-Pro project")},
        {QStringLiteral("version"), FormatVersion},
        {QStringLiteral("image"), imageObject(project, projectPath)},
        {QStringLiteral("calibration"), QJsonObject{{QStringLiteral("points"), axes},
                                                    {QStringLiteral("xLog"), project.xLog},
                                                    {QStringLiteral("yLog"), project.yLog}}},
        {QStringLiteral("curves"), curves},
        {QStringLiteral("currentCurve"), project.currentCurve},
        {QStringLiteral("blockers"), blockers},
        {QStringLiteral("tracer"), QJsonObject{{QStringLiteral("xRange"), t.xRange},
                                               {QStringLiteral("yRange"), t.yRange},
                                               {QStringLiteral("above"), t.above},
                                               {QStringLiteral("center"), t.center},
                                               {QStringLiteral("below"), t.below}}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QString> saveProject(const QString& projectPath, const Project& project) {
    const QByteArray text = projectText(project, projectPath);
    // Only a picture kept inside can make it so large; a file that loadProject() would refuse
    // is not written, and the older one stays.
    if (text.size() > MaxFileBytes)
        return ProjectFile::tr("The project %1 could not be saved: it would be larger than %2 MB, "
                               "more than the program opens again (the picture kept inside it "
                               "is too large).")
            .arg(QDir::toNativeSeparators(projectPath))
            .arg(MaxFileBytes >> 20);
    if (const std::optional<QString> failure = platform::replaceFileAtomically(projectPath, text))
        return ProjectFile::tr("The project %1 could not be saved: %2")
            .arg(QDir::toNativeSeparators(projectPath), *failure);
    return std::nullopt;
}

} // namespace project
