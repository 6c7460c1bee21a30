#pragma once

#include <QDialog>

class Document;
class MainView;
class PlotWidget;
class QLabel;
class QSlider;
struct Graphize1;

// The integration dialog: the signed trapezoid area under the captured curve between two
// captured points chosen with two sliders, shaded on the plot with vertical lines. It stays on
// top of the main window without blocking it and deletes itself when it closes.
class FRM_Integrate : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog over the window's captured points: the whole range, placed at the main
    // window's top right corner.
    explicit FRM_Integrate(MainView& window);

    // "&Integrate": shows the area of the range and shades it on the plot.
    void Integrate();
    // "&Return": removes the shading and closes.
    void Return();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void minMoved();
    void maxMoved();
    // An undo or redo put other points back: the range stays within them.
    void pointsRestored();
    void showRangeLabels();

    MainView& window_;
    QSlider* SCRL_Min_ = nullptr;
    QSlider* SCRL_Max_ = nullptr;
    QLabel* LBL_Xmin_ = nullptr;
    QLabel* LBL_Xmax_ = nullptr;
    QLabel* LBL_Area_ = nullptr;
    bool placed_ = false;
};

// The shading of the integration range as the overlay redraw draws it: one vertical line in
// colour 1 per captured point of the range whose column lies on the plot, from the baseline to
// the point's row. A calibration without inverse draws nothing.
void DrawIntegrationArea(const Graphize1& state, const Document& document, PlotWidget& plot);
