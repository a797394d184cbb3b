#pragma once
#include "invigilation/Frmjksz.h"
#include "platform/WindowRegistry.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace orv::test {

// The planner window, loaded on the database in use and shown.
inline Frmjksz* openPlanner() {
    auto* w = WindowRegistry::get<Frmjksz>("Frmjksz");
    w->show();
    return w;
}

// 添加 of a text with option Option1 .. Option5 (index 0 .. 4).
inline void add(Frmjksz* w, int option, const QString& text) {
    w->Option[option]->click();
    w->Text1->setText(text);
    w->Command1->click();
}

// Double-clicks a cell and types over the editor's text (a key typed
// disarms the exchange); the next click elsewhere commits.
inline void type(Frmjksz* w, int r, int c, const QString& text) {
    w->gridDoubleClick(r, c);
    QVERIFY(!w->Text2->isHidden());
    QTest::keyClick(w->Text2, Qt::Key_Delete);
    w->Text2->setText(text);
}

} // namespace orv::test
