/*
 * Builds the main window's menu bar from nested initializer lists of Item. addMenu makes a
 * top-level menu and hands its items to addItems, which recurses into submenus, names each action
 * after its item and hides items marked hidden. The helpers open, openModal, guarded and help turn
 * window, table or page names into the lambdas that run when an item is triggered. Object names
 * matter beyond display: applyStartOptions finds the hidden menu by its action's name.
 */
#include "app/MainMenu.h"
#include "app/MenuActions.h"
#include "app/StatusTicker.h"
#include "app/orvane.h"
#include "core/ExchangeWorkbook.h"
#include "core/RequireRows.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include <QLabel>
#include <QMenuBar>
#include <functional>
#include <initializer_list>

namespace orv {
namespace {

// One line of a menu: an item, or a separator when `name` is empty.
struct Item {
    const char* name = nullptr;
    QString caption;
    std::function<void()> action;
    bool hidden = false;
    std::initializer_list<Item> submenu = {};
};

// An Item with no name, which addItems turns into a separator.
const Item separator{};

std::function<void()> open(const char* window) {
    // The name is copied into the lambda as a QString, so the character pointer is not kept.
    return [name = QString::fromLatin1(window)] { WindowRegistry::show(name); };
}
std::function<void()> openModal(const char* window) {
    return [name = QString::fromLatin1(window)] { WindowRegistry::showModal(name); };
}
std::function<void()> guarded(const char* table, const QString& message, const char* window) {
    return [table = QString::fromLatin1(table), message, name = QString::fromLatin1(window)] {
        MenuActions::openGuarded(table, message, name);
    };
}
std::function<void()> help(const char* page) {
    return [page = QString::fromLatin1(page)] { MenuActions::openHelpPage(page); };
}

void addItems(orvane& w, QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& it : items) {
        // A null name marks a separator; its caption and action are ignored.
        if (!it.name) {
            menu->addSeparator();
            continue;
        }
        QAction* a;
        // An item with a submenu becomes a menu, and its own action is not connected; the
        // submenu's action takes the item's name and visibility.
        if (it.submenu.size() > 0) {
            QMenu* sub = menu->addMenu(it.caption);
            sub->setObjectName(QString::fromLatin1(it.name));
            addItems(w, sub, it.submenu);
            a = sub->menuAction();
        } else {
            a = menu->addAction(it.caption);
            if (it.action)
                QObject::connect(a, &QAction::triggered, &w, it.action);
        }
        a->setObjectName(QString::fromLatin1(it.name));
        a->setVisible(!it.hidden);
    }
}

QMenu* addMenu(orvane& w, const char* name, const QString& caption, std::initializer_list<Item> items,
               bool hidden = false) {
    QMenu* menu = w.menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // Both the menu and its action carry the name; applyStartOptions looks up a QAction named "jk"
    // to show the invigilation menu.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setVisible(!hidden);
    addItems(w, menu, items);
    return menu;
}

} // namespace

void buildMainMenu(orvane& w) {
    using namespace GuardText;
    // Named so that the fourth field in the lists below reads as hidden.
    const bool hidden = true;

    addMenu(w, "file", QStringLiteral("文件(&F)"), {
        {"ff1", QStringLiteral("Excel输入"), open("Frmff1")},
        {"ff2", QStringLiteral("输入方法二"), open("Frmff2")},
        {"tcbg", QStringLiteral("填电子表格"), [] { tcbg_Click(); }, hidden},
        {"dr", QStringLiteral("从Excel导入"), [] {
             // The school database is made current before the import window opens.
             Session::useSchoolDatabase();
             WindowRegistry::show(QStringLiteral("frmdr"));
         }, hidden},
        {"ff3", QStringLiteral("向导输入"), open("frmpkxd")},
        {"pkxd", QStringLiteral("排课向导"), open("frmpkxd"), hidden},
        separator,
        {"kbys", QStringLiteral("课表演示"), [&w] { w.showDemoDatabase(); }},
        {"bxsj", QStringLiteral("本校数据"), [&w] { w.showSchoolDatabase(); }},
        separator,
        {"pkbak", QStringLiteral("课表导出"), [&w] { MenuActions::openDatabaseCopy(w, true); }},
        {"pkrest", QStringLiteral("课表导入"), [&w] { MenuActions::openDatabaseCopy(w, false); }},
        separator,
        {"zkbdr", QStringLiteral("总课表导入"), open("frmdrzkb")},
        separator,
        {"tc", QStringLiteral("退出"), [&w] { w.endProgram(); }},
    });

    addMenu(w, "pkxx", QStringLiteral("排课信息(&X)"), {
        {"xxxx", QStringLiteral("学校信息"), open("frmxxxx")},
        {"bjxx", QStringLiteral("班级信息"), open("frmbjgl")},
        {"jsxx", QStringLiteral("教师信息"), open("frmjsgl")},
        {"kcxx", QStringLiteral("课程信息"), open("frmkcgl")},
        separator,
        {"rkxx", QStringLiteral("任课信息"), open("frmrkqk")},
    });

    addMenu(w, "kspk", QStringLiteral("开始排课(&P)"), {
        {"zdpk", QStringLiteral("手动预排"), [] { MenuActions::startScheduling(); }},
        {"wllp", QStringLiteral("网络联排"), {}, false, {
            {"qdfwq", QStringLiteral("启动服务器"), [] { MenuActions::startServer(); }},
        }},
        separator,
        {"zdyh", QStringLiteral("自动优化"), {}, hidden},
        {"zdtz", QStringLiteral("按班调整"), guarded("bjkb", notScheduledAdjust, "frmzdtz")},
        {"sdtz", QStringLiteral("按人调整"), guarded("bjkb", notScheduledAdjust, "frmsdtz")},
        separator,
        {"kcgl", QStringLiteral("排后管理"), open("frmkc")},
        {"pkjg", QStringLiteral("结果检查"), open("Frmpkjg")},
    });

    addMenu(w, "cxbb", QStringLiteral("查询报表(&C)"), {
        {"bjkb", QStringLiteral("班级课表"), guarded("bjkb", notScheduledView, "frmbjkb")},
        {"jskb", QStringLiteral("教师课表"), guarded("bjkb", notScheduledView, "frmgrkb")},
        separator,
        {"bjjsb", QStringLiteral("班级教师表"), guarded("bjkb", notScheduledView, "frmbjjs")},
        {"jsbjb", QStringLiteral("教师班级表"), guarded("bjkb", notScheduledView, "frmjsbj")},
        separator,
        {"rkqkb", QStringLiteral("任课统计表"), guarded("rkqk", noAssignmentsView, "frmrkb")},
        separator,
        {"kbr", QStringLiteral("个人课表"), open("frmkbr")},
        {"qxkb", QStringLiteral("各班课表"), open("frmkb")},
        {"zkb", QStringLiteral("总课程表"), guarded("bjkb", notScheduledView, "frmqxkc")},
    });

    // Invigilation planning is reached through this menu only, and the menu is kept hidden.
    addMenu(w, "jk", QStringLiteral("监考安排(&J)"), {
        {"ap", QStringLiteral("监考设置"), openModal("Frmjksz")},
        separator,
        {"gzl", QStringLiteral("工作量表"), openModal("Frmgzzl")},
        {"xb", QStringLiteral("监考详表"), openModal("Frmjkb")},
    }, hidden);

    addMenu(w, "bz", QStringLiteral("帮助(&H)"), {
        {"sbpk", QStringLiteral("三步排课"), help("sbpk.html")},
        {"nr", QStringLiteral("技术支持"), help("support.html")},
        {"wz", QStringLiteral("访问网站"), help("index.html")},
        {"use", QStringLiteral("使用需知"), help("use.html")},
        separator,
        {"about", QStringLiteral("关于orvane"), [&w] { MenuActions::showAbout(w); }},
    });

    // No support chat exists to call, so the picture promises none: help is in the menu 帮助.
    new StatusTicker(w);
}

} // namespace orv
