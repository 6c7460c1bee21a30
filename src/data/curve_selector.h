#pragma once

#include <QToolButton>

class Document;
class DocumentHistory;
class QActionGroup;
class QMenu;

// The curve selector beside the point count: a button showing the current curve (its colour and
// as much of its name as fits, so the panel keeps its size) whose menu lists the curves to choose
// from and holds the commands that add, rename, delete and colour them, each an undoable step.
// Alt+U opens the menu. The list, the Data menu and the overlay follow the document; the window
// shows the points afresh on curveShown.
class CurveSelector : public QToolButton {
    Q_OBJECT
public:
    CurveSelector(Document& document, DocumentHistory& history, QWidget* parent = nullptr);

    // The curves' entries in the menu, in order; the current one is checked.
    QList<QAction*> curveActions() const;

    // The commands of the menu.
    void newCurve();
    void renameCurve();
    void deleteCurve();
    void setColour(const QColor& colour);
    void chooseOtherColour();
    // The colour just isolated by Select Curve Colour: the next new curve takes it, and the
    // Colour menu offers it for the current one. Not offered when it is too near black or white
    // to show the marks on an isolated (black on white) picture.
    void offerColour(const QColor& colour);
    // The curve at index becomes current.
    void select(int index);

    // Narrower than its text: the name is shortened to the width the panel leaves.
    QSize minimumSizeHint() const override;

signals:
    // Another curve's points are current, or the curves are drawn otherwise.
    void curveShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // While a command is recorded (a trace lets events run) the curves stay as they are.
    bool busy() const;
    void showCurves();

    Document& document_;
    DocumentHistory& history_;
    QMenu* menu_ = nullptr;
    QAction* curvesEnd_ = nullptr;
    QActionGroup* choices_ = nullptr;
    QAction* new_ = nullptr;
    QAction* delete_ = nullptr;
    // The Colour menu's entries, the current curve's colour checked (Other... for one of its
    // own); each entry's colour is its data.
    QActionGroup* colourMarks_ = nullptr;
    QAction* otherColour_ = nullptr;
    QAction* isolatedColour_ = nullptr;
    // The colour the next new curve takes instead of the next of the palette, once.
    QColor forNewCurve_;
};
