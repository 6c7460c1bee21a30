/*
 * Supplies the open dialog's filter list and translates a file name's ending into the format code
 * and save option used when saving. Both functions work on text alone and never look at a file's
 * content.
 */
#include "image/image_formats.h"

#include <QCoreApplication>

QString openImageFilter() {
    return QStringLiteral(
               "All Images|*.bmp;*.dib;*.pcx;*.tif;*.tiff;*.tga;*.gif;*.jpg;*.jpeg;*.png;*.pdf|") +
           QCoreApplication::translate("ImageFormats", "PDF Files (*.pdf)") +
           QStringLiteral("|*.pdf|BMP Files (*.bmp)|*.bmp|PCX Files (*.pcx)|*.pcx|TIFF Files "
                          "(*.tif)|*.tif|GIF Files (*.gif)|*.gif|TARGA Files (*.tga)|*.tga|JPEG "
                          "Files (*.jpg)|*.jpg|PNG Files (*.png)|*.png|All Files (*.*)|*.*");
}

// "Scan.TIF" is cut to "tif" and gives {1, 1}. An ending outside the table gives {0, 0}, which
// means no entry in the save list.
FileFormat GetFileFormat(const QString& name) {
    const QString extension = name.right(3).toLower();
    static const struct {
        const char* extension;
        FileFormat format;
    } table[] = {{"tif", {1, 1}}, {"tga", {2, 0}}, {"bmp", {3, 0}}, {"gif", {4, 0}},
                 {"dib", {5, 0}}, {"pcx", {6, 0}}, {"jpg", {7, 75}}};
    for (const auto& entry : table)
        if (extension == QLatin1String(entry.extension))
            return entry.format;
    return {};
}
