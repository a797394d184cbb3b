#pragma once
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

namespace orv {

// Qt's PDF writer gives each glyph of a font the text of the first character
// below U+10000 that the font draws with it. So a name holding 𠮷 prints
// whole but reads with the character missing when the PDF is searched or
// copied, and an Arabic name reads in presentation forms (ﺳﺎرة), which no
// search for سارة finds. This notes what a print draws and mends the written
// file, in an update appended to it:
// - a character beyond U+FFFF: it draws the character alone into a PDF of its
//   own to learn the glyph the writer embeds for it (the characters of a
//   font one to a page of one PDF, once a run), finds that glyph among
//   the printed file's glyphs that have no text (the same font, the same
//   outline) and gives it the character. A glyph two characters share is
//   left without text rather than given a wrong one;
// - a glyph read as a presentation form (or a ligature such as ﬁ) reads as
//   the letters it shows (NFKC).
class PdfTextMend {
public:
    // Notes a text drawn in `font`.
    void note(const QFont& font, const QString& text);
    // Whether the notes call for a mend.
    bool isNeeded() const { return m_shaped || !m_wide.isEmpty(); }
    // Mends the PDF file at `path`. False when the file cannot be read as a PDF
    // or not written; it is then left as it was.
    bool applyTo(const QString& path) const;

private:
    struct Wide {
        QFont font;
        QList<char32_t> characters;
    };
    QHash<QString, Wide> m_wide; // by font
    bool m_shaped = false;       // a text a font may draw in presentation forms
};

} // namespace orv
