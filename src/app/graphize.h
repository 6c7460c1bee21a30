#pragma once

#include "app/document_views.h"
#include "capture/tracer.h"
#include "data/value_formatters.h"
#include "document/document.h"
#include "document/document_history.h"
#include "document/graphize1.h"
#include "document/image_view.h"
#include "document/main_view.h"
#include "image/image_commands.h"
#include "platform/imaging_buffer.h"
#include "project/project_file.h"
#include "settings/help_window.h"
#include "settings/recent_files.h"
#include "settings/settings_target.h"

#include <QHash>
#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QRadioButton;
class QScrollBar;
class QSlider;
class QToolBar;
class AxisDefFrame;
class CurveColourDialog;
class FRM_ImageTools;
class ListPanel;
class PictureRecorder;
class PlotCaptureHost;
class PlotViewport;
struct ProjectPicture;
class PlotWidget;
class ZoomWindow;
namespace project {
struct RecoveryOrigin;
} // namespace project
namespace platform {
class EscapeKey;
class InputHold;
class Twain;
class UpDown;
} // namespace platform

// The main window: the only top-level window. It wires the controls to the subsystems; the
// computing is done elsewhere.
class Graphize : public QMainWindow,
                 public SettingsTarget,
                 public MainView,
                 public ImageView,
                 public ImageCommandsHost,
                 public app::StateViews {
    Q_OBJECT
public:
    // saneLibrary: the scanner library to load (tests name a missing one or the real one).
    explicit Graphize(QWidget* parent = nullptr, const QString& saneLibrary = {});
    ~Graphize() override;

    // The load sequence: initialise, lay out, show, prepare the list.
    void startUp();

    Graphize1& state() override { return state_; }
    const Graphize1& state() const { return state_; }
    // The points and the current tool.
    Document& document() override { return document_; }
    const Document& document() const { return document_; }
    QWidget* dialogParent() override { return this; }
    // The undo steps of the point changes (graphize_history.cpp).
    DocumentHistory& history() override { return history_; }

    // Toolbar buttons by key ("open", "axisdef", ...).
    QAction* toolbarButton(const QString& key) const { return toolbarButtons_.value(key); }
    // The key of the pressed mode button, or an empty text when none is pressed.
    QString pressedMode() const;
    // The tool of the pressed mode button.
    Tool tool() const { return document_.tool(); }
    // The status bar panel with a key ("status", "sizex", "sizey").
    QLabel* statusPanel(const QString& key) const { return statusPanels_.value(key); }
    void setStatusText(const QString& text) override;
    void repaintStatusBar() override;

    // The toolbar's button-click handler, by key; also run by tests.
    void toolbarClick(const QString& key);
    // "axisdef" shows the calibration frame, anything else the control panel (case ignored).
    void ShowFrame(const QString& name);
    // Releases the five mode buttons.
    void ReleaseButtons() override;
    // Empties the points and restarts the calibration before a new image replaces the old one.
    void ResetForNewImage() override;
    // The picture becomes the newest recent file, and its folder the dialogs'
    // (graphize_recent.cpp).
    void pictureOpened(const QString& path) override;
    void EnableBlockerCommands(bool enable) override;
    void EnableDataCommands(bool enable) override;

    // Appends (CurX, CurY), or the given values, to both point stores; true when the store was
    // already full and nothing was appended.
    bool AddPoint(bool refresh);
    bool AddPointXY(bool refresh, float x, float y);
    void ClearAllData(bool ask);
    // Rebuilds the working list from the captured points.
    void CopyDataToList();
    ListPanel* listPanel() const override { return listPanel_; }
    // The point-count label npts shows count and is repainted at once.
    void setNpts(int count) override;
    // Writes the working list to a data file chosen by the user; true when the file was written.
    bool SavePoints();
    // "Copy X,Y": the working list's lines as text on the clipboard.
    void copyPoints();
    // File > Save Project (to the project's own file, or one chosen when there is none) and Save
    // Project As... (chooseName); true when the project was written (graphize_project.cpp).
    bool saveProject(bool chooseName);
    // File > Open Project...: the project's picture, points and tracer controls; a chosen path
    // skips the dialog.
    void openProject(const QString& chosenPath = QString());
    // The project file open now, empty when none is.
    const QString& projectPath() const { return projectPath_; }
    // The window's work as a project file at path, the picture's pixels inside it, without
    // making it the open project; the message for the user on failure.
    std::optional<QString> keepWorkAsProject(const QString& path) const;
    // Opens the work a termination signal kept at path (a recovery project): as the project it
    // belonged to, with unsaved changes, or as new work, so that saving asks where. True when it
    // could be opened.
    bool openKeptWork(const QString& path);

    // The resize handler's work; also called directly after settings change the window.
    void LayoutWindow() override;

    // The image and scanner commands, run by the window's own routing and by tests.
    void LoadImage(const QString& name, std::optional<bool> blackWhiteAnswer = std::nullopt) {
        imageCommands_->LoadImage(name, blackWhiteAnswer);
    }
    void OpenImageFile(const QString& chosenPath = QString(), int pdfPage = 0, int pdfDpi = 0) {
        imageCommands_->OpenImageFile(chosenPath, pdfPage, pdfDpi);
    }
    void PasteImage() { imageCommands_->PasteImage(); }
    void saveImageAs() { imageCommands_->saveImageAs(); }
    float AcquireImage() { return imageCommands_->AcquireImage(); }
    platform::Twain& twain() { return imageCommands_->twain(); }
    ImagingBuffer& imagingBuffer() override { return Picbuf1_; }
    // The "status" panel's text, shown at once.
    void setStatusNow(const QString& text) override;
    // The caption naming the shown image and its size.
    void showSizeCaption(const QString& name) override;
    // The status bar panels "sizex" and "sizey": the shown image's width and height.
    void showSizePanels() override;

    PlotWidget* plot() const override { return plot_; }
    AxisDefFrame* axisDefFrame() const { return axisDefFrame_; }

    // The plot's mouse handlers (buttons 1 left, 2 right; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in
    // plot pixels from the top-left corner).
    void plotButtonDown(int button, int shift, float x, float y);
    void plotPointerMoved(int button, int shift, float x, float y);
    void plotButtonUp(int button, int shift, float x, float y);
    void plotClick();
    // The overlay's last-point marker.
    void DrawLastPoint();
    // Where the last point's marker and overlay dot are drawn.
    QRect lastPointArea() const;
    // The working list's points as dots over the plot.
    void DrawDataOverlay();
    // File > Export All Curves...: every curve's working list in one CSV or data file
    // (graphize_curves.cpp); true when the file was written.
    bool exportAllCurves();
    // "Undo Erase/Grids": the plot gets the unedited image back.
    void undoEdits();
    PlotViewport* viewport() const override { return picture2_; }

    // Puts the plot where the scroll bars say and draws the transient marks over it.
    void RedrawPlotView() override;
    // Removes the transient marks and repaints, unless an editing mode is on.
    void RefreshPlot() override;
    // Whether the main window is minimised.
    bool minimised() const;

    // What the settings do to the window (graphize_settings.cpp).
    void RedrawLines() override;
    void ApplyTraceType(std::int16_t TraceType) override;
    bool showLastPointChecked() const override;
    void setShowLastPointChecked(bool checked) override;
    bool overlayChecked() const override;
    void setOverlayChecked(bool checked) override;
    WindowPlacement windowPlacement() const override;
    void setWindowState(std::int16_t state) override;
    void setWindowTop(float twips) override;
    void setWindowLeft(float twips) override;
    void setWindowWidth(float twips) override;
    void setWindowHeight(float twips) override;
    void moveWindow(float left, float top, float width, float height) override;
    bool windowMinimised() const override { return minimised(); }
    void setZoomWindowVisible(bool visible) override;
    void setPlotCursor(PlotCursor cursor) override;
    void setBlockSize(int size) override;
    bool imageShown() const override { return document_.imageShown(); }
    QSize screenSizeTwips() const override;
    SettingsTarget& settingsTarget() override { return *this; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // A dropped image file opens as "Open..." would after its dialog.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The first move or size once the window manager has framed the window fits the frame.
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction of the regions (graphize_build.cpp).
    void buildToolbar();
    void buildMenus();
    void buildStatusBar();
    void buildCentralArea();
    QWidget* buildControlPanel();
    QWidget* buildReadouts();
    QWidget* buildTracerControl();
    QWidget* buildAxisDefFrame();
    QAction* addMenuEntry(QMenu* menu, const QString& name, const QString& caption);
    void addMenuSeparator(QMenu* menu, const QString& name);
    // Edit > Undo and Redo of the point changes, with captions naming the step
    // (graphize_history.cpp).
    void buildHistoryEntries(QMenu* edit);
    void updateHistoryEntries();
    // The views after an undo or redo put other points back.
    void showRestoredPoints();
    // The frame's steps become undo steps, and the history keeps what the window shows of the
    // calibration (graphize_history.cpp).
    void recordCalibrationSteps();
    CalibrationFace calibrationFace() const;
    void showCalibrationFace(const CalibrationFace& face);

    void InitMainWindow();
    // True when the unload may go on; false keeps the window (graphize.cpp).
    bool Unload();
    // With points, asks whether to save them and saves on Yes. True when the window may go:
    // no points, No, or a save that was written; false on Cancel or a save that did not happen.
    bool mayLeaveThePoints();
    // With a project open: true when it has no unsaved change or the user let it go (No, or a
    // save that was written), false on Cancel. Nothing without a project: the points decide.
    std::optional<bool> mayLeaveTheProject();
    project::Project projectOfWindow() const;
    // Opens the project at path, all or nothing; origin places the picture of kept work. True
    // when it was opened.
    bool openProjectAt(const QString& path, const project::RecoveryOrigin& origin);
    void restoreCalibration(const project::Project& p);
    // Shows the picture read for project p as the window's picture.
    void showProjectPicture(const project::Project& p, const ProjectPicture& picture);
    void restoreBlockers(const project::Project& p);

    // The curves (graphize_curves.cpp): the selector beside the point list, the export entry of
    // the File menu, and the other curves' points over the plot in their colours.
    QWidget* buildCurveSelector();
    void buildExportEntry(QMenu* file);
    void drawOtherCurves();
    void drawListDots(const PointStore& points, const QColor& colour);

    // The entry actions of a tool mode, run whenever its button comes down (graphize_modes.cpp).
    void enterMode(const QString& key);

    // File > Open Recent (graphize_recent.cpp): the submenu, its entries made when it drops
    // down, a file remembered (newest first, its folder the dialogs'), the list saved in the
    // settings file, an entry opened (a missing file is taken off with a message), and the
    // project commands of the menu, which remember what they opened or saved.
    void buildRecentMenu(QMenu* file);
    void fillRecentMenu();
    void rememberFile(const QString& path);
    void saveRecentFiles();
    void openRecent(const QString& path);
    void openProjectAndRemember();
    void saveProjectAndRemember(bool chooseName);

    // Image editing (graphize_modes.cpp).
    void leaveImageEditing();
    void enterImageEditing(const QString& key);
    void redrawOverlayIfShown() override;
    void fileMenuDropping();
    void editMenuDropping();
    void imageMenuDropping();
    void openMouseSettings();
    void showAbout();
    // Shows the settings dialog modally.
    void showOptions();
    // A normal window's whole frame onto the available area of its screen, the inside shrunk
    // as far as that needs (graphize_settings.cpp). Until the window manager has framed the
    // window its frame is not known: it is fitted again once it is.
    void keepFrameOnScreen();
    void keepFrameOnScreenOnceFramed();

    // Keys over the plot (graphize_keys.cpp): true when the key is swallowed.
    bool pointerOverPlot() const;
    bool keyDown(int key, Qt::KeyboardModifiers modifiers);
    bool keyPress(const QString& text, int key);

    // Shows a changed read-out: at once during a long command, else in the next paint.
    void showNow(QWidget* widget);
    // What a pointer move shows: the four read-outs and the magnifier.
    struct PointerReadout {
        float x = 0;
        float y = 0;
        float upward = 0;
        bool calibrated = false;
        bool converted = false;
        float rx = 0;
        float ry = 0;
    };
    void showReadout(const PointerReadout& readout);
    // A trace moves the pointer once per captured point; its read-outs are shown when it lets
    // events run and when it ends, from the last move.
    void showPendingReadout();
    // The working list's entry lines in the data format.
    QStringList entryLines() const;
    // The user's data format of both axes.
    AxisFormat dataFormat() const;
    // A list line: X and Y in the data format with the delimiter between.
    QString listLineText(float x, float y) const;
    // The tracer controls and settings as a trace reads them when it starts.
    capture::TracerControl tracerControl() const;
    capture::TraceSettings traceSettings() const;
    // "Clear Selected Data": the selected run leaves the list and the captured points.
    void clearSelectedData();
    void scrollBarChanged();
    // The plot's repaint handler, guarded against running inside itself.
    void plotRepainting();
    void zoomerChanged();

    Document document_;
    DocumentHistory history_{document_};
    // The count and the data and blocker commands follow the document.
    app::DocumentViews documentViews_{document_, *this};
    QString projectPath_;
    Graphize1 state_;
    // The working image as loaded (after the optional reduction to black and white).
    ImagingBuffer Picbuf1_;
    QHash<QString, QAction*> toolbarButtons_;
    QHash<QString, QLabel*> statusPanels_;
    QActionGroup* modeGroup_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    AxisDefFrame* axisDefFrame_ = nullptr;
    QWidget* controlPanel_ = nullptr;
    PlotViewport* picture2_ = nullptr;
    PlotWidget* plot_ = nullptr;
    ZoomWindow* zoom_ = nullptr;
    QScrollBar* hpScroll_ = nullptr;
    QScrollBar* vpScroll_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QSlider* zoomer_ = nullptr;
    QSlider* blockSize_ = nullptr;
    QLineEdit* xValue_ = nullptr;
    QLineEdit* yValue_ = nullptr;
    QLabel* xPos_ = nullptr;
    QLabel* yPos_ = nullptr;
    QLabel* pmX_ = nullptr;
    QLabel* pmY_ = nullptr;
    QRadioButton* optPixel_ = nullptr;
    QRadioButton* optError_ = nullptr;
    QCheckBox* optPct_ = nullptr;
    QLineEdit* xRange_ = nullptr;
    QLineEdit* yRange_ = nullptr;
    platform::UpDown* xRangeSel_ = nullptr;
    platform::UpDown* yRangeSel_ = nullptr;
    // CHK_Above, CHK_Center, CHK_Below.
    QList<QCheckBox*> traceChecks_;
    QLabel* npts_ = nullptr;
    ListPanel* listPanel_ = nullptr;
    // The image tools dialog, made when first opened.
    FRM_ImageTools* imageTools_ = nullptr;
    CurveColourDialog* curveColour_ = nullptr;
    platform::EscapeKey* escapeKey_ = nullptr;
    platform::InputHold* inputHold_ = nullptr;
    QHash<QString, QAction*> menuEntries_;
    RecentFiles recentFiles_;
    QMenu* recentMenu_ = nullptr;
    // While a project command opens a project: its picture is not a recent file of its own.
    bool openingProject_ = false;
    HelpCommand help_;
    std::unique_ptr<ImageCommands> imageCommands_;
    std::unique_ptr<PlotCaptureHost> captureHost_;
    // The picture's edits become steps of the history.
    std::unique_ptr<PictureRecorder> pictureRecorder_;
    friend class PlotCaptureHost;
    bool inPaint_ = false;
    // The button down of the gesture under way ran a tracer: the click that follows keeps its
    // marks.
    bool clickFollowsTrace_ = false;
    std::optional<PointerReadout> pendingReadout_;
    bool frameFitPending_ = false;
    // The mode button whose toggle has just entered its mode, for the click that toggled it.
    QAction* modeJustEntered_ = nullptr;
};
