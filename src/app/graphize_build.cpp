// Construction of the main window's regions: toolbar, menus, status bar, frames, viewport.
#include "app/graphize.h"

#include "app/plot_capture_host.h"
#include "app/toolbar_icons.h"
#include "calibration/axis_def_frame.h"
#include "data/curve_selector.h"
#include "data/data_menu.h"
#include "data/list_panel.h"
#include "image/curve_colour_dialog.h"
#include "image/frm_image_tools.h"
#include "image/plot_viewport.h"
#include "image/plot_widget.h"
#include "image/zoom_window.h"
#include "platform/panel_cache_style.h"
#include "platform/up_down.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Creates the widgets and actions of the main window, stores them in Graphize's members, and
// connects their signals to the slots that do the work. buildCentralArea drives the middle region:
// it calls buildAxisDefFrame and buildControlPanel, and the latter calls buildReadouts,
// buildTracerControl and buildCurveSelector. Toolbar buttons, menu entries and status panels also
// go into maps under their keys, so code elsewhere can reach them by name. The order of calls
// matters: buildCentralArea sets plot_, which buildMenus passes to connect, and the toolbar must
// exist before the axis frame signals that capture is available.
struct ToolbarEntry {
    const char* key;
    const char* tip;
};

// The toolbar's first twelve positions, the five tool buttons follow; an entry without key is a
// separator. Each button's picture is toolbar/<key>.svg.
const ToolbarEntry ToolbarEntries[] = {
    {"open", "Open Graphics"},       {"aquire", "Aquire from scanner"},
    {"save", "Save Data"},           {nullptr, nullptr},
    {"copy", "Copy Data"},           {"paste", "Paste Graphics"},
    {"setup", "Change Settings..."}, {nullptr, nullptr},
    {"refresh", "Refresh Plot"},     {"undo", "Undo Blocker"},
    {"delete", "Delete all data"},   {nullptr, nullptr},
};

// The desktop's keys for a standard command, or key where the desktop has none (some have no
// key to quit).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey command, const char* key) {
    // The desktop may bind several keys to one command; all of them are returned and key is then
    // ignored. If it binds none to Quit, the list holds the single fallback Ctrl+Q. The result is
    // never empty, provided key is a valid sequence text.
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    if (keys.isEmpty())
        keys.append(QKeySequence(QLatin1String(key)));
    return keys;
}

// An empty name leaves the object name unset, so such a label cannot be found by name later. The
// parent owns the label.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// A read-out label without caption: sunken, with a name for screen readers.
QLabel* readoutLabel(const QString& name, const QString& accessible, QWidget* parent) {
    auto* label = namedLabel(name, QString(), parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    // A lower bound only: buildReadouts replaces it with a fixed width of 90 for the two
    // resolution labels.
    label->setMinimumWidth(80);
    label->setAccessibleName(accessible);
    return label;
}

// A read-out fills its box with the panel's plain background before it paints itself: its
// paint then covers all of it, and the panel behind is not painted at every pointer move.
void paintsItsBackground(QWidget* readout) {
    readout->setBackgroundRole(QPalette::Window);
    readout->setAutoFillBackground(true);
}

} // namespace

void Graphize::buildToolbar() {
    toolbar_ = addToolBar(tr("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    // The toolbar is the parent, so the icon helper lives as long as the buttons whose pictures it
    // supplies.
    auto* icons = new ToolbarIcons(toolbar_);
    modeGroup_ = new QActionGroup(this);
    // Plain exclusive mode would keep one tool pressed for good. The optional form allows no tool
    // at all, which a mode that refuses its entry needs in order to lift its own button.
    modeGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Shared by both loops below: it makes the action, names it, and files it in toolbarButtons_.
    // It connects nothing, because plain buttons react to triggered while tool buttons need
    // toggled as well.
    auto addButton = [this, icons](const char* name, const char* tipText) {
        const QString key = QLatin1String(name);
        const QString tip = QLatin1String(tipText);
        // The tip doubles as the action's text, so the button has a name even where only its icon
        // is drawn.
        QAction* action = toolbar_->addAction(tip);
        icons->add(action, QStringLiteral(":/toolbar/%1.svg").arg(key));
        action->setObjectName(key);
        action->setToolTip(tip);
        toolbarButtons_.insert(key, action);
        return action;
    };
    for (const ToolbarEntry& e : ToolbarEntries) {
        if (e.key == nullptr) {
            toolbar_->addSeparator();
        } else {
            const QString key = QLatin1String(e.key);
            // The key is captured by value as a QString, since the loop's own copy is gone when
            // the button is clicked.
            connect(addButton(e.key, e.tip), &QAction::triggered, this,
                    [this, key] { toolbarClick(key); });
        }
    }
    // The pressed tool button is the tool; it is kept as the enum for the handlers of every
    // pointer move. The mode is entered whenever the button comes down, by a click, a screen
    // reader's toggle or the program, and only then, so a click enters it once.
    for (const ToolEntry& e : ToolEntries) {
        QAction* action = addButton(e.key, e.tip);
        action->setCheckable(true);
        modeGroup_->addAction(action);
        // This key is a QLatin1String, a view and not a copy, so the characters in ToolEntries
        // must outlive the action.
        connect(action, &QAction::toggled, this,
                [this, action, tool = e.tool, key = QLatin1String(e.key)](bool pressed) {
                    if (pressed) {
                        // The tool is set before the mode is entered, so whatever enterMode runs
                        // already finds the new tool in the document.
                        document_.setTool(tool);
                        enterMode(key);
                        // This must come after enterMode. If the mode refuses and lifts its
                        // button, the nested toggled(false) sets the marker to null and returns
                        // here, where it is set again; the triggered handler then sees its own
                        // action and leaves the button up. Set before enterMode, the marker would
                        // end as null and the click would press the button a second time.
                        modeJustEntered_ = action;
                    } else {
                        modeJustEntered_ = nullptr;
                        // The tool is cleared only while it is still this button's own. A lift
                        // that arrives after another button has set its tool therefore leaves that
                        // tool alone.
                        if (document_.tool() == tool)
                            document_.setTool(Tool::None);
                    }
                });
        // A click on the pressed button lifts it: it goes down again and the mode's entry
        // actions repeat. A click that pressed it has entered the mode already, and a mode that
        // refused its entry has lifted its button again.
        connect(action, &QAction::triggered, this, [this, action] {
            // Qt emits toggled before triggered. Clicking a raised button sets the marker in
            // toggled, so nothing is done here. Clicking the pressed one lifts it, which clears
            // the marker, and setChecked(true) then runs the toggled handler and with it enterMode
            // again.
            if (modeJustEntered_ != action)
                action->setChecked(true);
            // Cleared after each click, including the one that setChecked just set. A marker left
            // behind would make a later click look as if it had only now entered the mode.
            modeJustEntered_ = nullptr;
        });
    }
}

// Returns the action unconnected; the caller adds the slot and shortcut. The name serves both as
// object name and as key in menuEntries_, so changing it breaks lookups by that name.
QAction* Graphize::addMenuEntry(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    menuEntries_.insert(name, action);
    return action;
}

// Separators get an object name but no place in menuEntries_, so they can be found only through
// the menu's children.
void Graphize::addMenuSeparator(QMenu* menu, const QString& name) {
    menu->addSeparator()->setObjectName(name);
}

// Entries appear in the order of the calls, including those made by helpers such as
// buildExportEntry. The lambdas read imageCommands_ and captureHost_ when an entry is triggered,
// so these need not exist yet while the menus are built. plot_ must, because it is passed to
// connect directly as the receiver.
void Graphize::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("MNU_File"));
    QAction* open = addMenuEntry(file, "MNU_FileOpen", "&Open...");
    open->setShortcuts(standardKeys(QKeySequence::Open, "Ctrl+O"));
    connect(open, &QAction::triggered, this, [this] { OpenImageFile(); });
    buildRecentMenu(file);
    // The points are what the program makes, so the usual Save key saves them.
    QAction* save = addMenuEntry(file, "MNU_FileSave", "Save &As...");
    save->setShortcuts(standardKeys(QKeySequence::Save, "Ctrl+S"));
    connect(save, &QAction::triggered, this, &Graphize::SavePoints);
    connect(addMenuEntry(file, "MNU_FileReload", "&Reload Plot"), &QAction::triggered, this,
            [this] { imageCommands_->reloadPlot(); });
    // Adds its entry at this position and connects its own check to the menu's aboutToShow: the
    // entry is enabled only if at least one curve holds a point.
    buildExportEntry(file);
    addMenuSeparator(file, "MNU_FILE_LineProject");
    connect(addMenuEntry(file, "MNU_FileOpenProject", tr("Open Pro&ject...")), &QAction::triggered,
            this, &Graphize::openProjectAndRemember);
    // Both save entries share one method; the flag is false for Save Project and true for Save
    // Project As.
    connect(addMenuEntry(file, "MNU_FileSaveProject", tr("Sa&ve Project")), &QAction::triggered,
            this, [this] { saveProjectAndRemember(false); });
    connect(addMenuEntry(file, "MNU_FileSaveProjectAs", tr("Save Projec&t As...")),
            &QAction::triggered, this, [this] { saveProjectAndRemember(true); });
    // Off: a picture file in the project's folder is named by its path; on: its pixels travel
    // inside the project, so it opens on another machine too.
    addMenuEntry(file, "MNU_FileKeepPicture", tr("&Keep Picture in Project"))->setCheckable(true);
    addMenuSeparator(file, "MNU_FILE_Line1");
    connect(addMenuEntry(file, "MNU_FILE_SelectSource", "&Select Source..."), &QAction::triggered,
            this, [this] { imageCommands_->selectSource(); });
    connect(addMenuEntry(file, "MNU_FILE_Aquire", "Ac&quire..."), &QAction::triggered, this,
            [this] { imageCommands_->Aquire(); });
    addMenuSeparator(file, "MNU_FILE_Line2");
    connect(addMenuEntry(file, "MNU_FILE_SaveImage", "Save &Image As..."), &QAction::triggered,
            this, [this] { imageCommands_->saveImageAs(); });
    addMenuSeparator(file, "MNU_FILE_Line3");
    QAction* exit = addMenuEntry(file, "MNU_FileExit", "E&xit");
    exit->setShortcuts(standardKeys(QKeySequence::Quit, "Ctrl+Q"));
    // Quitting goes through close, so the window's close event decides, just as when the user
    // closes the window by its frame.
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // Slots run in the order they were connected, so the check from buildExportEntry has already
    // run when fileMenuDropping is called.
    connect(file, &QMenu::aboutToShow, this, &Graphize::fileMenuDropping);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("MNU_Edit"));
    buildHistoryEntries(edit);
    QAction* paste = addMenuEntry(edit, "MNU_EDIT_Paste", "&Paste Plot");
    paste->setShortcut(QKeySequence("Ctrl+V"));
    connect(paste, &QAction::triggered, this, [this] { imageCommands_->PasteImage(); });
    QAction* copy = addMenuEntry(edit, "MNU_EDIT_CopyXY", "&Copy X,Y");
    copy->setShortcut(QKeySequence("Ctrl+C"));
    connect(copy, &QAction::triggered, this, &Graphize::copyPoints);
    addMenuSeparator(edit, "MNU_EDIT_Line2");
    connect(addMenuEntry(edit, "MNU_EDIT_ClearSel", "Clear &Selected Data"), &QAction::triggered,
            this, &Graphize::clearSelectedData);
    connect(addMenuEntry(edit, "MNU_EDIT_Clear_Data", "Clear All &Data"), &QAction::triggered, this,
            [this] { ClearAllData(true); });
    addMenuSeparator(edit, "MNU_EDIT_Line3");
    connect(addMenuEntry(edit, "MNU_EDIT_ClearLastBlocker", "Clear &Last Blocker"),
            &QAction::triggered, this,
            [this] { app::RemoveLastBlocker(captureHost_->hosts(), document_); });
    connect(addMenuEntry(edit, "MNU_EDIT_ClearBlockers", "Clear &All Blockers"),
            &QAction::triggered, this,
            [this] { app::ClearBlockers(captureHost_->hosts(), document_); });
    addMenuSeparator(edit, "MNU_EDIT_Line4");
    connect(addMenuEntry(edit, "MNU_Edit_UndoErase", "&Undo Erase/Grids"), &QAction::triggered,
            this, &Graphize::undoEdits);
    connect(edit, &QMenu::aboutToShow, this, &Graphize::editMenuDropping);
    // The greyed entry tells what the clipboard held when the menu was open; Ctrl+V looks at
    // the clipboard as it is when pressed.
    connect(edit, &QMenu::aboutToHide, paste, [paste] { paste->setEnabled(true); });

    QMenu* image = bar->addMenu(tr("&Image"));
    image->setObjectName(QStringLiteral("MNU_Image"));
    connect(addMenuEntry(image, "MNU_IMAGE_ImageTools", "&Image Tools..."), &QAction::triggered,
            this, [this] {
                // The dialog is made on first use and kept, so later calls reopen the same object.
                // This relies on the member starting as null.
                if (imageTools_ == nullptr)
                    imageTools_ = new FRM_ImageTools(*this, *this);
                imageTools_->Open();
            });
    connect(addMenuEntry(image, "MNU_IMAGE_CurveColour", tr("Select &Curve Colour...")),
            &QAction::triggered, this, [this] {
                // The signal is connected inside this branch so that it happens once. Connected at
                // each opening, one isolated colour would be offered several times after the
                // dialog had been opened several times.
                if (curveColour_ == nullptr) {
                    curveColour_ = new CurveColourDialog(*this, *this);
                    // The colour just isolated is offered for the curve of its points.
                    connect(curveColour_, &CurveColourDialog::curveIsolated, this, [this](QRgb c) {
                        // The selector is looked up when the signal arrives. It is in the window's
                        // child tree because buildControlPanel places the widget from
                        // buildCurveSelector in the panel, and it has to stay there, as the result
                        // is used without a test.
                        findChild<CurveSelector*>()->offerColour(QColor::fromRgb(c));
                    });
                }
                curveColour_->Open();
            });
    connect(image, &QMenu::aboutToShow, this, &Graphize::imageMenuDropping);

    QMenu* data = bar->addMenu(tr("&Data"));
    data->setObjectName(QStringLiteral("MNU_Data"));
    addMenuEntry(data, "MNU_Data_Sample", "&Sample...");
    addMenuEntry(data, "MNU_DATA_CurveLenght", "Curve &Length...");
    addMenuEntry(data, "MNU_DATA_integrate", "&Integrate...");
    addMenuSeparator(data, "MNU_DATA_Line1");
    QMenu* sort = data->addMenu(tr("S&ort"));
    sort->setObjectName(QStringLiteral("MNU_DATA_SORT"));
    // A submenu does not pass through addMenuEntry, so its action is registered by hand. Through
    // this entry the whole submenu can be found in menuEntries_ like any single command.
    menuEntries_.insert(QStringLiteral("MNU_DATA_SORT"), sort->menuAction());
    // The menu and its action now carry the same object name, so a search by name must also state
    // the type it wants.
    sort->menuAction()->setObjectName(QStringLiteral("MNU_DATA_SORT"));
    addMenuEntry(sort, "MNU_DATA_SORT_Asc", "&Ascending");
    addMenuEntry(sort, "MNU_DATA_SORT_Dec", "&Descending");
    addMenuEntry(data, "MNU_DATA_SwapXY", "Swap X&Y");
    addMenuSeparator(data, "MNU_DATA_Line2");
    connect(addMenuEntry(data, "MNU_Data_XY2List", "&Graphized X Y (Undo)"), &QAction::triggered,
            this, &Graphize::CopyDataToList);
    // Created last, after the data entries have been added and registered. Apart from the copy to
    // the list, the data commands get no connection in this method.
    new DataMenu(*this, data);

    QMenu* options = bar->addMenu(tr("&Options"));
    options->setObjectName(QStringLiteral("MNU_Options"));
    QAction* lastPoint = addMenuEntry(options, "MNU_OPT_ShowLastPoint", "Show Last &Point");
    lastPoint->setCheckable(true);
    lastPoint->setShortcut(QKeySequence("Ctrl+L"));
    QAction* overlay = addMenuEntry(options, "MNU_OPT_Overlay", "O&verlay Data");
    overlay->setCheckable(true);
    overlay->setShortcut(QKeySequence("Ctrl+D"));
    // Both overlays are drawn on the plot, so a toggle repaints it at once. qOverload<>() picks
    // the repaint without arguments, and Qt drops the bool that toggled carries.
    for (QAction* check : {lastPoint, overlay})
        connect(check, &QAction::toggled, plot_, qOverload<>(&QWidget::repaint));
    addMenuSeparator(options, "MNU_OPT_Line");
    connect(addMenuEntry(options, "MNU_OPT_Settings_Form", "Change &Settings..."),
            &QAction::triggered, this, &Graphize::showOptions);

    QMenu* system = bar->addMenu(tr("&System"));
    system->setObjectName(QStringLiteral("MNU_System"));
    connect(addMenuEntry(system, "MNU_SYS_Mouse", "&Mouse Tracking..."), &QAction::triggered, this,
            &Graphize::openMouseSettings);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("MNU_Help"));
    QAction* manual = addMenuEntry(help, "MNU_Help_UsingGraphize", "&Using GRAPHIZE...");
    manual->setShortcuts(standardKeys(QKeySequence::HelpContents, "F1"));
    connect(manual, &QAction::triggered, this, [this] { help_.open(); });
    connect(addMenuEntry(help, "MNU_About", "&About..."), &QAction::triggered, this,
            &Graphize::showAbout);
}

void Graphize::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    auto* status = namedLabel(QStringLiteral("status"), QString(), bar);
    status->setAccessibleName(tr("Status"));
    // The stretch of 1 gives the message all the width that the permanent widgets to its right
    // leave over.
    bar->addWidget(status, 1);
    progressBar_ = new QProgressBar(bar);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setMaximumWidth(200);
    // Hidden until a task shows it. It is added before the size panels, so when visible it stands
    // to their left.
    progressBar_->setVisible(false);
    bar->addPermanentWidget(progressBar_);
    // The panels are reached by key from here on: status, sizex and sizey. The progress bar is not
    // among them; it has its own member.
    statusPanels_.insert(QStringLiteral("status"), status);
    for (const QString& key : {QStringLiteral("sizex"), QStringLiteral("sizey")}) {
        auto* panel = namedLabel(key, QString(), bar);
        panel->setMinimumWidth(80);
        panel->setAccessibleName(key == QLatin1String("sizex") ? tr("Image width")
                                                               : tr("Image height"));
        bar->addPermanentWidget(panel);
        statusPanels_.insert(key, panel);
    }
}

// controlPanel_ must be set already, since it is the parent. Grid columns 0 to 3 hold caption,
// value, sign and resolution, with X in row 0 and Y in row 1.
QWidget* Graphize::buildReadouts() {
    auto* box = new QWidget(controlPanel_);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    xValue_ = new QLineEdit(box);
    xValue_->setObjectName(QStringLiteral("XValue"));
    xValue_->setAccessibleName(tr("X value"));
    yValue_ = new QLineEdit(box);
    yValue_->setObjectName(QStringLiteral("YValue"));
    yValue_->setAccessibleName(tr("Y value"));
    // Read-outs change on every pointer move: fixed sizes spare the window a new layout each time.
    // They are as wide as their widest text, so the panel fits a screen at a large scale.
    const int valueWidth =
        xValue_->fontMetrics().horizontalAdvance(QStringLiteral("-8.88888E+888")) + 12;
    // Their frames are drawn once and copied at each paint.
    auto* panels = new platform::PanelCacheStyle(box);
    for (QWidget* readout : {static_cast<QWidget*>(xValue_), static_cast<QWidget*>(yValue_)}) {
        // Only the width comes from the sample text; the height is the field's own hint. If the
        // sample measures 91 pixels, the field is 103 wide, the extra 12 leaving room for frame
        // and margins.
        readout->setFixedSize(valueWidth, readout->sizeHint().height());
        // setStyle does not take ownership; the style lives because box is its parent, and box
        // also owns the read-outs that use it.
        readout->setStyle(panels);
        paintsItsBackground(readout);
    }
    xPos_ = readoutLabel(QStringLiteral("XPOS"), tr("X resolution"), box);
    yPos_ = readoutLabel(QStringLiteral("YPos"), tr("Y resolution"), box);
    for (QLabel* readout : {xPos_, yPos_}) {
        readout->setFixedSize(90, readout->sizeHint().height() + 6);
        readout->setStyle(panels);
        paintsItsBackground(readout);
    }
    grid->addWidget(new QLabel(QStringLiteral("X:"), box), 0, 0);
    grid->addWidget(xValue_, 0, 1);
    pmX_ = namedLabel(QStringLiteral("pmX"), QStringLiteral("\u00b1"), box);
    pmY_ = namedLabel(QStringLiteral("pmY"), QStringLiteral("\u00b1"), box);
    // Hidden by hand because Pixel is the choice at the start. The handler below runs only when
    // optError_ changes, and checking optPixel_ does not change it.
    pmX_->setVisible(false);
    pmY_->setVisible(false);
    grid->addWidget(pmX_, 0, 2);
    grid->addWidget(xPos_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Y:"), box), 1, 0);
    grid->addWidget(yValue_, 1, 1);
    grid->addWidget(pmY_, 1, 2);
    grid->addWidget(yPos_, 1, 3);

    auto* pixelError = new QGroupBox(QStringLiteral("Pixel/Error"), box);
    pixelError->setObjectName(QStringLiteral("Frame1"));
    // One above the other: the frame stays narrow beside the read-outs.
    auto* pe = new QVBoxLayout(pixelError);
    optPixel_ = new QRadioButton(QStringLiteral("Pixel"), pixelError);
    optPixel_->setObjectName(QStringLiteral("OPT_Pixel"));
    optPixel_->setChecked(true);
    optError_ = new QRadioButton(QStringLiteral("Error"), pixelError);
    optError_->setObjectName(QStringLiteral("OPT_Error"));
    optPct_ = new QCheckBox(QStringLiteral("%"), pixelError);
    optPct_->setObjectName(QStringLiteral("OPT_Pct"));
    // However "Error" comes to be chosen (a click, a key, a screen reader, the program), the
    // "%" box and the error signs follow it.
    connect(optError_, &QRadioButton::toggled, this, [this](bool error) {
        optPct_->setEnabled(error);
        pmX_->setVisible(error);
        pmY_->setVisible(error);
    });
    pe->addWidget(optPixel_);
    pe->addWidget(optError_);
    pe->addWidget(optPct_);
    // Placed in column 4 across both rows, beside the X and the Y line.
    grid->addWidget(pixelError, 0, 4, 2, 1);
    return box;
}

QWidget* Graphize::buildTracerControl() {
    auto* frame = new QGroupBox(QStringLiteral("Tracer Control"), controlPanel_);
    frame->setObjectName(QStringLiteral("FRM_TracerControl"));
    auto* grid = new QGridLayout(frame);
    // Typed or stepped; the box refuses anything but a whole number in the arrows' range.
    const auto incrementBox = [frame](const char* name, const QString& accessible) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(accessible);
        box->setToolTip(tr("%1: type %2 to %3 or use the arrows")
                            .arg(accessible)
                            .arg(capture::MinIncrement)
                            .arg(capture::MaxIncrement));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for three digits plus 12 pixels for frame and margins. A larger MaxIncrement
        // with four digits would need a longer sample.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        return box;
    };
    xRange_ = incrementBox("Xrange", tr("X increment"));
    yRange_ = incrementBox("Yrange", tr("Y increment"));
    // A step of 0 would never end a scan: both run from 1.
    xRangeSel_ = new platform::UpDown(xRange_, frame);
    xRangeSel_->setObjectName(QStringLiteral("XrangeSel"));
    xRangeSel_->setToolTip(QStringLiteral("X increment"));
    xRangeSel_->setRange(capture::MinIncrement, capture::MaxIncrement);
    yRangeSel_ = new platform::UpDown(yRange_, frame);
    yRangeSel_->setObjectName(QStringLiteral("YrangeSel"));
    yRangeSel_->setToolTip(QStringLiteral("Y increment"));
    yRangeSel_->setRange(capture::MinIncrement, capture::MaxIncrement);
    auto* xSel = xRangeSel_;
    auto* ySel = yRangeSel_;
    grid->addWidget(new QLabel(QStringLiteral("X:"), frame), 0, 0);
    grid->addWidget(xRange_, 0, 1);
    grid->addWidget(xSel, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y:"), frame), 1, 0);
    grid->addWidget(yRange_, 1, 1);
    grid->addWidget(ySel, 1, 2);
    const char* checks[][2] = {
        {"CHK_Above", "Edge Above"}, {"CHK_Center", "Center"}, {"CHK_Below", "Edge Below"}};
    int row = 0;
    for (const auto& c : checks) {
        auto* box = new QCheckBox(QLatin1String(c[1]), frame);
        box->setObjectName(QLatin1String(c[0]));
        grid->addWidget(box, row++, 3);
        // Appended in table order: with one call of this method, index 0 is Edge Above, 1 is
        // Center and 2 is Edge Below. Reordering the table changes these indexes as well as the
        // rows.
        traceChecks_.append(box);
    }
    return frame;
}

QWidget* Graphize::buildControlPanel() {
    // Assigned before anything else, because buildReadouts, buildTracerControl and
    // buildCurveSelector use this member as the parent of what they create.
    controlPanel_ = new QFrame(this);
    controlPanel_->setObjectName(QStringLiteral("ControlPanel"));
    auto* row = new QHBoxLayout(controlPanel_);
    row->setContentsMargins(6, 4, 6, 4);

    auto* sliders = new QGridLayout;
    zoomer_ = new QSlider(Qt::Horizontal, controlPanel_);
    zoomer_->setObjectName(QStringLiteral("zoomer"));
    zoomer_->setToolTip(QStringLiteral("Zoom factor"));
    zoomer_->setAccessibleName(QStringLiteral("Zoom factor"));
    zoomer_->setTickPosition(QSlider::TicksBelow);
    blockSize_ = new QSlider(Qt::Horizontal, controlPanel_);
    blockSize_->setObjectName(QStringLiteral("BlockSize"));
    blockSize_->setToolTip(QStringLiteral("Block/Erase Size"));
    blockSize_->setAccessibleName(QStringLiteral("Block/Erase Size"));
    blockSize_->setTickPosition(QSlider::TicksBelow);
    // A low minimum lets the sliders give way first when the panel is short of width.
    zoomer_->setMinimumWidth(60);
    blockSize_->setMinimumWidth(60);
    sliders->addWidget(
        namedLabel(QStringLiteral("Zoomer_LBL"), QStringLiteral("Zoom:"), controlPanel_), 0, 0);
    sliders->addWidget(zoomer_, 0, 1);
    sliders->addWidget(
        namedLabel(QStringLiteral("BlockSize_LBL"), QStringLiteral("B/E Size:"), controlPanel_), 1,
        0);
    sliders->addWidget(blockSize_, 1, 1);
    row->addLayout(sliders);
    row->addWidget(buildReadouts());
    row->addWidget(buildTracerControl());

    auto* listColumn = new QVBoxLayout;
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(
        namedLabel(QStringLiteral("Label3"), QStringLiteral("Graphized Points:"), controlPanel_));
    npts_ = namedLabel(QStringLiteral("npts"), QStringLiteral("0"), controlPanel_);
    npts_->setAccessibleName(tr("Number of graphized points"));
    // Fixed at six digits, so a count going from 99 to 100 does not shift the row. A seventh digit
    // would be cut.
    npts_->setFixedWidth(npts_->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    countRow->addWidget(npts_);
    countRow->addStretch();
    countRow->addWidget(buildCurveSelector());
    listColumn->addLayout(countRow);
    listPanel_ = new ListPanel(document_, state_.list, controlPanel_);
    listColumn->addWidget(listPanel_);
    // The list column alone has a stretch factor, so extra width goes to the point list.
    row->addLayout(listColumn, 1);
    return controlPanel_;
}

// The buttons are looked up when a signal arrives, not here, so the toolbar must hold graphize and
// gridbuster by the time the frame first emits one.
QWidget* Graphize::buildAxisDefFrame() {
    axisDefFrame_ = new AxisDefFrame(document_, this);
    connect(axisDefFrame_, &AxisDefFrame::captureToolsAvailable, this, [this] {
        toolbarButton(QStringLiteral("graphize"))->setEnabled(true);
        toolbarButton(QStringLiteral("gridbuster"))->setEnabled(true);
    });
    // Only graphize is switched off; gridbuster keeps the state it has.
    connect(axisDefFrame_, &AxisDefFrame::captureUnavailable, this,
            [this] { toolbarButton(QStringLiteral("graphize"))->setEnabled(false); });
    recordCalibrationSteps();
    return axisDefFrame_;
}

void Graphize::buildCentralArea() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    // The two frames sit in a strip that scrolls sideways when the screen is narrower than
    // they are (a large display scale), so the window never has to be wider than the screen.
    auto* frames = new QWidget;
    auto* stack = new QVBoxLayout(frames);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildAxisDefFrame());
    stack->addWidget(buildControlPanel());
    // Both frames take the same height, so the plot does not move when the mode changes.
    const int frameHeight =
        std::max(axisDefFrame_->sizeHint().height(), controlPanel_->sizeHint().height());
    // The larger hint wins: with hints of 110 and 132, both frames become 132 high. The hints can
    // be read only after both frames are fully built.
    axisDefFrame_->setFixedHeight(frameHeight);
    controlPanel_->setFixedHeight(frameHeight);
    auto* strip = new QScrollArea(central);
    strip->setObjectName(QStringLiteral("TopPanel"));
    strip->setFrameShape(QFrame::NoFrame);
    // The content widens with the strip when there is room, and stops at its minimum width when
    // there is not; from there on it scrolls.
    strip->setWidgetResizable(true);
    // The height is managed by hand. An automatic vertical bar could appear while the horizontal
    // one takes its share of the height, before the strip has grown.
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidget(frames);
    strip->setMinimumWidth(0);
    strip->setFixedHeight(frameHeight);
    // The strip grows by its scroll bar while one is needed, so the frames are never cut.
    QScrollBar* sideways = strip->horizontalScrollBar();
    // A maximum above 0 means the content is wider than the strip. With a frame height of 132 and
    // a bar hint of 16, the strip becomes 148 high, and 132 again once the maximum is back to 0.
    // The new height does not affect the horizontal range, so the slot does not set itself off
    // again.
    connect(sideways, &QScrollBar::rangeChanged, strip,
            [strip, sideways, frameHeight](int, int max) {
                strip->setFixedHeight(frameHeight + (max > 0 ? sideways->sizeHint().height() : 0));
            });
    column->addWidget(strip);

    auto* view = new QGridLayout;
    view->setSpacing(0);
    hpScroll_ = new QScrollBar(Qt::Horizontal, central);
    hpScroll_->setObjectName(QStringLiteral("HPScroll"));
    hpScroll_->setAccessibleName(tr("Horizontal scroll"));
    vpScroll_ = new QScrollBar(Qt::Vertical, central);
    vpScroll_->setObjectName(QStringLiteral("VpScroll"));
    vpScroll_->setAccessibleName(tr("Vertical scroll"));
    picture2_ = new PlotViewport(hpScroll_, vpScroll_, central);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->setAccessibleName(tr("Plot view"));
    picture2_->setAutoFillBackground(true);
    picture2_->setBackgroundRole(QPalette::Dark);
    picture2_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // plot_ and zoom_ come from the viewport and are not created here. Until this line has run
    // plot_ is not ready for use, which is why the menus are built after this method.
    plot_ = picture2_->plot();
    plot_->setObjectName(QStringLiteral("Plot"));
    zoom_ = picture2_->zoom();
    zoom_->setObjectName(QStringLiteral("Zoom"));
    zoom_->setToolTip(QStringLiteral("Click & Drag to move the zoom window"));
    zoom_->setAccessibleName(QStringLiteral("Magnifier"));
    connect(plot_, &PlotWidget::repainting, this, &Graphize::plotRepainting);
    connect(plot_, &PlotWidget::buttonDown, this, &Graphize::plotButtonDown);
    connect(plot_, &PlotWidget::pointerMoved, this, &Graphize::plotPointerMoved);
    connect(plot_, &PlotWidget::buttonUp, this, &Graphize::plotButtonUp);
    connect(plot_, &PlotWidget::clicked, this, &Graphize::plotClick);
    // Both bars report to the same slot, so a scroll in either direction is handled in one place.
    for (QScrollBar* bar : {hpScroll_, vpScroll_})
        connect(bar, &QScrollBar::valueChanged, this, &Graphize::scrollBarChanged);
    // zoomer_ was created by buildControlPanel further up; connecting it before that call would
    // use an unset pointer.
    connect(zoomer_, &QSlider::valueChanged, this, &Graphize::zoomerChanged);
    // This is the viewport's signal, separate from the plot's signal of the same name.
    // state_.Tracing is read at each move, so the text shown during a trace is not wiped by moving
    // the pointer.
    connect(picture2_, &PlotViewport::pointerMoved, this, [this] {
        if (!state_.Tracing)
            setStatusText(QStringLiteral(" "));
    });
    view->addWidget(picture2_, 0, 0);
    view->addWidget(vpScroll_, 0, 1);
    view->addWidget(hpScroll_, 1, 0);
    // The stretch of 1 gives the plot area the remaining height; the strip above keeps its fixed
    // one.
    column->addLayout(view, 1);
    setCentralWidget(central);
}
