#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {
class TimetableGrid;

// School settings editor "学校信息管理": the one row of `xxxx` (school name,
// days per week, morning/afternoon/evening periods) beside a sample
// timetable grid of the shape these numbers give.
class frmxxxx : public QDialog {
    Q_OBJECT
public:
    explicit frmxxxx(QWidget* parent = nullptr);

    // "保存": stores the boxes into the first row (inserting it when there is none).
    // A failure is shown and false returned; the boxes keep what was typed.
    bool save();
    // "确定": saves, then closes; a failed save keeps the window open.
    void confirm();

private:
    void load();
    void numberBoxChanged(QLineEdit* box);
    void DrawSampleTimetable();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_dbPath; // the database the window was loaded on, which "保存" writes
    QLineEdit* m_name = nullptr;
    QLineEdit* m_z = nullptr;
    QLineEdit* m_s = nullptr;
    QLineEdit* m_x = nullptr;
    QLineEdit* m_w = nullptr;
    QLabel* m_heading = nullptr;
    TimetableGrid* m_grid = nullptr;
};

} // namespace orv
