// Writing the project file.
#include "project/project_file.h"

#include "platform/atomic_file.h"
#include "project/project_texts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace project {

namespace {

// A float as a JSON number: the double holding it exactly, written in the fewest digits that
// read back to that double, so the float comes back bit for bit. The JSON writer drops the sign
// of a zero and JSON has no infinities or NaN: those are strings that a script's number parser
// reads ("-0", "Infinity", "-Infinity", "NaN").
QJsonValue number(float value) {
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0");
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return double(value);
}

QJsonArray pairs(const QList<float>& xs, const QList<float>& ys) {
    QJsonArray list;
    for (qsizetype i = 0; i < xs.size(); ++i)
        list.append(QJsonArray{number(xs[i]), number(ys[i])});
    return list;
}

QString holdsName(ListHolds holds) {
    switch (holds) {
    case ListHolds::Data:
        return QStringLiteral("data");
    case ListHolds::Length:
        return QStringLiteral("length");
    case ListHolds::Other:
        break;
    }
    return QStringLiteral("other");
}

// The image path relative to the project's folder, or nothing when the image is not a file
// there (or below it): then its pixels go into the project.
std::optional<QString> relativeImagePath(const Project& project, const QString& projectPath) {
    if (project.embedImage || project.imagePath.isEmpty())
        return std::nullopt;
    const QDir folder = QFileInfo(projectPath).absoluteDir();
    const QString relative = QDir::cleanPath(folder.relativeFilePath(project.imagePath));
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(relative))
        return std::nullopt;
    return relative;
}

QJsonObject imageObject(const Project& project, const QString& projectPath) {
    QJsonObject image;
    if (!project.imageName.isEmpty())
        image.insert(QStringLiteral("name"), project.imageName);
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
        project.image.save(&buffer, "PNG");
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
        QJsonObject curve{{QStringLiteral("name"), c.name},
                          {QStringLiteral("points"), pairs(c.dataX, c.dataY)},
                          {QStringLiteral("list"), pairs(c.listX, c.listY)},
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
    if (const std::optional<QString> failure =
            platform::replaceFileAtomically(projectPath, projectText(project, projectPath)))
        return ProjectFile::tr("The project %1 could not be saved: %2")
            .arg(QDir::toNativeSeparators(projectPath), *failure);
    return std::nullopt;
}

} // namespace project
