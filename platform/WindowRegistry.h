#pragma once
#include <QString>
#include <QWidget>
#include <any>
#include <functional>

namespace orv {

// Every window exists once and is addressed by its name. It is made (and
// its loading runs) on first use; showing it again brings it forward as it
// is; closing it discards it, so the next use loads it afresh.
namespace WindowRegistry {
using Factory = std::function<QWidget*()>;

void registerWindow(const QString& name, Factory factory);
bool isRegistered(const QString& name);

// The window, loaded on first use; nullptr when no such window is registered.
QWidget* window(const QString& name);
template <class T> T* get(const QString& name) { return qobject_cast<T*>(window(name)); }
// The window only if it is loaded now.
QWidget* loaded(const QString& name);
bool isLoaded(const QString& name);

// Shows a window modeless and brings it forward. A window that is not part
// of the program yet answers with one notice instead. Opened while a modal
// window is active, it takes input beside that window until it closes.
QWidget* show(const QString& name);
// Shows a window modally; returns its result code (or -1 when not available).
int showModal(const QString& name);
// Closes and discards a window.
void unload(const QString& name);
void unloadAll();

// Values of a window that outlive it (a position, the name shown): one
// object of type T per window name, made on first use and kept for the
// program's life, whether the window is loaded or not.
std::any& stateSlot(const QString& name);
// The T a slot holds, made with its defaults on first use.
template <class T> T& valueIn(std::any& slot) {
    if (!slot.has_value())
        slot = T{};
    return std::any_cast<T&>(slot);
}
template <class T> T& state(const QString& name) { return valueIn<T>(stateSlot(name)); }

// What a window is made with (how often a run yields, how long its search
// may go on): one object of type T per window name, its defaults until
// changed, read each time the window is made. Apart from the window's state,
// so a window can have both.
std::any& settingsSlot(const QString& name);
template <class T> T& settings(const QString& name) { return valueIn<T>(settingsSlot(name)); }

// The notice for a window that is not available in this build.
QString unavailableText();
} // namespace WindowRegistry

} // namespace orv
