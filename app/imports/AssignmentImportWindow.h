#pragma once
#include "app/imports/ImportWindowBase.h"
#include "exchange/AssignmentImport.h"

namespace orv {

// `frmdr` (list layout) and `Frmdr1` (matrix layout): the notice, "是" runs
// the school settings and the import, then the assignment editor checks the
// new assignments.
class AssignmentImportWindow : public ImportWindowBase {
    Q_OBJECT
public:
    struct Kind {
        QString name, caption;
        AssignmentLayout layout;
    };
    static const Kind& list();
    static const Kind& matrix();
    static QString noticeText();

    explicit AssignmentImportWindow(const Kind& kind);

private:
    void importNow();
    const Kind& m_kind;
};

} // namespace orv
