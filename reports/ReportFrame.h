#pragma once
#include "reports/ExcelTemplateOutput.h"
#include "reports/NameNavigator.h"
#include <QDialog>
#include <QRect>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace orv {
class TimetableGrid;
struct SchoolShape;

// Where a report window puts its controls (twips) and what it calls them.
struct ReportFrameLayout {
    QString caption;
    QSize window;
    QRect infoFrame, heading, grid;
    QString listFrameName, listFrameCaption;
    QRect listFrame, list;
    QString gradeFrameName;
    QRect gradeFrame, combo;
    QRect buttonFrame;
    QSize button;
    QList<int> buttonX; // 第一 … 关闭(&C)
};

// The frame the class and teacher timetables, the class-teacher and the
// teacher-class tables share: the grade box `Combo1`, the ticked name list
// `List1`, navigation, the name shown, 预览, 打印 (CTRL alone: the ticked
// names), 打印所选 and 关闭(&C). A window supplies the drawing of a name and
// its print and preview.
class ReportFrame : public QDialog {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr; // 课表管理
    QGroupBox* Frame2 = nullptr; // 课表信息
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* Label1 = nullptr;
    TimetableGrid* Mg = nullptr;
    QListWidget* List1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr; // 第一
    QPushButton* Command2 = nullptr; // 向上
    QPushButton* Command3 = nullptr; // 向下
    QPushButton* Command4 = nullptr; // 最后
    QPushButton* Command5 = nullptr; // 预览
    QPushButton* Command6 = nullptr; // 打印
    QPushButton* Command7 = nullptr; // 打印所选
    QPushButton* cmdClose = nullptr;

    NameKind kind() const { return m_kind; }
    // The name that 预览 and 打印 put out, its navigation position and the last one.
    QString CurrentName() const { return m_nav.state().currentName; }
    int NavPosition() const { return m_nav.state().navPosition; }
    int NavLast() const { return m_nav.state().navLast; }

    void FillGradeCombo();
    void FillNameList(const QString& filter);
    void ShowTimetableAt(int p);
    void PrintTickedTimetables();

    // Esc and the close button unload the window.
    void reject() override { close(); }

protected:
    // Accepted as is: the dialog's own handling would reject, and so refuse, the close.
    void closeEvent(QCloseEvent* e) override;
    ReportFrame(const QString& windowName, NameKind kind, const ReportFrameLayout& layout, QWidget* parent);

    // The opening: school settings (or their message), the window's grid,
    // the grade box, the list with every name and the first name drawn, and
    // a window size that shows them.
    void load();
    virtual void shapeGrid(const SchoolShape& shape) = 0;
    virtual void drawName(const QString& name) = 0;
    // False when the print did not happen (its failure has been shown).
    virtual bool printName(const QString& name) = 0;
    virtual void previewName(const QString& name) = 0;
    // The names' pages one after the other in one preview.
    virtual void previewNames(const QStringList& names) = 0;
    // What a print says when the computer has no printer.
    virtual QString noPrinterText() const = 0;

    // Back to the start of the navigation, the name current and drawn: what
    // a press on a name in the list does.
    void showPressed(const QString& name);
    // Puts a name out on a sheet of the template: `fill` writes it.
    using SheetFill = std::optional<CellRange> (*)(Worksheet&, JetDb&, NameKind, const QString&);
    bool putOut(const QString& name, const QString& sheet, SheetFill fill, ExcelTemplateOutput::Ending ending,
                const QString& printerText);
    // The names on copies of the sheet, previewed together.
    void previewAll(const QStringList& names, const QString& sheet, SheetFill fill);
    // Runs a step; a database failure is shown and the window stays usable.
    bool guarded(const std::function<void()>& step);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(const ReportFrameLayout& layout);
    // Grows the window until every period and day shows its lessons and the
    // list its names, and lets it follow its size from there; the screen
    // still bounds it.
    void openLargeEnough();
    void gradeChosen();

    NameKind m_kind;
    NameNavigator m_nav;
};

} // namespace orv
