#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>

class QAction;
class QToolBar;

// A toolbar picture drawn in the colours of a palette, so it reads on light and dark themes
// alike. In the picture's file #2e3436 marks line art, drawn in the palette's window text
// colour; #888a85 faint line art, half-way between the text and the window colour; #ffffff
// paper, in the palette's base colour. Every other colour (plain "white" too) stays as drawn.
QIcon PaletteIcon(const QString& resource, const QPalette& palette);

// Keeps the icons of a toolbar's actions drawn in the toolbar's palette, now and after every
// change of palette (a new desktop theme, a dark mode switched on while the program runs).
class ToolbarIcons : public QObject {
public:
    explicit ToolbarIcons(QToolBar* toolbar);

    // Gives action the picture in resource, and keeps it in the palette.
    void add(QAction* action, const QString& resource);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recolour();

    struct Entry {
        QAction* action;
        QString resource;
    };
    QToolBar* toolbar_;
    QList<Entry> entries_;
};
