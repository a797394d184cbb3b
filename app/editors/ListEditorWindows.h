#pragma once
#include "app/editors/BoundListEditor.h"

class QComboBox;
class QLineEdit;

namespace orv {

// Class list editor "班级信息管理" over `bjgl`, with the batch add of a grade;
// refuses to close while two classes bear the same name.
class frmbjgl : public BoundListEditor {
    Q_OBJECT
public:
    explicit frmbjgl(QWidget* parent = nullptr);
    // "批量添加": grade(1)班 .. grade(n)班, then the window loads afresh on its last row.
    void batchAdd();

protected:
    bool closeCheck() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::optional<QString> carryNames(JetDb& db, int row, const QVariantList& values) override;

private:
    QLineEdit* m_text2 = nullptr;
    QComboBox* m_grade = nullptr;
    QLineEdit* m_count = nullptr;
};

// Teacher list editor "教师信息管理" over `jsgl`; refuses to close while a
// teacher name occurs twice.
class frmjsgl : public BoundListEditor {
    Q_OBJECT
public:
    explicit frmjsgl(QWidget* parent = nullptr);

protected:
    bool closeCheck() override;
    std::optional<QString> carryNames(JetDb& db, int row, const QVariantList& values) override;
};

// Course-hours list editor "课程信息管理" over `kcgl`; refuses to close while a
// grade's courses need more lessons than the school week holds.
class frmkcgl : public BoundListEditor {
    Q_OBJECT
public:
    explicit frmkcgl(QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool closeCheck() override;
    std::optional<QString> carryNames(JetDb& db, int row, const QVariantList& values) override;

private:
    void offerSchoolGrades();
    QComboBox* m_grades = nullptr;
};

} // namespace orv
