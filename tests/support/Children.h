#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace ombrel::test {

// The one object of type T named `name` among the children of `root` at any depth. Views name
// what a user works with after what it does; tests find it here rather than through accessors
// of the view. Throws, failing the test with the name, when there is none or more than one.
template<typename T = QObject>
T *child(const QObject &root, const QString &name)
{
    const QList<T *> found = root.findChildren<T *>(name);
    if (found.size() == 1)
        return found.front();
    throw std::logic_error((found.isEmpty() ? "no child named " : "more than one child named ") +
                           name.toStdString() + " under " + root.metaObject()->className());
}

template<typename T = QObject>
T *child(const QObject *root, const QString &name)
{
    if (root == nullptr)
        throw std::logic_error("no object to look for " + name.toStdString() + " in");
    return child<T>(*root, name);
}

// Whether the widget named `name` under `root` is shown: not hidden itself, whatever its parents.
inline bool shows(const QObject &root, const QString &name)
{
    return !child<QWidget>(root, name)->isHidden();
}

// Whether `root` holds an object of type T named `name`.
template<typename T = QObject>
bool hasChild(const QObject &root, const QString &name)
{
    return !root.findChildren<T *>(name).isEmpty();
}

} // namespace ombrel::test
