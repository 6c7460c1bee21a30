// Pages of PDF documents as images: the size a page is drawn at, the page dialog, and a plot
// on page 2 of a document written in the test, opened through the window at 150 and 300 dpi,
// calibrated, traced and measured in plot units, also in colour with its curve kept by its
// colour; its reload, a page that does not fit, a cancelled dialog and a drop; a page that would
// take for ever to draw, stopped by Cancel, by the time limit and by a termination signal.
#include "app/graphize.h"
#include "app/recovery.h"
#include "image/frm_image_tools.h"
#include "image/pdf_drawing_wait.h"
#include "image/pdf_page_dialog.h"
#include "image/plot_widget.h"
#include "platform/imaging_buffer.h"
#include "platform/imaging_errors.h"
#include "platform/pdf_page.h"
#include "platform/picture_memory.h"
#include "platform/runtime_error.h"
#include "support/pdf_fixtures.h"
#include "support/picture_files.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <set>
#include <thread>
#include <vector>

using testing::PdfPlot;

namespace {

bool fitsTheBuffer(QSize size) {
    return size.width() <= ImagingBuffer::MaxSide && size.height() <= ImagingBuffer::MaxSide &&
           qint64(size.width()) * size.height() <= ImagingBuffer::MaxPixels;
}

// Answers the page dialog with choice and keeps what it was asked.
struct PageAnswers {
    explicit PageAnswers(std::optional<PdfPageChoice> answer)
        : choice(answer), seam([this](const PdfPageRequest& r) {
              asked.append({r.fileName, r.pageCount, r.pageSize ? r.pageSize(1) : QSizeF()});
              return choice;
          }) {}
    struct Asked {
        QString fileName;
        int pageCount;
        QSizeF firstPage;
    };
    std::optional<PdfPageChoice> choice;
    QList<Asked> asked;
    ScopedPdfPageResponder seam;
};

// The plot's frame in pixels at dpi: its edges fall on pixel edges.
QRect framePixels(const PdfPlot& plot, int dpi) {
    const double s = dpi / 72.0;
    return QRect(QPoint(int(plot.frame.left() * s), int(plot.frame.top() * s)),
                 QPoint(int(plot.frame.right() * s), int(plot.frame.bottom() * s)));
}

// The plot value at the centre of pixel column i and of pixel row j.
double xAt(const PdfPlot& plot, const QRect& f, int i) {
    return plot.x0 + (i + 0.5 - f.left()) / (f.right() - f.left()) * (plot.x1 - plot.x0);
}
double yAt(const PdfPlot& plot, const QRect& f, int j) {
    return plot.y0 + (f.bottom() - (j + 0.5)) / (f.bottom() - f.top()) * (plot.y1 - plot.y0);
}

QString number(double v) {
    return QString::number(v, 'g', 10);
}

// The middle of the curve's black run in column x of image, near the row where it is drawn.
int curveRow(const QImage& image, int x, int expected) {
    std::vector<int> black;
    for (int y = std::max(0, expected - 12); y <= std::min(image.height() - 1, expected + 12); ++y)
        if (qGray(image.pixel(x, y)) < 128)
            black.push_back(y);
    return black.empty() ? -1 : black[black.size() / 2];
}

// Calibrates on the plot's frame: the origin at its bottom left, the X point at its bottom
// right, the Y point at its top left, each typed as the value at its pixel's centre.
void calibrateOnFrame(Graphize& w, const PdfPlot& plot, int dpi) {
    const QRect f = framePixels(plot, dpi);
    const QPoint origin = f.bottomLeft(), xEnd = f.bottomRight(), yEnd = f.topLeft();
    testing::calibrateByClicks(
        w, {number(xAt(plot, f, origin.x())), number(yAt(plot, f, origin.y())), origin},
        {number(xAt(plot, f, xEnd.x())), "", xEnd}, {"", number(yAt(plot, f, yEnd.y())), yEnd});
}

// Traces the curve from its start with the first tracer and measures the captured points in
// plot units against the function: at least 95 % of the curve's columns, no point more than
// 3 pixels off, the median within half a pixel.
void traceAndMeasure(Graphize& w, const PdfPlot& plot, int dpi) {
    QVERIFY(w.toolbarButton("graphize")->isEnabled());
    w.toolbarButton("graphize")->trigger();
    w.state().settings.TraceType = 0;
    w.ApplyTraceType(0);

    const QRect f = framePixels(plot, dpi);
    const QImage shown = w.plot()->surface().persistent();
    const double s = dpi / 72.0;
    const QPointF startPoints = plot.toPoints(plot.from + 0.05, plot.f(plot.from + 0.05));
    const int startX = int(startPoints.x() * s);
    const int startY = curveRow(shown, startX, int(startPoints.y() * s));
    QVERIFY(startY >= 0);
    testing::clickAt(w, {startX, startY}, Qt::RightButton);

    const QList<QPointF> traced = testing::capturedPoints(w);
    const double unitsPerPixel = (plot.y1 - plot.y0) / (f.bottom() - f.top());
    const double xPerPixel = (plot.x1 - plot.x0) / (f.right() - f.left());
    std::vector<double> errors;
    std::set<int> columns;
    for (const QPointF& p : traced) {
        errors.push_back(std::abs(p.y() - plot.f(p.x())) / unitsPerPixel);
        columns.insert(int(std::lround((p.x() - plot.x0) / xPerPixel + f.left() - 0.5)));
    }
    QVERIFY(!errors.empty());
    std::sort(errors.begin(), errors.end());
    const int first = int((plot.toPoints(plot.from, 0).x()) * s);
    const int last = int((plot.toPoints(plot.to, 0).x()) * s);
    const auto inCurve = std::count_if(columns.begin(), columns.end(),
                                       [&](int c) { return c >= first && c <= last; });
    const double captured = double(inCurve) / (last - first + 1);
    const QString figures = QStringLiteral("captured %1 %, max %2 px, median %3 px")
                                .arg(100 * captured, 0, 'f', 1)
                                .arg(errors.back(), 0, 'f', 2)
                                .arg(errors[errors.size() / 2], 0, 'f', 2);
    qInfo("%s", qPrintable(figures));
    QVERIFY2(captured >= 0.95, qPrintable(figures));
    QVERIFY2(errors.back() <= 3, qPrintable(figures));
    QVERIFY2(errors[errors.size() / 2] <= 0.5, qPrintable(figures));
}

} // namespace

class PdfPageTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString plotFile(const PdfPlot& plot, const QString& name = QStringLiteral("plot.pdf")) {
        const QString path = dir_.filePath(name);
        if (!testing::writePlotPdf(path, plot))
            return {};
        return path;
    }

    // The document of nested drawings, written in the test's folder.
    QString nestedFormsFile() {
        const QString path = dir_.filePath(QStringLiteral("nested.pdf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(testing::nestedFormsPdf()) <= 0)
            return {};
        return path;
    }

    // A window showing a picture opened from a file, with two captured points: the work that a
    // failed open must leave alone.
    void showWork(Graphize& w) {
        ImagingBuffer file;
        file.setPicture(testing::axesImage());
        file.setFileName(dir_.filePath(QStringLiteral("work.png")));
        file.save();
        w.OpenImageFile(file.fileName());
        testing::capturePoints(w, {{1, 2}, {3, 4}});
    }

private slots:
    // The size shown in the dialog is the size the page is drawn at, and the highest
    // resolution offered is the last one within the imaging buffer's limits.
    void pixelSizeIsTheDrawnSize_data() {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<int>("dpi");
        for (const QSizeF page : {QSizeF(432, 312), QSizeF(595, 842), QSizeF(100.5, 37.3)})
            for (int dpi : {72, 150, 300, 601})
                QTest::addRow("%gx%g at %d", page.width(), page.height(), dpi) << page << dpi;
    }
    void pixelSizeIsTheDrawnSize() {
        QFETCH(QSizeF, page);
        QFETCH(int, dpi);
        PdfPlot plot;
        plot.page = page;
        plot.pageCount = 1;
        plot.plotPage = 0;
        const QString path = plotFile(plot, QStringLiteral("size.pdf"));
        QVERIFY(!path.isEmpty());
        const platform::PdfDocument pdf(path);
        QCOMPARE(pdf.pageCount(), 1);
        const QImage drawn = pdf.render(1, dpi);
        QCOMPARE(drawn.size(), platform::pdfPixelSize(pdf.pageSize(1), dpi));
        QCOMPARE(drawn.format(), QImage::Format_RGB32);
    }

    void highestResolutionFitsTheBuffer_data() {
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("A4") << QSizeF(595, 842);
        QTest::newRow("long strip") << QSizeF(14400, 100);
        QTest::newRow("largest page") << QSizeF(14400, 14400);
        QTest::newRow("stamp") << QSizeF(20, 30);
    }
    void highestResolutionFitsTheBuffer() {
        QFETCH(QSizeF, page);
        const int dpi = platform::pdfMaxDpi(page);
        QVERIFY(dpi > 0);
        QVERIFY(fitsTheBuffer(platform::pdfPixelSize(page, dpi)));
        QVERIFY(!fitsTheBuffer(platform::pdfPixelSize(page, dpi + 1)));
    }

    // A one-page document still asks for the resolution, with its page shown and fixed; the
    // size follows the resolution, and a page too large for 300 dpi gets its highest instead.
    void dialogOffersPageAndResolution() {
        PdfPageRequest request;
        request.fileName = QStringLiteral("one.pdf");
        request.pageCount = 1;
        request.pageSize = [](int) { return QSizeF(432, 312); };
        PdfPageDialog one(request);
        auto* page = one.findChild<QSpinBox*>("page");
        auto* dpi = one.findChild<QSpinBox*>("dpi");
        auto* size = one.findChild<QLabel*>("size");
        QVERIFY(page && dpi && size);
        QVERIFY(!page->isEnabled());
        QCOMPARE(page->value(), 1);
        QCOMPARE(dpi->value(), 300);
        QCOMPARE(size->text(), QStringLiteral("1800 x 1300 pixels"));
        dpi->setValue(150);
        QCOMPARE(size->text(), QStringLiteral("900 x 650 pixels"));
        QCOMPARE(one.choice().dpi, 150);

        // Page 2 is 100 inches wide: 300 dpi would make it 30000 x 30000 pixels.
        request.pageCount = 3;
        request.pageSize = [](int n) { return n == 2 ? QSizeF(7200, 7200) : QSizeF(432, 312); };
        PdfPageDialog three(request);
        page = three.findChild<QSpinBox*>("page");
        dpi = three.findChild<QSpinBox*>("dpi");
        QVERIFY(page->isEnabled());
        QCOMPARE(page->maximum(), 3);
        QCOMPARE(dpi->value(), 300);
        page->setValue(2);
        const int highest = platform::pdfMaxDpi(QSizeF(7200, 7200));
        QVERIFY(highest < 300);
        QCOMPARE(dpi->maximum(), highest);
        QCOMPARE(dpi->value(), highest);
        QVERIFY(fitsTheBuffer(platform::pdfPixelSize(QSizeF(7200, 7200), dpi->value())));
        QCOMPARE(three.choice().page, 2);
        auto* buttons = three.findChild<QDialogButtonBox*>();
        QVERIFY(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }

    // The plot on page 2, opened through File > Open, calibrated on its frame and traced: the
    // curve comes back in plot units within a fraction of a pixel.
    void plotPageIsTracedInPlotUnits_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("150 dpi") << 150;
        QTest::newRow("300 dpi") << 300;
    }
    void plotPageIsTracedInPlotUnits() {
        QFETCH(int, dpi);
        const PdfPlot plot;
        const QString path = plotFile(plot);
        QVERIFY(!path.isEmpty());
        Graphize w;
        w.startUp();
        testing::ScriptedFileDialogs files;
        files.choose(path);
        PageAnswers pages(PdfPageChoice{2, dpi});
        {
            testing::ScriptedMessages noQuestion;
            w.toolbarClick("open");
        }
        QCOMPARE(pages.asked.size(), 1);
        QCOMPARE(pages.asked.first().fileName, QStringLiteral("plot.pdf"));
        QCOMPARE(pages.asked.first().pageCount, 2);
        QCOMPARE(pages.asked.first().firstPage, plot.page);
        const QSize pixels = platform::pdfPixelSize(plot.page, dpi);
        QCOMPARE(w.imagingBuffer().picture().size(), pixels);
        QCOMPARE(w.windowTitle(), QStringLiteral("Graphize-Pro - plot.pdf, page 2 (%1x%2)")
                                      .arg(pixels.width())
                                      .arg(pixels.height()));
        QCOMPARE(w.document().DocName(), QStringLiteral("plot.pdf"));
        QVERIFY(w.document().ImageFromFile());

        calibrateOnFrame(w, plot, dpi);
        traceAndMeasure(w, plot, dpi);
    }

    // A colour figure: the red curve, kept by its colour (a click on it in the Select Curve
    // Colour window, then Apply), is traced through the blue line and over the grey grid.
    void colourPageCurveIsKeptByItsColour() {
        PdfPlot plot;
        plot.colour = Qt::red;
        plot.colourPlot = true;
        const QString path = plotFile(plot, QStringLiteral("colour.pdf"));
        Graphize w;
        w.startUp();
        PageAnswers pages(PdfPageChoice{2, 150});
        {
            testing::ScriptedMessages messages;
            messages.expectStartingWith(QStringLiteral("Image is not Black & White !"),
                                        testing::ColourQuestionStyle, platform::Msg::No);
            w.OpenImageFile(path);
            QVERIFY(messages.allShown());
        }
        w.findChild<QAction*>(QStringLiteral("MNU_IMAGE_CurveColour"))->trigger();
        auto* dialog = w.findChild<QDialog*>(QStringLiteral("CurveColourDialog"));
        QVERIFY(dialog != nullptr);
        const double s = 150 / 72.0;
        const QPointF on = plot.toPoints(5, plot.f(5));
        const int x = int(on.x() * s);
        int red = -1;
        const QImage page = w.imagingBuffer().picture();
        for (int y = int(on.y() * s) - 10; y <= int(on.y() * s) + 10 && red < 0; ++y)
            if (page.pixel(x, y) == qRgb(255, 0, 0))
                red = y;
        QVERIFY(red >= 0);
        QTest::mouseClick(w.plot(), Qt::LeftButton, {}, QPoint(x, red));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
        QVERIFY(!dialog->isVisible());
        const QImage kept = w.plot()->surface().persistent();
        QCOMPARE(kept.pixel(x, red), qRgb(0, 0, 0));
        calibrateOnFrame(w, plot, 150);
        traceAndMeasure(w, plot, 150);
    }

    // Reload draws the same page at the same resolution again, from the file as it is now,
    // without asking.
    void reloadDrawsTheSamePageAgain() {
        PdfPlot plot;
        plot.pageCount = 3;
        const QString path = plotFile(plot, QStringLiteral("reload.pdf"));
        Graphize w;
        w.startUp();
        PageAnswers pages(PdfPageChoice{2, 150});
        w.OpenImageFile(path);
        QCOMPARE(pages.asked.size(), 1);
        const QString caption = w.windowTitle();
        QCOMPARE(caption, QStringLiteral("Graphize-Pro - reload.pdf, page 2 (900x650)"));

        plot.f = [](double x) { return 2 + 0.5 * x; };
        QVERIFY(testing::writePlotPdf(path, plot));
        QImage expected = platform::PdfDocument(path).render(2, 150);
        QVERIFY(expected != w.imagingBuffer().picture());
        w.findChild<QAction*>("MNU_FileReload")->trigger();
        QCOMPARE(pages.asked.size(), 1);
        QCOMPARE(w.imagingBuffer().picture(), expected);
        QCOMPARE(w.plot()->surface().persistent(), expected);
        QCOMPARE(w.windowTitle(), caption);
    }

    // An image tool's result keeps the page in the caption.
    void imageToolKeepsThePageInTheCaption() {
        const QString path = plotFile(PdfPlot(), QStringLiteral("tools.pdf"));
        Graphize w;
        w.startUp();
        PageAnswers pages(PdfPageChoice{2, 72});
        w.OpenImageFile(path);
        const QString caption = QStringLiteral("Graphize-Pro - tools.pdf, page 2 (432x312)");
        QCOMPARE(w.windowTitle(), caption);
        w.findChild<QAction*>(QStringLiteral("MNU_IMAGE_ImageTools"))->trigger();
        auto* tools = w.findChild<FRM_ImageTools*>(QStringLiteral("FRM_ImageTools"));
        QVERIFY(tools != nullptr);
        const QImage before = w.imagingBuffer().picture();
        // The third tool inverts the colours.
        tools->findChild<QRadioButton*>(QStringLiteral("ToolOption(2)"))->click();
        tools->findChild<QPushButton*>(QStringLiteral("Preview"))->click();
        QVERIFY(w.imagingBuffer().picture() != before);
        QCOMPARE(w.windowTitle(), caption);
    }

    // A page beyond the imaging buffer's limits, or one there is no memory for, is refused
    // before it is drawn, with the advice to reduce the size; the previous image stays.
    void pageThatDoesNotFitIsRefused() {
        PdfPlot plot;
        plot.pageCount = 1;
        plot.plotPage = 1;
        const QString path = plotFile(plot, QStringLiteral("big.pdf"));
        const platform::PdfDocument pdf(path);
        const int tooHigh = platform::pdfMaxDpi(plot.page) + 1;
        try {
            (void)pdf.render(1, tooHigh);
            QFAIL("the page was drawn beyond the limits");
        } catch (const RuntimeError& e) {
            QVERIFY2(e.description().startsWith("big.pdf: Image too large ("),
                     qPrintable(e.description()));
        }

        Graphize w;
        w.startUp();
        PageAnswers pages(PdfPageChoice{1, 72});
        w.OpenImageFile(path);
        const QImage previous = w.imagingBuffer().picture();
        QCOMPARE(previous.size(), QSize(432, 312));
        pages.choice = PdfPageChoice{1, 150};
        testing::ScriptedMessages messages;
        messages.expect("Error opening file big.pdf: Not enough memory for an image of 900 x 650 "
                        "pixels\r\nTry to reduce image size.",
                        platform::Msg::Critical, platform::Msg::Ok);
        {
            imaging::ScopedPictureMemoryLimit limit(900 * 650 * 4 - 1);
            w.OpenImageFile(path);
        }
        QVERIFY(messages.allShown());
        QCOMPARE(w.imagingBuffer().picture(), previous);
        QCOMPARE(w.plot()->surface().persistent(), previous);
        QCOMPARE(w.state().PdfPage, 1);
    }

    // Cancelling the page dialog leaves the image, its name and its caption as they were.
    void cancelledDialogLeavesThePreviousImage() {
        const QString path = plotFile(PdfPlot(), QStringLiteral("cancel.pdf"));
        Graphize w;
        w.startUp();
        QImage previous = testing::axesImage();
        ImagingBuffer file;
        file.setPicture(previous);
        file.setFileName(dir_.filePath("previous.png"));
        file.save();
        w.OpenImageFile(dir_.filePath("previous.png"));
        const QString caption = w.windowTitle();
        PageAnswers pages(std::nullopt);
        {
            testing::ScriptedMessages none;
            w.OpenImageFile(path);
        }
        QCOMPARE(pages.asked.size(), 1);
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.document().DocName(), QStringLiteral("previous.png"));
        QCOMPARE(w.imagingBuffer().picture(), previous);
        w.findChild<QAction*>("MNU_FileReload")->trigger();
        QCOMPARE(w.imagingBuffer().picture(), previous);
    }

    // A page of no width has no pixel to draw at any resolution (the library would still make a
    // picture of one pixel): refused as the file it is.
    void pageOfNoWidthIsRefused() {
        const QString path = dir_.filePath(QStringLiteral("line.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n"
                   "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                   "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                   "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 0 200] >>\nendobj\n"
                   "trailer\n<< /Root 1 0 R /Size 4 >>\n%%EOF\n");
        file.close();
        const platform::PdfDocument pdf(path);
        try {
            (void)pdf.render(1, 72);
            QFAIL("a page of no width was drawn");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.description(),
                     "line.pdf: Page 1 of the PDF document is too small to be drawn at 72 dpi");
        }
    }

    // A page that would take for ever to draw is given up at the time limit, or sooner when
    // cancelled, each with its own error.
    void endlessPageIsStopped_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("time limit")
            << false << int(imaging::InvalidPicture)
            << "nested.pdf: Page 1 takes too long to draw (more than 1 seconds): the PDF document "
               "may be damaged";
        QTest::newRow("cancelled") << true << platform::PdfDrawingCancelled
                                   << "nested.pdf: The drawing of page 1 was cancelled";
    }
    void endlessPageIsStopped() {
        QFETCH(bool, cancel);
        QFETCH(int, number);
        QFETCH(QString, description);
        const QString path = nestedFormsFile();
        QVERIFY(QFileInfo(path).size() < 10000);
        const platform::PdfDocument pdf(path);
        std::atomic<bool> cancelled = false;
        // The drawing runs on this thread.
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancelled = cancel;
        });
        const auto joined = qScopeGuard([&] { canceller.join(); });
        try {
            (void)pdf.render(1, 72, std::chrono::seconds(1), &cancelled);
            QFAIL("the endless page was drawn");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), description);
        }
    }

    // Opening or reloading a page that would take for ever to draw: the window stays responsive
    // and shows a progress window, whose Cancel stops the drawing without a message; the
    // picture, its page and the points stay as they were.
    void endlessPageIsCancelledInTheWindow_data() {
        QTest::addColumn<bool>("reload");
        QTest::newRow("File > Open") << false;
        QTest::newRow("Reload Plot") << true;
    }
    void endlessPageIsCancelledInTheWindow() {
        QFETCH(bool, reload);
        const QString path = nestedFormsFile();
        Graphize w;
        w.startUp();
        PageAnswers pages(PdfPageChoice{1, 72});
        if (reload) {
            // A document that drew once and was then replaced by one that never ends.
            PdfPlot plot;
            plot.pageCount = 1;
            plot.plotPage = 1;
            const QString changing = plotFile(plot, QStringLiteral("changing.pdf"));
            w.OpenImageFile(changing);
            testing::capturePoints(w, {{1, 2}, {3, 4}});
            QFile::remove(changing);
            QVERIFY(QFile::copy(path, changing));
        } else {
            showWork(w);
        }
        const QImage picture = w.imagingBuffer().picture();
        const int pdfPage = w.state().PdfPage;
        int progressShown = 0;
        QTimer cancelProgress;
        connect(&cancelProgress, &QTimer::timeout, &w, [&] {
            auto* progress = w.findChild<QProgressDialog*>(QStringLiteral("PdfDrawingProgress"));
            if (progress == nullptr || !progress->isVisible())
                return;
            ++progressShown;
            QVERIFY(progress->labelText().startsWith(
                reload ? "Drawing page 1 of changing.pdf at 72 dpi..."
                       : "Drawing page 1 of nested.pdf at 72 dpi..."));
            progress->findChild<QPushButton*>()->click();
        });
        cancelProgress.start(20);
        {
            testing::ScriptedMessages none;
            if (reload)
                w.findChild<QAction*>(QStringLiteral("MNU_FileReload"))->trigger();
            else
                w.OpenImageFile(path);
        }
        QCOMPARE(progressShown, 1);
        QCOMPARE(w.findChild<QProgressDialog*>(), nullptr);
        QCOMPARE(w.imagingBuffer().picture(), picture);
        QCOMPARE(w.plot()->surface().persistent(), picture);
        QCOMPARE(w.state().PdfPage, pdfPage);
        QCOMPARE(w.document().points().DataCount(), 2);
    }

    // A termination signal while such a page is drawn still ends the program, with the points
    // kept for the next start.
    void terminationSignalDuringTheDrawingKeepsTheWork() {
        QTemporaryDir state;
        const QByteArray savedState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        const auto restoreState = qScopeGuard([&] { qputenv("XDG_STATE_HOME", savedState); });
        const QString path = nestedFormsFile();
        Graphize w;
        w.startUp();
        showWork(w);
        const PointRecovery recovery(w);
        PageAnswers pages(PdfPageChoice{1, 72});
        testing::ScriptedMessages none;
        bool openEnded = false;
        QTimer::singleShot(0, &w, [&] {
            w.OpenImageFile(path);
            openEnded = true;
        });
        // After the progress window has shown.
        QTimer::singleShot(700, &w, [] { ::raise(SIGTERM); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(20000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(openEnded);
        QFile kept(recovery.keptPointsPath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll().count('\t'), 2);
    }

    // A document dropped on the window asks for its page as File > Open does; one that is
    // known by its content opens under any name.
    void droppedDocumentOpensItsPage_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plot.pdf") << "dropped.pdf";
        QTest::newRow("named .PDF") << "DROPPED.PDF";
        QTest::newRow("without extension") << "dropped";
    }
    void droppedDocumentOpensItsPage() {
        QFETCH(QString, name);
        const QString path = plotFile(PdfPlot(), name);
        Graphize w;
        w.startUp();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        PageAnswers pages(PdfPageChoice{1, 72});
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = w.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QCOMPARE(pages.asked.size(), 1);
        QCOMPARE(w.imagingBuffer().picture().size(), QSize(432, 312));
        QCOMPARE(w.windowTitle(), "Graphize-Pro - " + name.toLower() + ", page 1 (432x312)");
    }
};

GRAPHIZE_TEST_MAIN(PdfPageTest)
#include "test_pdf_page.moc"
