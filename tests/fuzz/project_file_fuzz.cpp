// Project files: any bytes are read without fault, and are either refused with a message or
// give a project that, written and read again, comes back the same, floats bit for bit.
#include "fuzz_target.h"

#include "project/project_file.h"

#include <cstring>

namespace {

bool sameBits(const QList<float>& a, const QList<float>& b) {
    // The size test comes first so that memcmp reads the same number of bytes from both lists.
    // Empty lists skip it, as their data pointer may be null, which memcmp does not allow even for
    // zero bytes.
    return a.size() == b.size() &&
           (a.isEmpty() ||
            std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(float)) == 0);
}

bool sameBits(float a, float b) {
    // Comparing bytes is stricter than == for zeros, since 0.0 and -0.0 differ in the sign bit,
    // and looser for NaN, since two NaNs with the same bits match.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// NaN compares unequal to itself: the text gives back the canonical NaN, whose bits do match.
bool sameProject(const project::Project& a, const project::Project& b) {
    // The list sizes have to agree before the loops below, which index b with the bounds of a. Of
    // the image only the size is compared, not the content.
    if (a.imagePath != b.imagePath || a.imageName != b.imageName || a.xLog != b.xLog ||
        a.yLog != b.yLog || a.curves.size() != b.curves.size() ||
        a.currentCurve != b.currentCurve || a.blockers.size() != b.blockers.size() ||
        a.image.size() != b.image.size() || a.pdfPage != b.pdfPage || a.pdfDpi != b.pdfDpi)
        return false;
    for (int i = 0; i < 3; ++i) {
        const project::AxisPoint &p = a.axes[i], &q = b.axes[i];
        if (p.pixX != q.pixX || p.pixY != q.pixY || p.defined != q.defined ||
            !sameBits(p.valueX, q.valueX) || !sameBits(p.valueY, q.valueY))
            return false;
    }
    for (qsizetype i = 0; i < a.curves.size(); ++i) {
        const project::Curve &c = a.curves[i], &d = b.curves[i];
        if (c.name != d.name || c.colour != d.colour || c.listHolds != d.listHolds ||
            !sameBits(c.dataX, d.dataX) || !sameBits(c.dataY, d.dataY) ||
            !sameBits(c.listX, d.listX) || !sameBits(c.listY, d.listY))
            return false;
    }
    for (qsizetype i = 0; i < a.blockers.size(); ++i)
        if (a.blockers[i].X != b.blockers[i].X || a.blockers[i].Y != b.blockers[i].Y ||
            a.blockers[i].Size != b.blockers[i].Size)
            return false;
    const capture::TracerControl &s = a.tracer, &t = b.tracer;
    return s.xRange == t.xRange && s.yRange == t.yRange && s.above == t.above &&
           s.center == t.center && s.below == t.below;
}

} // namespace

int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
    // Both reads and the write use this one path, and the folder check on imagePath relies on its
    // "/projects/" part.
    const QString path = QStringLiteral("/projects/plot.gpro");
    // The explicit length keeps zero bytes inside the input instead of ending the text at the
    // first one.
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const project::ReadResult read = project::readProjectText(text, path);
    if (const QString* message = std::get_if<QString>(&read)) {
        fuzzCheck(!message->isEmpty(), "a refused project says why");
        return 0;
    }
    const project::Project& first = std::get<project::Project>(read);
    fuzzCheck(first.curves.size() <= project::MaxCurves, "the curves stay within their limit");
    for (const project::Curve& c : first.curves)
        fuzzCheck(c.dataX.size() <= project::MaxPointsPerCurve &&
                      c.listX.size() <= project::MaxPointsPerCurve &&
                      c.dataX.size() == c.dataY.size() && c.listX.size() == c.listY.size(),
                  "a curve's points stay within their limit, in pairs");
    // With three curves the index may be 0 to 2; with none it has to be 0.
    fuzzCheck(first.currentCurve >= 0 &&
                  (first.curves.isEmpty() ? first.currentCurve == 0
                                          : first.currentCurve < first.curves.size()),
              "the current curve is one of the curves");
    fuzzCheck(first.imagePath.isEmpty() || first.imagePath.startsWith(QLatin1String("/projects/")),
              "the image lies in the project's folder");
    // The second reading is compared with the first, not with the input bytes, so input that is
    // laid out differently from the written text can still pass.
    const project::ReadResult again =
        project::readProjectText(project::projectText(first, path), path);
    // This comes before the std::get below, which throws if the second reading holds a message.
    fuzzCheck(std::holds_alternative<project::Project>(again), "a written project reads back");
    fuzzCheck(sameProject(first, std::get<project::Project>(again)),
              "a written project reads back the same");
    return 0;
}
