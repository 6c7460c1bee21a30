// The views that follow the document: after events run they show its state, once per turn of
// the event loop, and not while a long command holds them.
#include "app/document_views.h"
#include "document/document.h"
#include "support/test_support.h"

#include <functional>

namespace {

// What the window's count label and commands show, and how often they were brought up to date.
struct FakeStateViews : app::StateViews {
    // The value -1 marks a field that was not written: a delivery stores a count from 0 up, or 0
    // or 1 for a command. Rows without a delivery can thus be told from rows that show zero or
    // disabled.
    int npts = -1;
    int dataCommands = -1;
    int blockerCommands = -1;
    int deliveries = 0;

    void setNpts(int count) override {
        npts = count;
        // Deliveries are counted here and not in the two Enable methods, so one update of the
        // views that calls all three setters counts as one.
        ++deliveries;
    }
    void EnableDataCommands(bool enable) override { dataCommands = int(enable); }
    void EnableBlockerCommands(bool enable) override { blockerCommands = int(enable); }
};

using Operation = std::function<void(Document&, app::DocumentViews&)>;

// The unused second parameter gives the function the Operation signature, so it can serve as a row
// by itself and be called from the other rows.
void appendThree(Document& d, app::DocumentViews&) {
    for (int i = 0; i < 3; ++i)
        d.appendPoint(float(i), 1);
}

} // namespace

// Q_DECLARE_METATYPE specializes a Qt template and has to stand at global scope, so it comes after
// the unnamed namespace is closed.
Q_DECLARE_METATYPE(Operation)

class DocumentViewsTest : public QObject {
    Q_OBJECT
private slots:
    void showTheDocumentAfterEventsRun_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("npts");
        QTest::addColumn<int>("dataCommands");
        QTest::addColumn<int>("blockerCommands");
        QTest::addColumn<int>("deliveries");
        QTest::newRow("nothing changed")
            << Operation([](Document&, app::DocumentViews&) {}) << -1 << -1 << -1 << 0;
        // Three pointsChanged signals in one turn of the event loop lead to a single delivery. It
        // brings the blocker command up to date too, which is why that goes from -1 to 0.
        QTest::newRow("three points, one delivery") << Operation(appendThree) << 3 << 1 << 0 << 1;
        // The views skip the state in between: they get the final 0 and not the 3 points that
        // existed for a moment.
        QTest::newRow("points cleared") << Operation([](Document& d, app::DocumentViews& v) {
            appendThree(d, v);
            d.dimensionPoints();
        }) << 0 << 0 << 0 << 1;
        // With 3 data points and 1 list entry the label shows 1, so it follows the list and not
        // the data.
        QTest::newRow("list shorter than the points")
            << Operation([](Document& d, app::DocumentViews& v) {
                   appendThree(d, v);
                   d.copyDataToList();
                   d.truncateList(1);
               })
            << 1 << 1 << 0 << 1;
        QTest::newRow("a blocker") << Operation([](Document& d, app::DocumentViews&) {
            d.addBlocker({5, 5, 4});
        }) << 0 << 0 << 1 << 1;
        QTest::newRow("the last blocker removed")
            << Operation([](Document& d, app::DocumentViews&) {
                   d.addBlocker({5, 5, 4});
                   d.removeLastBlocker();
               })
            << 0 << 0 << 0 << 1;
        QTest::newRow("held") << Operation([](Document& d, app::DocumentViews& v) {
            v.hold();
            appendThree(d, v);
        }) << -1 << -1 << -1 << 0;
        // Holds are counted: two holds and one release leave one in force, and nothing is
        // delivered.
        QTest::newRow("held twice, released once")
            << Operation([](Document& d, app::DocumentViews& v) {
                   v.hold();
                   v.hold();
                   appendThree(d, v);
                   v.release();
               })
            << -1 << -1 << -1 << 0;
        // Events run twice during the hold without a delivery. The changes are remembered, and
        // after the release one delivery shows both the points and the blocker.
        QTest::newRow("held, then released") << Operation([](Document& d, app::DocumentViews& v) {
            v.hold();
            appendThree(d, v);
            QCoreApplication::processEvents();
            d.addBlocker({5, 5, 4});
            QCoreApplication::processEvents();
            v.release();
        }) << 3 << 1 << 1 << 1;
        // A hold also stops an update that was already waiting when it began.
        QTest::newRow("held after the announcement")
            << Operation([](Document& d, app::DocumentViews& v) {
                   appendThree(d, v);
                   v.hold();
               })
            << -1 << -1 << -1 << 0;
        // A release delivers just what changed during the hold; with no change the views stay
        // untouched.
        QTest::newRow("released without a change")
            << Operation([](Document&, app::DocumentViews& v) {
                   v.hold();
                   v.release();
               })
            << -1 << -1 << -1 << 0;
    }
    void showTheDocumentAfterEventsRun() {
        QFETCH(Operation, operation);
        QFETCH(int, npts);
        QFETCH(int, dataCommands);
        QFETCH(int, blockerCommands);
        QFETCH(int, deliveries);
        Document document;
        FakeStateViews views;
        // Created before the operation so that it hears the signals, and declared last so that it
        // is destroyed before the document and the views it was given.
        app::DocumentViews observer(document, views);
        operation(document, observer);
        // Nothing is shown before events run.
        QCOMPARE(views.deliveries, 0);
        // A single pass must be enough to deliver, also after a release inside the operation.
        QCoreApplication::processEvents();
        QCOMPARE(views.npts, npts);
        QCOMPARE(views.dataCommands, dataCommands);
        QCOMPARE(views.blockerCommands, blockerCommands);
        QCOMPARE(views.deliveries, deliveries);
    }
};

GRAPHIZE_TEST_MAIN(DocumentViewsTest)
#include "test_document_views.moc"
