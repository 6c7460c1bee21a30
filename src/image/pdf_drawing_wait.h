#pragma once

#include "platform/pdf_page.h"

#include <QImage>

#include <chrono>

class QWidget;

// Draws page (from 1) of document at dpi on a thread of its own while the window waits, so that
// a page that takes long never freezes it. Until a moment has passed the user's input waits;
// then a progress window modal to parent shows, with Cancel. A page that does not fit is refused
// at once. Throws the drawing's RuntimeError, and platform::pdfDrawingCancelled() when the user
// cancelled or the event loop was told to end (a termination signal ends the program during
// the wait too); a drawing that the library does not stop by limit (and a moment more) is given
// up with platform::pdfDrawingTooLong().
QImage DrawPdfPage(const platform::PdfDocument& document, int page, int dpi, QWidget* parent,
                   std::chrono::milliseconds limit = platform::PdfDrawingLimit);
