#include "image/image_formats.h"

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
