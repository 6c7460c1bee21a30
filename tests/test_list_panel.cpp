// The five-line list panel: which entries show, the scroll bar, selection and deletion.
#include "app/graphize.h"
#include "data/list_panel.h"
#include "support/test_support.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

struct Panel {
    Document document;
    ListScroll sel;
    ListPanel panel{document, sel};

    explicit Panel(int count) {
        panel.setLineText([](float x, float y) { return QStringLiteral("%1|%2").arg(x).arg(y); });
        panel.InitList();
        for (int i = 1; i <= count; ++i)
            document.appendPoint(float(i), float(10 * i));
        panel.ShowLastLines();
    }
    QStringList texts() const {
        QStringList t;
        for (int i = 0; i < 5; ++i)
            t << panel.line(i)->text();
        return t;
    }
    void click(int line, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(panel.line(line), Qt::LeftButton, modifiers);
    }
};

} // namespace

class ListPanelTest : public QObject {
    Q_OBJECT
private slots:
    void emptyListShowsDisabledLines() {
        Panel p(0);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(p.panel.line(i)->text().isEmpty());
            QVERIFY(!p.panel.line(i)->isEnabled());
            QVERIFY(p.panel.line(i)->isReadOnly());
        }
        QVERIFY(!p.panel.scrollBar()->isEnabled());
    }

    void fewEntriesFillTheFirstLines() {
        Panel p(3);
        QCOMPARE(p.texts(), QStringList({"1|10", "2|20", "3|30", "", ""}));
        QVERIFY(!p.panel.line(4)->isEnabled());
        p.click(4); // an empty line does not react
        QVERIFY(!p.sel.SelActive);
    }

    void bulkAddShowsTheLastFive() {
        Panel p(12);
        QCOMPARE(p.texts(), QStringList({"8|80", "9|90", "10|100", "11|110", "12|120"}));
        QScrollBar* bar = p.panel.scrollBar();
        QVERIFY(bar->isEnabled());
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 8);
        QCOMPARE(bar->value(), 8);
        bar->setValue(2);
        QCOMPARE(p.texts(), QStringList({"2|20", "3|30", "4|40", "5|50", "6|60"}));
    }

    void modifierClickExtendsFromTheAnchor_data() {
        QTest::addColumn<int>("anchorLine");
        QTest::addColumn<int>("modifier");
        QTest::addColumn<int>("endLine");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("shift below") << 1 << int(Qt::ShiftModifier) << 3 << 2 << 4;
        QTest::newRow("ctrl below") << 0 << int(Qt::ControlModifier) << 4 << 1 << 5;
        QTest::newRow("alt below") << 2 << int(Qt::AltModifier) << 2 << 3 << 3;
        QTest::newRow("shift above is empty") << 3 << int(Qt::ShiftModifier) << 1 << 4 << 2;
        QTest::newRow("plain click moves the anchor") << 1 << 0 << 3 << 4 << 4;
    }
    void modifierClickExtendsFromTheAnchor() {
        QFETCH(int, anchorLine);
        QFETCH(int, modifier);
        QFETCH(int, endLine);
        QFETCH(int, first);
        QFETCH(int, last);
        Panel p(5);
        p.click(anchorLine);
        p.click(endLine, Qt::KeyboardModifiers(modifier));
        QCOMPARE(int(p.sel.SelFirst), first);
        QCOMPARE(int(p.sel.SelLast), last);
        const QColor highlight = p.panel.palette().color(QPalette::Highlight);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(p.panel.line(i)->palette().color(QPalette::Base) == highlight,
                     first <= i + 1 && i + 1 <= last);
    }

    void deletingARunClosesTheGap() {
        Panel p(8);
        p.panel.scrollBar()->setValue(1);
        p.click(1);
        p.click(2, Qt::ShiftModifier); // entries 2..3
        p.panel.DeleteSelected();
        QCOMPARE(int(p.document.points().ListCount()), 6);
        QCOMPARE(p.document.points().DataX()[2], 4.0f);
        QCOMPARE(p.document.points().ListY()[6], 80.0f);
        QVERIFY(!p.sel.SelActive);
        QVERIFY(p.panel.scrollBar()->isEnabled());
        QCOMPARE(p.panel.scrollBar()->value(), 2);
        QCOMPARE(p.texts(), QStringList({"4|40", "5|50", "6|60", "7|70", "8|80"}));
    }

    void emptyRunDeletesNothing() {
        Panel p(5);
        p.click(3);
        p.click(1, Qt::ShiftModifier);
        p.panel.DeleteSelected();
        QCOMPARE(int(p.document.points().ListCount()), 5);
    }

    void deletingEverythingEmptiesTheCapturedPoints() {
        Graphize w;
        w.startUp();
        for (int i = 0; i < 3; ++i)
            w.AddPoint(true);
        QTest::mouseClick(w.listPanel()->line(0), Qt::LeftButton);
        QTest::mouseClick(w.listPanel()->line(2), Qt::LeftButton, Qt::ShiftModifier);
        w.findChild<QAction*>("MNU_EDIT_ClearSel")->trigger();
        // The count and the data commands follow the document when events run.
        QCoreApplication::processEvents();
        QCOMPARE(int(w.document().points().DataCount()), 0);
        QCOMPARE(int(w.document().points().ListCount()), 0);
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("0"));
        QVERIFY(!w.findChild<QAction*>("MNU_FileSave")->isEnabled());
        QVERIFY(!w.listPanel()->line(0)->isEnabled());
    }

    void graphizedXYRestoresTheListFromTheCapturedPoints() {
        Graphize w;
        w.startUp();
        for (int i = 1; i <= 4; ++i) {
            w.state().CurX = float(i);
            w.AddPoint(true);
        }
        // A data operation rewrote the list.
        w.document().truncateList(1);
        w.document().setListHolds(false, true);
        w.findChild<QAction*>("MNU_Data_XY2List")->trigger();
        QCOMPARE(int(w.document().points().ListCount()), 4);
        QCOMPARE(w.document().points().ListX()[4], 4.0f);
        QVERIFY(w.document().ListIsData());
        QVERIFY(!w.document().ListIsLength());
        QCOMPARE(w.findChild<QLabel*>("npts")->text(), QStringLiteral("4"));
    }
};

GRAPHIZE_TEST_MAIN(ListPanelTest)
#include "test_list_panel.moc"
