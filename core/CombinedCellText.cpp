#include "core/CombinedCellText.h"
#include "core/SlotMarkers.h"
#include "platform/TextCompare.h"

namespace orv {

void CombinedCellText::add(const QString& course, const QString& other) {
    const QString c = course.trimmed();
    const QString o = other == SlotMarkers::kFree ? QString() : other.trimmed();
    // Rows that spell a course or class in two letter cases name one, as the database reads them.
    if (!c.isEmpty() && indexOfText(m_courses, c) < 0)
        m_courses << c;
    if (!o.isEmpty() && indexOfText(m_others, o) < 0)
        m_others << o;
}

} // namespace orv
