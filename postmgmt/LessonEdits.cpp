#include "postmgmt/LessonEdits.h"
#include "core/MarkerNames.h"
#include "core/BlankGrids.h"
#include "core/ChangeStamp.h"
#include "core/NameForms.h"
#include "core/SchoolRoom.h"
#include "core/SchoolValues.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "timetable/TimetableWrites.h"
#include <optional>

namespace orv {

namespace {

constexpr int kAddedRowKey = 2345;

// The first row (by insertion) matching a slot query, or 0.
qint64 firstRow(JetDb& db, const QString& sql, const QVariantList& params) {
    const QVariant v = db.scalar(sql, params);
    return v.isValid() ? v.toLongLong() : 0;
}

EditOutcome changed() { return {timetableChangedText()}; }

// A lesson written while a name is read as a marker could not be told from a
// free cell: refused as every run refuses it.
std::optional<EditOutcome> markerRefusal(JetDb& db) {
    if (auto refusal = MarkerNamesRefusal(db))
        return EditOutcome{std::move(*refusal)};
    return std::nullopt;
}

// A lesson names only a listed class, and a teacher who is listed or new to
// the school (the lesson lists him): one taken out of the list while the
// timetables or assignments still name him is not listed again unasked.
std::optional<QString> unlistedRefusal(JetDb& db, const QString& cls, const QString& teacher) {
    if (!db.scalar("select 1 from bjgl where bjm=?", {cls}).isValid())
        return QStringLiteral("班级信息中没有%1，不能添加！").arg(cls);
    if (db.scalar("select 1 from jsgl where jsm=?", {teacher}).isValid())
        return std::nullopt;
    for (const char* table : {"rkqk", "rktmp", "jskb", "bjkb"})
        if (db.tableExists(QString::fromLatin1(table))
            && db.scalar(QStringLiteral("select 1 from %1 where jsm=?").arg(QLatin1String(table)), {teacher}).isValid())
            return QStringLiteral("教师信息中没有%1，不能添加！请先在教师信息中添加这位老师。").arg(teacher);
    return std::nullopt;
}

} // namespace

void EnsureFreeClassRow(JetDb& db, const QString& cls, int day, int period) {
    Transaction t(db);
    if (!firstRow(db, "select rowid from bjkb where jsm=" ORV_FREE_SLOT_SQL " and bjm=? and xq=? and jc=?", {cls, day, period}))
        db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,zt,rom) values (" ORV_FREE_SLOT_SQL ",?," ORV_BLANK_COURSE_SQL ",?,?,0,?)",
                {cls, day, period, kAddedRowKey});
    t.commit();
}

QString LockedCellText(const QString& cls, int day, int period) {
    return cls + DayName(day) + "第" + QString::number(period) + "节已被锁定，不能添加。可以按住CTRL单击解锁！！";
}

EditOutcome AddLesson(JetDb& db, const QString& cls, const QString& teacher, const QString& course, int day,
                      int period, AddAt at) {
    if (auto refused = markerRefusal(db))
        return *refused;
    if (teacher.trimmed().isEmpty() || course.trimmed().isEmpty() || teacher == SlotMarkers::kFree)
        return {QStringLiteral("请选择或输入老师和课程！"), QStringLiteral("添加"), true};
    if (const auto refusal = SchoolRoom::teacherRefusal(db, teacher))
        return {*refusal, QStringLiteral("添加"), true};
    if (const auto gone = unlistedRefusal(db, cls, teacher))
        return {*gone, QStringLiteral("添加"), true};
    if (!SchoolValues::nameFits(course))
        return {SchoolValues::longNameText(course), QStringLiteral("添加"), true};
    if (const auto marker = NameForms::markerRefusal(QStringLiteral("课程名"), course))
        return {*marker + QStringLiteral("，无法保存。"), QStringLiteral("添加"), true};
    Transaction t(db);
    // Locked since 添加 was asked (another window): the clerk's lock keeps the period free.
    if (at == AddAt::FreeCell && ClassCellLocked(db, cls, day, period))
        return {LockedCellText(cls, day, period)};
    if (CreateBlankTeacherGrid(db, teacher) == BlankGridOutcome::NoSchoolSettings)
        return {noSchoolSettingsText(), QStringLiteral("orvane"), true};
    const QVariantList slot{teacher, day, period};
    if (!firstRow(db, "select rowid from jskb where jsm=? and xq=? and jc=? order by rowid", slot))
        db.exec("insert into jskb (jsm,bjm,kcm,xq,jc,zt,rom) values (?," ORV_FREE_SLOT_SQL "," ORV_BLANK_COURSE_SQL ",?,?,0,?)",
                {teacher, day, period, kAddedRowKey});
    const Recordset own = db.query("select rowid as r,bjm,kcm from jskb where jsm=? and xq=? and jc=? order by rowid",
                                   slot);
    QString busyIn = own.text("bjm"), busyWith = own.text("kcm");
    // A teacher row freed on its own does not free the teacher while a class still has his lesson there.
    const Recordset taught = db.query("select bjm,kcm from bjkb where jsm=? and jsm<>" ORV_FREE_SLOT_SQL " and xq=? and jc=?"
                                      " order by rowid limit 1", slot);
    if (busyIn == SlotMarkers::kFree && !taught.isEmpty()) {
        busyIn = taught.text("bjm");
        busyWith = taught.text("kcm");
    }
    if (busyIn != SlotMarkers::kFree)
        return {teacher + "老师" + DayName(day) + "第" + QString::number(period) + "节，"
                    + TeacherSlotLesson(busyIn, busyWith) + "！请先调整再添加！",
                QStringLiteral("添加")};
    if (at == AddAt::BesideLesson)
        EnsureFreeClassRow(db, cls, day, period);
    const qint64 classRow = firstRow(
        db, "select rowid from bjkb where jsm=" ORV_FREE_SLOT_SQL " and bjm=? and xq=? and jc=? order by rowid", {cls, day, period});
    if (!classRow)
        return changed();
    if (db.exec("update bjkb set kcm=?,jsm=? where rowid=? and jsm=" ORV_FREE_SLOT_SQL, {course, teacher, classRow}) != 1
        || db.exec("update jskb set kcm=?,bjm=? where rowid=? and bjm=" ORV_FREE_SLOT_SQL, {course, cls, own.value("r")}) != 1)
        return changed();
    // The lesson's teacher row takes the lock of its class row (unlocked: a locked free cell takes no lesson).
    LessonTakesClassLock(db, cls, teacher, day, period);
    const QVariantList assignment{teacher, cls, course};
    if (const qint64 a = firstRow(db, "select rowid from rkqk where jsm=? and bjm=? and kcm=? order by rowid",
                                  assignment))
        db.exec("update rkqk set kss=kss+1 where rowid=?", {a});
    else
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,1)", assignment);
    t.commit();
    logo(db, teacher, cls);
    return {};
}

EditOutcome DeleteLesson(JetDb& db, const QString& teacher, const QString& cls, const QString& course, int day,
                         int period) {
    if (auto refused = markerRefusal(db))
        return *refused;
    if (!TimetableWrites::deleteLesson(db, cls, CellValues{period, day, teacher, course},
                                       TimetableWrites::DeletedLesson::Unassigned))
        return changed();
    logo(db, teacher, cls);
    return {};
}

} // namespace orv
