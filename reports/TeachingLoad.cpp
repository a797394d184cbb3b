#include "reports/TeachingLoad.h"
#include "core/SchoolShape.h"
#include "platform/Characters.h"
#include "platform/NameBreaks.h"
#include "platform/NameOrder.h"
#include "platform/TextCompare.h"
#include "platform/workbook/SheetPainter.h"
#include <QHash>
#include <algorithm>

namespace orv {

QList<TeacherLoad> ReadTeachingLoads(JetDb& db) {
    const Recordset rs = db.query(QStringLiteral("select jsm,bjm,kcm,kss from rkqk order by rowid"));
    QList<TeacherLoad> loads;
    QHash<QString, qsizetype> index; // by the name's key: one teacher as the database groups them
    for (const QVariantList& r : rs.rows()) {
        const QString jsm = r.value(0).toString();
        const QString key = textKey(jsm);
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, loads.size());
            loads.append({jsm, {}, 0});
        }
        TeacherLoad& load = loads[*it];
        const int kss = r.value(3).toInt();
        load.assignments.append({r.value(1).toString(), r.value(2).toString(), kss});
        load.total += kss;
    }
    // A person looks a teacher up by name: the list goes by pinyin, not by
    // the order the assignments were entered in.
    std::stable_sort(loads.begin(), loads.end(),
                     [](const TeacherLoad& a, const TeacherLoad& b) { return compareNames(a.jsm, b.jsm) < 0; });
    return loads;
}

QString TeachingLoadText(const TeacherLoad& load, LoadTextForm form) {
    QString text = QStringLiteral(" ");
    for (const auto& a : load.assignments) {
        // Class, course and count run together, but for a blank where a word
        // of another script meets them ("9年级(88) Communicative English 6").
        QString entry = form == LoadTextForm::Sheet ? withoutLastCharacter(a.bjm) : a.bjm;
        for (const QString& next : {a.kcm, QString::number(a.kss)})
            entry += (scriptsMeet(entry, next) ? QStringLiteral(" ") : QString()) + next;
        text += entry + QLatin1Char(' ');
    }
    return text;
}

CellRange FillTeachingLoadSheet(Worksheet& sheet, JetDb& db) {
    const auto shape = SchoolShape::read(db);
    sheet.setValue(1, 1, namesSideBySide({shape ? shape->xxm : QString(), QStringLiteral("教师任课情况表")}));
    const QList<TeacherLoad> loads = ReadTeachingLoads(db);
    int row = 2;
    double nameWidth = sheet.columnWidth(1);
    for (const TeacherLoad& load : loads) {
        ++row;
        const QString text = TeachingLoadText(load, LoadTextForm::Sheet);
        sheet.setValue(row, 1, load.jsm);
        sheet.setValue(row, 2, text);
        sheet.setValue(row, 3, load.total);
        nameWidth = std::max(nameWidth, SheetPainter::widthToHold(sheet.cell(row, 1)->style, load.jsm));
    }
    // Every name prints whole at the sheet's size, none shrunk beside the others.
    sheet.setColumnWidth(1, nameWidth);
    if (!loads.isEmpty()) {
        sheet.setBorders({3, 1, row, 3});
        // A teacher of many classes wraps onto more lines at the sheet's own
        // size; the row, of no set height, grows to hold them (as a
        // spreadsheet program fits it), and name and total sit in its middle.
        sheet.setAlignment({3, 1, row, 3}, QString(), QStringLiteral("center"));
        sheet.setWrap({3, 2, row, 2}, true);
    }
    // A list of many pages keeps its heading on each.
    PageSetup page = sheet.pageSetup();
    page.titleRowFirst = page.titleRowLast = 2;
    sheet.setPageSetup(page);
    return {1, 1, row, 3};
}

} // namespace orv
