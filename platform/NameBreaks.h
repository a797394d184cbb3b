#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace orv {

// Chinese lets a line break between any two characters, so a wrapped list of
// names (classes, teachers, a teacher's "class course count" entries) would
// split a name over two lines. These keep the places between names as the
// only places a line may break: the blanks, and where a Latin word runs
// straight into a Chinese name (a teacher's cell "Physical Education五年级(1)班").
// Texts in cells and files carry no mark; the painter finds the places itself.

// The invisible mark put between two names while a text is laid out (never
// stored in a cell).
inline constexpr QChar kNameBreak(0x200B);

// The names of the text, in order.
QStringList namesOf(const QString& text);

// True when the text holds more than one name.
bool holdsSeveralNames(const QString& text);

// The text with a word joiner between the characters of each name; drawn, it
// looks the same and wraps only between names.
QString namesJoined(const QString& text);

// A list of entries (class, course and count) joined as far as each of them
// `fits` a line: an entry whole, a course of two Latin words ("Physical
// Education7"), a class with its course or a person's full name included; an
// entry too wide for that breaks only between its words (blanks and
// kNameBreak), and a word too wide where the language lets it. The lines then
// break between entries wherever they can.
QString entriesJoined(const QString& text, const std::function<bool(const QString& part)>& fits);

} // namespace orv
