#include "image/plot_surface.h"

#include "image/dot_shape.h"

#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {
// A 4960 x 7016 page at 32 bits is 139 MB; allow well beyond that before refusing to edit.
constexpr qint64 DefaultEditBudget = qint64(1) << 31;

// The display's fresh memory is first touched a band at a time; in pages of 4 KiB every row of a
// wide page faults on its own, which costs more than the copy. Large pages, where the system
// gives them on request, make that one fault per 2 MiB.
void preferLargePages(QImage& image) {
#ifdef __linux__
    constexpr quintptr Large = quintptr(2) << 20;
    const auto begin = (quintptr(image.constBits()) + Large - 1) & ~(Large - 1);
    const auto end = (quintptr(image.constBits()) + quintptr(image.sizeInBytes())) & ~(Large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(image);
#endif
}

} // namespace

// Edits drawn on the persistent layer: the tiles they changed, swapped with the layer's own.
class PlotSurface::TileSwap final : public PictureChange {
public:
    TileSwap(PlotSurface& surface, std::unique_ptr<TileStore> tiles)
        : surface_(surface), generation_(surface.generation_), tiles_(std::move(tiles)) {}
    void swap() override {
        if (surface_.generation_ != generation_ || surface_.persistent_.size() != tiles_->size())
            return;
        surface_.persistentChanged(tiles_->swapWith(surface_.persistent_));
    }
    qint64 bytes() const override { return tiles_->bytes(); }

private:
    PlotSurface& surface_;
    quint64 generation_;
    std::unique_ptr<TileStore> tiles_;
};

// A replacement of another size: the other image whole.
class PlotSurface::ImageSwap final : public PictureChange {
public:
    ImageSwap(PlotSurface& surface, QImage other)
        : surface_(surface), generation_(surface.generation_), other_(std::move(other)) {}
    void swap() override {
        if (surface_.generation_ != generation_)
            return;
        std::swap(surface_.persistent_, other_);
        surface_.shareDisplay();
        surface_.drawnOn_.reset(surface_.persistent_.size());
    }
    qint64 bytes() const override { return other_.sizeInBytes(); }

private:
    PlotSurface& surface_;
    quint64 generation_;
    QImage other_;
};

PlotSurface::PlotSurface() : editBudget_(DefaultEditBudget) {}

void PlotSurface::setImage(const QImage& image) {
    ++generation_;
    editedTiles_.reset();
    changes_.clear();
    persistent_ = image.format() == QImage::Format_RGB32
                      ? image
                      : image.convertToFormat(QImage::Format_RGB32);
    shareDisplay();
    drawnOn_.reset(persistent_.size());
}

void PlotSurface::replaceImage(const QImage& image) {
    const QImage replacement = image.format() == QImage::Format_RGB32
                                   ? image
                                   : image.convertToFormat(QImage::Format_RGB32);
    if (recording_) {
        closeEditedTiles();
        if (replacement.size() == persistent_.size() && !persistent_.isNull()) {
            // Only the tiles the replacement changed are kept.
            auto tiles = std::make_unique<TileStore>(persistent_.size());
            tiles->keepDifferences(persistent_, replacement);
            tiles->close();
            if (!tiles->empty())
                changes_.push_back(std::make_shared<TileSwap>(*this, std::move(tiles)));
        } else {
            changes_.push_back(std::make_shared<ImageSwap>(*this, persistent_));
        }
    }
    persistent_ = replacement;
    shareDisplay();
    drawnOn_.reset(persistent_.size());
}

void PlotSurface::startRecording() {
    recording_ = true;
}

TileStore& PlotSurface::editedTiles() {
    if (!editedTiles_)
        editedTiles_ = std::make_unique<TileStore>(persistent_.size());
    return *editedTiles_;
}

void PlotSurface::closeEditedTiles() {
    if (!editedTiles_)
        return;
    std::unique_ptr<TileStore> tiles = std::move(editedTiles_);
    tiles->close();
    if (!tiles->empty())
        changes_.push_back(std::make_shared<TileSwap>(*this, std::move(tiles)));
}

PictureChanges PlotSurface::takeChanges() {
    closeEditedTiles();
    recording_ = false;
    return std::exchange(changes_, {});
}

void PlotSurface::persistentChanged(const QRect& area) {
    // The marks there go with the pixels under them; the rest of the display keeps its own.
    drawnOn_.markRect(area);
    clear();
}

bool PlotSurface::createPersistentCopy() {
    if (persistent_.isNull())
        return true;
    if (persistent_.sizeInBytes() > editBudget_)
        return false;
    // bits() detaches from any shared copy: this is the allocation that may fail.
    return persistent_.bits() != nullptr;
}

QRect PlotSurface::clear() {
    // Showing the persistent layer's own pixels, the display has no mark to remove.
    if (display_.constBits() == persistent_.constBits())
        return {};
    // A display of its own keeps its memory and gets back only what was drawn on it: a clear
    // and the next mark then cost as much as the marks, not a copy of the page.
    if (display_.isDetached() && display_.size() == persistent_.size() &&
        display_.format() == persistent_.format() &&
        display_.bytesPerLine() == persistent_.bytesPerLine())
        return drawnOn_.restore(persistent_, display_);
    shareDisplay();
    drawnOn_.reset(persistent_.size());
    return display_.rect();
}

void PlotSurface::detachDisplay() {
    // The display's own memory is taken by the first mark, not when the image is shown: until
    // then the page is held once. Fresh memory costs nothing until a band is filled.
    if (display_.isDetached() && display_.constBits() != persistent_.constBits())
        return;
    display_ = QImage(persistent_.size(), persistent_.format());
    if (display_.isNull() || display_.bytesPerLine() != persistent_.bytesPerLine()) {
        display_ = persistent_.copy();
        bandsLeft_ = 0;
        return;
    }
    preferLargePages(display_);
    const int bands = (persistent_.height() + BandRows - 1) >> BandShift;
    bandFilled_.assign(std::size_t(bands), false);
    bandsLeft_ = bands;
}

void PlotSurface::shareDisplay() {
    display_ = persistent_;
    bandsLeft_ = 0;
}

void PlotSurface::fillBands(int top, int bottom) const {
    if (bandsLeft_ == 0)
        return;
    const int last = std::min(bottom, persistent_.height() - 1) >> BandShift;
    for (int band = std::max(top, 0) >> BandShift; band <= last; ++band) {
        if (bandFilled_[std::size_t(band)])
            continue;
        const int first = band << BandShift;
        const int rows = std::min(BandRows, persistent_.height() - first);
        // The bits of the display's own memory, not detached again: it is never shared.
        auto* target = const_cast<uchar*>(display_.constBits());
        std::memcpy(target + qsizetype(first) * display_.bytesPerLine(),
                    persistent_.constScanLine(first),
                    size_t(rows) * size_t(display_.bytesPerLine()));
        bandFilled_[std::size_t(band)] = true;
        --bandsLeft_;
    }
}

const QImage& PlotSurface::display() const {
    fillBands(0, persistent_.height() - 1);
    return display_;
}

const QImage& PlotSurface::displayAround(const QRect& area) const {
    fillBands(area.top(), area.bottom());
    return display_;
}

void PlotSurface::drawDisplay(QPainter& painter, const QRect& rect) const {
    if (bandsLeft_ == 0) {
        painter.drawImage(rect.topLeft(), display_, rect);
        return;
    }
    // A band not filled yet shows the persistent layer, which it equals.
    for (int y = rect.top(); y <= rect.bottom();) {
        const int bandEnd = std::min(((y >> BandShift) + 1) << BandShift, rect.bottom() + 1);
        const QRect part(rect.left(), y, rect.width(), bandEnd - y);
        painter.drawImage(part.topLeft(), bandFilled(y) ? display_ : persistent_, part);
        y = bandEnd;
    }
}

QRgb PlotSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= display_.width() || y >= display_.height())
        return 0;
    const QImage& layer = bandFilled(y) ? display_ : persistent_;
    return reinterpret_cast<const QRgb*>(layer.constScanLine(y))[x];
}

template <typename Paint> void PlotSurface::paint(const QRect& bounds, Paint&& paint) {
    if (display_.isNull())
        return;
    detachDisplay();
    fillBands(bounds.top(), bounds.bottom());
    drawnOn_.markRect(bounds);
    {
        QPainter p(&display_);
        paint(p);
    }
    if (persistentDrawing_) {
        aboutToEdit(bounds);
        QPainter p(&persistent_);
        paint(p);
    }
}

void PlotSurface::setPixel(int x, int y, const QColor& color) {
    if (x < 0 || y < 0 || x >= display_.width() || y >= display_.height())
        return;
    const QRgb rgb = color.rgb();
    detachDisplay();
    fillBands(y, y);
    drawnOn_.markPixel(x, y);
    reinterpret_cast<QRgb*>(display_.scanLine(y))[x] = rgb;
    if (persistentDrawing_) {
        aboutToEdit(QRect(x, y, 1, 1));
        reinterpret_cast<QRgb*>(persistent_.scanLine(y))[x] = rgb;
    }
}

void PlotSurface::setPixels(const QVector<QPoint>& points, const QColor& color) {
    if (display_.isNull())
        return;
    const QRgb rgb = color.rgb();
    detachDisplay();
    for (const QPoint& p : points)
        if (unsigned(p.y()) < unsigned(display_.height()) && !bandFilled(p.y()))
            fillBands(p.y(), p.y());
    auto plot = [&](QImage& layer) {
        uchar* base = layer.bits();
        const qsizetype stride = layer.bytesPerLine();
        for (const QPoint& p : points) {
            if (p.x() >= 0 && p.y() >= 0 && p.x() < layer.width() && p.y() < layer.height())
                reinterpret_cast<QRgb*>(base + p.y() * stride)[p.x()] = rgb;
        }
    };
    plot(display_);
    for (const QPoint& p : points)
        drawnOn_.markPixel(p.x(), p.y());
    if (persistentDrawing_) {
        if (recording_) {
            TileStore& tiles = editedTiles();
            for (const QPoint& p : points)
                tiles.keepPixel(persistent_, p.x(), p.y());
        }
        plot(persistent_);
    }
}

void PlotSurface::drawLine(QPoint from, QPoint to, const QColor& color, int penWidth) {
    // Grid removal paints thousands of one-pixel rows and columns: write those directly.
    if (penWidth <= 1 && (from.x() == to.x() || from.y() == to.y())) {
        QVector<QPoint> points;
        const int dx = to.x() > from.x() ? 1 : (to.x() < from.x() ? -1 : 0);
        const int dy = to.y() > from.y() ? 1 : (to.y() < from.y() ? -1 : 0);
        const int n = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        points.reserve(n + 1);
        for (int i = 0; i <= n; ++i)
            points.append(QPoint(from.x() + i * dx, from.y() + i * dy));
        setPixels(points, color);
        return;
    }
    // Square caps reach half the pen width beyond both ends; a pixel more for rounding.
    const int reach = penWidth / 2 + 2;
    paint(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach), [&](QPainter& p) {
        p.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(from, to);
    });
}

void PlotSurface::drawRect(const QRect& rect, const QColor& color, bool filled) {
    paint(rect.normalized().adjusted(-1, -1, 1, 1), [&](QPainter& p) {
        if (filled) {
            p.fillRect(rect, color);
        } else {
            p.setPen(QPen(color, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    });
}

void PlotSurface::drawDot(QPoint centre, int diameter, const QColor& color) {
    // Whole pixels, not QPainter's ellipse: its rim falls half a pixel off for every diameter
    // and the dot comes out a pixel short on one side or both.
    setPixels(dotPixels(centre, diameter), color);
}

void PlotSurface::invertFocusRect(const QRect& rect) {
    const QRect r = rect.intersected(display_.rect());
    if (r.isEmpty())
        return;
    detachDisplay();
    fillBands(r.top(), r.bottom());
    drawnOn_.markRect(QRect(rect.left(), rect.top(), rect.width(), 1));
    drawnOn_.markRect(QRect(rect.left(), rect.bottom(), rect.width(), 1));
    drawnOn_.markRect(QRect(rect.left(), rect.top(), 1, rect.height()));
    drawnOn_.markRect(QRect(rect.right(), rect.top(), 1, rect.height()));
    auto invert = [this](int x, int y) {
        QRgb* line = reinterpret_cast<QRgb*>(display_.scanLine(y));
        line[x] ^= 0x00FFFFFF;
    };
    // Dots at every other pixel along the frame, counted from the rectangle's own corner so the
    // same frame always inverts the same pixels.
    for (int x = rect.left(); x <= rect.right(); ++x) {
        if ((x - rect.left()) % 2 != 0 || x < r.left() || x > r.right())
            continue;
        if (rect.top() == r.top())
            invert(x, rect.top());
        if (rect.bottom() == r.bottom() && rect.bottom() != rect.top())
            invert(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        if ((y - rect.top()) % 2 != 0 || y < r.top() || y > r.bottom())
            continue;
        if (rect.left() == r.left())
            invert(rect.left(), y);
        if (rect.right() == r.right() && rect.right() != rect.left())
            invert(rect.right(), y);
    }
}

void PlotSurface::drawCircle(QPoint centre, int radius, const QColor& color) {
    const int reach = radius + 2;
    paint(QRect(centre, centre).adjusted(-reach, -reach, reach, reach), [&](QPainter& p) {
        p.setPen(QPen(color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, radius, radius);
    });
}
