#pragma once

#include "platform/LoginItem.h"

#include <QString>
#include <QStringList>

namespace ombrel::platform {

// Starting at login through an XDG autostart entry,
// <configHome>/autostart/org.ombrel.Ombrel.desktop. A system-wide entry of the same name (in a
// folder of XDG_CONFIG_DIRS) is switched off for this user by a user entry marked Hidden, since it
// cannot be removed.
class LoginItemXdg final : public LoginItem
{
public:
    // `executable` is the program the entry starts (normally this one's own path).
    LoginItemXdg(QString configHome, QStringList systemConfigFolders, QString executable);

    // Never notFound or requiresApproval: every XDG desktop reads autostart entries.
    [[nodiscard]] Status status() const override;
    // Throw Error with the reason when the entry could not be written or removed.
    void registerItem() override;
    void unregisterItem() override;

    [[nodiscard]] QString entryPath() const;

    // `argument` quoted for an Exec line, then escaped as a desktop-entry string value.
    [[nodiscard]] static QString execArgument(const QString &argument);

private:
    [[nodiscard]] QString systemEntryPath() const;
    void write(const QByteArray &contents);

    QString m_configHome;
    QStringList m_systemConfigFolders;
    QString m_executable;
};

} // namespace ombrel::platform
