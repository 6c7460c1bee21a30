#pragma once

// The capture host of the tests plus what the window shows around a capture command: the views
// it refreshes and its caption, pointer, progress bar, enabled state and messages.

#include "app/capture_commands.h"
#include "fake_capture_host.h"

namespace testing {

class FakeWindow : public FakeCaptureHost, public app::PlotViews, public app::CommandShell {
public:
    struct Message {
        QString text;
        int style;
    };

    using FakeCaptureHost::FakeCaptureHost;

    // --- What the test sets up -------------------------------------------------------------
    bool isMinimised = false;
    bool isImageShown = true;
    // Run by RedrawPlotView (the overlay).
    std::function<void()> onRedraw;

    // --- What the test reads ---------------------------------------------------------------
    // In `events` as well: "caption:<text>", "pointer:<n>", "enabled:<0|1>", "progress:shown",
    // "progress:hidden", "lastLines", "pointCount", "dataCommands:<0|1>",
    // "blockerCommands:<0|1>", "redraw", "lastPoint", "message:<text>".
    std::vector<Message> messages;
    QString captionText = QStringLiteral("Graphize-Pro");
    int pointer = app::MousePointer::Default;
    bool mainWindowEnabled = true;
    bool progressVisible = false;
    // How many holds of the document's views are open.
    int viewsHeld = 0;

    // Everything, for the capture commands.
    app::CommandHosts hosts() { return {targets(), *this, *this}; }

    // --- app::PlotViews --------------------------------------------------------------------
    void RedrawPlotView() override {
        events << QStringLiteral("redraw");
        if (onRedraw)
            onRedraw();
    }
    void DrawLastPoint() override { events << QStringLiteral("lastPoint"); }
    void EnableDataCommands(bool enable) override {
        events << QStringLiteral("dataCommands:%1").arg(int(enable));
    }
    void EnableBlockerCommands(bool enable) override {
        events << QStringLiteral("blockerCommands:%1").arg(int(enable));
    }
    void ShowLastLines() override { events << QStringLiteral("lastLines"); }
    void showPointCount() override { events << QStringLiteral("pointCount"); }
    bool minimised() const override { return isMinimised; }
    bool imageShown() const override { return isImageShown; }

    // --- app::CommandShell -----------------------------------------------------------------
    QString caption() const override { return captionText; }
    void setCaption(const QString& caption) override {
        captionText = caption;
        events << QStringLiteral("caption:") + caption;
    }
    int mousePointer() const override { return pointer; }
    void setMousePointer(int value) override {
        pointer = value;
        events << QStringLiteral("pointer:%1").arg(value);
    }
    void showProgress(bool visible) override {
        progressVisible = visible;
        events << (visible ? QStringLiteral("progress:shown") : QStringLiteral("progress:hidden"));
    }
    void setMainWindowEnabled(bool enabled) override {
        mainWindowEnabled = enabled;
        events << QStringLiteral("enabled:%1").arg(int(enabled));
    }
    void showMessage(const QString& text, int style) override {
        messages.push_back({text, style});
        events << QStringLiteral("message:") + text;
    }
    void holdDocumentViews(bool held) override { viewsHeld += held ? 1 : -1; }
};

} // namespace testing
