/*
 * Reads a PDF's classic cross-reference tables and appends incremental updates. read finds the
 * last "startxref", then follows each section's /Prev back from the newest. Along the way it fills
 * m_offsets with byte offsets, where the first section to name a number wins, and it keeps the
 * newest trailer. value parses the "n g obj" header at an offset and splits off the dictionary and
 * where any stream begins. dictionary and stream build on value, and stream resolves /Length and
 * inflates. update writes new objects after the end of the file, with a cross-reference section
 * whose trailer points back to m_lastTable.
 */
#include "platform/pdf/PdfObjects.h"
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <algorithm>

namespace orv {

namespace {

// NUL counts as white space, as PDF treats it.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

bool isDelimiter(char c) { return isSpace(c) || QByteArrayView("()<>[]{}/%").contains(c); }

// A '%' starts a comment that runs to the end of the line; such comments are skipped like white
// space. The result is never past b.size().
qsizetype skipSpace(const QByteArray& b, qsizetype at) {
    while (at < b.size()) {
        if (b[at] == '%') {
            while (at < b.size() && b[at] != '\n' && b[at] != '\r')
                ++at;
        } else if (isSpace(b[at])) {
            ++at;
        } else {
            break;
        }
    }
    return at;
}

// The regular token (a number or a word) at `at`, moving past it.
QByteArray token(const QByteArray& b, qsizetype& at) {
    // The result is empty when `at` lands on a delimiter or at the end.
    at = skipSpace(b, at);
    const qsizetype from = at;
    while (at < b.size() && !isDelimiter(b[at]))
        ++at;
    return b.mid(from, at - from);
}

bool parseNumber(const QByteArray& text, qsizetype& value) {
    bool ok = false;
    // Empty text and non-digits fail, and negative values are refused, so offsets, counts and
    // lengths stay non-negative.
    value = text.toLongLong(&ok);
    return ok && value >= 0;
}

// The end of the literal string opening at `at` ("(…)", nested and escaped).
qsizetype pastString(const QByteArray& b, qsizetype at) {
    // `at` must be on '('. A backslash skips the next byte, so "\)" does not close the string.
    // Example: "(a(b)c)" takes depth 1, 2, 1, 0 and returns just past the last ')'. An unbalanced
    // string gives -1.
    int depth = 0;
    for (; at < b.size(); ++at) {
        if (b[at] == '\\')
            ++at;
        else if (b[at] == '(')
            ++depth;
        else if (b[at] == ')' && --depth == 0)
            return at + 1;
    }
    return -1;
}

// The dictionary opening at `at`, its nested dictionaries and strings skipped whole.
QByteArray dictionaryAt(const QByteArray& b, qsizetype& at) {
    // `at` must be on "<<" and ends just past the matching ">>". A lone '<' opens a hex string,
    // which is skipped to its '>'. Anything unbalanced gives an empty result.
    const qsizetype from = at;
    int depth = 0;
    while (at < b.size()) {
        if (b.at(at) == '(') {
            at = pastString(b, at);
            if (at < 0)
                return {};
        } else if (b.at(at) == '<' && at + 1 < b.size() && b.at(at + 1) == '<') {
            ++depth;
            at += 2;
        } else if (b.at(at) == '<') {
            at = b.indexOf('>', at);
            if (at < 0)
                return {};
            ++at;
        } else if (b.at(at) == '>' && at + 1 < b.size() && b.at(at + 1) == '>') {
            at += 2;
            if (--depth == 0)
                return b.mid(from, at - from);
        } else {
            ++at;
        }
    }
    return {};
}

QByteArray inflate(const QByteArray& deflated) {
    // qUncompress wants the inflated size first; it is only where it starts.
    QByteArray sized(4, '\0');
    // The size hint is four times the deflated size, capped at 1 << 26 bytes.
    qToBigEndian<quint32>(quint32(std::min<qsizetype>(deflated.size() * 4, 1 << 26)), sized.data());
    return qUncompress(sized + deflated);
}

} // namespace

std::optional<PdfObjects> PdfObjects::read(const QByteArray& file) {
    PdfObjects pdf(file);
    const qsizetype mark = file.lastIndexOf("startxref");
    // 9 is the length of "startxref"; the offset token follows it.
    qsizetype at = mark + 9, table = 0;
    if (mark < 0 || !parseNumber(token(file, at), table))
        return std::nullopt;
    pdf.m_lastTable = table;
    QSet<qsizetype> seen; // a table naming itself as the older one would loop
    // A table offset of 0 ends the walk, because readSection gives 0 when a trailer has no /Prev.
    while (table > 0 && !seen.contains(table)) {
        seen.insert(table);
        const std::optional<qsizetype> older = pdf.readSection(table);
        if (!older)
            return std::nullopt;
        table = *older;
    }
    return pdf;
}

std::optional<qsizetype> PdfObjects::readSection(qsizetype at) {
    if (token(m_file, at) != "xref")
        return std::nullopt;
    for (;;) {
        // Each subsection is a first number and a count, followed by that many "offset generation
        // n|f" entries, until "trailer".
        const QByteArray first = token(m_file, at);
        if (first == "trailer")
            break;
        qsizetype from = 0, count = 0;
        if (!parseNumber(first, from) || !parseNumber(token(m_file, at), count))
            return std::nullopt;
        for (qsizetype i = 0; i < count; ++i) {
            qsizetype offset = 0, generation = 0;
            if (!parseNumber(token(m_file, at), offset) || !parseNumber(token(m_file, at), generation))
                return std::nullopt;
            const QByteArray kind = token(m_file, at);
            // Only an in-use entry at generation 0 keeps its offset. Every other entry is stored
            // as -1, which numbers() and value() treat as absent.
            if (kind != "n" && kind != "f")
                return std::nullopt;
            // The newest section is read first: what it says of an object stands.
            if (!m_offsets.contains(int(from + i)))
                m_offsets.insert(int(from + i), kind == "n" && generation == 0 ? offset : -1);
        }
    }
    at = skipSpace(m_file, at);
    const QByteArray trailer = dictionaryAt(m_file, at);
    if (trailer.isEmpty())
        return std::nullopt;
    // Only the first section read, which is the newest, supplies the trailer.
    if (m_trailer.isEmpty())
        m_trailer = trailer;
    static const QRegularExpression prev(QStringLiteral("/Prev\\s+(\\d+)"));
    const QRegularExpressionMatch m = prev.match(QString::fromLatin1(trailer));
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

std::optional<PdfObjects::Value> PdfObjects::value(int number) const {
    // An unknown number defaults to -1. The header's own number must match, so a stale offset
    // gives nothing.
    qsizetype at = m_offsets.value(number, -1), n = 0, generation = 0;
    if (at < 0 || !parseNumber(token(m_file, at), n) || n != number || !parseNumber(token(m_file, at), generation)
        || token(m_file, at) != "obj")
        return std::nullopt;
    at = skipSpace(m_file, at);
    Value v;
    // A value that is not a dictionary is everything up to "endobj", trimmed.
    if (!m_file.mid(at, 2).startsWith("<<")) {
        const qsizetype end = m_file.indexOf("endobj", at);
        if (end < 0)
            return std::nullopt;
        v.dictionary = m_file.mid(at, end - at).trimmed();
        return v;
    }
    v.dictionary = dictionaryAt(m_file, at);
    if (v.dictionary.isEmpty())
        return std::nullopt;
    at = skipSpace(m_file, at);
    if (m_file.mid(at, 6) == "stream") {
        // The end of line after "stream" (CRLF or LF) is skipped, so streamAt is the first data
        // byte.
        at += 6;
        if (m_file.mid(at, 2) == "\r\n")
            at += 2;
        else if (m_file.mid(at, 1) == "\n")
            at += 1;
        v.streamAt = at;
    }
    return v;
}

QList<int> PdfObjects::numbers() const {
    QList<int> used;
    for (auto it = m_offsets.begin(); it != m_offsets.end(); ++it)
        if (it.value() >= 0)
            used << it.key();
    return used;
}

QByteArray PdfObjects::dictionary(int number) const {
    const std::optional<Value> v = value(number);
    return v ? v->dictionary : QByteArray();
}

QByteArray PdfObjects::stream(int number) const {
    const std::optional<Value> v = value(number);
    if (!v || v->streamAt < 0)
        return {};
    // The lookahead refuses "/Length 12 0 R". That form falls to reference(), and the referred
    // object's whole value (a bare number) gives the length.
    static const QRegularExpression direct(QStringLiteral("/Length\\s+(\\d+)\\b(?!\\s+\\d+\\s+R)"));
    qsizetype length = -1;
    const QRegularExpressionMatch m = direct.match(QString::fromLatin1(v->dictionary));
    if (m.hasMatch()) {
        length = m.captured(1).toLongLong();
    } else if (const int ref = reference(v->dictionary, "Length")) {
        if (!parseNumber(dictionary(ref), length))
            return {};
    }
    // When neither form gives a length it stays -1, and the stream comes back empty.
    if (length < 0 || v->streamAt + length > m_file.size())
        return {};
    const QByteArray data = m_file.mid(v->streamAt, length);
    const QByteArray filter = name(v->dictionary, "Filter");
    if (filter.isEmpty())
        return data;
    // Any filter other than FlateDecode gives an empty result.
    return filter == "FlateDecode" ? inflate(data) : QByteArray();
}

int PdfObjects::reference(const QByteArray& dictionary, const char* key) {
    // An optional '[' lets the first entry of an array match. The generation must be 0, and `key`
    // goes into the pattern as it stands.
    const QRegularExpression ref(QStringLiteral("/%1\\s+\\[?\\s*(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = ref.match(QString::fromLatin1(dictionary));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QByteArray PdfObjects::name(const QByteArray& dictionary, const char* key) {
    // Example: "/Filter /FlateDecode" gives "FlateDecode". The name stops at white space or a
    // delimiter.
    const QRegularExpression named(QStringLiteral("/%1\\s*/([^\\s/<>\\[\\]()]+)").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = named.match(QString::fromLatin1(dictionary));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

QByteArray PdfObjects::streamObject(const QByteArray& data) {
    // /Length counts only the data; the newline before "endstream" is outside it.
    return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

QByteArray PdfObjects::update(const QHash<int, QByteArray>& objects) const {
    QList<int> numbers = objects.keys();
    std::sort(numbers.begin(), numbers.end());
    // The leading newline starts the first object on its own line even when the file lacks a final
    // newline.
    QByteArray out = "\n";
    QList<qsizetype> offsets;
    for (int n : numbers) {
        // Offsets are absolute in the combined file: the old size plus the bytes appended so far.
        offsets << m_file.size() + out.size();
        out += QByteArray::number(n) + " 0 obj\n" + objects.value(n) + "\nendobj\n";
    }
    const qsizetype table = m_file.size() + out.size();
    out += "xref\n";
    // Each object gets its own one-entry subsection. An entry is 10 offset digits, a space,
    // "00000", a space, "n", a space and "\n", which makes 20 bytes.
    for (int i = 0; i < numbers.size(); ++i)
        out += QByteArray::number(numbers[i]) + " 1\n" + QByteArray::number(offsets[i]).rightJustified(10, '0')
               + " 00000 n \n";
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+\\d+\\s+\\d+\\s+R"));
    static const QRegularExpression info(QStringLiteral("/Info\\s+\\d+\\s+\\d+\\s+R"));
    const QString trailer = QString::fromLatin1(m_trailer);
    // Example: an old /Size of 40 and a new object 45 give /Size 46.
    const int entries = std::max(size.match(trailer).captured(1).toInt(), numbers.isEmpty() ? 0 : numbers.last() + 1);
    // /Root and /Info are copied from the newest trailer; a missing /Root adds nothing.
    out += "trailer\n<< /Size " + QByteArray::number(entries) + ' ' + root.match(trailer).captured().toLatin1();
    if (const QString i = info.match(trailer).captured(); !i.isEmpty())
        out += ' ' + i.toLatin1();
    // /Prev chains back to the newest table read, and startxref points at the new table.
    out += " /Prev " + QByteArray::number(m_lastTable) + " >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}

} // namespace orv
