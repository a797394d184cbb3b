#include "scheduling/SlotQueries.h"

namespace orv {

bool TeacherFreeAt(JetDb& db, const QString& jsm, int xq, int jc) {
    return db.scalar(QStringLiteral("select count(*) from jskb where jsm=? and xq=? and jc=? and bjm='null'"),
                     {jsm, xq, jc}).toInt() > 0;
}

} // namespace orv
