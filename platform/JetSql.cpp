#include "platform/JetSql.h"
#include <QStringList>
#include <vector>

namespace orv {
namespace {

// The statement is cut once into tokens, and every rewrite works on them, so
// quoted values, bracketed names and nesting are never mistaken for words.
struct Token {
    enum Type { Space, Comment, Literal, Name, Word, Number, Param, Punct };
    Type type;
    QString text;
    bool removed = false;
    QString before; // text written in front of the token
    QString after;  // text written behind it
    int depth = 0;  // parentheses around it ('(' and ')' count as outside)

    bool is(const char* word) const {
        return type == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(const char* p) const { return type == Punct && text == QLatin1String(p); }
    bool significant() const { return type != Space && type != Comment && !removed; }
};

using Tokens = std::vector<Token>;

bool wordStart(QChar c) { return c.isLetter() || c == u'_' || (c.unicode() > 127 && !c.isSpace()); }
bool wordChar(QChar c) { return wordStart(c) || c.isDigit(); }

Tokens tokenize(const QString& s) {
    Tokens out;
    int i = 0;
    const int n = int(s.size());
    auto add = [&](Token::Type type, int from, int to) { out.push_back({type, s.mid(from, to - from), false, {}, {}, 0}); };
    while (i < n) {
        const QChar c = s[i];
        int j = i + 1;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace()) ++j;
            add(Token::Space, i, j);
        } else if (c == u'-' && j < n && s[j] == u'-') {
            while (j < n && s[j] != u'\n') ++j;
            add(Token::Comment, i, j);
        } else if (c == u'/' && j < n && s[j] == u'*') {
            const int end = int(s.indexOf(QStringLiteral("*/"), j + 1));
            j = end < 0 ? n : end + 2;
            add(Token::Comment, i, j);
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            while (j < n) {
                if (s[j] == close) {
                    // A doubled quote stands for one quote inside.
                    if (close != u']' && j + 1 < n && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            add(c == u'\'' ? Token::Literal : Token::Name, i, j);
        } else if (c.isDigit() || (c == u'.' && j < n && s[j].isDigit())) {
            while (j < n && s[j].isDigit()) ++j;
            if (j + 1 < n && s[j] == u'.' && s[j + 1].isDigit())
                for (++j; j < n && s[j].isDigit();) ++j;
            if (j + 1 < n && (s[j] == u'e' || s[j] == u'E')) {
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
                if (k < n && s[k].isDigit()) {
                    while (k < n && s[k].isDigit()) ++k;
                    if (k >= n || !wordChar(s[k]))
                        j = k;
                }
            }
            add(Token::Number, i, j);
        } else if (wordStart(c)) {
            while (j < n && wordChar(s[j])) ++j;
            add(Token::Word, i, j);
        } else if (c == u'?') {
            add(Token::Param, i, j);
        } else {
            static const QStringList pairs = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                              QStringLiteral("!="), QStringLiteral("||"), QStringLiteral("==")};
            if (j < n && pairs.contains(s.mid(i, 2)))
                ++j;
            add(Token::Punct, i, j);
        }
        i = j;
    }
    int depth = 0;
    for (Token& t : out) {
        if (t.isPunct(")"))
            depth = std::max(0, depth - 1);
        t.depth = depth;
        if (t.isPunct("("))
            ++depth;
    }
    return out;
}

QString join(const Tokens& ts, size_t from = 0) {
    QString out;
    for (size_t i = from; i < ts.size(); ++i) {
        const Token& t = ts[i];
        out += t.before;
        if (!t.removed)
            out += t.text;
        out += t.after;
        // Jet reads "jc=3and" as a number and a keyword; SQLite wants them apart.
        if (!t.removed && t.type == Token::Number && i + 1 < ts.size() && ts[i + 1].type == Token::Word)
            out += QLatin1Char(' ');
    }
    return out;
}

// The next significant token at or after i (ts.size() when none).
size_t next(const Tokens& ts, size_t i) {
    while (i < ts.size() && !ts[i].significant())
        ++i;
    return i;
}
size_t previous(const Tokens& ts, size_t i) {
    while (i > 0) {
        --i;
        if (ts[i].significant())
            return i;
    }
    return ts.size();
}

// Removes tokens [from, to) and the blanks that follow them.
void remove(Tokens& ts, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        ts[i].removed = true;
    for (size_t i = to; i < ts.size() && ts[i].type == Token::Space; ++i)
        ts[i].removed = true;
}

bool isName(const Token& t) { return t.type == Token::Word || t.type == Token::Name; }

// Jet column types inside CREATE TABLE / ALTER TABLE. Text compares ignore
// letter case as in Jet, so text columns get the NOCASE collation.
void translateTypes(Tokens& ts) {
    for (size_t i = 0; i < ts.size(); ++i) {
        Token& t = ts[i];
        if (t.type != Token::Word)
            continue;
        if (t.is("counter")) {
            // COUNTER CONSTRAINT <name> PRIMARY KEY
            const size_t c = next(ts, i + 1), name = next(ts, c + 1), p = next(ts, name + 1), k = next(ts, p + 1);
            if (k < ts.size() && ts[c].is("constraint") && ts[p].is("primary") && ts[k].is("key")) {
                t.text = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
                for (size_t r = i + 1; r <= k; ++r)
                    ts[r].removed = true;
            } else {
                t.text = QStringLiteral("INTEGER");
            }
        } else if (t.is("short") || t.is("byte") || t.is("long")) {
            t.text = QStringLiteral("INTEGER");
        } else if (t.is("single") || t.is("double")) {
            t.text = QStringLiteral("REAL");
        } else if (t.is("text") || t.is("memo")) {
            size_t after = next(ts, i + 1);
            if (after < ts.size() && ts[after].isPunct("(")) { // text(50): SQLite keeps no length
                const size_t len = next(ts, after + 1), close = next(ts, len + 1);
                if (close < ts.size() && ts[len].type == Token::Number && ts[close].isPunct(")")) {
                    for (size_t r = i + 1; r <= close; ++r)
                        ts[r].removed = true;
                    after = next(ts, close + 1);
                }
            }
            t.text = QStringLiteral("TEXT");
            if (after >= ts.size() || !ts[after].is("collate"))
                t.text += QStringLiteral(" COLLATE NOCASE");
        }
    }
}

// Operators and functions whose Jet meaning SQLite spells otherwise.
void translateOperators(Tokens& ts) {
    for (size_t i = 0; i < ts.size(); ++i) {
        Token& t = ts[i];
        if (t.isPunct("&")) {
            t.text = QStringLiteral("||"); // Jet joins texts with &
        } else if (t.isPunct("/")) {
            t.before = QStringLiteral("*1.0"); // Jet divides as real numbers
        } else if (t.is("left") || t.is("right")) {
            // LEFT and RIGHT are join words in SQLite; Jet's string functions get other names.
            const size_t n = next(ts, i + 1);
            if (n < ts.size() && ts[n].isPunct("("))
                t.text = QStringLiteral("jet_") + t.text.toLower();
        }
    }
}

const char* const kClauseEnds[] = {"where", "group", "order", "having", "limit", "union", "except", "intersect"};

bool isJoinWord(const Token& t) {
    for (const char* w : {"inner", "left", "right", "outer", "full", "cross", "join", "on", "natural"})
        if (t.is(w))
            return true;
    return false;
}

// delete * from T / delete T from T / delete T.* from T  ->  delete from T.
// With a join, the rows of the named table that the join finds are deleted.
bool translateDelete(Tokens& ts, QString& out) {
    const size_t d = next(ts, 0);
    if (d >= ts.size() || !ts[d].is("delete"))
        return false;
    const size_t what = next(ts, d + 1);
    size_t from = what;
    while (from < ts.size() && !(ts[from].is("from") && ts[from].depth == 0))
        from = next(ts, from + 1);
    if (from >= ts.size())
        return false;
    QString target; // the table or alias named before FROM
    if (what != from && isName(ts[what]))
        target = ts[what].text;
    // The tables of the FROM clause, with their aliases.
    bool joined = false;
    QString firstTable, targetTable;
    size_t i = next(ts, from + 1);
    bool expectTable = true;
    for (; i < ts.size(); i = next(ts, i + 1)) {
        const Token& t = ts[i];
        if (t.depth != 0)
            continue;
        bool ends = false;
        for (const char* w : kClauseEnds)
            ends = ends || t.is(w);
        if (ends)
            break;
        if (t.isPunct(",") || t.is("join")) {
            joined = true;
            expectTable = true;
            continue;
        }
        if (expectTable && isName(t) && !isJoinWord(t)) {
            expectTable = false;
            QString alias = t.text;
            size_t a = next(ts, i + 1);
            if (a < ts.size() && ts[a].is("as"))
                a = next(ts, a + 1);
            if (a < ts.size() && isName(ts[a]) && !isJoinWord(ts[a]) && ts[a].depth == 0) {
                bool keyword = false;
                for (const char* w : kClauseEnds)
                    keyword = keyword || ts[a].is(w);
                if (!keyword)
                    alias = ts[a].text;
            }
            if (firstTable.isEmpty())
                firstTable = t.text;
            if (!target.isEmpty() && (alias.compare(target, Qt::CaseInsensitive) == 0
                                      || t.text.compare(target, Qt::CaseInsensitive) == 0))
                targetTable = t.text;
        }
    }
    if (!joined) {
        remove(ts, what, from);
        out = join(ts);
        return true;
    }
    if (targetTable.isEmpty())
        targetTable = firstTable;
    if (target.isEmpty())
        target = targetTable;
    for (size_t r = 0; r < from; ++r)
        ts[r].removed = true;
    out = QStringLiteral("delete from %1 where rowid in (select %2.rowid ").arg(targetTable, target) + join(ts, from) +
          QLatin1Char(')');
    return true;
}

// The end (exclusive) of the query part that starts with the SELECT at s:
// the next compound word at its depth, or the end of its parentheses.
size_t partEnd(const Tokens& ts, size_t s, bool& compound) {
    const int depth = ts[s].depth;
    size_t i = s + 1;
    for (; i < ts.size(); ++i) {
        const Token& t = ts[i];
        if (t.depth < depth) // the parenthesis closing the part's subquery
            break;
        if (t.depth == depth && (t.is("union") || t.is("except") || t.is("intersect"))) {
            compound = true;
            return i;
        }
    }
    // A part before the end may still belong to a compound that started earlier.
    for (size_t b = s; b-- > 0;) {
        const Token& t = ts[b];
        if (t.depth < depth)
            break;
        if (t.depth == depth && (t.is("union") || t.is("except") || t.is("intersect"))) {
            compound = true;
            break;
        }
    }
    return i;
}

// select [distinct] top N ...  ->  select ... limit N, for every SELECT;
// a part of a compound query keeps its own limit inside a subquery.
void translateTop(Tokens& ts) {
    for (size_t s = 0; s < ts.size(); ++s) {
        if (!ts[s].is("select") || ts[s].removed)
            continue;
        size_t top = next(ts, s + 1);
        if (top < ts.size() && (ts[top].is("distinct") || ts[top].is("distinctrow") || ts[top].is("all")))
            top = next(ts, top + 1);
        const size_t count = next(ts, top + 1);
        if (count >= ts.size() || !ts[top].is("top") || ts[count].type != Token::Number)
            continue;
        const size_t after = next(ts, count + 1);
        if (after < ts.size() && ts[after].is("percent"))
            continue; // no such limit in SQLite: left for it to refuse
        remove(ts, top, count + 1);
        bool compound = false;
        const size_t end = partEnd(ts, s, compound);
        const size_t last = previous(ts, end);
        const QString limit = QStringLiteral(" limit ") + ts[count].text;
        if (compound) {
            ts[s].before += QStringLiteral("select * from (");
            ts[last].after += limit + QLatin1Char(')');
        } else {
            ts[last].after += limit;
        }
    }
}

// Words that begin or end an operand of a comparison.
bool operandBoundary(const Token& t) {
    static const char* const words[] = {"where", "and",    "or",    "not",   "on",    "when",  "then",
                                        "else",  "case",   "end",   "select", "having", "set",  "from",
                                        "by",    "order",  "group", "limit", "union", "except", "intersect",
                                        "between", "is",   "like",  "in",    "exists", "as",   "into",
                                        "values", "distinct", "escape"};
    if (t.isPunct(",") || t.isPunct(";"))
        return true;
    for (const char* w : words)
        if (t.is(w))
            return true;
    return false;
}

bool isComparison(const Token& t) {
    for (const char* op : {"=", "==", "<>", "!=", "<", ">", "<=", ">="})
        if (t.isPunct(op))
            return true;
    return false;
}

// A column as it stands: name, or table.name.
bool bareColumn(const Tokens& ts, size_t from, size_t to) {
    std::vector<size_t> sig;
    for (size_t i = from; i < to; ++i)
        if (ts[i].significant())
            sig.push_back(i);
    if (sig.size() == 1)
        return isName(ts[sig[0]]);
    return sig.size() == 3 && isName(ts[sig[0]]) && ts[sig[1]].isPunct(".") && isName(ts[sig[2]]);
}

bool singleValue(const Tokens& ts, size_t from, size_t to) {
    size_t count = 0, at = 0;
    for (size_t i = from; i < to; ++i)
        if (ts[i].significant()) {
            ++count;
            at = i;
        }
    return count == 1 && (ts[at].type == Token::Literal || ts[at].type == Token::Param || ts[at].type == Token::Number);
}

// Text compares ignore letter case in Jet. A column brings its own collation;
// a comparison of anything else (trim(a) = 'ABC', 'Ａ' = 'ａ') gets it here,
// while comparisons on plain columns keep their indexes usable.
void caseFoldComparisons(Tokens& ts) {
    for (size_t op = 0; op < ts.size(); ++op) {
        if (ts[op].removed)
            continue;
        const bool in = ts[op].is("in");
        if (!isComparison(ts[op]) && !in)
            continue;
        const int depth = ts[op].depth;
        size_t leftEnd = op; // "a not in (...)": the operand ends before NOT
        if (in) {
            const size_t p = previous(ts, op);
            if (p < ts.size() && ts[p].is("not"))
                leftEnd = p;
        }
        size_t left = leftEnd;
        while (left > 0) {
            const Token& t = ts[left - 1];
            if (t.depth < depth || (t.depth == depth && (operandBoundary(t) || isComparison(t))))
                break;
            --left;
        }
        size_t right = op + 1;
        while (right < ts.size()) {
            const Token& t = ts[right];
            if (t.depth < depth || (t.depth == depth && (operandBoundary(t) || isComparison(t))))
                break;
            ++right;
        }
        const size_t first = next(ts, left);
        const size_t last = previous(ts, leftEnd);
        if (first >= leftEnd || last >= ts.size())
            continue;
        if (bareColumn(ts, left, leftEnd) || (!in && singleValue(ts, left, leftEnd) && bareColumn(ts, op + 1, right)))
            continue;
        ts[first].before += QLatin1Char('(');
        ts[last].after += QStringLiteral(") collate nocase");
    }
}

QString stripTail(QString s) {
    s = s.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

} // namespace

TranslatedSql translateJetSql(const QString& jet) {
    TranslatedSql out;
    Tokens ts = tokenize(stripTail(jet));
    // Semicolons before the statement end empty statements, which SQLite
    // skips: the statement is what follows them.
    size_t first = next(ts, 0);
    while (first < ts.size() && ts[first].isPunct(";")) {
        remove(ts, first, first + 1);
        first = next(ts, first + 1);
    }
    if (first >= ts.size()) {
        out.sql = join(ts);
        return out;
    }
    if (ts[first].is("pragma")) {
        out.sql = join(ts);
        return out;
    }
    const size_t second = next(ts, first + 1);
    if ((ts[first].is("create") || ts[first].is("alter")) && second < ts.size() && ts[second].is("table")) {
        translateTypes(ts);
        out.sql = join(ts);
        return out;
    }
    translateOperators(ts);
    translateTop(ts);
    caseFoldComparisons(ts);

    if (translateDelete(ts, out.sql))
        return out;

    // insert into T select ...  (no column list): Jet matches the columns by name.
    if (ts[first].is("insert") && second < ts.size() && ts[second].is("into")) {
        const size_t table = next(ts, second + 1), select = next(ts, table + 1);
        if (select < ts.size() && isName(ts[table]) && ts[select].is("select")) {
            out.kind = TranslatedSql::InsertSelectByName;
            out.intoTable = ts[table].text;
            out.sql = join(ts, select);
            return out;
        }
    }

    // select <list> into T from ...: the first INTO of the outer SELECT.
    if (ts[first].is("select")) {
        for (size_t i = first; i < ts.size(); i = next(ts, i + 1)) {
            if (ts[i].depth != 0)
                continue;
            if (ts[i].is("from") || ts[i].is("union"))
                break;
            if (!ts[i].is("into"))
                continue;
            const size_t table = next(ts, i + 1);
            if (table < ts.size() && isName(ts[table])) {
                out.kind = TranslatedSql::SelectInto;
                out.intoTable = ts[table].text;
                remove(ts, i, table + 1);
            }
            break;
        }
    }
    out.sql = join(ts);
    return out;
}

} // namespace orv
