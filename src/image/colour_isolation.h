#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>

// Picking one curve out of a colour plot: every pixel of the curve's colour becomes black and
// every other pixel white, so the tracers, which follow exact black, see that curve alone.
namespace colour {

// A colour of the picture and the share of its pixels that have it (0..1).
struct MainColour {
    QRgb colour = 0;
    double share = 0;
};

// The picture's colours, most common first. Colours closer to each other than the noise of a
// scan count as one, named by its most common exact colour, so the blends at a curve's edges do
// not shift it. A large picture is sampled on a regular grid of about a million pixels. The
// first is the paper.
QList<MainColour> colourCensus(const QImage& picture);

// The census with the colours nearer to each other than tolerance (RGB distance) taken as one:
// a JPEG file draws one curve in several shades, which one tolerance would isolate together.
// The more common names the merged colour and the shares add up; the paper is never merged.
// Then at most count colours, leaving out those of fewer than one pixel in two thousand.
QList<MainColour> mergeNearColours(const QList<MainColour>& census, int tolerance, int count);

// The picture's most common colours so: the census merged within tolerance.
QList<MainColour> mainColours(const QImage& picture, int count, int tolerance = 0);

// What to keep: the curve's colour, the paper's colour and the tolerance (0..441): a CIELAB
// distance in steps of which black to white is 255, so 441 takes in nearly every colour.
struct CurveColour {
    QRgb curve = qRgb(0, 0, 0);
    QRgb background = qRgb(255, 255, 255);
    int tolerance = 50;
};

inline constexpr int DefaultTolerance = 50;
inline constexpr int MaxTolerance = 441;

// The curve's colour for a click at a pixel: of the pixels up to two steps around it whose colour
// lies in the same direction from the background as the clicked one, the one farthest from the
// background. A click on the pale edge of a smoothly drawn curve so gives the curve's full
// colour, and a click beside a crossing does not take the other curve's. The clicked pixel's own
// colour when it is the background's; 0 outside the picture.
QRgb pickCurveColour(const QImage& picture, QPoint at, QRgb background);

// Whether a pixel's colour belongs to the curve, on paper of the background's colour. The
// distance (CIELAB) is taken to the blend between the curve's colour and the background, not to
// the curve's colour alone, so the paler pixels at an anti-aliased edge count as the curve;
// blends that are mostly background do not, which keeps the line as wide as it was drawn. A
// colour within the grain of a scan or a JPEG file of the paper is paper.
bool isCurveColour(QRgb pixel, const CurveColour& choice);

// The part of the picture inside area (clipped to it), black where isCurveColour holds and white
// elsewhere, in Format_RGB32. The paper is the picture's own around each pixel (the lightest
// colour nearby, as in a scan's shadow), so darker paper is not taken for a pale curve. Gaps
// where other ink crosses the curve are filled up to twice the curve's thickness; specks of the
// curve's colour thinner than the curve (JPEG ringing, grain) are dropped. A null picture or an
// empty area gives a null image; a picture there is no memory for gives a null image too. Rows are
// shared out among the processor's cores.
QImage isolateCurve(const QImage& picture, const QRect& area, const CurveColour& choice);
// The whole picture so.
QImage isolateCurve(const QImage& picture, const CurveColour& choice);

} // namespace colour
