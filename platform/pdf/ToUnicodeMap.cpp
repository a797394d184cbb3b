/*
 * Reads and rewrites a font's ToUnicode CMap as plain text. tokens splits the stream into hex
 * strings, brackets and bare words. read walks those tokens through bfchar and bfrange sections to
 * build a code-to-text map. rewritten replaces everything between endcodespacerange and endcmap
 * with bfchar blocks built from such a map. Texts are read and written as four-digit UTF-16 units,
 * so a character beyond U+FFFF passes through read and rewritten as its two units.
 */
#include "platform/pdf/ToUnicodeMap.h"
#include <QList>
#include <algorithm>
#include <iterator>

namespace orv::ToUnicodeMap {

namespace {

// The map's words, hex strings ("<0001>") and brackets, in order.
QList<QByteArray> tokens(const QByteArray& cmap) {
    QList<QByteArray> out;
    qsizetype at = 0;
    while (at < cmap.size()) {
        const char c = cmap[at];
        if (c == '<' || c == '[' || c == ']') {
            // A '<' runs to the next '>' inclusive. With no '>', indexOf gives -1, so end becomes
            // 0, which is never past at, and tokenizing stops.
            const qsizetype end = c == '<' ? cmap.indexOf('>', at) + 1 : at + 1;
            if (end <= at)
                break;
            out << cmap.mid(at, end - at);
            at = end;
        } else if (QByteArrayView(" \t\r\n").contains(c)) {
            ++at;
        } else {
            const qsizetype from = at;
            // A bare word ends at whitespace or a delimiter, so "beginbfchar<0001>" splits into
            // two tokens.
            while (at < cmap.size() && !QByteArrayView(" \t\r\n<[]").contains(cmap[at]))
                ++at;
            out << cmap.mid(from, at - from);
        }
    }
    return out;
}

bool isHex(const QByteArray& token) { return token.startsWith('<') && token.endsWith('>'); }

// "<0041>" gives 65; a body that is not hex gives 0.
uint code(const QByteArray& token) { return token.mid(1, token.size() - 2).toUInt(nullptr, 16); }

// A hex string of UTF-16 units as text.
QString text(const QByteArray& token) {
    const QByteArray hex = token.mid(1, token.size() - 2);
    QString out;
    // Each group of four hex digits is one UTF-16 unit, so "<00660069>" reads as "fi". Trailing
    // digits short of four are dropped.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return out;
}

// hex(0x41) gives "0041"; a value above 0xFFFF gets more than four digits.
QByteArray hex(uint value) { return QByteArray::number(value, 16).rightJustified(4, '0').toUpper(); }

} // namespace

QMap<uint, QString> read(const QByteArray& cmap) {
    QMap<uint, QString> texts;
    const QList<QByteArray> t = tokens(cmap);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == "beginbfchar") {
            // Tokens are taken as code and text pairs. A pair where either token is not hex is
            // skipped, and pairing goes on.
            for (++i; i + 1 < t.size() && t[i] != "endbfchar"; i += 2)
                if (isHex(t[i]) && isHex(t[i + 1]))
                    texts.insert(code(t[i]), text(t[i + 1]));
        } else if (t[i] == "beginbfrange") {
            for (++i; i + 2 < t.size() && t[i] != "endbfrange";) {
                const bool read = isHex(t[i]) && isHex(t[i + 1]);
                // When the bounds are not hex, from 1 and to 0 make the range empty, so its tokens
                // are consumed but nothing is inserted.
                const uint from = read ? code(t[i]) : 1, to = read ? code(t[i + 1]) : 0;
                i += 2;
                // In the array form, consecutive codes from `from` get the array's elements;
                // elements beyond `to` are ignored.
                if (t[i] == "[") { // a text for each code
                    for (uint c = from; ++i < t.size() && t[i] != "]"; ++c)
                        if (read && c <= to && isHex(t[i]))
                            texts.insert(c, text(t[i]));
                } else if (read && isHex(t[i]) && to <= 0xFFFF) { // texts counting up from the first
                    const QString first = text(t[i]);
                    for (uint c = from; c <= to && !first.isEmpty(); ++c) {
                        QString next = first;
                        // Only the last unit counts up: <0010> <0012> <0041> maps 0x10 to "A",
                        // 0x11 to "B" and 0x12 to "C".
                        next.back() = QChar(char16_t(first.back().unicode() + (c - from)));
                        texts.insert(c, next);
                    }
                }
                // Steps past the closing "]" or the single text token.
                ++i;
            }
        }
    }
    return texts;
}

QByteArray rewritten(const QByteArray& cmap, const QMap<uint, QString>& texts) {
    const qsizetype from = cmap.indexOf("endcodespacerange"), to = cmap.lastIndexOf("endcmap");
    if (from < 0 || to < from)
        return cmap;
    QByteArray entries = "\n";
    int inBlock = 0;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (inBlock == 100) { // a block holds at most 100 entries
            entries += "endbfchar\n";
            inBlock = 0;
        }
        if (inBlock == 0)
            entries += QByteArray::number(std::min<qsizetype>(100, std::distance(it, texts.end()))) + " beginbfchar\n";
        QByteArray units;
        for (QChar unit : it.value())
            units += hex(unit.unicode());
        entries += '<' + hex(it.key()) + "> <" + units + ">\n";
        ++inBlock;
    }
    if (inBlock > 0)
        entries += "endbfchar\n";
    // Keeps everything up to and including "endcodespacerange" and from "endcmap" on. The old
    // entries in between are dropped, so `texts` must hold every entry the map should keep.
    return cmap.left(from + qsizetype(qstrlen("endcodespacerange"))) + entries + cmap.mid(to);
}

} // namespace orv::ToUnicodeMap
