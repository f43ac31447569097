/*
 * Tries the folders in order and stops at the first plug-in that offers the widget interface. A
 * file that fails does not end the search; the last failure is the one reported.
 */
#include "ExtensionLoader.h"

#include <QDir>
#include <QFileInfo>

namespace ombrel {

ExtensionLoader::ExtensionLoader(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(kPluginFile));
        if (!QFileInfo(file).isFile())
            continue;
        auto loader = std::make_unique<QPluginLoader>(file);
        QObject *instance = loader->instance();
        if (auto *extension = qobject_cast<WidgetExtension *>(instance)) {
            m_loader = std::move(loader);
            m_extension = extension;
            return;
        }
        m_error = instance ? QStringLiteral("%1 is not a widget").arg(file) : loader->errorString();
        loader->unload();
    }
    // Still empty only when no folder held the file at all.
    if (m_error.isEmpty())
        m_error = QStringLiteral("no %1 in %2")
                      .arg(QString::fromLatin1(kPluginFile), folders.join(QStringLiteral(", ")));
}

} // namespace ombrel
