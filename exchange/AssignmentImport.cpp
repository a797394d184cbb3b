#include "exchange/AssignmentImport.h"
#include "core/ErrorReport.h"
#include "core/GradeList.h"
#include "core/Schema.h"
#include "core/TextRoutines.h"
#include "exchange/ImportMessages.h"
#include "platform/DbError.h"
#include "platform/JetDb.h"
#include "platform/NameOrder.h"
#include "platform/TextCompare.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace orv {

namespace {

// A list of names (`jsgl`, `bjgl`) and the columns of its rows that no
// exchange sheet carries.
struct NameList {
    QString table, name, kept;
};

// The imported names in the order `old` holds them; a new name goes right
// after the name that the school's name order puts just before it (first
// when none), so a list in school order stays so.
QStringList keptOrder(const QStringList& old, const QStringList& imported) {
    QHash<QString, QString> spelling; // textKey -> the imported name
    for (const QString& c : imported)
        spelling.insert(textKey(c), c);
    QStringList out;
    for (const QString& c : old)
        if (const QString key = textKey(c); spelling.contains(key))
            out << spelling.take(key);
    QStringList added = spelling.values();
    std::sort(added.begin(), added.end(), [](const QString& a, const QString& b) { return compareNames(a, b) < 0; });
    for (const QString& c : added) {
        qsizetype at = 0;
        for (qsizetype i = 0; i < out.size(); ++i)
            if (compareNames(out[i], c) < 0 && (at == 0 || compareNames(out[i], out[at - 1]) > 0))
                at = i + 1;
        out.insert(at, c);
    }
    return out;
}

// Writes the list afresh with these names, keeping the order and the other
// columns of the rows whose names stay. Returns the names in the order written.
QStringList replaceNames(JetDb& db, const NameList& list, const QStringList& names, const ExportProgress& view) {
    QStringList old;
    QHash<QString, QVariantList> kept; // textKey -> the other columns of its first row
    if (db.tableExists(list.table)) {
        const Recordset rows = db.query(QStringLiteral("select %1,%2 from %3 where %1 is not null order by Id")
                                            .arg(list.name, list.kept, list.table));
        for (const QVariantList& r : rows.rows())
            if (const QString key = textKey(r[0].toString()); !kept.contains(key)) {
                old << r[0].toString();
                kept.insert(key, r.mid(1));
            }
    }
    const QStringList order = keptOrder(old, names);
    const int keptColumns = int(list.kept.count(u',')) + 1;
    Schema::recreateTable(db, list.table);
    view.setBarRange(0, int(order.size()));
    const QString sql = QStringLiteral("insert into %1 (%2,%3) values (?%4)")
                            .arg(list.table, list.name, list.kept, QStringLiteral(",?").repeated(keptColumns));
    for (int i = 0; i < order.size(); ++i) {
        view.setBarValue(i);
        QVariantList values = kept.value(textKey(order[i]), QVariantList(keptColumns));
        values.prepend(order[i]);
        db.exec(sql, values);
    }
    return order;
}

} // namespace

QStringList distinctInOrder(const ImportRows& rows, QString ImportRow::*field) {
    QStringList out;
    QSet<QString> seen; // the same name as the database compares names
    for (const ImportRow& a : rows)
        if (!seen.contains(textKey(a.*field))) {
            seen.insert(textKey(a.*field));
            out << a.*field;
        }
    return out;
}

QStringList rebuildTeachersAndClasses(JetDb& db, const QStringList& teachers, const QStringList& classes,
                                      const ExportProgress& view) {
    view.showStatus(QStringLiteral("正在导入教师信息……"));
    replaceNames(db, {QStringLiteral("jsgl"), QStringLiteral("jsm"), QStringLiteral("xb,riqi")}, teachers, view);
    view.showStatus(QStringLiteral("正在导入班级信息……"));
    return replaceNames(db, {QStringLiteral("bjgl"), QStringLiteral("bjm"), QStringLiteral("bzr,riqi")}, classes, view);
}

void RebuildMasterLists(JetDb& db, const ImportRows& rows, const ExportProgress& view) {
    const QStringList classes = rebuildTeachersAndClasses(db, distinctInOrder(rows, &ImportRow::jsm),
                                                          distinctInOrder(rows, &ImportRow::bjm), view);

    Schema::recreateTable(db, QStringLiteral("kcgl"));
    const QStringList grades = DistinctGrades(classes);
    view.setBarRange(0, int(grades.size()));
    view.showStatus(QStringLiteral("正在导入课程信息……"));
    // One pass each: a grade's first class, and the rows of every class.
    QHash<QString, QString> firstClass;
    for (const QString& c : classes) {
        const QString g = GradeOfClass(c);
        if (!firstClass.contains(g))
            firstClass.insert(g, c);
    }
    QHash<QString, std::vector<const ImportRow*>> rowsOfClass; // by textKey
    for (const ImportRow& a : rows)
        rowsOfClass[textKey(a.bjm)].push_back(&a);
    for (int g = 0; g < grades.size(); ++g) {
        for (const ImportRow* a : rowsOfClass.value(textKey(firstClass.value(grades[g])))) {
            view.setBarValue(g);
            db.exec(QStringLiteral("insert into kcgl (njm,kcm,kss) values (?,?,?)"), {grades[g], a->kcm, a->kss});
        }
    }
    view.showStatus(QStringLiteral("课程信息导入成功……"));
    view.showBar(false);
}

void writeAssignments(JetDb& db, const ImportRows& rows, const ExportProgress& view) {
    Transaction tx(db);
    view.showBar(true);
    view.showStatus(QStringLiteral("正在导入任课信息……"));
    Schema::recreateTable(db, QStringLiteral("rkqk"));
    view.setBarRange(1, int(rows.size()) + 1);
    int i = 1;
    for (const ImportRow& a : rows) {
        view.setBarValue(i++);
        db.exec(QStringLiteral("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)"), {a.jsm, a.bjm, a.kcm, a.kss});
    }
    RebuildMasterLists(db, rows, view);
    tx.commit();
}

bool ImportAssignments(JetDb& db, const QString& workbookPath, AssignmentLayout layout, const ExportProgress& view) {
    view.showHint(false);
    const bool list = layout == AssignmentLayout::List;
    std::variant<ImportRows, ImportFailure> parsed;
    try {
        Workbook book = Workbook::load(workbookPath);
        const Worksheet& sheet = book.sheet(list ? QStringLiteral("输入方法二") : QStringLiteral("输入方法一"));
        parsed = list ? parseAssignmentList(sheet, view) : parseAssignmentMatrix(sheet, view);
    } catch (const WorkbookError& e) {
        reportWorkbookError(e);
        return false;
    }
    if (const ImportFailure* f = std::get_if<ImportFailure>(&parsed)) {
        showImportFailure(*f);
        return false;
    }
    try {
        writeAssignments(db, std::get<ImportRows>(parsed), view);
    } catch (const DbError& e) {
        showImportFailure({e.message() + QStringLiteral("\n没有导入任何数据。")});
        return false;
    }
    const ImportRows& rows = std::get<ImportRows>(parsed);
    int lessons = 0;
    for (const ImportRow& a : rows)
        lessons += a.kss;
    showImportSuccess(int(distinctInOrder(rows, &ImportRow::bjm).size()), int(rows.size()), lessons);
    return true;
}

} // namespace orv
