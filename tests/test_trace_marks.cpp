// The marks of a trace through the real window: they show what was traced after the button is
// released, until the user clears them; they go with their points on Undo and on Refresh Plot,
// also after Edit > Undo Erase/Grids or an open in capture mode, and a trace after them finds
// the whole curve again.
#include "app/graphize.h"
#include "capture/classic_palette.h"
#include "image/plot_widget.h"
#include "support/test_support.h"
#include "window_driver.h"

#include <QAction>
#include <functional>

using Action = std::function<void(Graphize&)>;
Q_DECLARE_METATYPE(Action)

using testing::clickAt;
using testing::entry;

namespace {

// A calibrated window in capture mode, the trace marks yellow.
void prepare(Graphize& w) {
    testing::showCalibrated(w, testing::curveImage());
    w.state().settings.TraceColor = 14;
    w.ApplyTraceType(0);
    w.toolbarButton("graphize")->trigger();
}

// The traced columns of the curve that show a trace mark on the plot.
int markedColumns(const Graphize& w) {
    int marked = 0;
    for (int x = 40; x < 139; ++x)
        marked += w.plot()->surface().display().pixel(x, 80) == capture::ClassicPalette[14];
    return marked;
}

void trace(Graphize& w) {
    clickAt(w, {40, 80}, Qt::RightButton);
}

} // namespace

class TraceMarksTest : public QObject {
    Q_OBJECT
private slots:
    // The first trace of a session: every traced column shows its mark once the button is up.
    void theMarksShowWhatWasTraced() {
        Graphize w;
        prepare(w);
        trace(w);
        QCOMPARE(int(w.document().points().DataCount()), 100);
        QCOMPARE(markedColumns(w), 99);
        // A repaint keeps them.
        w.RedrawPlotView();
        QCOMPARE(markedColumns(w), 99);
        // The picture itself has none.
        QCOMPARE(w.plot()->surface().persistent().pixel(60, 80), qRgb(0, 0, 0));
    }

    // How the user clears them: each takes every mark away, and a trace afterwards captures as
    // many points as the first.
    void theMarksGoWhenCleared_data() {
        QTest::addColumn<Action>("setUp");
        QTest::addColumn<Action>("clear");
        const Action nothing = [](Graphize&) {};
        const Action undoEdits = [](Graphize& w) { entry(w, "MNU_Edit_UndoErase")->trigger(); };
        // The picture shown again (as an open that keeps the points) with the tool pressed.
        const Action reopen = [](Graphize& w) { w.LoadImage(QStringLiteral("plot.bmp")); };
        const Action undo = [](Graphize& w) { entry(w, "MNU_EDIT_UndoPoints")->trigger(); };
        const Action refresh = [](Graphize& w) { w.toolbarClick(QStringLiteral("refresh")); };
        QTest::newRow("undo") << nothing << undo;
        QTest::newRow("refresh plot") << nothing << refresh;
        // Neither leaves the next trace's marks in the picture.
        QTest::newRow("undo after undo erase/grids") << undoEdits << undo;
        QTest::newRow("refresh after undo erase/grids") << undoEdits << refresh;
        QTest::newRow("undo after an open") << reopen << undo;
        QTest::newRow("refresh after an open") << reopen << refresh;
    }
    void theMarksGoWhenCleared() {
        QFETCH(Action, setUp);
        QFETCH(Action, clear);
        Graphize w;
        prepare(w);
        setUp(w);
        trace(w);
        const int first = w.document().points().DataCount();
        QCOMPARE(markedColumns(w), 99);
        clear(w);
        QCOMPARE(markedColumns(w), 0);
        QCOMPARE(w.plot()->surface().persistent().pixel(60, 80), qRgb(0, 0, 0));
        const int before = w.document().points().DataCount();
        trace(w);
        QCOMPARE(int(w.document().points().DataCount()) - before, first);
        QCOMPARE(markedColumns(w), 99);
    }
};

GRAPHIZE_TEST_MAIN(TraceMarksTest)
#include "test_trace_marks.moc"
