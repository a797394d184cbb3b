#pragma once
#include "platform/WindowRegistry.h"

namespace orv::test {

// The settings a window is made with, changed for one test: they start at
// their defaults and are back at them when the test ends, so no later test
// makes its window with them.
template <class T> class WindowSettings {
public:
    explicit WindowSettings(QString name) : m_name(std::move(name)) { WindowRegistry::settings<T>(m_name) = T{}; }
    ~WindowSettings() { WindowRegistry::settings<T>(m_name) = T{}; }
    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;
    T* operator->() { return &WindowRegistry::settings<T>(m_name); }

private:
    QString m_name;
};

} // namespace orv::test
