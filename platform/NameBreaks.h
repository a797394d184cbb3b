#pragma once
#include <QString>

namespace orv {

// Chinese lets a line break between any two characters, so a wrapped list of
// names (classes, teachers, a teacher's "class course count" entries) would
// split a name over two lines. These keep the blanks between names as the
// only places a line may break.

// True when the text holds more than one name: a blank between two of its characters.
bool holdsSeveralNames(const QString& text);

// The text with a word joiner between the characters of each name; drawn, it
// looks the same and wraps only at its blanks.
QString namesJoined(const QString& text);

} // namespace orv
