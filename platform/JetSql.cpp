#include "platform/JetSql.h"
#include <QRegularExpression>

namespace orv {
namespace {

using RE = QRegularExpression;
constexpr auto CI = RE::CaseInsensitiveOption;

QString stripTail(QString s) {
    s = s.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

// Jet column types inside CREATE TABLE / ALTER TABLE. Text compares ignore
// letter case as in Jet, so text columns get the NOCASE collation.
QString translateTypes(QString s) {
    static const RE counter(QStringLiteral("\\bCOUNTER\\s+CONSTRAINT\\s+\\w+\\s+PRIMARY\\s+KEY\\b"), CI);
    s.replace(counter, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    static const RE counterBare(QStringLiteral("\\bCOUNTER\\b"), CI);
    s.replace(counterBare, QStringLiteral("INTEGER"));
    static const RE shortT(QStringLiteral("\\b(short|byte|long)\\b"), CI);
    s.replace(shortT, QStringLiteral("INTEGER"));
    static const RE singleT(QStringLiteral("\\b(single|double)\\b"), CI);
    s.replace(singleT, QStringLiteral("REAL"));
    static const RE textT(QStringLiteral("\\b(text|memo)(\\s*\\(\\s*\\d+\\s*\\))?(?!\\s+COLLATE)"), CI);
    s.replace(textT, QStringLiteral("TEXT COLLATE NOCASE"));
    return s;
}

} // namespace

TranslatedSql translateJetSql(const QString& jet) {
    TranslatedSql out;
    QString s = stripTail(jet);

    static const RE ddl(QStringLiteral("^\\s*(create|alter)\\s+table\\b"), CI);
    if (ddl.match(s).hasMatch()) {
        out.sql = translateTypes(s);
        return out;
    }

    // LEFT and RIGHT are join words in SQLite; Jet's string functions get other names.
    static const RE leftFn(QStringLiteral("\\b(left|right)\\s*\\("), CI);
    s.replace(leftFn, QStringLiteral("jet_\\1("));

    static const RE deleteStar(QStringLiteral("^\\s*delete\\s+\\*\\s+from\\b"), CI);
    s.replace(deleteStar, QStringLiteral("delete from"));

    // select top N ...  ->  select ... limit N
    static const RE top(QStringLiteral("^(\\s*select\\s+(?:distinct\\s+)?)top\\s+(\\d+)\\s+"), CI);
    const auto tm = top.match(s);
    QString limit;
    if (tm.hasMatch()) {
        limit = tm.captured(2);
        s = tm.captured(1) + s.mid(tm.capturedEnd(0));
    }

    // select <list> into T from ...
    static const RE into(QStringLiteral("^\\s*select\\s+(.+?)\\s+into\\s+([A-Za-z_][A-Za-z0-9_]*|\\[[^\\]]+\\])\\s+(from\\b.*)$"),
                         CI | RE::DotMatchesEverythingOption);
    const auto im = into.match(s);
    if (im.hasMatch()) {
        out.kind = TranslatedSql::SelectInto;
        out.intoTable = im.captured(2);
        s = QStringLiteral("select ") + im.captured(1) + QLatin1Char(' ') + im.captured(3);
    }
    if (!limit.isEmpty())
        s += QStringLiteral(" limit ") + limit;
    out.sql = s;
    return out;
}

} // namespace orv
