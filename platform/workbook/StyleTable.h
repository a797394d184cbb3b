#pragma once
#include "platform/workbook/Workbook.h"
#include <QByteArray>
#include <QHash>
#include <vector>

class QXmlStreamWriter;

namespace orv {

// The style entries of a workbook read from a file and those its changed
// cells add: a cell keeps the entry it was read with while its style is
// unchanged, shares an entry of the same style otherwise, and only a style
// the file lacks gets a new entry.
class StyleTable {
public:
    explicit StyleTable(const Workbook::Source& source);
    // The entry that gives the cell its style, added when the file has none.
    int indexOf(const Cell& cell);
    // Whether entries were added.
    bool grew() const { return !m_added.empty(); }

    // The styles part with the added entries: one font, fill, border and
    // number format each, then the style entry that joins them.
    QByteArray patched(const QByteArray& part) const;

private:
    template <typename E> void writeFont(QXmlStreamWriter& w, E element, const CellStyle& s) const;
    template <typename E> void writeFill(QXmlStreamWriter& w, E element, const CellStyle& s) const;
    template <typename E> void writeBorder(QXmlStreamWriter& w, E element, const CellStyle& s) const;
    template <typename E> void writeXf(QXmlStreamWriter& w, E element, const CellStyle& s, int format, int font, int fill, int border) const;

    const Workbook::Source& m_source;
    QHash<QString, int> m_index;
    std::vector<CellStyle> m_added;
    CellStyle m_lastStyle;
    int m_lastIndex = -1;
};

} // namespace orv
