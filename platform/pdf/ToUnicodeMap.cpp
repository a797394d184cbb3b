#include "platform/pdf/ToUnicodeMap.h"
#include <QList>

namespace orv::ToUnicodeMap {

namespace {

// The map's words, hex strings ("<0001>") and brackets, in order.
QList<QByteArray> tokens(const QByteArray& cmap) {
    QList<QByteArray> out;
    qsizetype at = 0;
    while (at < cmap.size()) {
        const char c = cmap[at];
        if (c == '<' || c == '[' || c == ']') {
            const qsizetype end = c == '<' ? cmap.indexOf('>', at) + 1 : at + 1;
            if (end <= at)
                break;
            out << cmap.mid(at, end - at);
            at = end;
        } else if (QByteArrayView(" \t\r\n").contains(c)) {
            ++at;
        } else {
            const qsizetype from = at;
            while (at < cmap.size() && !QByteArrayView(" \t\r\n<[]").contains(cmap[at]))
                ++at;
            out << cmap.mid(from, at - from);
        }
    }
    return out;
}

bool code(const QByteArray& token, uint& value) {
    if (!token.startsWith('<') || !token.endsWith('>'))
        return false;
    bool ok = false;
    value = token.mid(1, token.size() - 2).toUInt(&ok, 16);
    return ok;
}

} // namespace

QSet<uint> mappedCodes(const QByteArray& cmap) {
    QSet<uint> mapped;
    const QList<QByteArray> t = tokens(cmap);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == "beginbfchar") {
            uint from = 0;
            for (++i; i + 1 < t.size() && t[i] != "endbfchar"; i += 2)
                if (code(t[i], from))
                    mapped.insert(from);
        } else if (t[i] == "beginbfrange") {
            for (++i; i + 2 < t.size() && t[i] != "endbfrange";) {
                uint from = 0, to = 0;
                const bool read = code(t[i], from) && code(t[i + 1], to) && to <= 0xFFFF;
                i += 2;
                if (t[i] == "[") // a list of texts, one a code
                    while (i < t.size() && t[i] != "]")
                        ++i;
                ++i;
                for (uint c = from; read && c <= to; ++c)
                    mapped.insert(c);
            }
        }
    }
    return mapped;
}

QByteArray withCharacters(const QByteArray& cmap, const QMap<uint, char32_t>& added) {
    const qsizetype end = cmap.lastIndexOf("endcmap");
    if (end < 0 || added.isEmpty())
        return cmap;
    QByteArray entries;
    int inBlock = 0;
    for (auto it = added.begin(); it != added.end(); ++it) {
        // A block holds at most 100 entries.
        if (inBlock == 100) {
            entries += "endbfchar\n";
            inBlock = 0;
        }
        if (inBlock == 0)
            entries += QByteArray::number(std::min<qsizetype>(100, std::distance(it, added.end()))) + " beginbfchar\n";
        const QString text = QString::fromUcs4(&it.value(), 1);
        QByteArray utf16;
        for (QChar unit : text)
            utf16 += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
        entries += '<' + QByteArray::number(it.key(), 16).rightJustified(4, '0').toUpper() + "> <" + utf16 + ">\n";
        ++inBlock;
    }
    entries += "endbfchar\n";
    return cmap.left(end) + entries + cmap.mid(end);
}

} // namespace orv::ToUnicodeMap
