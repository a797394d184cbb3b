#pragma once
#include <QByteArray>

namespace orv {

// The glyph outlines of a TrueType font file (its 'glyf' table through 'loca'),
// as a PDF embeds a font: enough to tell two glyphs apart or alike.
class TrueTypeGlyphs {
public:
    // An empty or broken file has no glyphs.
    explicit TrueTypeGlyphs(const QByteArray& font);
    int count() const { return m_count; }
    // The outline's bytes as the file holds them; empty for a glyph that draws nothing.
    QByteArray outline(int glyph) const;

private:
    QByteArray m_font;
    qsizetype m_loca = 0, m_glyf = 0, m_glyfSize = 0;
    bool m_longOffsets = false;
    int m_count = 0;
};

} // namespace orv
