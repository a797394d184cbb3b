#pragma once
#include <QByteArray>
#include <QList>

namespace orv {

class PdfObjects;

// A glyph a page shows: the font's resource name ("F7") and the glyph's code
// (two bytes of a text string, as Identity-H fonts code them).
struct ShownGlyph {
    QByteArray font;
    uint code = 0;
};

// The objects of the pages in their order (the page tree's Kids, as Qt's
// writer makes it: one level).
QList<int> pdfPages(const PdfObjects& pdf);

// The glyphs a page's content stream shows, in order: each hex string of
// its text, under the font its last Tf chose.
QList<ShownGlyph> shownGlyphs(const QByteArray& content);

} // namespace orv
