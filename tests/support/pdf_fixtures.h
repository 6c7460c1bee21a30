#pragma once

// PDF documents made in the tests: a plot of a known function on a page of a document written
// with Qt's PDF writer, hand-written documents the reader must refuse (no pages, a password) and
// one that takes for ever to draw.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <cmath>
#include <functional>

namespace testing {

// A plot on a page, in points (1/72 inch) from the page's top left. Every length is a multiple
// of 12 points, so the frame's edges fall on pixel edges at 150 and 300 dpi.
struct PdfPlot {
    QSizeF page{432, 312};
    // The data area: x0..x1 from left to right, y0..y1 from bottom to top.
    QRectF frame{60, 36, 324, 240};
    double x0 = 0, x1 = 10, y0 = 0, y1 = 10;
    std::function<double(double)> f = [](double x) { return 5 + 3 * std::sin(0.8 * x); };
    // The curve is drawn for x in from..to, clear of the frame.
    double from = 0.5, to = 9.5;
    // The curve's colour; a colour plot also has a grey grid and a blue line crossing the curve,
    // drawn under it.
    QColor colour = Qt::black;
    bool colourPlot = false;
    // The page (from 1) the plot is drawn on; the pages before it hold a line of text.
    int plotPage = 2;
    int pageCount = 2;

    QPointF toPoints(double x, double y) const {
        return {frame.left() + (x - x0) / (x1 - x0) * frame.width(),
                frame.bottom() - (y - y0) / (y1 - y0) * frame.height()};
    }
};

// Writes plot as a PDF document at path: the frame with ticks, the curve 1 point wide.
inline bool writePlotPdf(const QString& path, const PdfPlot& plot) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(plot.page, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    for (int page = 1; page <= plot.pageCount; ++page) {
        if (page > 1)
            writer.newPage();
        if (page != plot.plotPage) {
            painter.drawText(QPointF(60, 60), QStringLiteral("Page %1").arg(page));
            continue;
        }
        if (plot.colourPlot) {
            painter.setPen(QPen(QColor(170, 170, 170), 0.5));
            for (int i = 1; i < 10; ++i) {
                const double at = plot.x0 + i * (plot.x1 - plot.x0) / 10;
                painter.drawLine(plot.toPoints(at, plot.y0), plot.toPoints(at, plot.y1));
                const double y = plot.y0 + i * (plot.y1 - plot.y0) / 10;
                painter.drawLine(plot.toPoints(plot.x0, y), plot.toPoints(plot.x1, y));
            }
            painter.setPen(QPen(Qt::blue, 1));
            painter.drawLine(plot.toPoints(plot.from, 8.5), plot.toPoints(plot.to, 1.5));
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(plot.frame);
        for (int i = 1; i < 10; ++i) {
            const double at = plot.x0 + i * (plot.x1 - plot.x0) / 10;
            const QPointF tick = plot.toPoints(at, plot.y0);
            painter.drawLine(tick, tick + QPointF(0, 6));
            const QPointF side = plot.toPoints(plot.x0, plot.y0 + i * (plot.y1 - plot.y0) / 10);
            painter.drawLine(side, side - QPointF(6, 0));
        }
        painter.setPen(QPen(plot.colour, 1));
        QPainterPath curve(plot.toPoints(plot.from, plot.f(plot.from)));
        for (double x = plot.from; x <= plot.to; x += 0.01)
            curve.lineTo(plot.toPoints(x, plot.f(x)));
        curve.lineTo(plot.toPoints(plot.to, plot.f(plot.to)));
        painter.drawPath(curve);
    }
    return painter.end();
}

inline QByteArray writtenPlotPdf(const PdfPlot& plot, const QString& path) {
    if (!writePlotPdf(path, plot))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A well-formed document whose page tree holds no page.
inline QByteArray zeroPagePdf() {
    return "%PDF-1.4\n"
           "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
           "trailer\n<< /Root 1 0 R /Size 3 >>\n%%EOF\n";
}

// A one-page document encrypted with the standard handler, whose user password is not the
// empty one: it cannot be opened without the password.
inline QByteArray encryptedPdf() {
    return "%PDF-1.4\n"
           "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
           "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj\n"
           "4 0 obj\n<< /Filter /Standard /V 1 /R 2 /P -4\n/O <" +
           QByteArray(64, 'a') + ">\n/U <" + QByteArray(64, 'b') +
           "> >>\nendobj\n"
           "trailer\n<< /Root 1 0 R /Size 5 /Encrypt 4 0 R\n"
           "/ID [<0123456789abcdef0123456789abcdef> <0123456789abcdef0123456789abcdef>] >>\n"
           "%%EOF\n";
}

// A one-page document of a few kilobytes whose page draws a form that draws the next form twice,
// depth times over: 2^depth drawings of the last one, a small square. At depth 40 no machine
// draws it in a lifetime.
inline QByteArray nestedFormsPdf(int depth = 40) {
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /F 5 0 R "
        ">> >> /Contents 4 0 R >>"};
    auto stream = [](const QByteArray& dictionary, const QByteArray& content) {
        return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) +
               " >>\nstream\n" + content + "\nendstream";
    };
    objects << stream({}, "/F Do");
    for (int level = 0; level < depth; ++level) {
        const QByteArray form = "/Type /XObject /Subtype /Form /BBox [0 0 200 200]";
        if (level == depth - 1)
            objects << stream(form, "0 0 1 1 re f");
        else
            objects << stream(form + " /Resources << /XObject << /F " +
                                  QByteArray::number(objects.size() + 2) + " 0 R >> >>",
                              "/F Do /F Do");
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

} // namespace testing
