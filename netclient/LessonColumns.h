#pragma once

class QTreeWidget;

namespace orv {

// Makes `list` the client's list of a teacher's lessons left to place
// (teacher, course, lessons left): a name its column cannot hold on one line
// wraps between words, its row as tall as its lines.
void SetUpLessonList(QTreeWidget& list);

// Lays the list's columns out across its own width: each as wide as its
// head and entries need where that fits, the last taking what is left;
// where it does not, each keeps its head's width and the columns of names
// share the rest by what they need more, their names wrapping. The list
// never scrolls sideways.
void FitLessonColumns(QTreeWidget& list);

} // namespace orv
