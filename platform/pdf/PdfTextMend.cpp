#include "platform/pdf/PdfTextMend.h"
#include "platform/pdf/PdfObjects.h"
#include "platform/pdf/PdfPageGlyphs.h"
#include "platform/pdf/ToUnicodeMap.h"
#include "platform/pdf/TrueTypeGlyphs.h"
#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>

namespace orv {

namespace {

// A font of the file: its ToUnicode map, and the glyphs it embeds that the map gives no text.
struct EmbeddedFont {
    int object;    // the font's own object
    int toUnicode; // the map's object
    QByteArray baseFont;
    QMap<uint, QString> texts;
    QMap<uint, QByteArray> unmapped; // outline by character code, which is the glyph (Identity)
};

QList<EmbeddedFont> embeddedFonts(const PdfObjects& pdf) {
    QList<EmbeddedFont> fonts;
    for (int n : pdf.numbers()) {
        const QByteArray font = pdf.dictionary(n);
        if (PdfObjects::name(font, "Subtype") != "Type0")
            continue;
        const int toUnicode = PdfObjects::reference(font, "ToUnicode");
        if (toUnicode == 0)
            continue;
        EmbeddedFont f{n, toUnicode, PdfObjects::name(font, "BaseFont"), ToUnicodeMap::read(pdf.stream(toUnicode)), {}};
        const QByteArray cid = pdf.dictionary(PdfObjects::reference(font, "DescendantFonts"));
        const QByteArray descriptor = pdf.dictionary(PdfObjects::reference(cid, "FontDescriptor"));
        const TrueTypeGlyphs glyphs(pdf.stream(PdfObjects::reference(descriptor, "FontFile2")));
        for (int g = 1; g < glyphs.count(); ++g)
            if (!f.texts.contains(uint(g)))
                if (const QByteArray outline = glyphs.outline(g); !outline.isEmpty())
                    f.unmapped.insert(uint(g), outline);
        fonts << f;
    }
    return fonts;
}

QByteArray glyphKey(const QByteArray& baseFont, const QByteArray& outline) { return baseFont + '\0' + outline; }

// The glyph the writer embeds for each of `characters` in `font`, drawn one
// to a page of one PDF: the one glyph without text that its page shows. Empty
// where the writer maps the character itself or draws it with more than one
// glyph. (One PDF for them all: each PDF costs the writer a pass over the
// font's characters for its text maps.)
QList<QByteArray> probe(const QFont& font, const QList<char32_t>& characters) {
    QList<QByteArray> found(characters.size());
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&device);
        QPainter painter(&writer);
        painter.setFont(font);
        for (qsizetype i = 0; i < characters.size(); ++i) {
            if (i > 0)
                writer.newPage();
            painter.drawText(QPointF(100, 100), QString::fromUcs4(&characters[i], 1));
        }
    }
    const std::optional<PdfObjects> pdf = PdfObjects::read(bytes);
    if (!pdf)
        return found;
    QHash<int, EmbeddedFont> fonts;
    for (const EmbeddedFont& f : embeddedFonts(*pdf))
        fonts.insert(f.object, f);
    const QList<int> pages = pdfPages(*pdf);
    for (qsizetype i = 0; i < characters.size() && i < pages.size(); ++i) {
        const QByteArray page = pdf->dictionary(pages[i]);
        const QByteArray resources = pdf->dictionary(PdfObjects::reference(page, "Resources"));
        QSet<QPair<int, uint>> unmapped; // font and glyph
        for (const ShownGlyph& g : shownGlyphs(pdf->stream(PdfObjects::reference(page, "Contents")))) {
            const int object = PdfObjects::reference(resources, g.font.constData());
            if (fonts.value(object).unmapped.contains(g.code))
                unmapped.insert({object, g.code});
        }
        if (unmapped.size() == 1) {
            const EmbeddedFont& f = fonts[unmapped.begin()->first];
            found[i] = glyphKey(f.baseFont, f.unmapped.value(unmapped.begin()->second));
        }
    }
    return found;
}

// The probe's answers, kept for the program's run by font and character: the
// fonts the program draws with do not change while it runs, so a print only
// probes the characters no print before it drew in that font.
QHash<char32_t, QByteArray> probed(const QFont& font, const QList<char32_t>& characters) {
    static QMutex mutex;
    static QHash<QString, QHash<char32_t, QByteArray>> known; // by font
    const QString key = font.toString();
    QHash<char32_t, QByteArray> out;
    QList<char32_t> fresh;
    {
        const QMutexLocker lock(&mutex);
        const QHash<char32_t, QByteArray>& ofFont = known[key];
        for (char32_t c : characters)
            if (const auto it = ofFont.constFind(c); it != ofFont.cend())
                out.insert(c, *it);
            else
                fresh << c;
    }
    if (fresh.isEmpty())
        return out;
    const QList<QByteArray> glyphs = probe(font, fresh);
    const QMutexLocker lock(&mutex);
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        known[key].insert(fresh[i], glyphs[i]);
        out.insert(fresh[i], glyphs[i]);
    }
    return out;
}

// Presentation forms (Arabic, Hebrew) and Latin ligatures.
bool isPresentationForm(char16_t c) { return (c >= 0xFB00 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); }

// Letters whose shapes a font may draw with presentation-form glyphs.
bool isShaped(char32_t c) { return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB00 && c <= 0xFEFF); }

} // namespace

void PdfTextMend::note(const QFont& font, const QString& text) {
    QList<char32_t> wide;
    for (char32_t c : text.toUcs4()) {
        if (c > 0xFFFF)
            wide << c;
        m_shaped = m_shaped || isShaped(c);
    }
    if (wide.isEmpty())
        return;
    // Glyphs do not depend on the size; one font at one size draws them all.
    QFont sized = font;
    sized.setPointSize(12);
    Wide& w = m_wide[sized.toString()];
    w.font = sized;
    for (char32_t c : wide)
        if (!w.characters.contains(c))
            w.characters << c;
}

bool PdfTextMend::applyTo(const QString& path) const {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray file = in.readAll();
    in.close();
    const std::optional<PdfObjects> pdf = PdfObjects::read(file);
    if (!pdf)
        return false;
    QHash<QByteArray, QSet<char32_t>> characters; // by glyph
    for (const Wide& w : m_wide) {
        const QHash<char32_t, QByteArray> glyphs = probed(w.font, w.characters);
        for (char32_t c : w.characters)
            if (const QByteArray glyph = glyphs.value(c); !glyph.isEmpty())
                characters[glyph].insert(c);
    }
    QHash<int, QByteArray> maps;
    for (EmbeddedFont& f : embeddedFonts(*pdf)) {
        bool changed = false;
        for (auto it = f.unmapped.begin(); it != f.unmapped.end(); ++it)
            if (const QSet<char32_t> c = characters.value(glyphKey(f.baseFont, it.value())); c.size() == 1) {
                f.texts.insert(it.key(), QString::fromUcs4(&*c.begin(), 1));
                changed = true;
            }
        for (QString& text : f.texts) {
            // A ligature of two letters stays: readers put its letters in
            // order by the text's direction, each in its own way.
            const QString letter = text.normalized(QString::NormalizationForm_KC);
            if (text.size() == 1 && isPresentationForm(text.front().unicode()) && letter.size() == 1) {
                text = letter;
                changed = true;
            }
        }
        if (changed)
            maps.insert(f.toUnicode,
                        PdfObjects::streamObject(ToUnicodeMap::rewritten(pdf->stream(f.toUnicode), f.texts)));
    }
    if (maps.isEmpty())
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.write(pdf->update(maps)) >= 0
           && out.commit();
}

} // namespace orv
