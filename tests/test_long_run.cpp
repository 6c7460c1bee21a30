// A long session in one process: hundreds of image saves and openings, the store filled to
// its limit again and again by traces and scans, selections deleted, points saved and
// resampled. Every round must leave the image exactly as drawn (no trace mark burnt in, no
// format drifting it) and the point counts consistent; the sanitized run checks that nothing
// leaks or overruns on the way.
#include "long_session.h"
#include "platform/imaging_buffer.h"
#include "support/test_support.h"

#include <QTemporaryDir>

namespace {

int rounds() {
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("GRAPHIZE_LONG_RUN_ROUNDS", &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : 200;
}

// The file as the program reads it (Qt alone has no TIFF reader here).
QImage fileImage(const QString& path) {
    ImagingBuffer buffer;
    buffer.setFileName(path);
    buffer.load();
    return buffer.picture();
}

bool sameImage(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class LongRunTest : public QObject {
    Q_OBJECT
private slots:
    void roundsKeepTheImageAndThePoints() {
        QTemporaryDir dir;
        testing::LongSession session(dir.path());
        Graphize& w = session.window();
        const QImage drawn = testing::LongSession::plotImage();
        int fills = 0;
        int firstTraceGain = -1;
        for (int i = 0; i < rounds(); ++i) {
            const testing::SessionRound r = session.round(i);
            QVERIFY2(sameImage(w.plot()->surface().persistent(), drawn), qPrintable(r.imageFile));
            QVERIFY2(sameImage(fileImage(r.imageFile), drawn), qPrintable(r.imageFile));
            QVERIFY(w.windowTitle().contains(QFileInfo(r.shownFile).fileName()));

            const int gained = r.pointsAfterCapture - r.pointsBefore;
            if (firstTraceGain < 0)
                firstTraceGain = gained;
            QVERIFY(r.pointsAfterCapture <= PointStore::MaxPoints);
            if (!r.filled) {
                // Below the limit every round captures the same points, silently.
                QCOMPARE(gained, firstTraceGain);
                QCOMPARE(r.limitMessages, 0);
                continue;
            }
            ++fills;
            QCOMPARE(r.pointsAfterCapture, int(PointStore::MaxPoints));
            // The trace, the click after it and the scan each meet the full store.
            QVERIFY(r.limitMessages >= 1 && r.limitMessages <= 3);
            QCOMPARE(r.deleted, 1000);
            QCOMPARE(r.savedLines, 1 + PointStore::MaxPoints - r.deleted);
            QVERIFY(r.resampledEntries > 2000);
            QCOMPARE(int(w.document().points().DataCount()), 0);
        }
        QVERIFY(firstTraceGain > 1000);
        // Every fill takes as many rounds as the store holds rounds' worth of points, and the
        // clearing after it starts the next one from nothing.
        const int roundsPerFill = (PointStore::MaxPoints + firstTraceGain - 1) / firstTraceGain;
        QCOMPARE(fills, rounds() / roundsPerFill);
        QVERIFY2(session.unexpectedMessages().isEmpty(),
                 qPrintable(session.unexpectedMessages().join(u'|')));
    }
};

GRAPHIZE_TEST_MAIN(LongRunTest)
#include "test_long_run.moc"
