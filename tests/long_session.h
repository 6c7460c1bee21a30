#pragma once

// A long working session through the real window, as a user spends an afternoon: the image is
// saved and opened again round after round, the point store is filled to its limit by traces
// and scans, a selection is deleted, the points are saved and resampled, and the store is
// cleared for the next fill. The long-run test checks every round; its benchmark measures the
// memory the same session holds.
#include "app/graphize.h"
#include "data/list_panel.h"
#include "data/sample_dialog.h"
#include "image/plot_widget.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "window_driver.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

namespace testing {

// What one round did, for the checks of the caller.
struct SessionRound {
    QString imageFile; // the image saved in this round
    QString shownFile; // the file shown afterwards: opened now, or reloaded
    int pointsBefore = 0;
    int pointsAfterCapture = 0;
    bool filled = false;      // the store reached its limit in this round
    int limitMessages = 0;    // times the limit message was shown in this round
    int deleted = 0;          // entries removed by the deleted selection
    int savedLines = 0;       // lines of the data file saved at the limit
    int resampledEntries = 0; // working-list entries after the resample
};

class LongSession {
public:
    static constexpr int Width = 1240;
    static constexpr int Height = 200;

    // A plot with the axes of the driver, a 3-pixel-thick wave from column 40 to the right edge
    // and a solid block near the top right for the scans.
    static QImage plotImage() {
        QImage image = axesImage({Width, Height});
        for (int x = 40; x < Width; ++x) {
            const int centre = 100 + int(std::lround(40 * std::sin(x / 60.0)));
            for (int y = centre - 1; y <= centre + 1; ++y)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
        for (int y = 10; y < 40; ++y)
            for (int x = 1190; x < 1230; ++x)
                image.setPixel(x, y, qRgb(0, 0, 0));
        return image;
    }

    // Starts the window on plotImage(), saved in folder and opened from there, calibrated one
    // unit per pixel.
    explicit LongSession(const QString& folder)
        : folder_(folder), messages_([this](const platform::MsgRequest& r) { return answer(r); }),
          inputs_([](const platform::InputRequest&) { return QStringLiteral("long session"); }),
          files_([this](const platform::FileDialogRequest&) {
              return platform::FileDialogResult{true, nextFile_, 1};
          }) {
        w_.startUp();
        const QString first = QDir(folder_).filePath(QStringLiteral("start.png"));
        plotImage().save(first);
        w_.OpenImageFile(first);
        opened_ = first;
        calibrateByClicks(w_, {"0", "0", {20, Height - 11}}, {"1000", "", {1020, Height - 11}},
                          {"", "100", {20, Height - 111}});
    }

    Graphize& window() { return w_; }
    // Every message other than the store's limit, the reset question and the clear question.
    const QStringList& unexpectedMessages() const { return unexpected_; }

    // One round: save and open the image (or reload it), one trace and one scan, and at the
    // limit the selection, the data file, the resample and the clearing.
    SessionRound round(int index) {
        SessionRound r;
        static const char* const formats[] = {"png", "bmp", "tif"};
        r.imageFile = QDir(folder_).filePath(
            QStringLiteral("round%1.%2").arg(index % 2).arg(QLatin1String(formats[index % 3])));
        nextFile_ = r.imageFile;
        w_.findChild<QAction*>("MNU_FILE_SaveImage")->trigger();
        if (index % 2 == 0) {
            w_.OpenImageFile(r.imageFile);
            opened_ = r.imageFile;
        } else {
            w_.findChild<QAction*>("MNU_FileReload")->trigger();
        }
        r.shownFile = opened_;

        r.pointsBefore = w_.document().points().DataCount();
        const int messagesBefore = limitMessages_;
        w_.toolbarButton("graphize")->trigger();
        w_.ApplyTraceType(0);
        clickAt(w_, {40, 100 + int(std::lround(40 * std::sin(40 / 60.0)))}, Qt::RightButton);
        w_.toolbarClick("refresh");
        w_.ApplyTraceType(2);
        rightDrag(w_, {1185, 5}, {1235, 45});
        w_.toolbarClick("refresh");
        r.pointsAfterCapture = w_.document().points().DataCount();
        r.limitMessages = limitMessages_ - messagesBefore;

        r.filled = w_.document().points().full();
        if (r.filled)
            atTheLimit(r);
        return r;
    }

private:
    int answer(const platform::MsgRequest& request) {
        if (request.text.startsWith(QStringLiteral("You reached the limit of data"))) {
            ++limitMessages_;
            return platform::Msg::Ok;
        }
        if (request.text == QStringLiteral("Clear data and reset axis definisions ?"))
            return platform::Msg::No;
        if (request.text == QStringLiteral("Delete all graphized X,Y data ?"))
            return platform::Msg::Yes;
        unexpected_.append(request.text);
        return platform::Msg::Cancel;
    }

    void atTheLimit(SessionRound& r) {
        // A run of a thousand entries at the end: a click on the top line a thousand entries
        // up, then a shift click on the last line.
        ListPanel* list = w_.listPanel();
        list->ShowLastLines();
        const int before = w_.document().points().ListCount();
        QScrollBar* bar = list->scrollBar();
        const int last = bar->value();
        bar->setValue(last - 995);
        QTest::mouseClick(list->line(0), Qt::LeftButton);
        bar->setValue(last);
        QTest::mouseClick(list->line(4), Qt::LeftButton, Qt::ShiftModifier);
        w_.findChild<QAction*>("MNU_EDIT_ClearSel")->trigger();
        r.deleted = before - w_.document().points().ListCount();

        nextFile_ = QDir(folder_).filePath(QStringLiteral("points.dat"));
        w_.toolbarClick("save");
        QFile saved(nextFile_);
        if (saved.open(QIODevice::ReadOnly))
            r.savedLines = int(saved.readAll().count('\n'));

        w_.findChild<QAction*>("MNU_Data_Sample")->trigger();
        if (auto* sample = w_.findChild<Sample*>()) {
            sample->findChild<QLineEdit*>("dXBox")->setText(QStringLiteral("0.5"));
            sample->findChild<QPushButton*>("Command2")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        r.resampledEntries = w_.document().points().ListCount();
        w_.findChild<QAction*>("MNU_Data_XY2List")->trigger();
        w_.findChild<QAction*>("MNU_EDIT_Clear_Data")->trigger();
    }

    Graphize w_;
    QString folder_;
    QString nextFile_;
    QString opened_;
    int limitMessages_ = 0;
    QStringList unexpected_;
    platform::ScopedMsgResponder messages_;
    platform::ScopedInputResponder inputs_;
    platform::ScopedFileDialogResponder files_;
};

} // namespace testing
