#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::platform {

// The [Desktop Entry] group of one XDG desktop file, with the values already unescaped and the
// localized ones picked for the locale given to the parser. Desktop files are outside input: the
// parser reads at most kMaxFileBytes and skips lines it does not understand.
struct DesktopEntry
{
    QString id;       // desktop-file id without ".desktop" ("org.gnome.Nautilus")
    QString filePath; // where it was read from
    QString type;     // "Application", "Link", "Directory"
    QString name;     // localized Name; empty when the file has none
    QString icon;     // theme icon name or absolute path, as written
    QString exec;     // the Exec command line, string escapes already applied
    QString tryExec;
    QString startupWMClass;
    QStringList categories;
    QStringList onlyShowIn;
    QStringList notShowIn;
    bool noDisplay = false;
    bool hidden = false;
    bool terminal = false;
    bool dbusActivatable = false;

    static constexpr qsizetype kMaxFileBytes = 1024 * 1024;

    // Parses the bytes of a desktop file. `locale` is a POSIX messages locale
    // (lang_COUNTRY.ENCODING@MODIFIER, for example "es_ES.UTF-8"); empty or "C" picks the
    // unlocalized values. None when there is no [Desktop Entry] group.
    [[nodiscard]] static std::optional<DesktopEntry> parse(const QByteArray &bytes,
                                                           const QString &locale);
    // Reads and parses a file; none when it cannot be read, is too large or does not parse.
    [[nodiscard]] static std::optional<DesktopEntry>
    load(const QString &filePath, const QString &id, const QString &locale);

    [[nodiscard]] bool isApplication() const { return type == u"Application"; }

    // OnlyShowIn / NotShowIn against the desktops named in XDG_CURRENT_DESKTOP (in order).
    [[nodiscard]] bool shownIn(const QStringList &currentDesktops) const;

    // True when there is no TryExec, or it names an executable file: an absolute path, or a
    // name found in one of the folders of `searchPath` (the PATH value, ":"-separated).
    [[nodiscard]] bool tryExecFound(const QString &searchPath) const;

    // The program and its arguments from Exec for a launch without files: quoting undone by the
    // desktop-entry rules, %f %F %u %U dropped, %i %c %k expanded, %% made "%". None when Exec is
    // empty, a quote is left open, or a field code is unknown. The result is meant for a direct
    // exec of argv[0]; it never goes through a shell.
    [[nodiscard]] std::optional<QStringList> launchArguments() const;

    // Starts the program of launchArguments() detached, without a shell. False when there are
    // no arguments or the program could not be started.
    bool launch() const;
};

// Splits a command line (string escapes already applied) into arguments by the desktop-entry
// quoting rules, leaving the field codes in place. None when a double quote is left open.
[[nodiscard]] std::optional<QStringList> splitExecLine(const QString &line);

// The messages locale of the process: LC_ALL, else LC_MESSAGES, else LANG; empty when none is set.
[[nodiscard]] QString messagesLocale();

// The desktops of XDG_CURRENT_DESKTOP, in order; empty when it is unset.
[[nodiscard]] QStringList currentDesktops();

} // namespace ombrel::platform
