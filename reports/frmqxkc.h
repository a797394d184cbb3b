#pragma once
#include <QDialog>

class QGroupBox;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace orv {
class TimetableGrid;

// 学校总课程表: the whole school's week in one grid, the classes of the
// ticked grades (every class when none is ticked); 打印 previews it on
// "sheet4", 导出到Excel writes it into the exchange workbook for the
// master-timetable import.
class frmqxkc : public QDialog {
    Q_OBJECT
public:
    explicit frmqxkc(QWidget* parent = nullptr);

    TimetableGrid* Mg = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;     // one entry per grade: the grade and "年级"
    QProgressBar* Pr = nullptr;       // one step per class during an output
    QPushButton* Command3 = nullptr;  // 导出到Excel
    QPushButton* Command1 = nullptr;  // 打印
    QPushButton* Command2 = nullptr;  // 关闭

    // The grades of the ticked entries, in list order (the entry "年级" gives
    // the empty grade, which matches every class).
    QStringList TickedGradeFilter() const;

    // Esc and 关闭 unload the window.
    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FillGradeCheckList();
    // Opens as large as the week and the grade names ask, within the screen,
    // and follows the window's size from there.
    void openLargeEnough();
    void draw(const QStringList& grades);
};

} // namespace orv
