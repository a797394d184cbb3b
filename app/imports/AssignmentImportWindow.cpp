/*
 * Runs the assignment import for the list layout and the matrix layout of the exchange workbook.
 * Each Kind is a function-local static, so the reference kept in m_kind stays valid for as long as
 * the window lives. importNow hides both buttons, opens the school settings modally, and runs the
 * import inside running(). It then closes itself and hands the pairs from sharedPairsAsHeld to the
 * assignment editor.
 */
#include "app/imports/AssignmentImportWindow.h"
#include "app/editors/frmrkqk.h"
#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "exchange/GradeCourses.h"
#include "platform/WindowRegistry.h"
#include <QPushButton>

namespace orv {

const AssignmentImportWindow::Kind& AssignmentImportWindow::list() {
    static const Kind k{QStringLiteral("frmdr"), QStringLiteral("导入排课信息（方法二）"), AssignmentLayout::List};
    return k;
}
const AssignmentImportWindow::Kind& AssignmentImportWindow::matrix() {
    static const Kind k{QStringLiteral("Frmdr1"), QStringLiteral("导入排课信息"), AssignmentLayout::Matrix};
    return k;
}

QString AssignmentImportWindow::noticeText() {
    return importNotice(QStringLiteral("②、表格的列头(例：教师名、班级名、课程名、课时数)要保留，不能删除；"),
                        QStringLiteral("③、此操作，将删除原来的排课信息，是否继续？"));
}

AssignmentImportWindow::AssignmentImportWindow(const Kind& kind)
    : ImportWindowBase(kind.name, kind.caption, noticeText(), kind.layout == AssignmentLayout::Matrix), m_kind(kind) {
    connect(Command1, &QPushButton::clicked, this, [this] { importNow(); });
}

void AssignmentImportWindow::importNow() {
    Command1->hide();
    Command2->hide();
    // The status panel already names the school database: the instruction
    // page switched to it, and the panel follows the database in use.
    WindowRegistry::showModal(QStringLiteral("frmxxxx"));
    bool imported = false;
    QSet<QString> sharedAsHeld;
    running([&] {
        JetDb db = Session::db();
        // The assignments held before the import are read first. After a successful import,
        // sharedPairsAsHeld compares them with the ones held then.
        const ImportRows before = heldAssignments(db);
        imported = ImportAssignments(db, ExchangeWorkbook::path(), m_kind.layout, progress());
        if (imported)
            sharedAsHeld = sharedPairsAsHeld(before, heldAssignments(db));
    });
    close();
    // A failed import ends here, once the window has closed; the editor is not opened.
    if (!imported)
        return;
    // The editor checks the new assignments; it may close itself doing so.
    WindowRegistry::show(QStringLiteral("frmrkqk"));
    // jcdr is called only when the registry returns the editor. The editor is shown again
    // afterwards.
    if (auto* editor = WindowRegistry::get<frmrkqk>(QStringLiteral("frmrkqk")))
        editor->jcdr(sharedAsHeld);
    WindowRegistry::show(QStringLiteral("frmrkqk"));
}

} // namespace orv
