/*
 * Shows the manual from the program's resources in a text browser, under a bar of buttons and a
 * search box. The constructor registers the resource, builds the widgets and ties the buttons to
 * the browser's own page history. HelpCommand creates one such window at first use and reuses it;
 * closing only hides it, so history and search text last as long as the HelpCommand.
 */
#include "settings/help_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

// The resource initialiser must be called from the global namespace.
void InitHelpResources() {
    // Without this call the linker may drop the resource data of a static library, since no other
    // code refers to it.
    Q_INIT_RESOURCE(help);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    InitHelpResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Graphize-Pro Help"));
    resize(820, 700);

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("BTN_Contents"));
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    back->setObjectName(QStringLiteral("BTN_Back"));
    back->setEnabled(false);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    forward->setObjectName(QStringLiteral("BTN_Forward"));
    forward->setEnabled(false);
    auto* findLabel = new QLabel(QStringLiteral("F&ind:"), this);
    findBox_ = new QLineEdit(this);
    findBox_->setObjectName(QStringLiteral("TXT_Find"));
    findBox_->setAccessibleName(QStringLiteral("Find in the manual"));
    findBox_->setClearButtonEnabled(true);
    findLabel->setBuddy(findBox_);
    auto* close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("BTN_Close"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("Manual"));
    browser_->setAccessibleName(QStringLiteral("User manual"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->setSource(ManualUrl());

    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addSpacing(12);
    bar->addWidget(findLabel);
    bar->addWidget(findBox_, 1);
    bar->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(browser_, 1);

    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The first page was loaded before these connections; both buttons start disabled to match a
    // history with nothing to go back or forward to.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { findText(findBox_->text()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, findBox_, [this] {
        findBox_->setFocus();
        findBox_->selectAll();
    });
}

QUrl HelpWindow::ManualUrl() {
    return QUrl(QStringLiteral("qrc:/help/manual.html"));
}

void HelpWindow::showContents() {
    // A followed section link leaves a fragment in the source, which then differs from
    // ManualUrl(). When the source is equal, the scroll and cursor resets below do the work alone,
    // and the next search starts from the top.
    if (browser_->source() != ManualUrl())
        browser_->setSource(ManualUrl());
    browser_->horizontalScrollBar()->setValue(0);
    browser_->verticalScrollBar()->setValue(0);
    browser_->moveCursor(QTextCursor::Start);
}

bool HelpWindow::findText(const QString& text) {
    if (text.isEmpty())
        return false;
    if (browser_->find(text))
        return true;
    // No match after the cursor, so search once more from the start. If that fails too, the cursor
    // stays at the top.
    browser_->moveCursor(QTextCursor::Start);
    return browser_->find(text);
}

HelpCommand::~HelpCommand() = default;

HelpWindow* HelpCommand::open() {
    // The window gets no parent, so window_ is its only owner.
    if (window_ == nullptr)
        window_ = std::make_unique<HelpWindow>();
    window_->showContents();
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_.get();
}

void HelpCommand::close() {
    if (window_ != nullptr)
        window_->close();
}
