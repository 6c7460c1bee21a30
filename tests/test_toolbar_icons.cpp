// The toolbar's pictures stay visible on light and dark palettes, and follow a palette changed
// while the program runs.
#include "app/graphize.h"
#include "support/test_support.h"

#include <QAction>
#include <QToolBar>

namespace {

QPalette lightPalette() {
    QPalette p(QColor(239, 239, 239));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    return p;
}

QPalette darkPalette() {
    QPalette p(QColor(53, 53, 56), QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}

// Sets the application's palette for the lifetime of the guard.
class PaletteGuard {
public:
    PaletteGuard() : saved_(QApplication::palette()) {}
    ~PaletteGuard() { QApplication::setPalette(saved_); }
    PaletteGuard(const PaletteGuard&) = delete;
    PaletteGuard& operator=(const PaletteGuard&) = delete;

private:
    QPalette saved_;
};

// The share of a button's icon area whose pixels differ clearly from the window colour: some
// channel by a quarter of its range or more.
double visibleShare(const QImage& toolbar, QRect button, QSize iconSize, QColor window) {
    const QRect icon(button.center() - QPoint(iconSize.width() / 2, iconSize.height() / 2),
                     iconSize);
    int visible = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x) {
            const QColor c = toolbar.pixelColor(x, y);
            const int diff =
                std::max({std::abs(c.red() - window.red()), std::abs(c.green() - window.green()),
                          std::abs(c.blue() - window.blue())});
            if (diff >= 64)
                ++visible;
        }
    return double(visible) / (iconSize.width() * iconSize.height());
}

// Every toolbar button shows enough of its picture on the window colour; a disabled one is
// meant to look fainter, yet must still be seen.
void checkIconsVisible(Graphize& w, const QPalette& palette) {
    auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QVERIFY(toolbar != nullptr);
    const QColor window = palette.color(QPalette::Window);
    for (bool enabled : {true, false}) {
        for (QAction* a : toolbar->actions())
            a->setEnabled(enabled);
        const QImage shot = toolbar->grab().toImage();
        for (QAction* a : toolbar->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const double share = visibleShare(shot, toolbar->widgetForAction(a)->geometry(),
                                              toolbar->iconSize(), window);
            QVERIFY2(share >= (enabled ? 0.12 : 0.08),
                     qPrintable(QStringLiteral("%1 (%2): %3 % visible")
                                    .arg(a->objectName())
                                    .arg(enabled ? "enabled" : "disabled")
                                    .arg(share * 100, 0, 'f', 1)));
        }
    }
}

} // namespace

class ToolbarIconsTest : public QObject {
    Q_OBJECT
private slots:
    void iconsVisibleOnThePalette_data() {
        QTest::addColumn<QPalette>("atStart");
        QTest::addColumn<QPalette>("shown");
        QTest::newRow("light") << lightPalette() << lightPalette();
        QTest::newRow("dark") << darkPalette() << darkPalette();
        QTest::newRow("light, then dark while running") << lightPalette() << darkPalette();
        QTest::newRow("dark, then light while running") << darkPalette() << lightPalette();
    }

    void iconsVisibleOnThePalette() {
        QFETCH(QPalette, atStart);
        QFETCH(QPalette, shown);
        PaletteGuard guard;
        QApplication::setPalette(atStart);
        Graphize w;
        w.startUp();
        QApplication::setPalette(shown);
        QCoreApplication::processEvents();
        checkIconsVisible(w, shown);
    }
};

GRAPHIZE_TEST_MAIN(ToolbarIconsTest)
#include "test_toolbar_icons.moc"
