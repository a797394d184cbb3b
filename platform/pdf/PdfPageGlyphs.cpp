/*
 * Finds a document's pages and the character codes its content streams show. pdfPages takes every
 * object whose /Type is /Pages and collects each "n 0 R" in its /Kids array, in object-number
 * order and then array order. shownGlyphs scans a content stream byte by byte. It remembers the
 * last name seen and makes it the current font at each Tf operator. Each hex string then gives
 * two-byte codes tagged with that font, while literal strings give none.
 */
#include "platform/pdf/PdfPageGlyphs.h"
#include "platform/pdf/PdfObjects.h"
#include <QRegularExpression>

namespace orv {

namespace {

bool isDelimiterOrBlank(char c) {
    return QByteArrayView(" \t\r\n\f/<>[]()").contains(c) || c == '\0';
}

} // namespace

QList<int> pdfPages(const PdfObjects& pdf) {
    QList<int> pages;
    for (int n : pdf.numbers()) {
        const QByteArray tree = pdf.dictionary(n);
        if (PdfObjects::name(tree, "Type") != "Pages")
            continue;
        const qsizetype kids = tree.indexOf("/Kids");
        // The Kids array is taken to end at the first ']' after "/Kids".
        const qsizetype end = kids < 0 ? -1 : tree.indexOf(']', kids);
        if (end < 0)
            continue;
        static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
        const QString list = QString::fromLatin1(tree.mid(kids, end - kids));
        for (const QRegularExpressionMatch& m : ref.globalMatch(list))
            pages << m.captured(1).toInt();
    }
    return pages;
}

QList<ShownGlyph> shownGlyphs(const QByteArray& content) {
    QList<ShownGlyph> out;
    QByteArray font, lastName;
    const qsizetype size = content.size();
    for (qsizetype i = 0; i < size;) {
        const char c = content[i];
        if (c == '/') {
            qsizetype j = i + 1;
            while (j < size && !isDelimiterOrBlank(content[j]))
                ++j;
            lastName = content.mid(i + 1, j - i - 1);
            i = j;
        } else if (c == '<' && i + 1 < size && content[i + 1] == '<') {
            // "<<" is stepped over so that a dictionary opener is not read as a hex string.
            i += 2;
        } else if (c == '<') {
            const qsizetype end = content.indexOf('>', i);
            if (end < 0)
                break;
            QByteArray hex = content.mid(i + 1, end - i - 1);
            // Spaces, LF and CR are removed before the digits are read.
            hex.replace(' ', "").replace('\n', "").replace('\r', "");
            // Codes are read four hex digits at a time. Example: "<00410042>" gives 0x41 and 0x42,
            // and a trailing group shorter than four digits is dropped.
            for (qsizetype k = 0; k + 4 <= hex.size(); k += 4) {
                bool ok = false;
                const uint code = hex.mid(k, 4).toUInt(&ok, 16);
                if (ok)
                    out.append({font, code});
            }
            i = end + 1;
        } else if (c == 'T' && i + 1 < size && content[i + 1] == 'f' && (i == 0 || isDelimiterOrBlank(content[i - 1]))
                   && (i + 2 == size || isDelimiterOrBlank(content[i + 2]))) {
            // "Tf" counts only as a whole word between delimiters or the ends of the stream. In
            // "/F1 12 Tf" the font becomes F1.
            font = lastName;
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace orv
