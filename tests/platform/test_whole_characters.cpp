// Names hold characters beyond the basic plane (𠮷 U+20BB7, 𬌗 U+2C317),
// letters with marks and words of other scripts: every way a name is joined,
// laid out, wrapped or cut keeps each character whole, a word of another
// script stands apart from a Chinese name, and the installed fonts draw them.
#include "tests/support/TestPrelude.h"
#include "platform/Characters.h"
#include "platform/FittingText.h"
#include "platform/NameBreaks.h"
#include "platform/NameFonts.h"
#include "platform/TimetableGrid.h"
#include "platform/workbook/CellText.h"
#include "platform/workbook/SheetPainter.h"
#include "tests/support/DrawnLines.h"
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

using namespace orv;

namespace {
const QString kJi = QString::fromUcs4(U"\U00020BB7");  // 𠮷
const QString kYao = QString::fromUcs4(U"\U0002C317"); // 𬌗

// Names as schools write them: wide characters, a class with its remark, a
// Latin or Arabic course run into its class, letters with their marks.
const QStringList kTexts = {
    "张" + kJi + "明",
    "李" + kYao + "华 张" + kJi + "明 王小二 欧阳" + kJi + kYao,
    "初一(1)班(" + kJi + kYao + "国际理解教育实验班)",
    "Communicative English" + kJi + kYao + "实验班",
    QString::fromUtf8("العَرَبِيَّة一年级(7)班"),
    QString::fromUtf8("Zoe\u0308 Ame\u0301lie ") + kYao + kYao + kYao + kYao + kYao + kYao,
};

// The characters of a text but for its blanks and the marks that steer its
// lines (a blank may become a line's end) or its joining (a letter cut short
// before "…" keeps its joined form): a mark put inside a character would
// make two of it.
QStringList seen(const QString& text) {
    QStringList out;
    for (const QStringView c : charactersOf(text))
        if (c != u"\u2060" && c != u"\u200B" && !(c.size() == 1 && c.front().isSpace()))
            out << c.toString().remove(QChar(0x200D));
    return out;
}

QStringList seenWithout(const QString& text, const QStringList& ends) {
    QStringList out = seen(text);
    for (const QString& end : ends)
        if (!out.isEmpty() && out.last() == end)
            out.removeLast();
    return out;
}

// Where a layout of `text` at `width` starts its lines.
QList<qsizetype> lineStarts(const QString& text, const QFont& font, double width, QTextOption::WrapMode mode) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<qsizetype> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}
} // namespace

class TestWholeCharacters : public QObject {
    Q_OBJECT
private slots:
    void charactersAreWhatAReaderCounts() {
        const QString marked = QString::fromUtf8("Zoe\u0308");
        QCOMPARE(characterCount("张" + kJi + "明"), 3);
        QCOMPARE(characterCount(marked), 3);
        QCOMPARE(firstCharacters("张" + kJi + "明", 2), "张" + kJi);
        QCOMPARE(firstCharacters(marked, 2), QString("Zo"));
        QCOMPARE(firstCharacters("张" + kJi, 5), "张" + kJi);
        QCOMPARE(withoutLastCharacter("实验" + kJi), QString("实验"));
        QCOMPARE(withoutLastCharacter(marked), QString("Zo"));
        QCOMPARE(withoutLastCharacter("班"), QString());
        QCOMPARE(lastCharacter(marked).toString(), QString::fromUtf8("e\u0308"));
        QCOMPARE(firstCharacter(kYao + "华").toString(), kYao);
        // A long text is cut at its n-th character without reading it all.
        const QString longText = kJi.repeated(100000);
        QCOMPARE(firstCharacters(longText, 1000), kJi.repeated(1000));
    }

    // A letter of an Indic or South-East Asian script followed by a
    // character beyond the basic plane: the library's boundary finder may put
    // a bound inside the pair (Qt 6.4 does), the program's walk never does.
    void aPairAfterALetterStaysWhole_data() {
        QTest::addColumn<QString>("letter");
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        for (const char* letter : {"क", "ก", "த", "ক", "ក", "က"})
            for (const QString& wide : {kJi, emoji})
                QTest::newRow(qPrintable(QString::fromUtf8(letter) + wide)) << QString::fromUtf8(letter) + wide;
    }
    void aPairAfterALetterStaysWhole() {
        QFETCH(QString, letter);
        const QString text = letter;
        const QString base = text.left(1), wide = text.mid(1);
        // No half of a pair stands alone.
        const auto wellFormed = [](const QString& s) {
            for (qsizetype i = 0; i < s.size(); ++i)
                if ((s[i].isHighSurrogate() && (i + 1 == s.size() || !s[i + 1].isLowSurrogate()))
                    || (s[i].isLowSurrogate() && (i == 0 || !s[i - 1].isHighSurrogate())))
                    return false;
            return true;
        };
        QCOMPARE(characterBounds(text), QList<qsizetype>({0, 1, 3}));
        QCOMPARE(characterCount(text), 2);
        QCOMPARE(lastCharacter(text).toString(), wide);
        QCOMPARE(withoutLastCharacter(text), base);
        QCOMPARE(firstCharacters(text + "明", 2), text);
        const QString joined = namesJoined(text + " 张" + text);
        QVERIFY2(wellFormed(joined), qPrintable(joined));
        QCOMPARE(QString(joined).remove(QChar(0x2060)).remove(kNameBreak), text + " 张" + text);
        for (const QString& part : leastPartsOf("初一(1)班(" + text.repeated(3) + ")"))
            QVERIFY2(wellFormed(part), qPrintable(part));
        // Broken where it must, in a room one character wide.
        const QString shown = FitTextInto(text.repeated(4), TimetableGrid().font(), {12, 400}, kReadablePoints).shown();
        QVERIFY2(wellFormed(shown), qPrintable(shown));
    }

    // A laid-out name never holds half a character: the names joined for the
    // line breaker, and the text a grid cell draws in rooms from wide and low
    // to narrow and high, wrapped as the painter wraps it.
    void laidOutTextHoldsNoHalfCharacter() {
        TimetableGrid grid;
        const QFont font = grid.font();
        const QList<QSize> rooms = {{400, 40}, {200, 40}, {120, 60}, {80, 60}, {60, 60}, {40, 60}, {24, 60}};
        for (const QString& text : kTexts) {
            QCOMPARE(seen(namesJoined(text)), seen(text));
            const auto fitsNarrowly = [](const QString& part) { return part.size() < 4; };
            QCOMPARE(seen(entriesJoined(text, fitsNarrowly)), seen(text));
            QCOMPARE(seen(namesJoinedWhereTheyFit(text, fitsNarrowly)), seen(text));
            for (const QSize& room : rooms) {
                const FittedText fitted = FitTextInto(text, font, room, kReadablePoints);
                const QString shown = fitted.shown();
                const QString where = text + " in " + QString::number(room.width()) + "x" + QString::number(room.height());
                // Whole characters from the start, "…" for what is left out.
                const QStringList drawn = seenWithout(shown, {"…"});
                QVERIFY2(drawn == seen(text).mid(0, drawn.size()), qPrintable(where + ": " + shown));
                const QList<qsizetype> bounds = characterBounds(shown);
                for (const qsizetype start : lineStarts(shown, fitted.font, room.width(),
                                                        QTextOption::WrapAtWordBoundaryOrAnywhere))
                    QVERIFY2(bounds.contains(start), qPrintable(where + " at " + QString::number(start)));
            }
        }
    }

    // A printed cell's lines, wrapped or cut, are whole characters too.
    void printedLinesHoldNoHalfCharacter() {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(2835);
        device.setDotsPerMeterY(2835);
        for (const QString& text : kTexts)
            for (const double width : {200.0, 60.0, 30.0, 14.0}) {
                const CellText::Fit f = CellText::fit(QFont("宋体"), text, QRectF(0, 0, width, 40), Qt::AlignCenter,
                                                      11, 7, &device);
                const QStringList drawn = seenWithout(f.text, {"…"});
                QVERIFY2(drawn == seen(text).mid(0, drawn.size()), qPrintable(text + " | " + f.text));
                qsizetype at = 0;
                const QList<qsizetype> bounds = characterBounds(text);
                for (const QString& line : f.text.split(u'\n')) {
                    QVERIFY2(bounds.contains(at), qPrintable(text + " | " + f.text));
                    at += line.size();
                }
            }
    }

    // Where a word of a script other than Chinese meets a Chinese name, it
    // stands apart by a blank; Chinese names and numbers run together.
    void scriptsMeetWithABlank_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("joined");
        const QString mark(kNameBreak);
        QTest::newRow("Latin course") << QStringList{"English", "初一(4)班"} << "English 初一(4)班";
        QTest::newRow("Arabic course") << QStringList{"الوطنية", "一年级(7)班"} << "الوطنية 一年级(7)班";
        QTest::newRow("Arabic after a class") << QStringList{"一年级(7)班", "الوطنية"} << "一年级(7)班 الوطنية";
        QTest::newRow("Cyrillic") << QStringList{"Русский", "初一(1)班"} << "Русский 初一(1)班";
        QTest::newRow("kana") << QStringList{"にほんご", "初一(1)班"} << "にほんご 初一(1)班";
        QTest::newRow("a letter with its mark") << QStringList{"Zoe\u0308", "初一"} << "Zoe\u0308 初一";
        QTest::newRow("wide Chinese") << QStringList{kJi + "明", "English"} << kJi + "明 English";
        QTest::newRow("Chinese names") << QStringList{"数学", "初一(2)班"} << "数学" + mark + "初一(2)班";
        QTest::newRow("a bracket") << QStringList{"初一(2)", kJi + "明"} << "初一(2)" + mark + kJi + "明";
    }
    void scriptsMeetWithABlank() {
        QFETCH(QStringList, names);
        QFETCH(QString, joined);
        QCOMPARE(namesSideBySide(names, QString(kNameBreak)), joined);
        // Run together, the text still holds two names.
        const QStringList named = namesOf(names.join(QString()));
        if (joined.contains(u' ') && standsApartFromChinese(lastCharacter(names[0])))
            QCOMPARE(named, names);
    }

    // A cell draws a class that begins with a number to the right of an
    // Arabic course before it, as it reads left to right ("دين 7年级(4)班"),
    // not taken into the Arabic run ("7 دين年级(4)班"); a number that ends an
    // Arabic name stays in the Arabic run.
    void aNumberStaysWithItsOwnName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numberRightOfArabic");
        QTest::newRow("course and class") << QStringLiteral("دين 7年级(4)班") << true;
        QTest::newRow("two words and class") << QStringLiteral("التربية الوطنية 10年级(2)班") << true;
        QTest::newRow("names joined for the painter") << namesJoined(QStringLiteral("دين 7年级(4)班")) << true;
        QTest::newRow("a number ending the name") << QStringLiteral("عربي 2") << false;
    }
    void aNumberStaysWithItsOwnName() {
        QFETCH(QString, text);
        QFETCH(bool, numberRightOfArabic);
        const QString drawn = numbersKeptWithTheirNames(text);
        QCOMPARE(QString(drawn).remove(QChar(0x200E)), text);
        // Laid out as the grid's painter lays it out: in the window's direction.
        QTextLayout layout(drawn, TimetableGrid().font());
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qsizetype digit = drawn.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
        // The left edge of the number's first figure against the Arabic word's right edge.
        const qreal arabicRight = line.cursorToX(0);
        const qreal numberLeft = std::min(line.cursorToX(digit), line.cursorToX(digit + 1));
        QCOMPARE(numberLeft >= arabicRight, numberRightOfArabic);
    }

    // A cell listing the classes of a lesson taught to several at once
    // ("7年级(1)班、8年级(22)班") breaks its lines between the classes, a
    // class with no remark whole on its line, as a fitted grid cell draws it.
    void aClassInAListStaysWhole_data() {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<int>("width");
        QTest::newRow("two classes") << "数学" << QStringList{"7年级(1)班", "8年级(22)班"} << 90;
        QTest::newRow("three, an English course") << "Communicative English"
                                                  << QStringList{"7年级(1)班", "8年级(22)班", "9年级(3)班"} << 110;
        QTest::newRow("narrow") << "语文" << QStringList{"7年级(1)班", "8年级(22)班"} << 70;
    }
    void aClassInAListStaysWhole() {
        QFETCH(QString, course);
        QFETCH(QStringList, classes);
        QFETCH(int, width);
        const QString text = course + u'\n' + classes.join(QStringLiteral("、"));
        const FittedText fitted = FitTextInto(text, TimetableGrid().font(), {width, 400}, kReadablePoints);
        QCOMPARE(fitted.text, text);
        // Laid out as the grid's painter lays it out.
        QStringList lines;
        const QString drawn = QString(fitted.shown()).replace(u'\n', QChar::LineSeparator);
        for (const test::DrawnLine& line : test::drawnLines(drawn, fitted.font, width))
            lines << drawn.mid(line.start, line.length).remove(QChar(0x2060)).remove(kNameBreak).remove(QChar::LineSeparator);
        for (const QString& cls : classes)
            QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(cls); }),
                     qPrintable(cls + " broken: " + lines.join(u'/')));
    }

    // The fonts the set-up installs draw every character a name may hold, on
    // the screen (the grids' font with its fallbacks) and on paper (the
    // prints' Chinese font).
    void installedFontsDrawEveryNameCharacter() {
        const Worksheet sheet("sheet1");
        const SheetPainter painter(sheet); // puts the prints' Chinese font in place
        const QFontMetrics screen(TimetableGrid().font());
        const QFontMetrics paper(QFont("宋体"));
        // Prints are set in a Chinese font, not in one of those installed for rare characters alone.
        QVERIFY2(!IsNameFillIn(QFontInfo(QFont("宋体")).family()), qPrintable(QFontInfo(QFont("宋体")).family()));
        // Beyond the basic plane, from the standard list (extensions B to E)
        // and GB 18030, and a common one.
        QList<char32_t> characters = {0x20BB7u, 0x2C317u, 0x20164u, 0x2A7DDu, 0x2B7A9u, 0x2B8B8u, 0x2CE7Cu, 0x4E00u};
        // and characters spread over the whole of extension B.
        for (char32_t k = 0; k < 100; ++k)
            characters << 0x20000u + k * 97;
        QStringList missing;
        for (const char32_t c : characters) {
            if (!screen.inFontUcs4(c))
                missing << "screen " + QString::number(c, 16);
            if (!paper.inFontUcs4(c))
                missing << "paper " + QString::number(c, 16);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }
};

QTEST_MAIN(TestWholeCharacters)
#include "test_whole_characters.moc"
