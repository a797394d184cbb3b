#pragma once
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace orv::test {

// A line of a cell's text as the painter lays it out.
struct DrawnLine {
    int start = 0;  // where it starts in the text, its line ends as QChar::LineSeparator
    int length = 0;
    qreal height = 0;
    qreal width = 0; // the width its characters take
};

// `drawn` (a fitting delegate's text to draw, '\n' at its line ends) laid out
// at `font` in lines of `width`, wrapping between words as a grid draws it.
inline QList<DrawnLine> drawnLines(QString drawn, const QFont& font, int width) {
    drawn.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(drawn, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<DrawnLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << DrawnLine{line.textStart(), line.textLength(), line.height(), line.naturalTextWidth()};
    }
    layout.endLayout();
    return lines;
}

} // namespace orv::test
