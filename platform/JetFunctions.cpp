#include "platform/JetFunctions.h"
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

// val(): the leading number of a text, 0 when there is none.
void fnVal(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_int(ctx, 0);
    const QString s = argText(argv[0]).trimmed();
    int end = 0;
    if (end < s.size() && (s[end] == u'-' || s[end] == u'+')) ++end;
    while (end < s.size() && (s[end].isDigit() || s[end] == u'.')) ++end;
    bool ok = false;
    const double d = s.left(end).toDouble(&ok);
    if (!ok) return sqlite3_result_int(ctx, 0);
    if (d == std::floor(d)) return sqlite3_result_int64(ctx, sqlite3_int64(d));
    sqlite3_result_double(ctx, d);
}

void fnInt(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, sqlite3_int64(std::floor(sqlite3_value_double(argv[0]))));
}

void fnCstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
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

} // namespace

void registerJetFunctions(sqlite3* db) {
    struct Fn { const char* name; int args; void (*fn)(sqlite3_context*, int, sqlite3_value**); };
    static const Fn fns[] = {
        {"mid", 2, fnMid}, {"mid", 3, fnMid}, {"jet_left", 2, fnLeft}, {"jet_right", 2, fnRight},
        {"len", 1, fnLen}, {"val", 1, fnVal}, {"int", 1, fnInt}, {"cstr", 1, fnCstr},
        {"ucase", 1, fnUcase}, {"lcase", 1, fnLcase},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, f.fn, nullptr, nullptr, nullptr);
}

} // namespace orv
