#pragma once

#include <QLayout>
#include <QObject>
#include <QString>
#include <QWidget>

#include <vector>

namespace ombrel::test {

// Whether a view took `widget` away. Views hide what they drop at once and delete it later, so
// it may still be found among their children for a while.
inline bool takenAway(const QWidget &widget)
{
    return widget.isHidden() && widget.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// The widget of type T named `name` under `root` that its view has not taken away, else none.
template<typename T>
T *shownChild(const QObject &root, const QString &name)
{
    for (T *each : root.findChildren<T *>(name))
        if (!takenAway(*each))
            return each;
    return nullptr;
}

// The widgets of type T that `layout` holds, in its order, leaving out those taken away.
template<typename T>
std::vector<T *> shownInLayout(const QLayout &layout)
{
    std::vector<T *> found;
    for (int i = 0; i < layout.count(); ++i)
        if (auto *each = qobject_cast<T *>(layout.itemAt(i)->widget()); each && !takenAway(*each))
            found.push_back(each);
    return found;
}

} // namespace ombrel::test
