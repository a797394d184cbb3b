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

// The names of the text, in order.
QStringList namesOf(const QString& text);

// True when the text holds more than one name.
bool holdsSeveralNames(const QString& text);

// The text with a word joiner between the characters of each name; drawn, it
// looks the same and wraps only between names.
QString namesJoined(const QString& text);

// As namesJoined(), and in each entry that `fits` a blank between two Latin
// words holds too (a course named in two words, "Physical Education7", or a
// person's full name): such an entry is never broken between its words.
QString wordsJoined(const QString& text, const std::function<bool(const QString& entry)>& fits);

} // namespace orv
