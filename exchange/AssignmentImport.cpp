/*
 * Imports teaching assignments from a workbook into `rkqk` and rebuilds the teacher, class and
 * course lists from them. ImportAssignments loads and parses one of two sheets and merges repeated
 * rows. It then passes ImportedTimetable::question a callback that runs writeAssignments without
 * progress, and asks the user when the answer is not empty. The real write in writeAssignments
 * runs in one transaction: read the held assignments, check beforeReplace, rewrite `rkqk`, rebuild
 * the lists, call afterReplace, then commit.
 */
#include "exchange/AssignmentImport.h"
#include "core/AssignmentLessons.h"
#include "core/ErrorReport.h"
#include "core/Schema.h"
#include "core/TextRoutines.h"
#include "exchange/GradeCourses.h"
#include "exchange/ImportMessages.h"
#include "exchange/ImportedTimetable.h"
#include "exchange/KeptNameList.h"
#include "platform/AnsweringWork.h"
#include "platform/DbError.h"
#include "platform/JetDb.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "scheduling/NewRuleBreaks.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace orv {

// Dedups by textKey but returns the text of each name's first occurrence, in row order.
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

// Returns the `bjgl` result of rebuildKeptNameList; the `jsgl` result is not used.
QStringList rebuildTeachersAndClasses(JetDb& db, const QStringList& teachers, const QStringList& classes,
                                      const ExportProgress& view) {
    view.showStatus(QStringLiteral("正在导入教师信息……"));
    rebuildKeptNameList(db, QStringLiteral("jsgl"), QStringLiteral("jsm"), {QStringLiteral("xb"), QStringLiteral("riqi")},
                        teachers, view);
    view.showStatus(QStringLiteral("正在导入班级信息……"));
    return rebuildKeptNameList(db, QStringLiteral("bjgl"), QStringLiteral("bjm"),
                               {QStringLiteral("bzr"), QStringLiteral("riqi")}, classes, view);
}

// The predicate handed to withListedTeachers is true for teachers absent from the previous
// assignments.
QStringList teachersKept(JetDb& db, const ImportRows& before, const ImportRows& rows) {
    QSet<QString> assigned;
    for (const ImportRow& a : before)
        assigned.insert(textKey(a.jsm));
    return withListedTeachers(db, distinctInOrder(rows, &ImportRow::jsm),
                              [&](const QString& t) { return !assigned.contains(textKey(t)); });
}

void RebuildMasterLists(JetDb& db, const ImportRows& before, const ImportRows& rows, const ExportProgress& view) {
    // Teachers and classes come first because writeGradeCourses takes the class list they return.
    const QStringList classes = rebuildTeachersAndClasses(db, teachersKept(db, before, rows),
                                                          distinctInOrder(rows, &ImportRow::bjm), view);
    view.showStatus(QStringLiteral("正在导入课程信息……"));
    writeGradeCourses(db, before, rows, classes, GradeCourseSource::FirstClass);
    view.showStatus(QStringLiteral("课程信息导入成功……"));
    view.showBar(false);
}

void writeAssignmentTable(JetDb& db, const ImportRows& rows, AssignmentOrder order, const ExportProgress& view) {
    std::vector<std::pair<qint64, const ImportRow*>> kept;
    std::vector<const ImportRow*> added;
    qint64 lastId = 0;
    // In Held order, a row matching a held (`bjm`, `jsm`, `kcm`) keeps its old Id, and every other
    // row gets an Id after the current maximum. Erasing each matched key lets a repeat of that key
    // count as new.
    if (order == AssignmentOrder::Held) {
        QHash<QString, qint64> held = heldIds(db, QStringLiteral("rkqk"), QStringLiteral("bjm,jsm,kcm"));
        // Read before recreateTable empties the table, which would lose the maximum.
        if (db.tableExists(QStringLiteral("rkqk")))
            lastId = db.scalar(QStringLiteral("select max(Id) from rkqk")).toLongLong();
        for (const ImportRow& a : rows) {
            const auto it = held.find(heldKey({a.bjm, a.jsm, a.kcm}));
            if (it == held.end()) {
                added.push_back(&a);
            } else {
                kept.push_back({*it, &a});
                held.erase(it);
            }
        }
        // Kept rows are written in old Id order, then new rows in sheet order.
        std::sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    } else {
        for (const ImportRow& a : rows)
            added.push_back(&a);
    }
    Schema::recreateTable(db, QStringLiteral("rkqk"));
    // The range is 1 to n+1, while i runs from 1 to n.
    view.setBarRange(1, int(rows.size()) + 1);
    int i = 1;
    const QString insert = QStringLiteral("insert into rkqk (Id,jsm,bjm,kcm,kss) values (?,?,?,?,?)");
    for (const auto& [id, a] : kept) {
        view.setBarValue(i++);
        db.exec(insert, {id, a->jsm, a->bjm, a->kcm, a->kss});
    }
    for (const ImportRow* a : added) {
        view.setBarValue(i++);
        // Sheet order binds a typed null qint64 as the Id of every row.
        const QVariant id = order == AssignmentOrder::Held ? QVariant(++lastId) : QVariant(QMetaType::fromType<qint64>());
        db.exec(insert, {id, a->jsm, a->bjm, a->kcm, a->kss});
    }
}

void writeAssignments(JetDb& db, const ImportRows& rows, AssignmentOrder order, const ExportProgress& view) {
    Transaction tx(db);
    view.showBar(true);
    view.showStatus(QStringLiteral("正在导入任课信息……"));
    // Read inside the transaction and before the rewrite, since the refusal check and
    // RebuildMasterLists both compare old with new. A refusal throws before commit.
    const ImportRows before = heldAssignments(db);
    if (const auto refusal = ImportedTimetable::beforeReplace(db, before, rows))
        throw DbError(*refusal);
    writeAssignmentTable(db, rows, order, view);
    RebuildMasterLists(db, before, rows, view);
    ImportedTimetable::afterReplace(db);
    tx.commit();
}

QSet<QString> sharedPairsAsHeld(const ImportRows& before, const ImportRows& after) {
    const auto teachersOfPairs = [](const ImportRows& rows) {
        QHash<QString, QStringList> out;
        for (const ImportRow& a : rows)
            out[heldKey({a.bjm, a.kcm})] << heldKey({a.jsm, a.kss});
        for (QStringList& teachers : out)
            teachers.sort();
        return out;
    };
    const QHash<QString, QStringList> held = teachersOfPairs(before), now = teachersOfPairs(after);
    QSet<QString> out;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (it->size() > 1 && held.value(it.key()) == *it)
            out.insert(it.key());
    return out;
}

namespace {

// Rows of the sheet naming one teacher, class and course (as the database
// compares names) made one, the first, holding their lessons together, as
// the file keeps one assignment of each; each merge as the clerk reads it.
QStringList mergeRepeatedRows(ImportRows& rows) {
    // Maps each key to its index in `merged`; `counts` holds the `kss` parts of merged rows only.
    QHash<QString, size_t> first;
    QHash<size_t, QStringList> counts;
    ImportRows merged;
    for (const ImportRow& a : rows) {
        const QString key = heldKey({a.jsm, a.bjm, a.kcm});
        const auto it = first.constFind(key);
        if (it == first.cend()) {
            first.insert(key, merged.size());
            merged.push_back(a);
            continue;
        }
        ImportRow& kept = merged[*it];
        QStringList& told = counts[*it];
        // The first repeat seeds the parts with the kept row's own `kss`. Example: 2 then 3 gives
        // "2+3 → 5".
        if (told.isEmpty())
            told << QString::number(kept.kss);
        told << QString::number(a.kss);
        kept.kss += a.kss;
    }
    QStringList lines;
    for (size_t i = 0; i < merged.size(); ++i)
        if (counts.contains(i))
            lines << QStringLiteral("%1%2（%3）%4节 → %5节")
                         .arg(merged[i].bjm, merged[i].kcm, merged[i].jsm, counts.value(i).join(u'+'),
                              QString::number(merged[i].kss));
    rows = std::move(merged);
    return lines;
}

} // namespace

bool ImportAssignments(JetDb& db, const QString& workbookPath, AssignmentLayout layout, const ExportProgress& view) {
    view.showHint(false);
    const bool list = layout == AssignmentLayout::List;
    std::variant<ImportRows, ImportFailure> parsed;
    try {
        // Read on a thread of its own: the window answers meanwhile.
        Workbook book = whileAnswering([&] { return Workbook::load(workbookPath); });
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
    ImportRows& rows = std::get<ImportRows>(parsed);
    // Merged before the question, so repeated rows are judged as one assignment.
    const QStringList merged = mergeRepeatedRows(rows);
    const AssignmentOrder order = list ? AssignmentOrder::Sheet : AssignmentOrder::Held;
    std::optional<NewRuleBreaks> ruleBreaks;
    try {
        // An empty text means no prompt is shown.
        const QString changes = ImportedTimetable::question(db, rows, [&] { writeAssignments(db, rows, order, {}); });
        if (!changes.isEmpty() && !Prompt::question(changes, PromptIcon::Question, QStringLiteral("orvane")))
            return false;
        // Constructed after the prompt and before the real write; textSince is read once the
        // import has finished.
        ruleBreaks.emplace(db);
        writeAssignments(db, rows, order, view);
    } catch (const DbError& e) {
        showImportFailure({e.message() + QStringLiteral("\n没有导入任何数据。")});
        return false;
    }
    int lessons = 0;
    for (const ImportRow& a : rows)
        lessons += a.kss;
    // ruleBreaks is always engaged here, since every path reaching this line ran emplace.
    showImportSuccess(int(distinctInOrder(rows, &ImportRow::bjm).size()), int(rows.size()), lessons,
                      ImportedTimetable::lessonsWaiting(db),
                      ruleBreaks->textSince(db) + (merged.isEmpty() ? QString() : QStringLiteral("\n") + AssignmentLessons::mergedText(merged)));
    return true;
}

} // namespace orv
