#include "app/editors/SchoolSettings.h"
#include "core/SchoolShape.h"
#include "core/WeekReshape.h"
#include <cmath>

namespace orv {

double NumericValue(const QString& text) {
    QString digits;
    bool point = false;
    bool exponent = false;
    bool exponentSign = false; // a sign may follow the exponent letter only
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c >= u'0' && c <= u'9') {
            digits += c;
            exponentSign = false;
        } else if (c == u'.' && !point && !exponent) {
            digits += c;
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && !exponent && !digits.isEmpty()) {
            digits += u'e';
            exponent = true;
            exponentSign = true;
        } else if ((c == u'+' || c == u'-') && exponentSign) {
            digits += c;
            exponentSign = false;
        } else {
            break;
        }
    }
    // An exponent letter without digits after it counts for nothing.
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != u'.')
        digits.chop(1);
    // Only digits, a point and an exponent are left: a failed conversion is an
    // empty text (0) or an exponent out of range (infinity or 0), which toDouble gives.
    return digits.toDouble();
}

int WholeCount(const QString& text) {
    const double v = NumericValue(text);
    if (!(v < 32767.0))
        return 32767;
    return int(std::nearbyint(v));
}

int WeekLessonsOrZero(JetDb& db) {
    const auto shape = SchoolShape::read(db);
    return shape ? qint16(shape->lessonsPerWeek()) : 0;
}

void SaveSchoolSettings(JetDb& db, const QString& name, int zskts, int swkss, int xwkss, int wskss) {
    const QVariant xxm = name.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(name);
    Transaction t(db);
    WeekReshape(SchoolShape::read(db), SchoolShape{name, zskts, swkss, xwkss, wskss}).apply(db);
    const int changed = db.exec(QStringLiteral("update xxxx set xxm=?,zskts=?,swkss=?,xwkss=?,wskss=? "
                                               "where rowid=(select min(rowid) from xxxx)"),
                                {xxm, zskts, swkss, xwkss, wskss});
    if (changed == 0)
        db.exec(QStringLiteral("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values (?,?,?,?,?)"),
                {xxm, zskts, swkss, xwkss, wskss});
    t.commit();
}

} // namespace orv
