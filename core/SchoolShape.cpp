/*
 * Reads the school's week from the first row of `xxxx`, with no fallback values when that table is
 * empty.
 */
#include "core/SchoolShape.h"

namespace orv {

std::optional<SchoolShape> SchoolShape::read(JetDb& db) {
    Recordset rs = db.query(QStringLiteral("select top 1 * from xxxx"));
    // An empty table gives nothing rather than a shape of zeros.
    if (rs.eof())
        return std::nullopt;
    SchoolShape s;
    s.xxm = rs.text(QStringLiteral("xxm"));
    s.zskts = rs.number(QStringLiteral("zskts"));
    s.swkss = rs.number(QStringLiteral("swkss"));
    s.xwkss = rs.number(QStringLiteral("xwkss"));
    s.wskss = rs.number(QStringLiteral("wskss"));
    return s;
}

} // namespace orv
