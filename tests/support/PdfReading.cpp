/*
 * Runs poppler's pdftotext on a PDF and parses what it prints. With -bbox it yields words with
 * their page, box and a point size derived from font metrics read from the file's raw bytes. The
 * default and -raw modes give plain text and per-page lines. previewInto produces such a PDF by
 * printing from a print preview dialog.
 */
#include "tests/support/PdfReading.h"
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <limits>

namespace orv::test {

namespace {
QString run(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // Waits at most 60 seconds. Whatever reached standard output by then is returned, which is
    // empty if pdftotext could not start.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Height of a word over its size: the smallest (ascent - descent) of the
// file's fonts, per thousand.
double heightPerPoint(const QString& pdf) {
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    // Latin-1 maps each byte to one character, so the regular expression can scan binary content.
    const QString bytes = QString::fromLatin1(f.readAll());
    static const QRegularExpression metrics(QStringLiteral("/Ascent ([-0-9.]+)\\s*/Descent ([-0-9.]+)"));
    double least = std::numeric_limits<double>::max();
    // Each /Ascent and /Descent pair gives (ascent - descent) / 1000; 900 and -200 give 1.1. The
    // smallest is kept, and 1 is used when the file cannot be read or has no pair.
    for (const auto& m : metrics.globalMatch(bytes))
        least = std::min(least, (m.captured(1).toDouble() - m.captured(2).toDouble()) / 1000);
    return least == std::numeric_limits<double>::max() ? 1 : least;
}

// &amp; is replaced last, so "&amp;lt;" becomes "&lt;" rather than "<".
QString unescaped(QString text) {
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}
} // namespace

QList<PdfWord> pdfWords(const QString& pdf) {
    const double perPoint = heightPerPoint(pdf);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">(.*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    // The -bbox output is read line by line. Each line starting with "<page " advances the
    // counter, so words on the first page carry 1.
    for (const QString& line : run({QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).split(u'\n')) {
        if (line.trimmed().startsWith(QLatin1String("<page ")))
            ++page;
        const auto m = word.match(line);
        if (!m.hasMatch())
            continue;
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        // The size is the box height divided by perPoint. An 11 pt tall box with perPoint 1.1
        // reads as 10 points.
        words.append({page, box, box.height() / perPoint, unescaped(m.captured(5))});
    }
    return words;
}

QString pdfText(const QString& pdf) {
    // Removes the characters U+202A to U+202E.
    static const QRegularExpression marks(QStringLiteral("[\\x{202A}-\\x{202E}]"));
    return run({pdf, QStringLiteral("-")}).remove(marks);
}

QList<QStringList> pdfPageLines(const QString& pdf) {
    QList<QStringList> pages;
    // Pages are split at form feeds, and blank lines within a page are dropped.
    for (const QString& page : run({QStringLiteral("-raw"), pdf, QStringLiteral("-")}).split(u'\f'))
        pages.append(page.split(u'\n', Qt::SkipEmptyParts));
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast(); // after the last page's form feed
    return pages;
}

// Returns a dialog driver. For a QPrintPreviewDialog it points the printer at `pdf` in PDF format
// and prints through the preview widget; any other dialog is left untouched. Both paths return
// Rejected.
std::function<int(QDialog*)> previewInto(const QString& pdf) {
    return [pdf](QDialog* d) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
        if (!preview)
            return int(QDialog::Rejected);
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        preview->findChild<QPrintPreviewWidget*>()->print();
        return int(QDialog::Rejected);
    };
}

} // namespace orv::test
