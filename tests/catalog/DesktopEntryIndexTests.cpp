/*
 * Scans application folders into an index and checks what can be looked up in it by id and by
 * window class. The fixture's tests share one folder layout but each builds its own index from it,
 * so no result carries over. Two further tests stand apart from that layout: one scans a folder
 * that links back to itself, the other only compares the list of standard folders under chosen
 * environment variables.
 */
#include "platform/linux/DesktopEntryIndex.h"

#include "FileContents.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

// Extra keys land after Exec, still inside the main group, and must bring their own line ends.
std::string application(const std::string &name, const std::string &more = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=run\n" + more;
}

QString text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// Two application folders, the user's first, with copies of some ids in both.
class DesktopEntryIndexFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto user = m_root.path() / "user";
        const auto system = m_root.path() / "system";
        test::writeBytes(user / "editor.desktop", application("Editor (user)"));
        // Hidden=true still claims the id, so the system copy of "removed" must not show through.
        test::writeBytes(user / "removed.desktop", application("Removed", "Hidden=true\n"));
        // Without a group header this does not parse and claims no id, so here the system copy is
        // used instead.
        test::writeBytes(user / "broken.desktop", "Name=no group\n");
        // Subfolder names join the id with dashes: kde4/sub/viewer.desktop becomes
        // kde4-sub-viewer, the same id as a flat file in the system folder.
        test::writeBytes(user / "kde4" / "sub" / "viewer.desktop", application("Viewer"));
        test::writeBytes(user / ".hidden.desktop", application("Dot file"));
        test::writeBytes(user / "notes.txt", application("Not a desktop file"));
        test::writeBytes(user / "Mixed.desktop", application("Mixed case"));

        test::writeBytes(system / "editor.desktop", application("Editor (system)"));
        test::writeBytes(system / "removed.desktop", application("Removed lower copy"));
        test::writeBytes(system / "broken.desktop", application("Broken (system copy)"));
        test::writeBytes(system / "site.desktop", "[Desktop Entry]\nType=Link\nName=Site\n");
        // NoDisplay does not keep an entry out of the index, unlike Hidden or a type other than
        // Application.
        test::writeBytes(system / "player.desktop",
                         application("Player", "StartupWMClass=MusicPlayer\nNoDisplay=true\n"));
        test::writeBytes(system / "mixed.desktop", application("Lower mixed"));
        test::writeBytes(system / "kde4-sub-viewer.desktop", application("Viewer lower copy"));

        // The missing folder sits in the middle so that a scan giving up there would lose the
        // system entries.
        m_folders = {text(user), text(m_root.path() / "missing"), text(system)};
    }

    test::TemporaryFolder m_root;
    QStringList m_folders;
};

TEST_F(DesktopEntryIndexFixture, EarlierFoldersHideLaterCopies)
{
    const DesktopEntryIndex index = DesktopEntryIndex::scan(m_folders, u"C"_s);
    // An exact id wins over one differing in case, even from a later folder: "mixed" finds the
    // system's entry although the user's "Mixed" comes first. "MIXED" matches neither exactly and
    // falls back to the earlier folder's "Mixed".
    struct Case
    {
        QString lookup;
        QString id; // empty: not found
        QString name;
    } cases[] = {
        {u"editor"_s, u"editor"_s, u"Editor (user)"_s},
        {u"removed"_s, {}, {}},
        {u"broken"_s, u"broken"_s, u"Broken (system copy)"_s},
        {u"kde4-sub-viewer"_s, u"kde4-sub-viewer"_s, u"Viewer"_s},
        {u"viewer"_s, {}, {}},
        {u".hidden"_s, {}, {}},
        {u"notes"_s, {}, {}},
        {u"site"_s, {}, {}},
        {u"player"_s, u"player"_s, u"Player"_s},
        {u"EDITOR"_s, u"editor"_s, u"Editor (user)"_s},
        {u"mixed"_s, u"mixed"_s, u"Lower mixed"_s},
        {u"Mixed"_s, u"Mixed"_s, u"Mixed case"_s},
        {u"MIXED"_s, u"Mixed"_s, u"Mixed case"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lookup.toStdString());
        const DesktopEntry *entry = index.byId(c.lookup);
        if (c.id.isEmpty()) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->id, c.id);
        EXPECT_EQ(entry->name, c.name);
    }

    // Entries keep the order of the folders and are sorted by id within each, capitals first:
    // three from the user's folder, then broken, mixed and player from the system's.
    QStringList ids;
    for (const DesktopEntry &entry : index.entries())
        ids << entry.id;
    EXPECT_EQ(
        ids,
        (QStringList{
            u"Mixed"_s, u"editor"_s, u"kde4-sub-viewer"_s, u"broken"_s, u"mixed"_s, u"player"_s}));
    EXPECT_EQ(index.byId(u"editor"_s)->filePath, text(m_root.path() / "user" / "editor.desktop"));
}

TEST_F(DesktopEntryIndexFixture, FindsEntriesByWindowClassIgnoringCase)
{
    const DesktopEntryIndex index = DesktopEntryIndex::scan(m_folders, u"C"_s);
    for (const QString &wmClass : {u"MusicPlayer"_s, u"musicplayer"_s, u"MUSICPLAYER"_s}) {
        SCOPED_TRACE(wmClass.toStdString());
        const DesktopEntry *entry = index.byStartupWMClass(wmClass);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->id, u"player"_s);
    }
    EXPECT_EQ(index.byStartupWMClass(u"Music"_s), nullptr);
    // Most entries here set no window class, so an empty lookup must not match their empty field.
    EXPECT_EQ(index.byStartupWMClass(QString()), nullptr);
}

TEST_F(DesktopEntryIndexFixture, StopsWhenAsked)
{
    // The stop is requested before the scan starts, so the empty result does not depend on timing.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(DesktopEntryIndex::scan(m_folders, u"C"_s, stop.get_token()).entries().empty());
}

TEST(DesktopEntryIndex, SurvivesALinkLoop)
{
    test::TemporaryFolder root;
    test::writeBytes(root.path() / "apps" / "one.desktop", application("One"));
    // Following the link even once would add the same file again as loop-one, which the size check
    // below would catch.
    std::filesystem::create_directory_symlink(root.path() / "apps", root.path() / "apps" / "loop");
    const DesktopEntryIndex index = DesktopEntryIndex::scan({text(root.path() / "apps")}, u"C"_s);
    ASSERT_NE(index.byId(u"one"_s), nullptr);
    EXPECT_EQ(index.entries().size(), 1u);
}

TEST(DesktopEntryIndex, StandardFoldersFollowTheEnvironment)
{
    // The data home comes first, then the data folders, then the flatpak exports. In the second
    // case the trailing slash, the relative and empty parts and the repeated /x all drop out. In
    // the third the exports are already listed, so they keep their earlier place and are not added
    // again.
    struct Case
    {
        std::optional<std::string> dataHome;
        std::optional<std::string> dataDirs;
        QStringList folders;
    } cases[] = {
        {"/h",
         std::nullopt,
         {u"/h/applications"_s,
          u"/usr/local/share/applications"_s,
          u"/usr/share/applications"_s,
          u"/h/flatpak/exports/share/applications"_s,
          u"/var/lib/flatpak/exports/share/applications"_s}},
        {"/h",
         "/x/:relative:/usr/share::/x",
         {u"/h/applications"_s,
          u"/x/applications"_s,
          u"/usr/share/applications"_s,
          u"/h/flatpak/exports/share/applications"_s,
          u"/var/lib/flatpak/exports/share/applications"_s}},
        {"/h",
         "/var/lib/flatpak/exports/share:/h/flatpak/exports/share:/usr/share",
         {u"/h/applications"_s,
          u"/var/lib/flatpak/exports/share/applications"_s,
          u"/h/flatpak/exports/share/applications"_s,
          u"/usr/share/applications"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dataDirs.value_or("(unset)"));
        test::ScopedEnvironment home("XDG_DATA_HOME", c.dataHome);
        test::ScopedEnvironment dirs("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(DesktopEntryIndex::standardFolders(), c.folders);
    }
    // A relative data home falls back to the home folder's.
    test::ScopedEnvironment home("XDG_DATA_HOME", "relative");
    test::ScopedEnvironment userHome("HOME", "/home/u");
    // Only the first folder is compared, since XDG_DATA_DIRS is no longer set by the test here and
    // the rest depends on the machine.
    EXPECT_EQ(DesktopEntryIndex::standardFolders().constFirst(),
              u"/home/u/.local/share/applications"_s);
}

} // namespace
} // namespace ombrel::platform
