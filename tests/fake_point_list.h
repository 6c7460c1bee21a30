#pragma once

// The list panel, the plot's marks and the questions of the point commands, as a record of
// what was asked.

#include "app/point_list_host.h"

#include <QStringList>
#include <functional>

namespace testing {

class FakePointList : public app::PointListHost {
public:
    // --- What the test sets up -------------------------------------------------------------
    int answer = 0;
    // No value: the input box is cancelled.
    std::optional<QString> text = QString();
    platform::FileDialogResult file;
    QStringList lines;
    // Run by DeleteSelected (the panel's removal from the document).
    std::function<void()> onDeleteSelected;

    // --- What the test reads: "clearList", "deleteSelected", "clearMarks", "refreshPlot",
    // "ask:<text>", "askText:<prompt>", "chooseFile:<proposed name>".
    QStringList events;

    void ClearList() override { events << QStringLiteral("clearList"); }
    void DeleteSelected() override {
        events << QStringLiteral("deleteSelected");
        if (onDeleteSelected)
            onDeleteSelected();
    }
    void clearMarks() override { events << QStringLiteral("clearMarks"); }
    void RefreshPlot() override { events << QStringLiteral("refreshPlot"); }
    int ask(const QString& question, int) override {
        events << QStringLiteral("ask:") + question;
        return answer;
    }
    std::optional<QString> askText(const QString& prompt, const QString&) override {
        events << QStringLiteral("askText:") + prompt;
        return text;
    }
    platform::FileDialogResult chooseFile(const platform::FileDialogRequest& request) override {
        events << QStringLiteral("chooseFile:") + request.fileName;
        return file;
    }
    QStringList entryLines() const override { return lines; }
};

} // namespace testing
