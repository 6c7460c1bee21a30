#pragma once

#include <QWidget>

class Document;
class DocumentHistory;
class QComboBox;
class QMenu;
class QToolButton;

// The curve selector beside the point list, in a column of its own: which curve is current, and the
// commands that add, rename, delete and colour curves, each an undoable step. The list, the Data
// menu and the overlay follow the document; the window shows the points afresh on curveShown.
class CurveSelector : public QWidget {
    Q_OBJECT
public:
    CurveSelector(Document& document, DocumentHistory& history, QWidget* parent = nullptr);

    // The commands, also reached from the keyboard through the Curves button.
    void newCurve();
    void renameCurve();
    void deleteCurve();
    void setColour(const QColor& colour);
    void chooseOtherColour();
    // The curve at index becomes current.
    void select(int index);

signals:
    // Another curve's points are current, or the curves are drawn otherwise.
    void curveShown();

private:
    // While a command is recorded (a trace lets events run) the curves stay as they are.
    bool busy() const;
    void showCurves();

    Document& document_;
    DocumentHistory& history_;
    QComboBox* combo_ = nullptr;
    QToolButton* commands_ = nullptr;
    QAction* delete_ = nullptr;
};
