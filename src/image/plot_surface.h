#pragma once

#include "document/picture_change.h"
#include "image/dirty_tiles.h"
#include "image/tile_store.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QVector>

class QPainter;

// The plot's two drawing layers. `persistent` holds the image with the user's edits; `display`
// is what the user sees and what every pixel test reads: persistent plus transient marks. With
// the persistent-drawing switch off, drawing goes to display only and clearing copies persistent
// into display; with it on, drawing goes to both and so becomes part of the image.
// The display shares the persistent layer's pixels until the first mark. Then it gets memory of
// its own, filled from the persistent layer band by band (a few rows) as marks,
// paints and readers reach them: the first mark on a large page costs what the second does.
class PlotSurface {
public:
    PlotSurface();

    // A new image: both layers become it, the switch is left as it is. The changes recorded on
    // the image before stay with it: undoing them does nothing to the new one.
    void setImage(const QImage& image);
    // The image replaced as an edit of the whole (a colour kept, an image tool, the edits thrown
    // away): recorded like the edits drawn on it.
    void replaceImage(const QImage& image);
    // The edits of the persistent layer from now on are recorded, each tile kept as it was
    // before it first changed, until takeChanges hands them over for one undo step.
    void startRecording();
    PictureChanges takeChanges();
    // Told apart from the images shown before and after it.
    quint64 generation() const { return generation_; }
    bool hasImage() const { return !persistent_.isNull(); }
    int width() const { return persistent_.width(); }
    int height() const { return persistent_.height(); }

    // The whole display layer; the first call after the first mark copies the bands not copied
    // yet (a tracer or a scan reads all of it).
    const QImage& display() const;
    // The display layer, right within area (other bands may not be filled yet): for readers of a
    // small part, the magnifier and the snap.
    const QImage& displayAround(const QRect& area) const;
    // Draws the display layer's part rect (inside the image) at the same place of painter.
    void drawDisplay(QPainter& painter, const QRect& rect) const;
    const QImage& persistent() const { return persistent_; }

    bool persistentDrawing() const { return persistentDrawing_; }
    void setPersistentDrawing(bool on) { persistentDrawing_ = on; }
    // Makes the persistent layer an editable copy of its own now. False when that copy cannot
    // be had (larger than the edit budget, or the allocation failed).
    bool createPersistentCopy();
    // Largest editable image in bytes; an image above it "cannot be edited".
    void setEditBudget(qint64 bytes) { editBudget_ = bytes; }

    // Removes the transient marks: display becomes persistent again. Returns where the display
    // may have changed (nothing when it had no mark).
    QRect clear();

    // Pixel colour (opaque RGB) of the display layer; 0, which no opaque colour is, outside the
    // image.
    QRgb pixel(int x, int y) const;

    // Drawing in the current mode (display only, or both layers when the switch is on).
    void setPixel(int x, int y, const QColor& color);
    // Many single pixels in one colour (the data dots): the layers are detached once.
    void setPixels(const QVector<QPoint>& points, const QColor& color);
    void drawLine(QPoint from, QPoint to, const QColor& color, int penWidth = 1);
    void drawRect(const QRect& rect, const QColor& color, bool filled);
    // A filled round dot of a diameter centred on a pixel, its pixels as dotPixels gives them.
    void drawDot(QPoint centre, int diameter, const QColor& color);
    // A full circle outline of a radius around a centre, pen width 1.
    void drawCircle(QPoint centre, int radius, const QColor& color);
    // A dotted frame drawn by inverting every other pixel of the rectangle's border in the
    // display layer: drawing it again removes it.
    void invertFocusRect(const QRect& rect);

private:
    // The display's bands of rows: a capture click's marker reaches one or two of them.
    static constexpr int BandShift = 5;
    static constexpr int BandRows = 1 << BandShift;

    class TileSwap;
    class ImageSwap;
    // Before the persistent layer changes there: its tiles are kept while recording.
    void aboutToEdit(const QRect& area) {
        if (recording_)
            editedTiles().keep(persistent_, area);
    }
    TileStore& editedTiles();
    // The tiles kept so far become one change.
    void closeEditedTiles();
    // The display shows the persistent layer again after it changed under it.
    void persistentChanged(const QRect& area);
    // A QPainter drawing whose pixels all lie inside bounds.
    template <typename Paint> void paint(const QRect& bounds, Paint&& paint);
    // Gives display its own pixels before a mark, their bands not filled yet.
    void detachDisplay();
    // The display shows the persistent layer's own pixels again.
    void shareDisplay();
    // Fills the display's bands of rows top..bottom not filled yet from the persistent layer.
    void fillBands(int top, int bottom) const;
    bool bandFilled(int y) const {
        return bandsLeft_ == 0 || bandFilled_[std::size_t(y >> BandShift)];
    }

    QImage persistent_;
    // Filling a band changes no pixel the user sees: readers that are const may fill them.
    mutable QImage display_;
    // Which bands of the display hold its pixels, and how many do not yet (0 when all do, or
    // while it shares the persistent layer's).
    mutable std::vector<bool> bandFilled_;
    mutable int bandsLeft_ = 0;
    // Where display may differ from persistent; a clear copies back only these places and
    // keeps the display's memory for the next marks.
    DirtyTiles drawnOn_;
    bool persistentDrawing_ = false;
    qint64 editBudget_;
    bool recording_ = false;
    std::unique_ptr<TileStore> editedTiles_;
    PictureChanges changes_;
    quint64 generation_ = 0;
};
