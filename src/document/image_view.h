#pragma once

class ImagingBuffer;
class PlotViewport;
class QString;

// What the image tools ask of the main window besides the view interface: the working image
// buffer, the plot's viewport and the read-outs naming the shown image.
class ImageView {
public:
    virtual ~ImageView() = default;

    // The working image as loaded (after the optional reduction to black and white).
    virtual ImagingBuffer& imagingBuffer() = 0;
    virtual PlotViewport* viewport() const = 0;
    // The caption naming the shown image and its size.
    virtual void showSizeCaption(const QString& name) = 0;
    // The status bar panels "sizex" and "sizey": the shown image's width and height.
    virtual void showSizePanels() = 0;
    // The "status" panel's text, shown with the next repaint.
    virtual void setStatusText(const QString& text) = 0;
    // The status bar repainted at once.
    virtual void repaintStatusBar() = 0;
};
