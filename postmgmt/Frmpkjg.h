#pragma once
#include "postmgmt/LessonCounts.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace orv {

class TimetableGrid;

// The result check ("排课结果"): placed lessons per teacher or class and
// course against the teaching assignments, red where no assignment has the
// count. Opening runs the teacher check.
class Frmpkjg : public QDialog {
    Q_OBJECT
public:
    explicit Frmpkjg(QWidget* parent = nullptr);

    void CheckLessonCounts(CountView view);
    bool checking() const { return m_checking; }
    bool ClassView() const { return m_view == CountView::Classes; }
    // The double-click's detail of the current cell.
    void showDetail();

    TimetableGrid* Mg = nullptr;
    QGroupBox* Frame1 = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void showProgress(bool shown);
    void fitColumns();

    CountView m_view = CountView::Teachers;
    bool m_checking = false;
};

} // namespace orv
