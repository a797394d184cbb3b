#include "platform/JetFunctions.h"
#include "platform/TextCompare.h"
#include <QList>
#include <QString>
#include <cmath>
#include <sqlite3.h>

namespace orv {
namespace {

QString argText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// mid(s, start[, length]) with a 1-based start, as Jet counts.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    const int start = std::max(1, sqlite3_value_int(argv[1]));
    const int len = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
    resultText(ctx, s.mid(start - 1, len));
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
}

void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

// val(): the longest number at the start of a text, blanks skipped as Jet
// skips them ("1.2.3" gives 1.2, " 1 2x" gives 12); 0 when there is none.
void fnVal(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_int(ctx, 0);
    QString s = argText(argv[0]);
    s.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    int end = 0;
    auto digits = [&] {
        const int from = end;
        while (end < s.size() && s[end] >= u'0' && s[end] <= u'9') ++end;
        return end > from;
    };
    if (end < s.size() && (s[end] == u'-' || s[end] == u'+')) ++end;
    bool any = digits();
    bool whole = true;
    if (end < s.size() && s[end] == u'.') {
        ++end;
        whole = false;
        any = digits() || any;
    }
    if (!any) return sqlite3_result_int(ctx, 0);
    if (end < s.size() && (s[end] == u'e' || s[end] == u'E' || s[end] == u'd' || s[end] == u'D')) {
        const int mark = end++;
        if (end < s.size() && (s[end] == u'-' || s[end] == u'+')) ++end;
        if (digits())
            whole = false;
        else
            end = mark;
    }
    QString number = s.left(end);
    number.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    if (whole) {
        const qint64 n = number.toLongLong(&ok);
        if (ok) return sqlite3_result_int64(ctx, n);
    }
    const double d = number.toDouble(&ok);
    if (!ok) return sqlite3_result_int(ctx, 0);
    sqlite3_result_double(ctx, d);
}

// The largest whole number not above d: an integer where one holds it, else
// the real number itself (beyond 2^63 every real is whole); no number is null.
void resultFloor(sqlite3_context* ctx, double d) {
    if (std::isnan(d))
        return sqlite3_result_null(ctx);
    const double f = std::floor(d);
    if (f >= -0x1p63 && f < 0x1p63)
        return sqlite3_result_int64(ctx, sqlite3_int64(f));
    sqlite3_result_double(ctx, f);
}

// int(): the largest whole number not above the value; a text that is no
// number is refused, as Jet refuses it.
void fnInt(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT: return resultFloor(ctx, sqlite3_value_double(argv[0]));
    default: break;
    }
    bool ok = false;
    const double d = argText(argv[0]).trimmed().toDouble(&ok);
    if (!ok) {
        const QByteArray msg = QStringLiteral("类型不匹配：int('%1')").arg(argText(argv[0])).toUtf8();
        return sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    }
    resultFloor(ctx, d);
}

// cstr(): a number as Jet writes it (3.0 gives "3", 0.5 gives "0.5").
void fnCstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(argv[0]);
        return resultText(ctx, QString::number(d, 'g', 15).toUpper());
    }
    resultText(ctx, argText(argv[0]));
}

void fnUcase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLcase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// X LIKE Y [ESCAPE Z] arrives as like(Y, X[, Z]); letter case is folded as
// the NOCASE collation folds it, so LIKE and = agree on "the same text".
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    std::optional<char32_t> escape;
    if (argc > 2) {
        const QList<uint> e = argText(argv[2]).toUcs4();
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e.front();
    }
    sqlite3_result_int(ctx, likeMatch(argText(argv[1]), argText(argv[0]), escape) ? 1 : 0);
}

int caseFoldCollation(void*, int aBytes, const void* a, int bBytes, const void* b) {
    return compareTextUtf8(static_cast<const char*>(a), aBytes, static_cast<const char*>(b), bBytes);
}

} // namespace

void registerJetFunctions(sqlite3* db) {
    // Text columns are declared NOCASE; it now folds every letter, not only ASCII.
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, caseFoldCollation, nullptr);
    struct Fn { const char* name; int args; void (*fn)(sqlite3_context*, int, sqlite3_value**); };
    static const Fn fns[] = {
        {"mid", 2, fnMid}, {"mid", 3, fnMid}, {"jet_left", 2, fnLeft}, {"jet_right", 2, fnRight},
        {"len", 1, fnLen}, {"val", 1, fnVal}, {"int", 1, fnInt}, {"cstr", 1, fnCstr},
        {"ucase", 1, fnUcase}, {"lcase", 1, fnLcase}, {"like", 2, fnLike}, {"like", 3, fnLike},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, f.fn, nullptr, nullptr, nullptr);
}

} // namespace orv
