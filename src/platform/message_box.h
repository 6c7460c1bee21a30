#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Buttons and icon of a message box, added together as the old style numbers were.
namespace Msg {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// The second button is the default one (Enter presses it); otherwise the first.
inline constexpr int DefaultButton2 = 256;

// Answers.
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace Msg

// The program's title, used on its message boxes.
inline const QString ProgramTitle = QStringLiteral("Graphize-Pro");

struct MsgRequest {
    QString text;
    int style = 0;
    QString title;
};

// The answer that Enter gives on a message box of this style: its default button.
int defaultAnswer(int style);

// Shows a modal message box and returns the answer (one of Msg::Ok .. Msg::No).
int MsgBox(const QString& text, int style = Msg::OkOnly, const QString& title = ProgramTitle);

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

// Asks for a line of text; returns the typed text (maybe empty), or no value when the user
// cancelled (Esc, Cancel or the close button).
std::optional<QString> AskText(const QString& prompt, const QString& title,
                               const QString& defaultText = {});
// The same where a cancel and an empty answer mean the same: an empty text for both.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = {});

using MsgResponder = std::function<int(const MsgRequest&)>;
// No value: the input box was cancelled.
using InputResponder = std::function<std::optional<QString>(const InputRequest&)>;

// While one of these lives, message boxes (input boxes) are answered by the responder instead
// of a dialog: the seam through which tests script every question without blocking.
class ScopedMsgResponder {
public:
    explicit ScopedMsgResponder(MsgResponder responder);
    ~ScopedMsgResponder();
    ScopedMsgResponder(const ScopedMsgResponder&) = delete;
    ScopedMsgResponder& operator=(const ScopedMsgResponder&) = delete;

private:
    MsgResponder previous_;
};

class ScopedInputResponder {
public:
    explicit ScopedInputResponder(InputResponder responder);
    ~ScopedInputResponder();
    ScopedInputResponder(const ScopedInputResponder&) = delete;
    ScopedInputResponder& operator=(const ScopedInputResponder&) = delete;

private:
    InputResponder previous_;
};

// Message text with the old line breaks: "\r\n" and "\n\r" become one new line in the box.
QString displayText(const QString& text);

} // namespace platform
