#pragma once
#include "app/imports/ImportWindowBase.h"
#include "exchange/MasterSheets.h"
#include <QList>

class QCheckBox;
class QGroupBox;
class QScrollArea;

namespace orv {

// "导入总课表": the notice, "是" (school settings), the choice of sheets and
// "开始导入". Every importable sheet gets a box; more than fit scroll.
class frmdrzkb1 : public ImportWindowBase {
    Q_OBJECT
public:
    frmdrzkb1();
    static QString noticeText();
    // Tests give fixed `rom` values.
    static void setRomSource(RomSource roms);

    QGroupBox* Frame1;
    QList<QCheckBox*> Check1;
    QPushButton* Command3;

private:
    QScrollArea* m_sheetList;

    void chooseSheets();
    void importNow();
};

} // namespace orv
