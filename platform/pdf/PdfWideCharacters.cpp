#include "platform/pdf/PdfWideCharacters.h"
#include "platform/pdf/PdfObjects.h"
#include "platform/pdf/ToUnicodeMap.h"
#include "platform/pdf/TrueTypeGlyphs.h"
#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>

namespace orv {

namespace {

// A font of the file and the glyphs it embeds with no text.
struct Unmapped {
    int toUnicode; // the object of its ToUnicode map
    QByteArray baseFont;
    QMap<uint, QByteArray> outlines; // by character code, which is the glyph (Identity)
};

QList<Unmapped> unmappedGlyphs(const PdfObjects& pdf) {
    QList<Unmapped> fonts;
    for (int n : pdf.numbers()) {
        const QByteArray font = pdf.dictionary(n);
        if (!font.contains("/Font") || PdfObjects::name(font, "Subtype") != "Type0")
            continue;
        const int toUnicode = PdfObjects::reference(font, "ToUnicode");
        const QByteArray cid = pdf.dictionary(PdfObjects::reference(font, "DescendantFonts"));
        const QByteArray descriptor = pdf.dictionary(PdfObjects::reference(cid, "FontDescriptor"));
        const TrueTypeGlyphs glyphs(pdf.stream(PdfObjects::reference(descriptor, "FontFile2")));
        if (toUnicode == 0 || glyphs.count() == 0)
            continue;
        const QSet<uint> mapped = ToUnicodeMap::mappedCodes(pdf.stream(toUnicode));
        Unmapped u{toUnicode, PdfObjects::name(font, "BaseFont"), {}};
        for (int g = 1; g < glyphs.count(); ++g)
            if (!mapped.contains(uint(g)))
                if (const QByteArray outline = glyphs.outline(g); !outline.isEmpty())
                    u.outlines.insert(uint(g), outline);
        if (!u.outlines.isEmpty())
            fonts << u;
    }
    return fonts;
}

QByteArray glyphKey(const QByteArray& baseFont, const QByteArray& outline) { return baseFont + '\0' + outline; }

// The glyph the writer embeds for `c` in `font`: the one glyph without text in
// a PDF that draws `c` alone. Empty when the writer maps it itself or draws
// it with more than one glyph.
QByteArray probe(const QFont& font, char32_t c) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&device);
        QPainter painter(&writer);
        painter.setFont(font);
        painter.drawText(QPointF(100, 100), QString::fromUcs4(&c, 1));
    }
    const std::optional<PdfObjects> pdf = PdfObjects::read(bytes);
    if (!pdf)
        return {};
    const QList<Unmapped> fonts = unmappedGlyphs(*pdf);
    if (fonts.size() != 1 || fonts.first().outlines.size() != 1)
        return {};
    return glyphKey(fonts.first().baseFont, fonts.first().outlines.first());
}

} // namespace

void PdfWideCharacters::note(const QFont& font, const QString& text) {
    QList<char32_t> wide;
    for (char32_t c : text.toUcs4())
        if (c > 0xFFFF)
            wide << c;
    if (wide.isEmpty())
        return;
    // Glyphs do not depend on the size; one font at one size draws them all.
    QFont sized = font;
    sized.setPointSize(12);
    Drawn& drawn = m_drawn[sized.toString()];
    drawn.font = sized;
    for (char32_t c : wide)
        if (!drawn.characters.contains(c))
            drawn.characters << c;
}

bool PdfWideCharacters::mapInto(const QString& path) const {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray file = in.readAll();
    in.close();
    const std::optional<PdfObjects> pdf = PdfObjects::read(file);
    if (!pdf)
        return false;
    const QList<Unmapped> fonts = unmappedGlyphs(*pdf);
    if (fonts.isEmpty())
        return true;
    QHash<QByteArray, QSet<char32_t>> characters; // by glyph
    for (const Drawn& d : m_drawn)
        for (char32_t c : d.characters)
            if (const QByteArray glyph = probe(d.font, c); !glyph.isEmpty())
                characters[glyph].insert(c);
    QHash<int, QByteArray> maps;
    for (const Unmapped& font : fonts) {
        QMap<uint, char32_t> added;
        for (auto it = font.outlines.begin(); it != font.outlines.end(); ++it)
            if (const QSet<char32_t> c = characters.value(glyphKey(font.baseFont, it.value())); c.size() == 1)
                added.insert(it.key(), *c.begin());
        if (!added.isEmpty())
            maps.insert(font.toUnicode, PdfObjects::streamObject(ToUnicodeMap::withCharacters(
                                            pdf->stream(font.toUnicode), added)));
    }
    if (maps.isEmpty())
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.write(pdf->update(maps)) >= 0
           && out.commit();
}

} // namespace orv
