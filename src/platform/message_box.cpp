/*
 * Puts questions to the user in modal Qt boxes and translates between the numeric styles and
 * answers and Qt's icons and buttons. A style is split by bit masks into an icon, a button set and
 * a default button, and the pressed button is mapped back to an answer number. MsgBox and AskText
 * first look for a responder and, if one is set, return its reply without creating a dialog. The
 * two responders are process-wide and unlocked; the Scoped classes swap them in and put the
 * previous ones back.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {

// The process-wide test seams; empty in normal runs.
MsgResponder& msgResponder() {
    static MsgResponder responder;
    return responder;
}

InputResponder& inputResponder() {
    static InputResponder responder;
    return responder;
}

QMessageBox::Icon iconOf(int style) {
    // The icon is a number in these bits, not a set of flags: Exclamation (48) is Critical (16)
    // plus Question (32), so the masked value is compared whole.
    switch (style & 0x70) {
    case Msg::Critical:
        return QMessageBox::Critical;
    case Msg::Question:
        return QMessageBox::Question;
    case Msg::Exclamation:
        return QMessageBox::Warning;
    case Msg::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    // In the order the style names them: the first is the default unless the style says
    // DefaultButton2.
    QList<QMessageBox::StandardButton> buttons;
    // The answer given by Esc or by closing the box; sets without a Cancel button name another of
    // their buttons.
    QMessageBox::StandardButton escape;

    QMessageBox::StandardButton defaultButton(int style) const {
        // The size check keeps DefaultButton2 on a box with a lone OK button from reading past the
        // list.
        return (style & Msg::DefaultButton2) && buttons.size() > 1 ? buttons[1] : buttons[0];
    }
};

ButtonSet buttonsOf(int style) {
    switch (style & 0x7) {
    case Msg::OkCancel:
        return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
    case Msg::AbortRetryIgnore:
        return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, QMessageBox::Abort};
    case Msg::YesNoCancel:
        return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
    case Msg::YesNo:
        return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::No};
    case Msg::RetryCancel:
        return {{QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Cancel};
    // OkOnly, and the values 6 and 7 that have no button set, give a single OK button.
    default:
        return {{QMessageBox::Ok}, QMessageBox::Ok};
    }
}

int answerOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return Msg::Ok;
    case QMessageBox::Cancel:
        return Msg::Cancel;
    case QMessageBox::Abort:
        return Msg::Abort;
    case QMessageBox::Retry:
        return Msg::Retry;
    case QMessageBox::Ignore:
        return Msg::Ignore;
    case QMessageBox::Yes:
        return Msg::Yes;
    case QMessageBox::No:
        return Msg::No;
    // Anything else exec() may return counts as Cancel, even for a box that shows no Cancel
    // button.
    default:
        return Msg::Cancel;
    }
}

} // namespace

QString displayText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // This pass also sees the breaks made by the first, so "\r\n\r" ends up as one line break. A
    // lone "\r" stays.
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return t;
}

// Style 292 (YesNo 4 + Question 32 + DefaultButton2 256) selects Yes and No, takes the second, and
// gives Msg::No (7).
int defaultAnswer(int style) {
    return answerOf(buttonsOf(style).defaultButton(style));
}

int MsgBox(const QString& text, int style, const QString& title) {
    // The responder receives the text before displayText changes it, and its answer is not checked
    // against the style's buttons.
    if (msgResponder())
        return msgResponder()(MsgRequest{text, style, title});
    const ButtonSet set = buttonsOf(style);
    QMessageBox box(iconOf(style), title, displayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const QMessageBox::StandardButton b : set.buttons)
        box.addButton(b);
    // Must follow the addButton calls: Qt looks the default and escape buttons up among those
    // already in the box.
    box.setDefaultButton(set.defaultButton(style));
    box.setEscapeButton(set.escape);
    // A pending hourglass must not hide the pointer while the user answers.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int button = box.exec();
    // Override cursors form a stack, so this removes only the arrow pushed above and an earlier
    // hourglass shows again.
    QApplication::restoreOverrideCursor();
    return answerOf(button);
}

std::optional<QString> AskText(const QString& prompt, const QString& title,
                               const QString& defaultText) {
    if (inputResponder())
        return inputResponder()(InputRequest{prompt, title, defaultText});
    bool ok = false;
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    QApplication::restoreOverrideCursor();
    // Only ok tells a cancel from an empty answer, as the text is empty in both cases.
    if (!ok)
        return std::nullopt;
    return text;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return AskText(prompt, title, defaultText).value_or(QString());
}

ScopedMsgResponder::ScopedMsgResponder(MsgResponder responder)
    : previous_(std::exchange(msgResponder(), std::move(responder))) {}

// Nested responders must end in reverse order of creation. If an outer A ended before an inner B,
// B's destructor would put A back and leave it installed.
ScopedMsgResponder::~ScopedMsgResponder() {
    msgResponder() = std::move(previous_);
}

ScopedInputResponder::ScopedInputResponder(InputResponder responder)
    : previous_(std::exchange(inputResponder(), std::move(responder))) {}

ScopedInputResponder::~ScopedInputResponder() {
    inputResponder() = std::move(previous_);
}

} // namespace platform
