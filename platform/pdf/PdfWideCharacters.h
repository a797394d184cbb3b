#pragma once
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

namespace orv {

// Qt's PDF writer gives a font's glyphs their text only for characters below
// U+10000, so a name holding 𠮷 prints whole but reads with the character
// missing when the PDF is searched or copied. This notes what a print draws
// beyond that plane, and in which fonts, and then mends the written file: it
// draws each such character alone into a PDF of its own to learn the glyph the
// writer embeds for it, finds that glyph among the printed file's glyphs that
// have no text (the same font, the same outline), and adds the pairs to the
// font's ToUnicode map in an update appended to the file. A glyph two of the
// characters share is left without text rather than given a wrong one.
class PdfWideCharacters {
public:
    // Notes the characters of `text` beyond U+FFFF drawn in `font`.
    void note(const QFont& font, const QString& text);
    bool isEmpty() const { return m_drawn.isEmpty(); }
    // Gives the noted characters their text in the PDF file at `path`. False
    // when the file cannot be read as a PDF or not written; it is then left as
    // it was.
    bool mapInto(const QString& path) const;

private:
    struct Drawn {
        QFont font;
        QList<char32_t> characters;
    };
    QHash<QString, Drawn> m_drawn; // by font
};

} // namespace orv
