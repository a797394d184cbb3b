#include "core/CombinedCellText.h"
#include "core/SlotMarkers.h"

namespace orv {

void CombinedCellText::add(const QString& course, const QString& other) {
    const QString c = course.trimmed();
    const QString o = other == SlotMarkers::kFree ? QString() : other.trimmed();
    if (!c.isEmpty() && !m_courses.contains(c))
        m_courses << c;
    if (!o.isEmpty() && !m_others.contains(o))
        m_others << o;
}

} // namespace orv
