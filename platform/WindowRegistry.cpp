#include "platform/WindowRegistry.h"
#include "platform/Prompt.h"
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <map>

namespace orv::WindowRegistry {
namespace {

struct Entry {
    Factory factory;
    QPointer<QWidget> widget;
};

// Notes that a window was closed, so a window whose deferred deletion has
// not run yet is never handed out again. Only a close the window accepts
// counts: one it refuses (a run in progress) leaves it loaded.
class ClosingWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Close) {
            // The window answers the close first; the answer decides the mark.
            QPointer<QObject> alive(obj);
            static_cast<QObject*>(obj)->event(e);
            if (alive && e->isAccepted())
                obj->setProperty("orvClosing", true);
            return true;
        }
        if (e->type() == QEvent::Show)
            obj->setProperty("orvClosing", false);
        return false;
    }
};

ClosingWatch& closingWatch() {
    static ClosingWatch* w = new ClosingWatch;
    return *w;
}

bool discarded(const QWidget* w) { return w->property("orvClosing").toBool() && !w->isVisible(); }

// Forgets a closed window and leaves its deletion to the event loop: it may
// be the one whose slot is running now.
void detach(Entry& entry) {
    if (QWidget* w = entry.widget.data()) {
        w->removeEventFilter(&closingWatch());
        w->deleteLater();
    }
    entry.widget.clear();
}

// Qt's modality lets only the modal window and its children take input. A
// window opened from a modal window (a list editor shown as a wizard step
// opening its matrix) becomes the modal window's child while that is open,
// and a window of its own again when the modal window closes.
class ModalAdoption : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous())
            for (QWidget* child : static_cast<QWidget*>(obj)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->property("orvAdopted").toBool()) {
                    const bool visible = child->isVisible();
                    child->setProperty("orvAdopted", false);
                    child->setParent(nullptr, child->windowFlags());
                    if (visible)
                        child->show();
                }
        return false;
    }
};

void adoptByModalWindow(QWidget* w) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == w || w->parentWidget() == modal || w->isAncestorOf(modal))
        return;
    static ModalAdoption* adoption = new ModalAdoption;
    w->setParent(modal, w->windowFlags() | Qt::Window);
    w->setProperty("orvAdopted", true);
    modal->installEventFilter(adoption);
}

QHash<QString, Entry>& entries() {
    static QHash<QString, Entry> e;
    return e;
}

} // namespace

void registerWindow(const QString& name, Factory factory) { entries()[name].factory = std::move(factory); }

bool isRegistered(const QString& name) {
    auto it = entries().find(name);
    return it != entries().end() && it->factory;
}

QWidget* window(const QString& name) {
    auto it = entries().find(name);
    if (it == entries().end() || !it->factory)
        return nullptr;
    if (it->widget && discarded(it->widget))
        detach(*it);
    if (!it->widget) {
        QWidget* w = it->factory();
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        w->installEventFilter(&closingWatch());
        w->setObjectName(name);
        // The factory may have touched the registry; look the entry up again.
        entries()[name].widget = w;
        return w;
    }
    return it->widget;
}

QWidget* loaded(const QString& name) {
    auto it = entries().find(name);
    if (it == entries().end() || !it->widget || discarded(it->widget))
        return nullptr;
    return it->widget.data();
}

bool isLoaded(const QString& name) { return loaded(name) != nullptr; }

std::any& stateSlot(const QString& name) {
    // A map, so a reference handed out stays valid as other windows add theirs.
    static std::map<QString, std::any> states;
    return states[name];
}

std::any& settingsSlot(const QString& name) {
    static std::map<QString, std::any> settings;
    return settings[name];
}

QString unavailableText() { return QStringLiteral("该窗口尚未提供。"); }

QWidget* show(const QString& name) {
    QWidget* w = window(name);
    if (!w) {
        Prompt::message(unavailableText(), PromptIcon::Information);
        return nullptr;
    }
    adoptByModalWindow(w);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

int showModal(const QString& name) {
    QWidget* w = window(name);
    if (!w) {
        Prompt::message(unavailableText(), PromptIcon::Information);
        return -1;
    }
    if (auto* d = qobject_cast<QDialog*>(w))
        return Prompt::exec(d);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    return 0;
}

void unload(const QString& name) {
    auto it = entries().find(name);
    if (it == entries().end() || !it->widget)
        return;
    QPointer<QWidget> w = it->widget;
    // A window that refuses to close (a run in progress) stays.
    if (!w->close())
        return;
    // Closing may have run code that touched the registry; look again.
    it = entries().find(name);
    if (it != entries().end() && it->widget == w)
        detach(*it);
    else if (w)
        w->deleteLater();
}

void unloadAll() {
    for (const QString& name : entries().keys())
        unload(name);
}

} // namespace orv::WindowRegistry
