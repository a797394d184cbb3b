#pragma once
#include <QColor>
#include <QString>

// What the manual scheduling windows share: the title of their messages, the
// wall of timetables they refresh, and the colour of a cell at rest.
namespace orv::ManualWords {
inline const QString kTitle = QStringLiteral("orvane");
inline const QString kWall = QStringLiteral("frmkb");
inline const QColor kWhite(255, 255, 255);
} // namespace orv::ManualWords
