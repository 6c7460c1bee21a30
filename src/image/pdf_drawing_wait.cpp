#include "image/pdf_drawing_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("DrawPdfPage", source);
}

// Most pages are drawn sooner: they show no progress window.
constexpr std::chrono::milliseconds ShowAfter(400);
// How long a drawing that was asked to stop may take to end before it is left to end alone.
constexpr std::chrono::milliseconds EndGrace(2000);

// Why the wait's event loop ended; None: it was told to end from outside.
enum class Woken { None, Finished, ShowProgress, Cancelled, OutOfTime };

} // namespace

QImage DrawPdfPage(const platform::PdfDocument& document, int page, int dpi, QWidget* parent,
                   std::chrono::milliseconds limit) {
    QEventLoop loop;
    Woken woken = Woken::None;
    auto wake = [&loop, &woken](Woken why) {
        woken = why;
        loop.quit();
    };
    platform::PdfPageDrawing drawing(
        document, page, dpi,
        [&loop, &wake] {
            QMetaObject::invokeMethod(
                &loop, [&wake] { wake(Woken::Finished); }, Qt::QueuedConnection);
        },
        limit);
    // Backstops for a drawing the library does not stop.
    QTimer outOfTime;
    outOfTime.setSingleShot(true);
    QObject::connect(&outOfTime, &QTimer::timeout, &loop, [&wake] { wake(Woken::OutOfTime); });
    outOfTime.start(limit + EndGrace);
    QTimer showProgress;
    showProgress.setSingleShot(true);
    QObject::connect(&showProgress, &QTimer::timeout, &loop,
                     [&wake] { wake(Woken::ShowProgress); });
    showProgress.start(ShowAfter);

    // Until the progress window shows, a click must not start another command meanwhile.
    if (!drawing.finished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (woken == Woken::ShowProgress && !drawing.finished()) {
        const QString label =
            text("Drawing page %1 of %2 at %3 dpi...\nIt is given up after %4 seconds.")
                .arg(page)
                .arg(QFileInfo(document.path()).fileName())
                .arg(dpi)
                .arg(std::chrono::duration_cast<std::chrono::seconds>(limit).count());
        QProgressDialog progress(label, text("Cancel"), 0, 0, parent);
        progress.setObjectName(QStringLiteral("PdfDrawingProgress"));
        progress.setWindowTitle(text("Open PDF Page"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        progress.setMinimumDuration(0);
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
            drawing.cancel();
            outOfTime.stop();
            QTimer::singleShot(EndGrace, &loop, [&wake] { wake(Woken::Cancelled); });
        });
        woken = Woken::None;
        progress.show();
        if (!drawing.finished())
            loop.exec();
    }
    if (drawing.finished())
        return drawing.takeResult();
    drawing.cancel();
    if (woken == Woken::OutOfTime)
        throw platform::pdfDrawingTooLong(document.path(), page, limit);
    throw platform::pdfDrawingCancelled(document.path(), page);
}
