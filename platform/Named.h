#pragma once
#include <QString>

namespace orv {

// Gives a new control the object name the windows and their tests find it by.
template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace orv
