#pragma once

#include <QUrl>
#include <QWidget>
#include <memory>

class QLineEdit;
class QTextBrowser;

// Makes the manual and its pictures, a resource of this static library, available to the program.
void InitHelpResources();

// The program's help window: the user manual in a browser with its table of contents at the top,
// links between the sections, back and forward, and a search box.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Where the manual is.
    static QUrl ManualUrl();

    // Shows the top of the manual: the title and the table of contents.
    void showContents();
    // Selects the next occurrence of text after the cursor, starting again at the top after the
    // last one; false when the manual does not contain it.
    bool findText(const QString& text);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
    QLineEdit* findBox_ = nullptr;
};

// The help command of the main window: "&Using GRAPHIZE..." opens one help window on the manual's
// contents, and the program's exit closes it. The window is made at the first opening and kept,
// hidden when closed, until the command goes away.
class HelpCommand {
public:
    HelpCommand() = default;
    ~HelpCommand();
    HelpCommand(const HelpCommand&) = delete;
    HelpCommand& operator=(const HelpCommand&) = delete;

    // Opens the help window, or brings back the open one, on the contents.
    HelpWindow* open();
    // Closes the help window when it is open (the exit step).
    void close();

    // The help window once it has been opened (it may be closed since), or nullptr.
    HelpWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<HelpWindow> window_;
};
