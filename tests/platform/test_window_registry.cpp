#include "tests/support/TestPrelude.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <functional>

using namespace orv;
using namespace orv::test;

namespace {

// A window that may refuse to close and runs a step from "inside a slot".
class Probe : public QWidget {
public:
    bool refuseClose = false;
    void closeEvent(QCloseEvent* e) override {
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
    // Runs `step` as the window's own slot would, and tells whether the
    // window was still alive when the step returned.
    bool survives(const std::function<void(Probe*)>& step) {
        QPointer<Probe> self(this);
        step(this);
        return !self.isNull();
    }
};

const QString kName = QStringLiteral("probe");

} // namespace

class TestWindowRegistry : public QObject {
    Q_OBJECT

private slots:
    void init() { WindowRegistry::registerWindow(kName, [] { return new Probe; }); }
    void cleanup() { closeAllWindowsQuietly(); }

    void aRefusedCloseKeepsTheWindowLoaded() {
        auto* w = static_cast<Probe*>(WindowRegistry::show(kName));
        w->refuseClose = true;
        QVERIFY(!w->close());
        w->hide(); // e.g. hidden for a hand-over while its run goes on
        QVERIFY(WindowRegistry::isLoaded(kName));
        QCOMPARE(WindowRegistry::window(kName), w);
        w->refuseClose = false;
        QVERIFY(w->close());
        QVERIFY(!WindowRegistry::isLoaded(kName));
        QVERIFY(WindowRegistry::window(kName) != w);
    }

    void aWindowSurvivesItsOwnSlotWhenItIsReplacedOrUnloaded() {
        auto* w = static_cast<Probe*>(WindowRegistry::show(kName));
        QPointer<Probe> first(w);
        // close(); show(sameName) inside one slot.
        QWidget* second = nullptr;
        QVERIFY(w->survives([&second](Probe* self) {
            self->close();
            second = WindowRegistry::show(kName);
        }));
        QVERIFY(second && second != first.data());
        QCOMPARE(WindowRegistry::loaded(kName), second);
        settleDeletes();
        QVERIFY(first.isNull());
        // A window that unloads itself.
        auto* s = static_cast<Probe*>(second);
        QPointer<Probe> gone(s);
        QVERIFY(s->survives([](Probe*) { WindowRegistry::unload(kName); }));
        QVERIFY(!WindowRegistry::isLoaded(kName));
        settleDeletes();
        QVERIFY(gone.isNull());
    }
};

QTEST_MAIN(TestWindowRegistry)
#include "test_window_registry.moc"
