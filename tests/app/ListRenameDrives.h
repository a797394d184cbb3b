#pragma once
// The clerk's hands for a rename in the list editors.
#include "tests/app/WritePathDrives.h"
#include "tests/support/NameUses.h"

namespace orv::test {

enum class ListedKind { Class, Teacher, Course };

inline QStringList columnsOf(ListedKind kind) {
    return kind == ListedKind::Class ? classColumns() : kind == ListedKind::Teacher ? teacherColumns() : courseColumns();
}

// The list editor of a kind, its current row the one naming `name` (a
// course: its row of the grade), its name box typed with `to`, then 修改.
inline BoundListEditor* renameInList(ListedKind kind, const QString& name, const QString& grade, const QString& to) {
    if (kind == ListedKind::Course) {
        JetDb db = Session::db();
        const QString id = db.scalar("select Id from kcgl where njm=? and kcm=?", {grade, name}).toString();
        BoundListEditor* w = listEditorAt("frmkcgl", "id", id);
        w->findChild<QComboBox*>("Combo2")->setCurrentText(to);
        press(w, "Command3");
        return w;
    }
    const bool cls = kind == ListedKind::Class;
    BoundListEditor* w = listEditorAt(cls ? "frmbjgl" : "frmjsgl", cls ? "bjm" : "jsm", name);
    w->findChild<QLineEdit*>("Text1")->setText(to);
    press(w, "Command3");
    return w;
}

// 修改 from `from` to `to` and back, each closed by 关闭; the tables still
// naming the name left after each step (with a `grade`, in its classes).
inline QStringList renameThereAndBack(JetDb& db, ListedKind kind, const QString& from, const QString& to,
                                      const QString& grade = {}) {
    QStringList left;
    for (const auto& [a, b] : {std::pair{from, to}, std::pair{to, from}}) {
        press(renameInList(kind, a, grade, b), "Command1");
        left << nameUses(db, columnsOf(kind), a, grade);
    }
    return left;
}

} // namespace orv::test
