#pragma once

#include "WidgetExtension.h"

#include <QPluginLoader>
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel {

// Loads the widget plug-in from the first of `folders` that holds it, and keeps it loaded for
// as long as this object lives.
class ExtensionLoader
{
public:
    static constexpr const char *kPluginFile = "OmbrelWidgets.so";

    explicit ExtensionLoader(const QStringList &folders);

    // None when no folder had a plug-in that provides the widget interface.
    [[nodiscard]] WidgetExtension *extension() const { return m_extension; }
    // Why nothing was loaded, for the log.
    [[nodiscard]] const QString &errorString() const { return m_error; }

private:
    std::unique_ptr<QPluginLoader> m_loader;
    WidgetExtension *m_extension = nullptr;
    QString m_error;
};

} // namespace ombrel
