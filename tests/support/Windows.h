#pragma once

#include <QApplication>
#include <QList>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace ombrel::test {

// The one window of type T named `name` among the application's top-level widgets, for the
// windows no widget owns (the tray's panel and menu, the desktop timer). Throws, failing the
// test with the name, when there is none or more than one.
template<typename T = QWidget>
T *window(const QString &name)
{
    QList<T *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name) {
            if (auto *typed = qobject_cast<T *>(widget))
                found.append(typed);
        }
    }
    if (found.size() == 1)
        return found.front();
    throw std::logic_error((found.isEmpty() ? "no window named " : "more than one window named ") +
                           name.toStdString());
}

// Whether the application has a top-level widget of type T named `name`.
template<typename T = QWidget>
bool hasWindow(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && qobject_cast<T *>(widget) != nullptr)
            return true;
    }
    return false;
}

} // namespace ombrel::test
