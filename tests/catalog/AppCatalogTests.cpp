/*
 * Checks how the application catalog is built from desktop entries and running applications, how
 * it is filtered and sorted, and how a loader delivers it. The fixture writes entries into a user
 * and a system folder and keeps an environment that a test may change before it calls
 * applications() or installed(), which read the folders through a new InstalledApplicationsXdg.
 * The plain AppCatalog tests pass ids, categories and entries straight to the static functions.
 * The loader tests use the fixture's folders, and one compares the delivered list with what
 * installed() returns for the same input.
 */
#include "platform/linux/InstalledApplicationsXdg.h"
#include "services/AppCatalog.h"
#include "services/AppCatalogLoader.h"

#include "FileContents.h"
#include "TemporaryFolder.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

// The extra text lands in the same [Desktop Entry] group, so it has to consist of whole key lines,
// each with its newline.
std::string application(const std::string &name, const std::string &more = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=run\n" + more;
}

QString text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// Keeps the order of the entries, so comparing the result checks the sorting too.
std::vector<std::string> ids(const std::vector<AppCatalogEntry> &entries)
{
    std::vector<std::string> result;
    for (const AppCatalogEntry &entry : entries)
        result.push_back(entry.app.id);
    return result;
}

class AppCatalogFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto user = m_root.path() / "user";
        const auto system = m_root.path() / "system";
        test::writeBytes(user / "editor.desktop",
                         application("Editor", "Name[es]=Editor de textos\n"));
        // Hidden=true in the user folder removes the id altogether: the system folder's copy of
        // removed.desktop must not appear in its place.
        test::writeBytes(user / "removed.desktop", application("Removed", "Hidden=true\n"));
        // Differs from the system folder's notes.desktop in letter case only. The two count as one
        // application, and the one listed is "Notes".
        test::writeBytes(user / "Notes.desktop", application("Notes (user)"));
        // The subfolder becomes part of the id: games/chess.desktop is listed as "games-chess".
        test::writeBytes(user / "games" / "chess.desktop",
                         application("Chess", "Categories=Game;BoardGame;\n"));
        test::writeBytes(system / "removed.desktop", application("Removed lower copy"));
        test::writeBytes(system / "notes.desktop", application("Notes (system)"));
        test::writeBytes(system / "helper.desktop", application("Helper", "NoDisplay=true\n"));
        test::writeBytes(system / "kde-only.desktop", application("KDE only", "OnlyShowIn=KDE;\n"));
        test::writeBytes(system / "not-gnome.desktop",
                         application("Not GNOME", "NotShowIn=GNOME;\n"));
        // The missing program drops this entry from the list, while "present" below stays because
        // sh is found in the search path.
        test::writeBytes(system / "gone.desktop",
                         application("Gone", "TryExec=/nonexistent/gone\n"));
        test::writeBytes(system / "present.desktop", application("Present", "TryExec=sh\n"));
        // This entry, the Widgets one and Nautilus are valid and visible, so their absence from
        // the expected lists comes from AppCatalog's exclusions.
        test::writeBytes(system / "org.ombrel.Ombrel.desktop", application("Tarvel Focus"));
        test::writeBytes(system / "org.ombrel.Ombrel.Widgets.desktop", application("Widgets"));
        test::writeBytes(system / "org.gnome.Nautilus.desktop", application("Files"));
        // A Link is no application and is left out. The entry after it has no Name but is still
        // listed, with its id as the name.
        test::writeBytes(system / "site.desktop", "[Desktop Entry]\nType=Link\nName=Site\n");
        test::writeBytes(system / "unnamed.desktop", "[Desktop Entry]\nType=Application\n");

        // The order gives precedence: for an id found in both folders, the user's entry wins.
        // Desktop and locale are defaults that single tests replace.
        m_environment.folders = {text(user), text(system)};
        m_environment.desktops = {u"GNOME"_s};
        m_environment.locale = u"C"_s;
        m_environment.searchPath = u"/usr/bin:/bin"_s;
    }

    // The catalog of the fixture's folders in the environment as it stands.
    [[nodiscard]] std::shared_ptr<const platform::InstalledApplicationsXdg> applications() const
    {
        return std::make_shared<const platform::InstalledApplicationsXdg>(m_environment);
    }
    [[nodiscard]] std::vector<AppCatalogEntry>
    installed(const std::vector<platform::RunningApplication> &running) const
    {
        return AppCatalog::installed(running, *applications());
    }

    test::TemporaryFolder m_root;
    platform::InstalledApplicationsXdg::Environment m_environment;
};

TEST_F(AppCatalogFolders, ListsWhatTheDesktopShowsOnceEach)
{
    struct Case
    {
        const char *what;
        QStringList desktops;
        std::vector<std::string> ids;
    } cases[] = {
        {"GNOME", {u"GNOME"_s}, {"games-chess", "editor", "Notes", "present", "unnamed"}},
        {"KDE",
         {u"KDE"_s},
         {"games-chess", "editor", "kde-only", "not-gnome", "Notes", "present", "unnamed"}},
        {"no desktop", {}, {"games-chess", "editor", "not-gnome", "Notes", "present", "unnamed"}},
    };
    // OnlyShowIn=KDE needs KDE among the current desktops, while NotShowIn=GNOME just needs GNOME
    // to be absent. So KDE shows both entries, GNOME neither, and an empty desktop list shows
    // "not-gnome" alone of the two.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_environment.desktops = c.desktops;
        // The order counts as well: "games-chess" leads because its Game category makes it a
        // suggestion, and the others follow by name.
        EXPECT_EQ(ids(installed({})), c.ids);
    }
}

TEST_F(AppCatalogFolders, NamesComeFromTheWinningEntry)
{
    // There is no Name[es_ES], so the lookup falls back to Name[es] and gives "Editor de textos".
    // Entries without a Spanish name keep their plain one.
    m_environment.locale = u"es_ES.UTF-8"_s;
    const std::vector<AppCatalogEntry> entries = installed({});
    const std::vector<AppCatalogEntry> expected = {
        {{"games-chess", "Chess"}, true},
        {{"editor", "Editor de textos"}, false},
        {{"Notes", "Notes (user)"}, false},
        {{"present", "Present"}, false},
        {{"unnamed", "unnamed"}, false},
    };
    EXPECT_EQ(entries, expected);
}

TEST_F(AppCatalogFolders, RunningApplicationsComeFirstAndWin)
{
    const std::vector<platform::RunningApplication> running = {
        {u"EDITOR"_s, u"editor window"_s},           // resolved with other letter case
        {u"unpackaged"_s, u"Unpackaged Tool"_s},     // no desktop entry at all
        {u"helper"_s, u"helper window"_s},           // kept out of menus, but running
        {u"org.ombrel.Ombrel"_s, u"Tarvel Focus"_s}, // ourselves
        {u"ORG.GNOME.NAUTILUS"_s, u"Files"_s},       // excluded in any letter case
        {u"editor"_s, u"second copy"_s},
        {u""_s, u"no id"_s},
    };
    // Of the seven running applications, "helper" and "unpackaged" add rows. Both spellings of
    // "editor" fold into the installed entry, the two excluded ids stay out, and the empty id is
    // dropped. The result is sorted as a whole, so running applications do not stand in front.
    const std::vector<AppCatalogEntry> entries = installed(running);
    EXPECT_EQ(ids(entries),
              (std::vector<std::string>{
                  "games-chess", "editor", "helper", "Notes", "present", "unnamed", "unpackaged"}));
    const auto unpackaged = std::find_if(entries.begin(), entries.end(), [](const auto &entry) {
        return entry.app.id == "unpackaged";
    });
    ASSERT_NE(unpackaged, entries.end());
    // Without a desktop entry the name comes from the running application. Where an entry exists
    // its own name is used, so index 1, just after "games-chess", reads "Editor" and not "editor
    // window".
    EXPECT_EQ(unpackaged->app.name, "Unpackaged Tool");
    EXPECT_EQ(entries[1].app.name, "Editor");
}

TEST(AppCatalog, ExcludesOurselvesAndTheDesktopsOwnTools)
{
    struct Case
    {
        const char *id;
        bool excluded;
    } cases[] = {
        {"org.ombrel.Ombrel", true},
        {"ORG.OMBREL.Widgets", true},
        {"org.ombrel", false},
        {"org.ombrelx.app", false},
        {"org.gnome.Nautilus", true},
        {"Thunar", true},
        {"org.kde.dolphin", true},
        {"gnome-control-center", true},
        {"org.gnome.Settings", true},
        {"org.gnome.Nautilus.Extra", false},
        {"firefox-esr", false},
    };
    // Our own ids are matched by the prefix "org.ombrel." with its final dot, in any letter case,
    // so "org.ombrel" and "org.ombrelx.app" are not excluded. The desktop's tools are matched as
    // whole ids, which is why "org.gnome.Nautilus.Extra" stays.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AppCatalog::isExcluded(c.id), c.excluded);
    }
}

TEST(AppCatalog, SuggestsGamesChatNewsAndMusic)
{
    struct Case
    {
        const char *id;
        QStringList categories;
        bool distracting;
    } cases[] = {
        {"chess", {u"Game"_s, u"BoardGame"_s}, true},
        {"arcade", {u"ArcadeGame"_s}, true},
        {"reader", {u"Network"_s, u"News"_s}, true},
        {"chat", {u"Network"_s, u"InstantMessaging"_s}, true},
        {"irc", {u"Chat"_s}, true},
        {"tunes", {u"AudioVideo"_s, u"Audio"_s, u"Player"_s}, true},
        {"music", {u"Music"_s}, true},
        {"tv", {u"TV"_s}, true},
        {"office", {u"Office"_s, u"WordProcessor"_s}, false},
        {"gamer-tool", {u"Development"_s}, false},
        {"lower", {u"game"_s, u"news"_s}, false},
        {"com.slack.Slack", {u"Office"_s}, true},
        {"Spotify", {}, true},
        {"com.discordapp.Discord", {}, true},
        {"org.gnome.Podcasts", {}, true},
        {"discord-helper", {}, false},
    };
    // Either the categories or the id can make a suggestion. Categories are compared with their
    // letter case, so "game" does not count where "Game" does. "com.slack.Slack" is suggested by
    // its id although its category is Office, but "discord-helper" shows that merely beginning
    // with a known name is not enough.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AppCatalog::isDistracting(c.id, c.categories), c.distracting);
    }
}

TEST(AppCatalog, SortsSuggestionsFirstThenByNameAsAFileManagerDoes)
{
    std::vector<AppCatalogEntry> entries = {
        {{"app10", "App 10"}, false},
        {{"org.gnome.Podcasts", "Alpha Podcasts"}, true},
        {{"banana", "banana"}, false},
        {{"app2", "App 2"}, false},
        {{"same-1", "Same"}, false},
        {{"com.spotify.Client", "Zed Music"}, true},
        {{"org.kde.kpat", "Cards"}, true},
        {{"apple", "Apple"}, false},
        {{"same-2", "Same"}, false},
        {{"discord", "discord"}, true},
        {{"same-0", "same"}, false},
    };
    // Suggestions are not ordered by name alone: "discord" and "Zed Music" come before "Alpha
    // Podcasts" and "Cards". Among the rest, numbers compare by value, so "App 2" precedes "App
    // 10", and letter case is ignored. Equal names keep their input order, which is why "same-0"
    // stays behind "same-1" and "same-2".
    AppCatalog::sort(entries);
    EXPECT_EQ(ids(entries),
              (std::vector<std::string>{"discord",
                                        "com.spotify.Client",
                                        "org.gnome.Podcasts",
                                        "org.kde.kpat",
                                        "app2",
                                        "app10",
                                        "apple",
                                        "banana",
                                        "same-1",
                                        "same-2",
                                        "same-0"}));
}

TEST_F(AppCatalogFolders, LoaderDeliversOnTheGuiThreadAndDropsSupersededRequests)
{
    AppCatalogLoader loader;
    QSignalSpy spy(&loader, &AppCatalogLoader::loaded);
    std::vector<AppCatalogEntry> delivered;
    QThread *deliveredOn = nullptr;
    QObject::connect(&loader,
                     &AppCatalogLoader::loaded,
                     &loader,
                     [&](const std::vector<AppCatalogEntry> &entries) {
                         delivered = entries;
                         deliveredOn = QThread::currentThread();
                     });

    // The test handles no events between the two calls, so the second request is made before any
    // result of the first can be delivered. For the same reason isLoading() still holds right
    // after them.
    loader.load({{u"first-request"_s, u"First"_s}}, applications());
    loader.load({{u"second-request"_s, u"Second"_s}}, applications());
    EXPECT_TRUE(loader.isLoading());
    // Runs the event loop, which the delivery to this thread depends on.
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_FALSE(loader.isLoading());
    EXPECT_FALSE(spy.wait(200)); // the first request never arrives
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(deliveredOn, loader.thread());
    // The direct call reads the same folders, so the delivered list must hold "second-request" and
    // no trace of "first-request".
    EXPECT_EQ(delivered, installed({{u"second-request"_s, u"Second"_s}}));
}

TEST_F(AppCatalogFolders, LoaderDestroyedWhileLoadingDeliversNothing)
{
    // Declared outside the block because the slot refers to it and the count is read after the
    // loader is gone.
    int deliveries = 0;
    {
        AppCatalogLoader loader;
        QObject::connect(&loader, &AppCatalogLoader::loaded, &loader, [&] { ++deliveries; });
        // The block ends right after this call, so the loader is destroyed while its request may
        // still be running.
        loader.load({}, applications());
    }
    // Gives a delivery that was already queued the chance to run; without this the count would be
    // 0 whether or not one was pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 0);
}

} // namespace
} // namespace ombrel
