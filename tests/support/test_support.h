#pragma once

#include "platform/file_dialog.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QList>
#include <QTest>

namespace testing {

// Prepares the process for a QtTest run: a private runtime folder, private configuration and
// state folders (so no test reads or writes the user's settings or recovery files) and the
// offscreen platform unless the test runner chose another.
void prepareTestEnvironment();

// Scripted answers for message boxes and input boxes. Each expected message is matched exactly
// (text and style); any other message fails the running test. At destruction every expected
// message must have been shown.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();

    // Expects the next message box to show text with style, and answers it.
    ScriptedMessages& expect(const QString& text, int style, int answer);
    // Expects the next message box to start with prefix (for texts that end in a system
    // description), and answers it.
    ScriptedMessages& expectStartingWith(const QString& prefix, int style, int answer);
    // Expects the next input box to ask prompt, and answers it with text.
    ScriptedMessages& expectInput(const QString& prompt, const QString& answer);
    // Expects the next input box to ask prompt, and cancels it (Esc or Cancel).
    ScriptedMessages& expectInputCancelled(const QString& prompt);

    // Every message box shown so far, in order.
    const QList<platform::MsgRequest>& shown() const { return shown_; }
    bool allShown() const { return pending_.isEmpty() && pendingInput_.isEmpty(); }

private:
    struct Expected {
        QString text;
        int style;
        int answer;
        bool prefixOnly = false;
    };
    struct ExpectedInput {
        QString prompt;
        std::optional<QString> answer;
    };
    int answer(const platform::MsgRequest& request);
    std::optional<QString> answerInput(const platform::InputRequest& request);

    QList<Expected> pending_;
    QList<ExpectedInput> pendingInput_;
    QList<platform::MsgRequest> shown_;
    platform::ScopedMsgResponder msgSeam_;
    platform::ScopedInputResponder inputSeam_;
};

// Scripted answers for file dialogs; an unexpected dialog fails the running test.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();

    // Answers the next dialog with a chosen file (filter index as given).
    ScriptedFileDialogs& choose(const QString& fileName, int filterIndex = 1);
    // Answers the next dialog with Cancel.
    ScriptedFileDialogs& cancel();

    // The requests seen so far, in order.
    const QList<platform::FileDialogRequest>& requests() const { return requests_; }

private:
    platform::FileDialogResult answer(const platform::FileDialogRequest& request);

    QList<platform::FileDialogResult> pending_;
    QList<platform::FileDialogRequest> requests_;
    platform::ScopedFileDialogResponder seam_;
};

} // namespace testing

// QTEST_MAIN with the test environment prepared first.
#define GRAPHIZE_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char** argv) {                                                              \
        testing::prepareTestEnvironment();                                                         \
        QApplication app(argc, argv);                                                              \
        TestClass tc;                                                                              \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
