// The help pages send the clerk only to menu items that are there and work.
#include "tests/support/TestPrelude.h"
#include "app/Windows.h"
#include "app/orvane.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

using namespace orv;

namespace {
// The menu items the pages name, with the window each opens. A page that
// names another item must add it here, once its window is in the program.
const QMap<QString, QString> kNamedItems = {
    {"学校信息", "frmxxxx"}, {"班级信息", "frmbjgl"}, {"教师信息", "frmjsgl"}, {"课程信息", "frmkcgl"},
    {"任课信息", "frmrkqk"}, {"手动预排", "frmjdt"},  {"本校数据", ""},        {"课表演示", ""},
    {"向导输入", "frmpkxd"},
};

void leaves(const QList<QAction*>& actions, QMap<QString, QAction*>& out) {
    for (QAction* a : actions) {
        if (a->menu())
            leaves(a->menu()->actions(), out);
        else if (!a->isSeparator())
            out.insert(a->text(), a);
    }
}
} // namespace

class TestHelpPages : public QObject {
    Q_OBJECT
private slots:
    void pagesNameOnlyItemsTheMenuOffers() {
        test::TestFolder folder;
        test::ScriptedPrompt::Scope prompt;
        registerWindows();
        orvane w;
        QMap<QString, QAction*> items;
        leaves(w.menuBar()->actions(), items);
        QSet<QString> named;
        const QDir pages(QStringLiteral(ORV_SOURCE_DIR "/app/help"));
        for (const QString& page : pages.entryList({"*.html"})) {
            QFile f(pages.filePath(page));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            static const QRegularExpression quoted(QStringLiteral("“([^”]+)”"));
            for (auto m = quoted.globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(1);
                if (items.contains(name)) {
                    named.insert(name);
                    QVERIFY2(kNamedItems.contains(name), qPrintable(page + ": " + name));
                }
            }
        }
        for (const QString& name : named) {
            QVERIFY2(items[name]->isVisible(), qPrintable(name));
            if (!kNamedItems[name].isEmpty())
                QVERIFY2(WindowRegistry::isRegistered(kNamedItems[name]), qPrintable(name));
        }
        QVERIFY(named.contains("手动预排"));
    }

    // The program may open on the demonstration school: the first step sends
    // a new clerk to the school's own data (or the wizard) before any editor,
    // naming the status text that tells which one is open.
    void theFirstStepChoosesTheSchoolsOwnData() {
        QFile f(QStringLiteral(ORV_SOURCE_DIR "/app/help/sbpk.html"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(f.readAll());
        const qsizetype start = page.indexOf("<li>");
        const QString first = page.mid(start, page.indexOf("</li>", start) - start);
        QVERIFY(first.contains("“向导输入”"));
        QVERIFY(first.contains("“" + orvane::demoStatusText() + "”"));
        const qsizetype own = first.indexOf("“本校数据”");
        QVERIFY(own >= 0 && own < first.indexOf("“学校信息”"));
    }
};

QTEST_MAIN(TestHelpPages)
#include "test_help_pages.moc"
