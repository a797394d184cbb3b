#include "app/MainMenu.h"
#include "app/orvane.h"
#include <QMenuBar>

namespace orv {

void buildMainMenu(orvane& w) {
    QMenu* file = w.menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("file"));
    auto add = [&](QMenu* m, const char* name, const QString& caption, auto slot) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, &w, slot);
        return a;
    };
    add(file, "kbys", QStringLiteral("课表演示"), [&w] { w.showDemoDatabase(); });
    add(file, "bxsj", QStringLiteral("本校数据"), [&w] { w.showSchoolDatabase(); });
    file->addSeparator();
    add(file, "tc", QStringLiteral("退出"), [&w] { w.endProgram(); });
}

} // namespace orv
