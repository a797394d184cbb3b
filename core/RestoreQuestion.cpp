/*
 * Builds the question shown before a backup replaces the open file: the caller's lead line, a
 * warning when the backup names another school, and the clerk's marks the restore would lose.
 * lostMarks reads ClerkMarks from both files and keeps the differences flagged as lost. It gives
 * nothing when the backup is not one of the program's databases or either read fails, so the
 * question then leaves that part out.
 */
#include "core/RestoreQuestion.h"
#include "core/ClerkMarks.h"
#include "core/DatabaseFile.h"
#include "platform/JetDb.h"
#include <QStringList>

namespace orv {

namespace {
constexpr int kNamedMarks = 20; // more are counted, so the question stays readable

// The marks `open` holds that `backup` does not; none when either cannot be read.
QStringList lostMarks(const QString& openFile, const QString& backupFile) {
    if (!NotOurDatabase(backupFile).isEmpty())
        return {};
    QStringList lost;
    try {
        JetDb open(openFile);
        const ClerkMarks before = ClerkMarks::read(open);
        ClerkMarks after;
        {
            JetDb backup(backupFile);
            after = ClerkMarks::read(backup);
        }
        // The backup is closed on the success path and on the failure path alike, before the
        // restore copies it.
        JetDb::close(backupFile); // the restore copies the file next
        for (const ClerkMarks::Difference& d : before.changesTo(after))
            if (d.lost)
                lost << d.name;
    } catch (const DbError&) {
        JetDb::close(backupFile);
        return {};
    }
    return lost;
}
} // namespace

QString RestoreQuestion(const QString& openFile, const QString& backupFile, const QString& lead) {
    QStringList parts{lead};
    const QString openSchool = SchoolNameIn(openFile);
    const QString backupSchool = SchoolNameIn(backupFile);
    // No warning when the backup names no school; an open file with no school name is written as
    // 学校 in the text.
    if (!backupSchool.isEmpty() && backupSchool != openSchool)
        parts << QStringLiteral("这个备份是“%1”的，不是现在打开的“%2”：恢复后“%2”的全部数据换成“%1”的。")
                     .arg(backupSchool, openSchool.isEmpty() ? QStringLiteral("学校") : openSchool);
    const QStringList lost = lostMarks(openFile, backupFile);
    if (!lost.isEmpty()) {
        // With 25 lost marks, the first 20 are listed and one more line counts the other 5.
        QStringList named = lost.mid(0, kNamedMarks);
        if (lost.size() > kNamedMarks)
            named << QStringLiteral("……另有%1项").arg(lost.size() - kNamedMarks);
        parts << QStringLiteral("恢复后下边%1项不再保留：\n").arg(lost.size()) + named.join(u'\n');
    }
    return parts.join(u'\n');
}

} // namespace orv
