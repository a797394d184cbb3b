#pragma once
#include "core/NameForms.h"
#include "netclient/FrmCnn.h"
#include "platform/Characters.h"
#include "platform/JetDb.h"
#include "platform/Recordset.h"
#include <QStringList>

namespace orv::tools {

// The teacher a tool logs the network client in as: the first, by name,
// whose name the connect dialog takes. A school whose every name is too long
// for it (long English names) has its first teacher renamed, in the tool's
// own copy of the school, to his initial and surname ("A. Blackwood"), or
// the start of his name that the dialog takes. Empty for a school with no
// assignments.
inline QString clientTeacher(JetDb& db) {
    QStringList teachers;
    const Recordset rs = db.query(QStringLiteral("select distinct jsm from rkqk order by jsm"));
    for (const QVariantList& row : rs.rows())
        teachers << row.value(0).toString();
    for (const QString& teacher : teachers)
        if (NameRefusal(teacher).isEmpty())
            return teacher;
    if (teachers.isEmpty())
        return {};
    const QString first = teachers.first();
    const QStringList words = first.split(u' ', Qt::SkipEmptyParts);
    QString shorter = words.size() > 1 ? firstCharacters(words.first(), 1) + QStringLiteral(". ") + words.last() : first;
    while (!NameRefusal(shorter).isEmpty() && characterCount(shorter) > 1)
        shorter = withoutLastCharacter(shorter);
    if (!NameRefusal(shorter).isEmpty() || NameForms::renameTeacher(db, first, shorter))
        return first;
    // The teachers' list keeps its own row.
    db.exec(QStringLiteral("update jsgl set jsm=? where jsm=?"), {shorter, first});
    return shorter;
}

} // namespace orv::tools
