#pragma once

#include <QString>
#include <QtGlobal>

namespace imaging {

// Replaces the file at path with size bytes of data, or leaves it as it was: the bytes go to a
// new file beside it, which is flushed to disk and then renamed over the old one. A new file gets
// the permissions the user's umask gives, a replaced one keeps its own. RuntimeError on failure,
// with nothing left behind.
void writeFileAtomically(const QString& path, const char* data, qsizetype size);

} // namespace imaging
