// A PDF print reads as it prints: copying or searching its text gives every
// character of a name, those beyond U+FFFF and Arabic letters too.
#include "tests/support/TestPrelude.h"
#include "platform/Prompt.h"
#include "platform/pdf/PdfTextMend.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/Worksheet.h"
#include "tests/support/PdfReading.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv;

namespace {

// Names as a school may hold them, each in a cell of its own font.
struct Named {
    QString text;
    QString font;
    bool bold;
};
const QList<Named> kNames = {
    {QStringLiteral("𠮷祥"), QStringLiteral("宋体"), false},
    {QStringLiteral("王𠮷𠮷"), QStringLiteral("宋体"), false},
    {QStringLiteral("青岚𠮷初级中学课程表"), QStringLiteral("黑体"), true},
    {QStringLiteral("𬌗𠀀"), QStringLiteral("宋体"), false}, // GB 18030's U+2C317, and U+20000
    {QStringLiteral("𠀁𠀂𠀃𠀄𠀅𠀆𠀇𠀈𠀉𠀊𠀋𠀌"), QStringLiteral("宋体"), false}, // many of one font at once
    {QStringLiteral("Ali 𠮷"), QStringLiteral("Arial"), false},
    // U+20000 + k·97 for k = 1 … 12: extension B beyond the standard list's characters
    {QStringLiteral("𠁡𠃂𠄣𠆄𠇥𠉆𠊧𠌈𠍩𠏊𠐫𠒌"), QStringLiteral("宋体"), false},
    {QStringLiteral("سارة"), QStringLiteral("宋体"), false}, // drawn in presentation forms
    {QStringLiteral("ياسمين"), QStringLiteral("宋体"), false},
};

Worksheet namesSheet() {
    Worksheet s(QStringLiteral("kb"));
    s.setColumnWidth(1, 40);
    for (int i = 0; i < kNames.size(); ++i) {
        const CellRange cell(i + 1, 1, i + 1, 1);
        s.setValue(i + 1, 1, kNames[i].text);
        s.setFont(cell, kNames[i].font, 14);
        s.setBold(cell, kNames[i].bold);
    }
    return s;
}

// The names a search of the file's text misses.
QStringList missed(const QString& pdf) {
    const QString text = test::pdfText(pdf);
    QStringList out;
    for (const Named& n : kNames)
        if (!text.contains(n.text))
            out << n.text;
    return out;
}

} // namespace

class TestPdfText : public QObject {
    Q_OBJECT
private slots:
    // Printed straight to a file and from the preview, every name reads whole.
    void printsReadWhole() {
        QTemporaryDir dir;
        const Worksheet sheet = namesSheet();
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        SheetPrinter::setPrintTarget(printed);
        SheetPrinter::print(sheet);
        SheetPrinter::setPrintTarget({});
        QCOMPARE(missed(printed).join(u' '), QString());

        const QString previewed = dir.filePath(QStringLiteral("previewed.pdf"));
        test::ScriptedPrompt::Scope prompt;
        prompt->onDialog(test::previewInto(previewed));
        SheetPrinter::preview(sheet);
        QCOMPARE(missed(previewed).join(u' '), QString());

        // Several timetables in one preview (打印所选) read whole as one does.
        const QString several = dir.filePath(QStringLiteral("several.pdf"));
        prompt->onDialog(test::previewInto(several));
        const Worksheet second = namesSheet();
        SheetPrinter::preview({{&sheet, CellRange(0, 0, 0, 0)}, {&second, CellRange(0, 0, 0, 0)}});
        QCOMPARE(missed(several).join(u' '), QString());
        QCOMPARE(test::pdfText(several).count(kNames[2].text), 2);
    }

    // A file already mended, or one that is no PDF, is left byte for byte.
    void otherFilesAreLeftAlone() {
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        SheetPrinter::setPrintTarget(printed);
        SheetPrinter::print(namesSheet());
        SheetPrinter::setPrintTarget({});
        const QByteArray mended = test::fileBytes(printed);
        PdfTextMend mend;
        for (const Named& n : kNames)
            mend.note(QFont(n.font), n.text);
        struct Case {
            const char* what;
            QByteArray bytes;
            bool read;
        };
        const QList<Case> cases = {
            {"mended", mended, true},
            {"cut short", mended.left(mended.size() / 2), false},
            {"no PDF", "%PDF-1.4\nnot a PDF\n", false},
        };
        for (const Case& c : cases) {
            const QString path = dir.filePath(QString::fromLatin1(c.what));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            QVERIFY2(mend.applyTo(path) == c.read, c.what);
            QVERIFY2(test::fileBytes(path) == c.bytes, c.what);
        }
    }
};

QTEST_MAIN(TestPdfText)
#include "test_pdf_text.moc"
