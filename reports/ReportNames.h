#pragma once
#include "platform/JetDb.h"
#include <QDate>
#include <QStringList>

namespace orv {

// A report window lists and shows classes (`bjm`) or teachers (`jsm`).
enum class NameKind { Class, Teacher };

namespace ReportNames {
inline const QString kAllGrades = QStringLiteral("所有年级");
inline const QString kChangedToday = QStringLiteral("今日改动");
inline const QString kTickAll = QStringLiteral("全部选择");

// The navigation list: every distinct class (teacher) of the teaching
// assignments, in name order (NameOrder.h).
QStringList NavigationNames(JetDb& db, NameKind kind);

// The grade box: "所有年级", "今日改动", then the grades of the classes of
// `bjgl`, each once, in the name order of the classes.
QStringList GradeEntries(JetDb& db);

// The first eight digits of every change stamp written on `day`.
QString ChangeStampPrefix(const QDate& day);

// The names the grade box's entry selects, in name order: "所有年级" every name of
// the assignments; "今日改动" the classes of `bjgl` (teachers of `jsgl`)
// whose stamp was written on `today`; a grade the classes whose name begins
// with it (the teachers who teach at least one of them).
QStringList FilteredNames(JetDb& db, NameKind kind, const QString& filter, const QDate& today);
} // namespace ReportNames

} // namespace orv
