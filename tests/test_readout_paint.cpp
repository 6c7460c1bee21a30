// The pointer read-outs paint cheaply and look as they always did: their frames are drawn once
// and copied, and a pointer move repaints them and the magnifier, not the panel behind them.
#include "app/graphize.h"
#include "platform/imaging_buffer.h"
#include "platform/panel_cache_style.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <QCommonStyle>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleFactory>
#include <map>

namespace {

// Counts the primitives it is asked to draw.
class CountingStyle : public QCommonStyle {
public:
    mutable std::map<PrimitiveElement, int> drawn;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        ++drawn[element];
        QCommonStyle::drawPrimitive(element, option, painter, widget);
    }
};

// Counts the paints a widget gets.
class Paints : public QObject {
public:
    explicit Paints(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// The largest difference of one colour channel between two equally sized images.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

void prepare(Graphize& w) {
    w.startUp();
    w.imagingBuffer().setPicture(testing::axesImage());
    w.LoadImage(QStringLiteral("plot.bmp"));
    w.document().setImageSource(true, w.document().ImageFromClipboard());
    testing::calibrateByClicks(w, {"0", "0", {20, 149}}, {"200", "", {220, 149}},
                               {"", "100", {20, 49}});
    w.toolbarButton("graphize")->trigger();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

class ReadoutPaintTest : public QObject {
    Q_OBJECT
private slots:
    // A line edit's panel and a framed label's frame, each shown with three texts: the style
    // draws the frame for the first only.
    void aFrameIsDrawnOncePerLook_data() {
        QTest::addColumn<bool>("lineEdit");
        QTest::newRow("line edit") << true;
        QTest::newRow("framed label") << false;
    }
    void aFrameIsDrawnOncePerLook() {
        QFETCH(bool, lineEdit);
        auto* base = new CountingStyle;
        platform::PanelCacheStyle style(nullptr, base);
        QLineEdit edit;
        QLabel label;
        label.setFrameShape(QFrame::StyledPanel);
        label.setFrameShadow(QFrame::Sunken);
        QWidget& shown = lineEdit ? static_cast<QWidget&>(edit) : label;
        shown.setStyle(&style);
        shown.resize(120, 24);
        const QStyle::PrimitiveElement frame =
            lineEdit ? QStyle::PE_PanelLineEdit : QStyle::PE_Frame;
        for (const char* text : {"1.5", "22.75", "-3"}) {
            edit.setText(QLatin1String(text));
            label.setText(QLatin1String(text));
            shown.grab();
        }
        QCOMPARE(base->drawn[frame], 1);
        // Another size is another look.
        shown.resize(140, 24);
        shown.grab();
        QCOMPARE(base->drawn[frame], 2);
    }

    // A pointer move over the plot repaints the read-outs but not the panel they sit on.
    void aMoveRepaintsTheReadoutsOnly() {
        Graphize w;
        prepare(w);
        QWidget* panel = w.findChild<QWidget*>(QStringLiteral("ControlPanel"));
        auto* xValue = w.findChild<QLineEdit*>(QStringLiteral("XValue"));
        auto* xPos = w.findChild<QLabel*>(QStringLiteral("XPOS"));
        QVERIFY(panel && xValue && xPos);
        QCoreApplication::processEvents();
        const Paints behind(*panel), box(*xValue), label(*xPos);
        w.plotPointerMoved(0, 0, 60, 70);
        QCoreApplication::processEvents();
        QVERIFY(!xValue->text().isEmpty());
        QVERIFY(box.count >= 1);
        QVERIFY(label.count >= 1);
        QCOMPARE(behind.count, 0);
    }

    // The read-outs as built look as plain line edits and labels in the application's style.
    void theReadoutsLookAsPlainControls() {
        Graphize w;
        prepare(w);
        w.plotPointerMoved(0, 0, 60, 70);
        auto* xValue = w.findChild<QLineEdit*>(QStringLiteral("XValue"));
        QWidget* box = xValue->parentWidget();
        const QImage built = box->grab().toImage();
        for (const char* name : {"XValue", "YValue", "XPOS", "YPos"}) {
            auto* readout = w.findChild<QWidget*>(QLatin1String(name));
            readout->setStyle(nullptr);
            readout->setAutoFillBackground(false);
            readout->setBackgroundRole(QPalette::NoRole);
        }
        const QImage plain = box->grab().toImage();
        QCOMPARE(built.size(), plain.size());
        // Copying a drawn frame may round its antialiased edge by one step.
        QVERIFY(largestDifference(built, plain) <= 1);
    }
};

GRAPHIZE_TEST_MAIN(ReadoutPaintTest)
#include "test_readout_paint.moc"
