/*
 * Records one undoable step over two pictures: the plot surface collects its own changes, and the
 * imaging buffer's picture is compared between startRecording() and takeChanges(), which adds a
 * whole-picture swap when it differs.
 */
#include "image/picture_recorder.h"

#include "image/plot_surface.h"
#include "platform/imaging_buffer.h"

#include <utility>

namespace {

// The imaging buffer's picture before or after a change, swapped with the buffer's own; a
// picture opened since is left alone.
class BufferSwap final : public PictureChange {
public:
    BufferSwap(const PlotSurface& surface, ImagingBuffer& buffer, QImage other)
        : surface_(surface), generation_(surface.generation()), buffer_(buffer),
          other_(std::move(other)) {}
    // Each call exchanges the two pictures, so the same object undoes and then redoes.
    void swap() override {
        if (surface_.generation() != generation_)
            return;
        QImage now = buffer_.picture();
        // A null picture stands for an empty buffer.
        if (other_.isNull())
            buffer_.release();
        else
            buffer_.setPicture(other_);
        other_ = std::move(now);
    }
    qint64 bytes() const override { return other_.sizeInBytes(); }

private:
    const PlotSurface& surface_;
    quint64 generation_;
    ImagingBuffer& buffer_;
    QImage other_;
};

} // namespace

PictureRecorder::PictureRecorder(PlotSurface& surface, ImagingBuffer& buffer)
    : surface_(surface), buffer_(buffer) {}

void PictureRecorder::startRecording() {
    surface_.startRecording();
    bufferAtStart_ = buffer_.picture();
}

PictureChanges PictureRecorder::takeChanges() {
    PictureChanges changes = surface_.takeChanges();
    QImage before = std::exchange(bufferAtStart_, QImage());
    // Cache keys are compared, not pixels: cheap on large pages, but a new image with equal pixels
    // counts as a change.
    if (before.cacheKey() != buffer_.picture().cacheKey())
        changes.push_back(std::make_shared<BufferSwap>(surface_, buffer_, std::move(before)));
    return changes;
}
