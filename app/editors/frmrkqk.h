#pragma once
#include "app/editors/BoundListEditor.h"
#include <QSet>

class QLabel;
class QListWidget;
class QProgressBar;

namespace orv {

// Teaching-assignment editor "任课信息管理" over `rkqk`: pick a class, a course
// of its grade, and double-click a teacher to add the assignment with the
// course's weekly lessons. "关闭(&C)" and `jcdr` check the assignments.
class frmrkqk : public BoundListEditor {
    Q_OBJECT
public:
    explicit frmrkqk(QWidget* parent = nullptr);

    // Run by the assignment importers after an import: removes incomplete
    // assignments, checks the classes' weekly totals and every class's
    // courses, and may start a scheduling run.
    Q_INVOKABLE void jcdr();
    // `jcdr` after an import that left each class and course of
    // `sharedAsHeld` (heldKey of the two) with the teachers and lessons the
    // school held: it asks nothing about their several teachers.
    void jcdr(const QSet<QString>& sharedAsHeld);

    void refresh() override;
    // Makes a class of the class list current, as a click on it does.
    void selectClass(int row);
    // A double-click on a teacher of the teacher list.
    void addAssignment(int teacherRow);
    // "导出到Excel": the assignments into the exchange workbook's list sheet.
    void exportToWorkbook();

protected:
    bool closeCheck() override;
    void headerClicked(int column) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The courses of the class list's row, in the course list.
    void showCoursesOf(int row);
    // Deletes incomplete rows and tests the class totals; false when a
    // class exceeds the week: the checks stop there, and the window is loaded
    // afresh with that class's latest assignment current, ready to delete.
    bool deleteIncompleteAndCheckClasses();
    // Asks about every missing or doubled course, but the doubled ones of
    // `sharedAsHeld`; true when it ended at a Yes. After the final offer
    // `self` may be gone (the editor closed).
    bool completenessCheck(const QSet<QString>& sharedAsHeld);
    // The shared tail of "关闭(&C)" and `jcdr`.
    void runChecks(const QSet<QString>& sharedAsHeld = {});
    // The hidden "清除非法字符": the file's class and teacher names in their one form.
    void normaliseNames();
    void fillClassList();

    QListWidget* m_classes = nullptr; // List3
    QListWidget* m_courses = nullptr; // List2
    QListWidget* m_teachers = nullptr; // List1
    QLabel* m_hint = nullptr;          // Label2
    QLabel* m_status = nullptr;        // Label3
    QProgressBar* m_bar = nullptr;     // jdt
    bool m_offerClosed = false;        // the final offer closed the editor
    bool m_exporting = false;          // an export runs (it yields)
};

} // namespace orv
