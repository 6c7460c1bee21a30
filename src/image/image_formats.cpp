/*
 * Builds the open dialog's filter text and maps a file name to its save filter entry and option
 * through a small table. The format is judged by the name alone; no file is opened.
 */
#include "image/image_formats.h"

#include <QCoreApplication>

QString openImageFilter() {
    return QStringLiteral(
               "All Images|*.bmp;*.dib;*.pcx;*.tif;*.tiff;*.tga;*.gif;*.jpg;*.jpeg;*.png;"
               "*.pdf|") +
           QCoreApplication::translate("ImageFormats", "PDF Files (*.pdf)") +
           QStringLiteral("|*.pdf|BMP Files (*.bmp)|*.bmp|DIB Files (*.dib)|*.dib|PCX Files "
                          "(*.pcx)|*.pcx|TIFF Files (*.tif)|*.tif;*.tiff|GIF Files (*.gif)|*.gif|"
                          "TARGA Files (*.tga)|*.tga|JPEG Files (*.jpg)|*.jpg;*.jpeg|PNG Files "
                          "(*.png)|*.png|All Files (*.*)|*.*");
}

FileFormat GetFileFormat(const QString& name) {
    // "scan.tiff" gives "iff" here and "a.jpeg" gives "peg", neither of them in the table, hence
    // the two corrections below.
    QString extension = name.right(3).toLower();
    // The four-letter names of TIFF and JPEG count as theirs.
    if (name.endsWith(QLatin1String(".tiff"), Qt::CaseInsensitive))
        extension = QStringLiteral("tif");
    else if (name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        extension = QStringLiteral("jpg");
    // Code first, then option; the codes must follow the order of SaveImageFilter.
    static const struct {
        const char* extension;
        FileFormat format;
    } table[] = {{"tif", {1, 1}}, {"tga", {2, 0}}, {"bmp", {3, 0}},  {"gif", {4, 0}},
                 {"dib", {5, 0}}, {"pcx", {6, 0}}, {"jpg", {7, 75}}, {"png", {8, 0}}};
    for (const auto& entry : table)
        if (extension == QLatin1String(entry.extension))
            return entry.format;
    // "page.pdf", for one, has no entry and gets code 0.
    return {};
}
