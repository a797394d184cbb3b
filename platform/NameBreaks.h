#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace orv {

// Chinese lets a line break between any two characters, so a wrapped list of
// names (classes, teachers, a teacher's "class course count" entries) would
// split a name over two lines. These keep the places between names as the
// only places a line may break: the blanks, after the mark that lists names
// ("7年级(1)班、8年级(22)班"), and where a word of another script runs
// straight into a Chinese name (a teacher's cell "Physical Education五年级(1)班").
// Names are walked by whole characters (Characters.h), never split inside one.
// Texts in cells and files carry no mark; the painter finds the places itself.

// The invisible mark put between two names while a text is laid out (never
// stored in a cell).
inline constexpr QChar kNameBreak(0x200B);

// Whether two names written one after the other need a blank between them:
// where a word of a script other than Chinese (Latin, Arabic, …) meets the
// other name, a Chinese name or a count ("English 5", "الوطنية 一年级(7)班",
// "9年级(88) Communicative English"). Chinese and digits run together.
bool scriptsMeet(QStringView before, QStringView after);

// Names written one after another in one cell (a teacher's lesson: its
// course and its class): a blank between two where a word of a script other
// than Chinese (Latin, Arabic, …) or a number would run into the next name
// ("English 初一(4)班", "初一(2)班 English", "الوطنية 一年级(7)班", "English 5"),
// else `mark` (Chinese reads "数学初一(2)班" as two names as it stands).
// Empty names are left out.
QString namesSideBySide(const QStringList& names, const QString& mark = {});

// A name of a right-to-left script (Arabic, Hebrew, …) set between the
// marks that keep it in its own direction (U+2068 … U+2069), so that it
// neither takes a neighbouring name nor a count into its run; any other name
// as it stands.
QString nameInItsDirection(const QString& name);

// The text as a cell draws it: where a number beginning a name follows a name
// of a right-to-left script on the same line ("دين 7年级(4)班"), a
// left-to-right mark (U+200E) before the number keeps it with its own name;
// else the Arabic run takes it and the line reads "7 دين年级(4)班". A number
// ending the text or a line stays with the word before it ("عربي 2").
QString numbersKeptWithTheirNames(const QString& text);

// Names as namesSideBySide writes them, each in its own direction
// (nameInItsDirection): a message naming a class, an Arabic teacher and
// course and a count reads "一年级(7)班 ياسر حاسب 1", not as one run.
QString namesApart(const QStringList& names, const QString& mark = {});

// The names of the text, in order.
QStringList namesOf(const QString& text);

// True when the text holds more than one name.
bool holdsSeveralNames(const QString& text);

// The text with a word joiner between the characters of each name; drawn, it
// looks the same and wraps only between names.
QString namesJoined(const QString& text);

// Where the remark of a class name begins: the bracket written straight after
// the class ("初一(1)班(国际部中外合作实验班)" at its second bracket); -1 when
// the name has none. A remark is a description, not a name: where the class
// name is wider than its line, the line breaks before the remark, and the
// remark breaks where the language lets it.
qsizetype remarkStart(const QString& name);

// The least parts a line may break a text into: its names, each whole, but a
// class name's remark broken where the language lets a line break.
QStringList leastPartsOf(const QString& text);

// The text as namesJoined gives it, but for the names that do not `fits` a
// line: such a name goes onto lines of its own, broken before its remark
// (its class kept whole where that fits), its remark or the name itself
// breaking where the language lets it.
QString namesJoinedWhereTheyFit(const QString& text, const std::function<bool(const QString& name)>& fits);

// The text as it stands, a line breaking wherever the language lets it, but
// with each class that has a remark kept whole before its remark where it
// `fits` a line: "7年级(2)班(国际部中外合)" may break inside its remark, not
// between "7年级(2)" and "班".
QString classesJoinedWhereTheyFit(const QString& text, const std::function<bool(const QString& cls)>& fits);

// A list of entries (class, course and count) joined as far as each of them
// `fits` a line: an entry whole, a course of two Latin words ("初一(1)班
// Physical Education 7", the blanks beside a word of another script belong to
// its entry, a blank after a count ends it), a person's full name included; an
// entry too wide for that breaks only between its words (blanks and
// kNameBreak), and a word too wide where the language lets it. The lines then
// break between entries wherever they can.
QString entriesJoined(const QString& text, const std::function<bool(const QString& part)>& fits);

} // namespace orv
