#pragma once
#include "reports/ReportFrame.h"

namespace orv {

// The class timetable and teacher timetable windows: one name's week, a
// course per slot, put out on "sheet2".
class OneRowReport : public ReportFrame {
    Q_OBJECT
protected:
    OneRowReport(const QString& windowName, NameKind kind, const ReportFrameLayout& layout,
                 const QString& printerText, QWidget* parent);
    void shapeGrid(const SchoolShape& shape) override;
    void drawName(const QString& name) override;
    bool printName(const QString& name) override;
    void previewName(const QString& name) override;
    void previewNames(const QStringList& names) override;
    QString noPrinterText() const override { return m_printerText; }

private:
    QString m_printerText;
};

// 班级课表: a class's week.
class frmbjkb : public OneRowReport {
    Q_OBJECT
public:
    explicit frmbjkb(QWidget* parent = nullptr);
};

// 教师课表: a teacher's week (the courses; the class is not shown).
class frmgrkb : public OneRowReport {
    Q_OBJECT
public:
    explicit frmgrkb(QWidget* parent = nullptr);
};

// The class-teacher and teacher-class tables: one name's week in two rows a
// period (course over teacher, or course over class), put out on "sheet5".
class TwoRowReport : public ReportFrame {
    Q_OBJECT
protected:
    TwoRowReport(const QString& windowName, NameKind kind, const ReportFrameLayout& layout, QWidget* parent);
    void shapeGrid(const SchoolShape& shape) override;
    void drawName(const QString& name) override;
    bool printName(const QString& name) override;
    void previewName(const QString& name) override;
    void previewNames(const QStringList& names) override;
    QString noPrinterText() const override;
};

// 班级教师表: a class's week, the teacher under each course.
class frmbjjs : public TwoRowReport {
    Q_OBJECT
public:
    explicit frmbjjs(QWidget* parent = nullptr);
};

// 教师班级表: a teacher's week, the class under each course. The windows that
// swap lessons open it on a lesson's teacher through xsjskb.
class frmjsbj : public TwoRowReport {
    Q_OBJECT
public:
    explicit frmjsbj(QWidget* parent = nullptr);
    // Makes the teacher current and draws them, as a press on their entry
    // in the list does; a name the list lacks leaves no entry current and is
    // drawn all the same.
    Q_INVOKABLE void xsjskb(const QString& name);
};

} // namespace orv
