/*
 * Finds a TrueType font's loca and glyf tables and slices out one glyph's bytes. The constructor
 * walks the table directory once, leaving the count at zero if any record runs past the file.
 * outline then takes the glyph's start and end from loca.
 */
#include "platform/pdf/TrueTypeGlyphs.h"
#include <QtEndian>

namespace orv {

namespace {

quint32 word(const QByteArray& b, qsizetype at) { return qFromBigEndian<quint32>(b.constData() + at); }
quint16 half(const QByteArray& b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }

} // namespace

TrueTypeGlyphs::TrueTypeGlyphs(const QByteArray& font) : m_font(font) {
    if (font.size() < 12)
        return;
    // numTables sits at offset 4; the 16-byte table records start at offset 12.
    const int tables = half(font, 4);
    qsizetype head = -1, loca = -1, locaSize = 0;
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * qsizetype(i);
        if (record + 16 > font.size())
            return;
        const QByteArray tag = font.mid(record, 4);
        const qsizetype offset = word(font, record + 8), size = word(font, record + 12);
        if (offset + size > font.size())
            return;
        if (tag == "head" && size >= 54)
            head = offset;
        else if (tag == "loca")
            loca = offset, locaSize = size;
        else if (tag == "glyf")
            m_glyf = offset, m_glyfSize = size;
    }
    if (head < 0 || loca < 0 || m_glyfSize == 0)
        return;
    // head's indexToLocFormat, at offset 50, is 1 for 32-bit loca entries; otherwise they are
    // 16-bit.
    m_longOffsets = half(font, head + 50) == 1;
    m_loca = loca;
    // loca holds one entry more than there are glyphs: a 16-byte short loca has 8 entries, so 7
    // glyphs.
    m_count = int(locaSize / (m_longOffsets ? 4 : 2)) - 1;
}

QByteArray TrueTypeGlyphs::outline(int glyph) const {
    if (glyph < 0 || glyph >= m_count)
        return {};
    qsizetype from = 0, to = 0;
    if (m_longOffsets) {
        from = word(m_font, m_loca + 4 * qsizetype(glyph));
        to = word(m_font, m_loca + 4 * qsizetype(glyph) + 4);
    } else {
        // Short entries hold half the offset.
        from = 2 * qsizetype(half(m_font, m_loca + 2 * qsizetype(glyph)));
        to = 2 * qsizetype(half(m_font, m_loca + 2 * qsizetype(glyph) + 2));
    }
    // Equal offsets mean a glyph with no outline, such as a space, which yields empty.
    if (from >= to || to > m_glyfSize)
        return {};
    return m_font.mid(m_glyf + from, to - from);
}

} // namespace orv
