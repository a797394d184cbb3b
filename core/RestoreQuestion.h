#pragma once
#include <QString>

namespace orv {

// The question asked before a copy `backupFile` replaces the open database
// file `openFile`: `lead` ("是否真的恢复备份文件…？"), then the school the
// copy holds where it is not the open one, then the clerk's marks the open
// file holds and the copy does not (named as ClerkMarks names them, the first
// ones of a long list with the count of the rest).
QString RestoreQuestion(const QString& openFile, const QString& backupFile, const QString& lead);

} // namespace orv
