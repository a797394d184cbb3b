#pragma once
#include <QDialog>

class QPushButton;

namespace orv {
class TimetableGrid;

// Teaching-load statistics: every teacher of the assignments with their
// classes, courses and weekly total; 打印 previews the table on "sheet3",
// 导出到Excel hands the filled copy to the user.
class frmrkb : public QDialog {
    Q_OBJECT
public:
    explicit frmrkb(QWidget* parent = nullptr);

    TimetableGrid* mg = nullptr;
    QPushButton* Command1 = nullptr; // 打印
    QPushButton* Command2 = nullptr; // 关闭
    QPushButton* Command3 = nullptr; // 导出到Excel

    // Esc and the close button unload the window.
    void reject() override { close(); }

protected:
    // Accepted as is: the dialog's own handling would reject, and so refuse, the close.
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void fitColumns();
};

} // namespace orv
