/*
 * Exercises the autostart entry that makes the app start at login, using a temporary config folder
 * for the user and a temporary "xdg" folder for the system. The tests write or remove entry files
 * behind the item's back and ask for its status again, so the answer must come from the files and
 * not from memory. Entries the item writes are read back through DesktopEntry, which ties the
 * writer to the reader's quoting rules. Failed writes must throw and leave the status at not
 * registered.
 */
#include "platform/linux/LoginItemXdg.h"

#include "platform/linux/DesktopEntry.h"

#include "Error.h"
#include "FileContents.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

// Qt's string type for the paths that the item and the entry loader take.
QString text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

TEST(LoginItemXdg, ExecQuotingRoundTripsThroughTheDesktopEntryRules)
{
    const QString paths[] = {
        u"/usr/bin/ombrel"_s,
        u"/opt/Tarvel Focus/ombrel"_s,
        u"/home/a\"b/$HOME/`x`/back\\slash/100%/ombrel"_s,
        u"/tmp/semi;colon&amp|pipe/ombrel"_s,
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        // The quoted path goes into a minimal entry, is parsed and split into arguments again.
        // "/opt/Tarvel Focus/ombrel" must come back as one argument; unquoted, its space would
        // make two.
        const QByteArray file = "[Desktop Entry]\nType=Application\nName=X\nExec=" +
                                LoginItemXdg::execArgument(path).toUtf8() + "\n";
        const auto entry = DesktopEntry::parse(file, QString());
        ASSERT_TRUE(entry.has_value());
        const auto arguments = entry->launchArguments();
        ASSERT_TRUE(arguments.has_value()) << entry->exec.toStdString();
        EXPECT_EQ(*arguments, QStringList{path});
    }
}

TEST(LoginItemXdg, RegistersAndUnregistersTheUsersAutostartEntry)
{
    test::TemporaryFolder root;
    LoginItemXdg item(
        text(root.path() / "config"), {text(root.path() / "xdg")}, u"/opt/Tarvel Focus/ombrel"_s);
    EXPECT_EQ(item.status(), LoginItemXdg::Status::notRegistered);

    item.registerItem();
    EXPECT_EQ(item.status(), LoginItemXdg::Status::enabled);
    // The file name is the desktop id plus ".desktop"; the same name in a system folder is the
    // entry this one overrides.
    const auto file = root.path() / "config" / "autostart" / "org.ombrel.Ombrel.desktop";
    const auto entry = DesktopEntry::load(text(file), u"org.ombrel.Ombrel"_s, QString());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->launchArguments(), QStringList{u"/opt/Tarvel Focus/ombrel"_s});

    // With no system entry to hide, unregistering deletes the file rather than leaving a Hidden
    // one behind.
    item.unregisterItem();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(item.status(), LoginItemXdg::Status::notRegistered);
    item.unregisterItem(); // nothing to remove is no error
}

TEST(LoginItemXdg, ReadsEntriesThatOthersSwitchedOff)
{
    test::TemporaryFolder root;
    const auto own = root.path() / "config" / "autostart" / "org.ombrel.Ombrel.desktop";
    const auto system = root.path() / "xdg" / "autostart" / "org.ombrel.Ombrel.desktop";
    // One item serves the whole test, so each status() below has to notice files changed after it
    // was built.
    LoginItemXdg item(
        text(root.path() / "config"), {text(root.path() / "xdg")}, u"/usr/bin/ombrel"_s);
    const std::string enabled = "[Desktop Entry]\nType=Application\nName=T\nExec=ombrel\n";

    // Three ways a user's file can exist and still not start the app: two switches appended to a
    // valid entry, and a file that does not parse.
    const std::pair<const char *, std::string> ownCases[] = {
        {"Hidden", enabled + "Hidden=true\n"},
        {"GNOME's switch", enabled + "X-GNOME-Autostart-enabled=false\n"},
        {"not a desktop entry", "garbage\n"},
    };
    for (const auto &[what, contents] : ownCases) {
        SCOPED_TRACE(what);
        test::writeBytes(own, contents);
        EXPECT_EQ(item.status(), LoginItemXdg::Status::notRegistered);
    }
    test::writeBytes(own, enabled + "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(item.status(), LoginItemXdg::Status::enabled);

    // A system-wide entry is switched off for this user by a Hidden entry of the user's own.
    std::filesystem::remove(own);
    // With the user's file gone, the system entry alone counts as enabled.
    test::writeBytes(system, enabled);
    EXPECT_EQ(item.status(), LoginItemXdg::Status::enabled);
    // The system's file is not the user's to delete, so it must survive; the status changes
    // through the user's own entry, which takes precedence.
    item.unregisterItem();
    EXPECT_EQ(item.status(), LoginItemXdg::Status::notRegistered);
    EXPECT_TRUE(std::filesystem::exists(system));
    // Registering again has to undo the hiding entry that the previous step left in the user's
    // folder.
    item.registerItem();
    EXPECT_EQ(item.status(), LoginItemXdg::Status::enabled);
}

TEST(LoginItemXdg, AFailedWriteIsReportedNotTakenAsDone)
{
    test::TemporaryFolder root;
    // A file where the autostart folder should be.
    test::writeBytes(root.path() / "config" / "autostart", "in the way");
    // No system folders are passed, so the status can depend on the user's folder alone.
    LoginItemXdg item(text(root.path() / "config"), {}, u"/usr/bin/ombrel"_s);
    EXPECT_THROW(item.registerItem(), Error);
    EXPECT_EQ(item.status(), LoginItemXdg::Status::notRegistered);

    // A desktop entry holds one key per line, so a path with a line break is refused. The config
    // folder "other" has nothing in the way, which leaves the path as the reason for the error.
    LoginItemXdg noPath(text(root.path() / "other"), {}, u"/usr/bin/om\nbrel"_s);
    EXPECT_THROW(noPath.registerItem(), Error);
}

} // namespace
} // namespace ombrel::platform
