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

// Applies `edit` to every stretch of the statement that is not inside a
// quoted literal ('...', "...") or a bracketed name ([...]), so that values
// and names are never rewritten.
template <class Edit>
QString outsideLiterals(const QString& s, Edit edit) {
    QString out;
    QString plain;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const QChar close = c == u'[' ? QChar(u']') : c;
        if (c != u'\'' && c != u'"' && c != u'[') {
            plain += c;
            ++i;
            continue;
        }
        out += edit(plain);
        plain.clear();
        int j = i + 1;
        while (j < s.size()) {
            if (s[j] == close) {
                // A doubled quote stands for one quote inside the literal.
                if (close != u']' && j + 1 < s.size() && s[j + 1] == close) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        out += s.mid(i, j + 1 - i);
        i = j + 1;
    }
    return out + edit(plain);
}

QString translatePlainText(QString s) {
    // LEFT and RIGHT are join words in SQLite; Jet's string functions get other names.
    static const RE leftFn(QStringLiteral("\\b(left|right)\\s*\\("), CI);
    s.replace(leftFn, QStringLiteral("jet_\\1("));
    // Jet reads "jc=3and xq=2" as a number followed by a keyword; SQLite
    // rejects a number glued to letters, so the two are parted by a blank.
    static const RE glued(QStringLiteral("(?<![\\w.])(\\d+(?:\\.\\d+)?)(and|or|order|group|having|not|like|between|in|is)\\b"),
                          CI | RE::UseUnicodePropertiesOption);
    s.replace(glued, QStringLiteral("\\1 \\2"));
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

const QString kName = QStringLiteral("([A-Za-z_][A-Za-z0-9_]*|\\[[^\\]]+\\])");

} // namespace

TranslatedSql translateJetSql(const QString& jet) {
    TranslatedSql out;
    QString s = stripTail(jet);

    static const RE ddl(QStringLiteral("^\\s*(create|alter)\\s+table\\b"), CI);
    if (ddl.match(s).hasMatch()) {
        out.sql = outsideLiterals(s, translateTypes);
        return out;
    }

    s = outsideLiterals(s, translatePlainText);

    // delete * from T / delete T from T / delete T.* from T  ->  delete from T
    static const RE deleteWhat(QStringLiteral("^\\s*delete\\s+(?:\\*|(?!from\\b)\\w+(?:\\.\\*)?)\\s+from\\b"), CI);
    s.replace(deleteWhat, QStringLiteral("delete from"));

    // insert into T select ...  (no column list): Jet matches the columns by name.
    static const RE insertSelect(QStringLiteral("^\\s*insert\\s+into\\s+") + kName + QStringLiteral("\\s+(select\\b.*)$"),
                                 CI | RE::DotMatchesEverythingOption);
    if (const auto m = insertSelect.match(s); m.hasMatch()) {
        out.kind = TranslatedSql::InsertSelectByName;
        out.intoTable = m.captured(1);
        s = m.captured(2);
    }

    // select top N ...  ->  select ... limit N
    static const RE top(QStringLiteral("^(\\s*select\\s+(?:distinct\\s+)?)top\\s+(\\d+)\\s+"), CI);
    const auto tm = top.match(s);
    QString limit;
    if (tm.hasMatch()) {
        limit = tm.captured(2);
        s = tm.captured(1) + s.mid(tm.capturedEnd(0));
    }

    // select <list> into T from ...
    static const RE into(QStringLiteral("^\\s*select\\s+(.+?)\\s+into\\s+") + kName + QStringLiteral("\\s+(from\\b.*)$"),
                         CI | RE::DotMatchesEverythingOption);
    if (out.kind == TranslatedSql::Plain) {
        if (const auto im = into.match(s); im.hasMatch()) {
            out.kind = TranslatedSql::SelectInto;
            out.intoTable = im.captured(2);
            s = QStringLiteral("select ") + im.captured(1) + QLatin1Char(' ') + im.captured(3);
        }
    }
    if (!limit.isEmpty())
        s += QStringLiteral(" limit ") + limit;
    out.sql = s;
    return out;
}

} // namespace orv
