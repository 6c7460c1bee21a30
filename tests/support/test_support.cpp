/*
 * Keeps a test run away from the user's own folders and answers the dialogs that the code under
 * test opens. Process-wide fallback responders fail the test for a dialog no script covers, while
 * the scripted classes install responders of their own that take answers from queues filled
 * beforehand. Each request uses up the front entry, so answers must be queued before the dialogs
 * open and in the order they will come. qFail records a failure and returns, so a responder still
 * has to hand back a result after calling it.
 */
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

namespace testing {

void prepareTestEnvironment() {
    // Lives for the whole process: the folders must outlast every test.
    static QTemporaryDir root;
    const QString runtime = root.path() + QStringLiteral("/runtime");
    const QString config = root.path() + QStringLiteral("/config");
    // Recovery files go to the state folder: a user's left-over one must not be offered to a test.
    const QString state = root.path() + QStringLiteral("/state");
    QDir().mkpath(runtime);
    QDir().mkpath(config);
    QDir().mkpath(state);
    // The XDG rules want the runtime folder open to its owner alone, so it gets mode 0700 before
    // the variable points at it.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    qputenv("XDG_STATE_HOME", state.toLocal8Bit());
    // Qt picks its platform plugin while the application object is constructed, so this must run
    // first, as GRAPHIZE_TEST_MAIN does. A runner's value such as xcb is kept; an empty one counts
    // as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // No test may ever wait on a real modal dialog: one that no script answers fails the test
    // and is cancelled.
    static platform::ScopedMsgResponder unansweredMessages([](const platform::MsgRequest& r) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted message: ") + r.text), __FILE__,
                     __LINE__);
        return platform::Msg::Cancel;
    });
    static platform::ScopedInputResponder unansweredInputs([](const platform::InputRequest& r) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted input box: ") + r.prompt), __FILE__,
                     __LINE__);
        return QString();
    });
    static platform::ScopedFileDialogResponder unansweredFiles(
        [](const platform::FileDialogRequest& r) {
            QTest::qFail(qPrintable(QStringLiteral("unscripted file dialog: ") + r.title), __FILE__,
                         __LINE__);
            return platform::FileDialogResult{};
        });
}

// The responders capture this and are declared after the queues, so the queues exist before a
// request can arrive and are destroyed only after the responders.
ScriptedMessages::ScriptedMessages()
    : msgSeam_([this](const platform::MsgRequest& r) { return answer(r); }),
      inputSeam_([this](const platform::InputRequest& r) { return answerInput(r); }) {}

// Each leftover entry gives a failure of its own. A test that wants to check earlier, without
// failing, can ask allShown().
ScriptedMessages::~ScriptedMessages() {
    for (const Expected& e : pending_)
        QTest::qFail(qPrintable(QStringLiteral("expected message never shown: ") + e.text),
                     __FILE__, __LINE__);
    for (const ExpectedInput& e : pendingInput_)
        QTest::qFail(qPrintable(QStringLiteral("expected input box never shown: ") + e.prompt),
                     __FILE__, __LINE__);
}

ScriptedMessages& ScriptedMessages::expect(const QString& text, int style, int answer) {
    pending_.append({text, style, answer});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectStartingWith(const QString& prefix, int style,
                                                       int answer) {
    pending_.append({prefix, style, answer, true});
    return *this;
}

// Input boxes have a queue apart from message boxes, so the order of a message relative to an
// input box is not checked.
ScriptedMessages& ScriptedMessages::expectInput(const QString& prompt, const QString& answer) {
    pendingInput_.append({prompt, answer});
    return *this;
}

// The missing value means cancelled, which differs from an empty string: that is an answer with no
// text.
ScriptedMessages& ScriptedMessages::expectInputCancelled(const QString& prompt) {
    pendingInput_.append({prompt, std::nullopt});
    return *this;
}

// The request is recorded before it is checked, so shown() also holds unexpected and mismatched
// messages.
int ScriptedMessages::answer(const platform::MsgRequest& request) {
    shown_.append(request);
    if (pending_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected message: ") + request.text), __FILE__,
                     __LINE__);
        return platform::Msg::Cancel;
    }
    // The entry is removed before the comparison, so a mismatch uses it up too. With A and B
    // queued, a box showing B first is compared with A, fails the test and still gets A's answer.
    const Expected e = pending_.takeFirst();
    const bool textMatches =
        e.prefixOnly ? request.text.startsWith(e.text) : e.text == request.text;
    // A prefix entry relaxes the text only; its style must still be equal in full.
    if (!textMatches || e.style != request.style) {
        QTest::qFail(qPrintable(QStringLiteral("message mismatch: expected \"%1\" style %2, got "
                                               "\"%3\" style %4")
                                    .arg(e.text)
                                    .arg(e.style)
                                    .arg(request.text)
                                    .arg(request.style)),
                     __FILE__, __LINE__);
    }
    return e.answer;
}

std::optional<QString> ScriptedMessages::answerInput(const platform::InputRequest& request) {
    if (pendingInput_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected input box: ") + request.prompt),
                     __FILE__, __LINE__);
        return {};
    }
    const ExpectedInput e = pendingInput_.takeFirst();
    if (e.prompt != request.prompt)
        QTest::qFail(qPrintable(QStringLiteral("input box mismatch: expected \"%1\", got \"%2\"")
                                    .arg(e.prompt, request.prompt)),
                     __FILE__, __LINE__);
    return e.answer;
}

ScriptedFileDialogs::ScriptedFileDialogs()
    : seam_([this](const platform::FileDialogRequest& r) { return answer(r); }) {}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    if (!pending_.isEmpty())
        QTest::qFail("a scripted file dialog was never shown", __FILE__, __LINE__);
}

ScriptedFileDialogs& ScriptedFileDialogs::choose(const QString& fileName, int filterIndex) {
    // The leading true marks the dialog as accepted; a default-constructed result stands for
    // Cancel.
    pending_.append(platform::FileDialogResult{true, fileName, filterIndex});
    return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::cancel() {
    pending_.append(platform::FileDialogResult{});
    return *this;
}

// Nothing in the request is compared with the script: a test that cares about the title or other
// details reads them from requests() afterwards.
platform::FileDialogResult ScriptedFileDialogs::answer(const platform::FileDialogRequest& r) {
    requests_.append(r);
    if (pending_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected file dialog: ") + r.title), __FILE__,
                     __LINE__);
        return {};
    }
    return pending_.takeFirst();
}

} // namespace testing
