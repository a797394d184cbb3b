#pragma once
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

namespace orv::test {

// A PDF as a reader finds it on paper (poppler's pdftotext).

// One word of a page: where it stands (points from the page's corner), the
// size it is printed at, in points, and its text.
struct PdfWord {
    int page; // from 1
    QRectF box;
    double size;
    QString text;
};
// Every word of the file. The size comes from the word's height and its
// font's ascent and descent; of several fonts the one that reads the larger
// size is taken, so a size is never read smaller than it prints.
QList<PdfWord> pdfWords(const QString& pdf);

// The file's text as a reader copies it, without the direction marks the
// reader sets around a right-to-left run.
QString pdfText(const QString& pdf);

// The lines of text of each page in the order they were drawn, so that a
// wrapped cell's lines follow one another.
QList<QStringList> pdfPageLines(const QString& pdf);

// The driver of a print preview (ScriptedPrompt::onDialog): prints its pages
// into the PDF file and leaves the preview.
std::function<int(QDialog*)> previewInto(const QString& pdf);

} // namespace orv::test
