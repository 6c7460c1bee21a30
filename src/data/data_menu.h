#pragma once

#include "document/document.h"
#include "document/document_history.h"

#include <QObject>
#include <QPointer>

class MainView;
class QMenu;
class Sample;
class FRM_Integrate;

// The Data menu of the main window: enables its entries on the number of captured points when
// it drops down, and runs the sorts, the swap, the curve length and the two dialogs over the
// window's working list. The arithmetic is the data-operations core; this class only wires it
// to the window.
class DataMenu : public QObject {
    Q_OBJECT
public:
    // Connects the entries of menu (MNU_Data), which the window has already built.
    DataMenu(MainView& window, QMenu* menu);

    // The enabling rules, run as the menu drops down.
    void DataMenuDropping();
    // "&Ascending" and "&Descending": the working list sorted by X.
    void SortAscending();
    void SortDescending();
    // "Swap X&Y".
    void SwapXY();
    // "Curve &Length...": the list becomes the lengths of the captured curve's segments.
    void CurveLength();
    // "&Sample...": the resample dialog, prefilled from the captured points.
    void OpenSample();
    // "&Integrate...": the integration dialog over the captured points.
    void OpenIntegrate();

    // The open dialogs, or null.
    Sample* sampleDialog() const;
    FRM_Integrate* integrateDialog() const;

private:
    void sortWith(void (Document::*sort)(), ChangeKind kind);

    MainView& window_;
    QPointer<Sample> sample_;
    QPointer<FRM_Integrate> integrate_;
};
