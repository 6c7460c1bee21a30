#pragma once

#include "document/picture_change.h"

#include <QImage>

class ImagingBuffer;
class PlotSurface;

// The picture as the undo history records it: the plot's persistent layer (the image with the
// user's edits) and the imaging buffer that the image tools and "Undo Erase/Grids" work from.
class PictureRecorder final : public PictureLayer {
public:
    PictureRecorder(PlotSurface& surface, ImagingBuffer& buffer);

    void startRecording() override;
    PictureChanges takeChanges() override;

private:
    PlotSurface& surface_;
    ImagingBuffer& buffer_;
    // The buffer's picture when the recording started (shared, not copied).
    QImage bufferAtStart_;
};
