#pragma once

#include "capture/blockers.h"
#include "capture/tracer.h"
#include "document/curve_list.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

// The project file: a JSON text (format marker, version) holding the image (its path relative
// to the project, or its pixels as PNG in base64), the calibration's three points, the curves
// with their points, the blockers and the tracer controls. The manual describes the layout.
namespace project {

// The layout this program writes; it reads this one and every older one. Version 2 packs each
// curve's points into one base64 text ("pointsF32LE", "listF32LE") where version 1 had a JSON
// pair per point ("points", "list"); either is read.
inline constexpr int FormatVersion = 2;
// What a reader accepts at most; the program's own limits where it has them.
inline constexpr int MaxCurves = CurveList::MaxCurves;
inline constexpr int MaxPointsPerCurve = 32000;
inline constexpr int MaxBlockers = capture::BlockerList::MaxBlockers;
inline constexpr int MaxBlockerSize = 16;
// Larger files are refused before they are parsed, and not written: a project at the curve
// limits takes about 65 MB, the rest is room for a picture kept inside (a scanned page's PNG
// takes far less).
inline constexpr qint64 MaxFileBytes = qint64(512) << 20;

// One reference point of the calibration: its pixel (row counted upward from the bottom edge),
// its typed values and whether it was recorded.
struct AxisPoint {
    std::int16_t pixX = 0;
    std::int16_t pixY = 0;
    float valueX = 0;
    float valueY = 0;
    bool defined = false;
    bool operator==(const AxisPoint&) const = default;
};

// What a curve's working list holds: its captured points, segment lengths, or other values
// (after a resample).
enum class ListHolds { Data, Length, Other };

// A curve: its captured points and its working list, each entry as (x, y), in single precision,
// and its colour on the plot (invalid when the file names none).
struct Curve {
    QString name;
    QList<float> dataX, dataY;
    QList<float> listX, listY;
    ListHolds listHolds = ListHolds::Data;
    QColor colour;
    bool operator==(const Curve&) const = default;
};

struct Project {
    // The image file, as an absolute path; empty when the pixels are kept in the project.
    QString imagePath;
    // For a PDF document, the page (from 1) shown and the resolution in dpi it was drawn at,
    // also for its pixels kept in the project; 0 for an image file.
    int pdfPage = 0;
    int pdfDpi = 0;
    // The pixels: written into the project when there is no image file (pasted, scanned), when
    // it lies outside the project's folder, or when embedImage asks; read back from it.
    QImage image;
    bool embedImage = false;
    // The File > Keep Picture in Project tick, kept with the project ("keepPicture").
    bool keepPicture = false;
    // The answer to the black-and-white question for the picture (true: reduced), so that
    // opening the project asks no more ("reducedToBlackAndWhite"); nothing when none was given.
    std::optional<bool> reducedToBlackWhite;
    // The shown image's name (the caption's), kept for an image held in the project.
    QString imageName;

    std::array<AxisPoint, 3> axes{};
    bool xLog = false;
    bool yLog = false;
    QList<Curve> curves;
    // The curve the user works on, an index into curves.
    int currentCurve = 0;
    QList<capture::Blocker> blockers;
    capture::TracerControl tracer;
};

// The project as the text written to projectPath (the image path is made relative to its
// folder).
QByteArray projectText(const Project& project, const QString& projectPath);
// Writes the project atomically: a failure leaves an older file whole. A text larger than
// MaxFileBytes is not written. Returns the message for the user on failure.
std::optional<QString> saveProject(const QString& projectPath, const Project& project);

// A project read back, or the message telling the user why it cannot be.
using ReadResult = std::variant<Project, QString>;
// Reads a project's text; projectPath places the image path it names. Every value is checked:
// types, counts, ranges, an image path that leads outside the project's folder, a version
// newer than FormatVersion.
ReadResult readProjectText(const QByteArray& text, const QString& projectPath);
// Reads the regular file at projectPath: a FIFO, a device or a link to one is refused without
// waiting, and no more than MaxFileBytes is read.
ReadResult loadProject(const QString& projectPath);

} // namespace project
