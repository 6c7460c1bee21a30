// The marks of a trace through the real window: they show what was traced after the button is
// released, until the user clears them; they go with their points on Undo and on Refresh Plot,
// also after Edit > Undo Erase/Grids, and a trace after them finds the whole curve again.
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
        QTest::addColumn<Action>("clear");
        QTest::addColumn<bool>("undoneEditsFirst");
        const Action undo = [](Graphize& w) { entry(w, "MNU_EDIT_UndoPoints")->trigger(); };
        const Action refresh = [](Graphize& w) { w.toolbarClick(QStringLiteral("refresh")); };
        QTest::newRow("undo") << undo << false;
        QTest::newRow("refresh plot") << refresh << false;
        // Undo Erase/Grids in capture mode leaves the next trace's marks transient.
        QTest::newRow("undo after undo erase/grids") << undo << true;
        QTest::newRow("refresh after undo erase/grids") << refresh << true;
    }
    void theMarksGoWhenCleared() {
        QFETCH(Action, clear);
        QFETCH(bool, undoneEditsFirst);
        Graphize w;
        prepare(w);
        if (undoneEditsFirst)
            entry(w, "MNU_Edit_UndoErase")->trigger();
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
