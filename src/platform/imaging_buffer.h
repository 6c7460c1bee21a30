#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// The imaging buffer: one picture held as a QImage in Format_RGB32, read from and written to
// image files, measured for its colour depth and changed by the image filters. Every failure is
// a RuntimeError whose description says what went wrong (file errors start with the file name).
// Files go through the file codec layer (imaging_files.cpp), pixel work through the filter layer
// (imaging_filters.cpp).
class ImagingBuffer {
public:
    // Pixel positions are 16-bit: no side may be longer.
    static constexpr int MaxSide = 32767;
    // Largest picture accepted from a file or made by a filter (1 GB as RGB32), so a file that
    // claims a gigantic image is refused before anything is allocated for it.
    static constexpr qint64 MaxPixels = qint64(1) << 28;

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // The picture, shared until either side changes it.
    QImage picture() const { return image_; }
    // Takes a picture, converted to RGB32; a transparent one is flattened onto white, as files
    // are. A null picture empties the buffer; one longer than MaxSide on a side or larger than
    // MaxPixels is refused, one there is no memory for is cantCreateImage().
    void setPicture(const QImage& picture);
    // Frees the picture.
    void release();

    // The file that load() reads and save() writes.
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    const QString& fileName() const { return fileName_; }
    // Option handed to the file writer: for TIFF 0 is uncompressed and anything else LZW; for
    // JPEG the quality 1..100 (others give 75); other formats ignore it.
    void setSaveOption(int option) { saveOption_ = option; }
    int saveOption() const { return saveOption_; }

    // Reads fileName(): BMP, DIB, PCX, TIFF, TARGA, GIF, JPEG or PNG (the first frame of a file
    // that holds several). The format is told by the file's signature, TARGA and DIB (which have
    // none) by the extension. A transparent picture is flattened onto white. On any error the
    // buffer keeps its previous picture; a picture there is no memory for is cantCreateImage().
    void load();
    // Whether the file at path begins as a picture load() reads does (by its signature, whatever
    // its name); false when it cannot be opened.
    static bool startsAsPicture(const QString& path);
    // Writes the picture to fileName() in the format its extension names (.bmp, .dib, .pcx,
    // .tif/.tiff, .tga, .gif, .jpg/.jpeg, .png), at the picture's colour depth (bitsPerPixel()):
    // a picture of up to 256 colours gets a table of them, except in JPEG. BMP and DIB are
    // uncompressed bitmaps straight from the picture's rows, whatever its size. The file is
    // replaced atomically: a failed or interrupted save leaves any old file whole and no stray file
    // behind.
    void save() const;

    // Colour depth in bits per pixel, told by the number of distinct colours: up to 2 gives 1, up
    // to 4 gives 2, up to 16 gives 4, up to 256 (every grey image) gives 8, more gives 24. A depth
    // set by newImage() or setColorDepth() is reported until the pixels change. 0 when empty.
    int bitsPerPixel() const;
    // Raises the colour depth to 8 or 24 bits. RGB32 already holds every colour, so the pixels stay
    // as they are; only the reported depth changes. Lowering goes through reduceToTwoColors().
    void setColorDepth(int bits);
    // Black and white: the grey picture is split at Otsu's threshold, which separates ink from
    // paper on scans, and on an unevenly lit page at a threshold that follows the paper's level;
    // specks smaller than the strokes are dropped (imaging::blackAndWhite). Ink becomes 0x000000,
    // the rest 0xFFFFFF. A picture of one grey level becomes white when it is at least mid-grey,
    // black otherwise.
    void reduceToTwoColors();

    // Gaussian blur of fixed strength (sigma 2 pixels).
    void blur();
    // Edges drawn dark on white (gradient magnitude); amount 0..10 is the gain.
    void detectEdges(int amount);
    // Every colour inverted.
    void negate();
    // Unsharp masking; amount 0..10 is its weight.
    void sharpen(int amount);
    // Gentle Gaussian smoothing whose radius grows with amount 0..10.
    void soften(int amount);

    // A new picture of width x height filled with fill; depth (1, 2, 4, 8 or 24) is the colour
    // depth reported for it. A 1-bit picture stays two-coloured when drawScaled() draws into it.
    void newImage(int depth, int width, int height, QRgb fill);
    // Draws source's picture scaled to this picture's size (area averaging when shrinking,
    // bilinear when enlarging). source may be this buffer.
    void drawScaled(const ImagingBuffer& source);
    // Rotates counter-clockwise by degrees; the canvas grows to hold the whole rotated picture
    // and the uncovered corners get fill. Multiples of 90 degrees are exact.
    void rotate(double degrees, QRgb fill = qRgb(255, 255, 255));

private:
    // Replaces the picture with one changed by a filter: the reported depth is counted again.
    void replacePicture(QImage picture);
    // The picture, unshared and writable, for in-place filters; throws when there is none.
    QImage& writablePicture();
    // Runs work(picture, result) into the picture the result goes to: the buffer's own when it
    // alone holds it (work then runs in place), a new one when the picture is shared (with the
    // plot, the undo copy), so that no copy is made only to be overwritten.
    template <typename Work> void filterPicture(Work&& work);

    QImage image_;
    QString fileName_;
    int saveOption_ = 0;
    // Depth set by newImage() or setColorDepth(); 0 when it is counted from the pixels.
    int depth_ = 0;
};
