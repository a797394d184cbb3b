/*
 * Counts placed lessons per teacher or class and course from jskb or bjkb, and compares each count
 * with the weekly lesson counts in rkqk. The result is a matrix of texts with red marks, plus a
 * problem line for each mismatch and the lessons that break a rule. A separate function gives the
 * assignments behind one cell for the double-click.
 */
#include "postmgmt/LessonCounts.h"
#include "core/SlotMarkers.h"
#include "scheduling/TimetableAudit.h"
#include "platform/NameBreaks.h"

namespace orv {

namespace {

int indexOf(const QStringList& list, const QString& text) { return int(list.indexOf(text)); }

// In the teacher view, a blank course or the text "Null" is also headed 空课; the class view maps
// only a real NULL there.
QString heading(CountView view, const QVariant& course) {
    if (course.isNull())
        return QStringLiteral("空课");
    const QString text = course.toString();
    if (view == CountView::Teachers && (text.trimmed().isEmpty() || text == QLatin1String("Null")))
        return QStringLiteral("空课");
    return text;
}

} // namespace

// Problems, when present, replace the "all correct" verdict; rule breaks are added in either case,
// with their count.
QString LessonCountMatrix::closingText(CountView view) const {
    QString text;
    if (!problems.isEmpty())
        text = problems.join(u'\n') + QStringLiteral("\n存在问题！建议删除有问题的班重排！");
    else
        text = view == CountView::Teachers ? QStringLiteral("教师课表完全正确！双击可以查看详细内容！")
                                           : QStringLiteral("班级课表完全正确！双击可以查看详细内容！");
    if (!ruleBreaks.isEmpty())
        text += QStringLiteral("\n有%1节课不符合排课条件：\n").arg(ruleBreaks.size()) + ruleBreaks.join(u'\n');
    return text;
}

LessonCountMatrix CheckLessonCounts(JetDb& db, CountView view, const std::function<void(int, int)>& step) {
    const bool classes = view == CountView::Classes;
    const QString table = classes ? QStringLiteral("bjkb") : QStringLiteral("jskb");
    LessonCountMatrix m;
    const Recordset groups = db.query(classes ? "select count(kcm)as js,jsm ,bjm,kcm from bjkb group by bjm,kcm,jsm"
                                              : "select count(kcm)as js,jsm ,bjm,kcm from jskb group by jsm,kcm,bjm");
    // With no groups at all only the empty flag is set, and names, courses and cells stay empty.
    if (groups.isEmpty()) {
        m.empty = true;
        return m;
    }
    m.names = db.query(classes ? "select distinct bjm from bjkb order by bjm collate PINYIN"
                                : "select distinct jsm from jskb order by jsm collate PINYIN").columnTexts();
    const Recordset courses = db.query("select distinct kcm from " + table);
    // A null, a blank and a written 空课 all head the one column 空课.
    for (const QVariantList& row : courses.rows())
        if (const QString h = heading(view, row.value(0)); !m.courses.contains(h))
            m.courses << h;
    // Every cell starts as an empty string, so the first count put into a cell is stored without a
    // separator.
    m.cells = QVector<QStringList>(m.names.size(), QStringList(QVector<QString>(m.courses.size())));
    m.red = QVector<QVector<bool>>(m.names.size(), QVector<bool>(m.courses.size()));
    // The class view joins counts from different teachers, giving "3和2" for 数学; the teacher view
    // joins counts from different classes, giving "5/5/5" for three classes.
    const QString mark = classes ? QStringLiteral("和") : QStringLiteral("/");
    for (int g = 0; g < groups.recordCount(); ++g) {
        if (step)
            step(g + 1, groups.recordCount());
        const QString js = groups.at(g, "js").toString();
        const QString jsm = groups.at(g, "jsm").toString();
        const QString bjm = groups.at(g, "bjm").toString();
        const QVariant kcm = groups.at(g, "kcm");
        const QString course = kcm.toString();
        // The class view skips blank and 空课 lessons; the teacher view skips free rows and 空课.
        const bool counted = classes ? !course.trimmed().isEmpty() && course != QStringLiteral("空课")
                                     : bjm != SlotMarkers::kFree && course != QStringLiteral("空课");
        if (!counted)
            continue;
        const int r = indexOf(m.names, classes ? bjm : jsm);
        // The raw course text is looked up here, not its heading. A NULL or blank course therefore
        // finds no column and gives no cell.
        const int c = indexOf(m.courses, course);
        // A teacher's empty lesson (no class, a blank course) has no cell.
        if (r < 0 || c < 0 || bjm.isEmpty())
            continue;
        QString& cell = m.cells[r][c];
        cell = cell.isEmpty() ? js : cell + mark + js;
        // A count is marked red unless one assignment has exactly this class, teacher, course and
        // count. For example, 4 placed lessons against kss=5 give a red cell and a problem line.
        if (!db.scalar("select top 1 kss from rkqk where bjm=? and jsm=? and kcm=? and kss=?", {bjm, jsm, course, js.toInt()})
                 .isValid()) {
            m.red[r][c] = true;
            m.problems << namesApart({bjm, jsm, js}) + QStringLiteral("节") + nameInItsDirection(course);
        }
    }
    // The rule check runs even when every count matches.
    m.ruleBreaks = ruleBreakLines(lessonsBreakingRules(db));
    return m;
}

std::optional<QString> LessonCountDetail(JetDb& db, CountView view, const QString& name, const QString& course) {
    QString detail;
    if (view == CountView::Classes) {
        const Recordset rs = db.query("select jsm,kcm,kss from rkqk where bjm=? and kcm=? order by rowid", {name, course});
        for (const QVariantList& row : rs.rows())
            detail += name + row[0].toString() + row[1].toString() + row[2].toString() + "节!";
        if (detail.isEmpty())
            return std::nullopt;
        return detail;
    }
    const Recordset rs = db.query("select bjm,kcm,kss from rkqk where jsm=? and kcm=? order by rowid", {name, course});
    for (const QVariantList& row : rs.rows())
        detail += name + row[0].toString() + row[1].toString() + row[2].toString() + "节,";
    // The teacher view always answers, even with no rows ("共0个班！"); only the class view can return
    // nothing.
    return detail + "共" + QString::number(rs.recordCount()) + "个班！";
}

} // namespace orv
