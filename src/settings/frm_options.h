#pragma once

#include "data/num_format.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class MainView;
class SettingsTarget;
struct Graphize1;
class ClickLabel;
class CursorTestArea;
namespace platform {
class UpDown;
} // namespace platform

// The settings dialog, shown modally over the main window. Each page has a procedure working in
// three modes: 0 copies the settings into the page's controls, 1 applies the controls to the
// settings, 2 undoes the page's live changes. Colours, the cursor choice and the number format
// change the settings as they are clicked; the rest waits for "&OK" or "&Apply".
class frmOptions : public QDialog {
    Q_OBJECT
public:
    // Builds the six pages, centres the dialog on the screen and loads the pages from the
    // settings of main.
    explicit frmOptions(MainView& main);

    // Mode values of the page procedures.
    static constexpr std::int16_t Load = 0;
    static constexpr std::int16_t Apply = 1;
    static constexpr std::int16_t Undo = 2;

    // The page procedures, in the order the dialog loads and applies them.
    void General(std::int16_t mode);
    void Colors(std::int16_t mode);
    void SetCursor(std::int16_t mode);
    void DataFormat(std::int16_t mode);
    void SetOptions(std::int16_t mode);
    void SetTraceType(std::int16_t mode);
    void SetSnaps(std::int16_t mode);

    // Rebuilds the formats and shows 12.4567 and 54.9876 in them as the example.
    void UpdateExample();
    // Frames the chosen cursor and gives the test area its pointer.
    void ShowCursorChoice(std::int16_t cursorSetting);

    // Closing the dialog by Escape or by its window frame cancels, as "&Cancel" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction of the pages and of the buttons below them (frm_options_build.cpp).
    QWidget* buildTracePage();
    QWidget* buildSnapPage();
    QWidget* buildGeneralPage();
    QWidget* buildColorsPage();
    QWidget* buildCursorPage();
    QWidget* buildFormatPage();
    QWidget* buildButtons();

    // The buttons below the pages.
    void cmdOK_Click();
    void Command5_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    // Runs every page procedure in one mode, in the load order.
    void allPages(std::int16_t mode);

    // Live changes.
    void ColorPic_Click(int index);
    void Command1_Click();
    void UpDown_Change(int index);
    void CHK_Exp_Click(int index);
    void setDecimalPoint(bool point);
    void CHK_Delimiter_Click(int index);
    // The two colour option buttons take the trace and block colours as background.
    void recolorOptions();
    // Puts Shape1 around the control it frames.
    void placeShape();

    MainView& view_;
    SettingsTarget& main_;
    Graphize1& state_;

    // What the dialog undoes on "&Cancel".
    NumFormat savedFormat_;
    std::int32_t savedTraceColor_ = 0;
    std::int32_t savedBlockColor_ = 0;
    std::int16_t savedCursorType_ = 0;
    // The system highlight colour, read when the cursor page loads.
    QColor HiliteColor;

    QTabWidget* SSTab1_ = nullptr;
    std::array<QRadioButton*, 3> OPT_TraceType_{};
    std::array<QRadioButton*, 4> Opt_Snap_{};
    QLineEdit* TXT_SnapDistance_ = nullptr;
    QCheckBox* CHK_RefreshList_ = nullptr;
    QCheckBox* CHK_ZoomWindow_ = nullptr;
    // Text boxes since the jumps may be typed; their names are kept.
    QLineEdit* LBL_XJump_ = nullptr;
    QLineEdit* LBL_YJump_ = nullptr;
    platform::UpDown* XUpDown_ = nullptr;
    platform::UpDown* YUpDown_ = nullptr;
    std::array<QRadioButton*, 2> OPT_Color_{};
    std::array<ClickLabel*, 15> ColorPic_{};
    QPushButton* BTN_DefaultCursor_ = nullptr;
    std::array<ClickLabel*, 3> IMG_RevCursor_{};
    QFrame* Shape1_ = nullptr;
    // The control Shape1 frames.
    QWidget* shapeTarget_ = nullptr;
    CursorTestArea* Picture3_ = nullptr;
    std::array<QLabel*, 4> LBL_FMT_{};
    std::array<platform::UpDown*, 4> UpDown_{};
    std::array<QCheckBox*, 2> CHK_Exp_{};
    QRadioButton* OPT_Point_ = nullptr;
    QRadioButton* OPT_Comma_ = nullptr;
    std::array<QRadioButton*, 4> CHK_Delimiter_{};
    QLineEdit* Text1_ = nullptr;
};
