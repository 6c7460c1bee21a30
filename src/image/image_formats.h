#pragma once

#include <QString>
#include <cstdint>

// Image file formats as the open and save dialogs and the imaging buffer's save option know
// them.

// The open dialog's filter list: every extension the imaging buffer reads and PDF, then PDF
// documents, the image types one by one and every file.
QString openImageFilter();
// The open dialog's initial file name.
inline constexpr char OpenImageInitialName[] = "*.bmp;*.pcx;*.tif;*.tga;*.gif;*.jpg";
// The save dialog's filter list; entry n (from 1) is the format with FormatCode n.
inline constexpr char SaveImageFilter[] =
    "TIFF Files (*.tif)|*.tif;*.tiff|TARGA Files (*.tga)|*.tga|BMP Files (*.bmp)|*.bmp|GIF Files "
    "(*.gif)|*.gif|DIB Files (*.dib)|*.dib|PCX Files (*.pcx)|*.pcx|JPEG Files (*.jpg)|*.jpg;*.jpeg|"
    "PNG Files (*.png)|*.png|";

// A file name's format: its entry in the save filter list (0: none) and the save option the
// imaging buffer gets for it (TIFF 1, JPEG quality 75, others 0). PNG is entry 8.
struct FileFormat {
    std::int16_t formatCode = 0;
    std::int16_t formatOption = 0;
};

// The format named by the last three characters of name, compared in lower case; ".tiff" and
// ".jpeg" count as TIFF and JPEG.
FileFormat GetFileFormat(const QString& name);
