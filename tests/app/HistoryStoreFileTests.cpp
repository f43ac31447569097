/*
 * Tests where the history store is looked for, and what opening does with files that are not a
 * sound store. The location tests steer openUserHistory through XDG_DATA_HOME into a temporary
 * folder, where a store under Drovik is preferred to a new one under Ombrel. The file tests hand a
 * path straight to openHistoryFile. Two rules run through them: a path that cannot be examined is
 * an error and not a reason to start a new store, and a refused file keeps its bytes.
 */
#include "HistoryStoreSupport.h"

#include "Error.h"
#include "FileContents.h"
#include "ScopedEnvironment.h"
#include "StoreError.h"
#include "platform/linux/HistoryLocationFiles.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ombrel;
using namespace ombrel::test;
using ombrel::platform::HistoryLocationFiles;

namespace fs = std::filesystem;

namespace {

// A store file with some history in it, closed again.
void makeStore(const fs::path &file)
{
    // The store is local, so it is closed on return and callers can read, alter or cut the file.
    HistoryStore store = platform::openHistoryFile(file);
    std::vector<ActivityInterval> finished;
    // Makes 400 intervals of one minute laid end to end, spread over seven names from App0 to
    // App6, each with its own site. LegacyStoreIsUsedWhereItIs recognises this store by the count
    // of 400.
    for (int i = 0; i < 400; ++i)
        finished.push_back(activity("App" + std::to_string(i % 7),
                                    at(0, i),
                                    at(0, i + 1),
                                    "site" + std::to_string(i) + ".example.org"));
    store.checkpoint(finished, {}, snapshot(1), {session(at(1), at(1, 25))});
}

} // namespace

TEST(HistoryStoreLocation, DataHomeFollowsXdgOrFallsBackToHome)
{
    ScopedEnvironment home("HOME", std::string("/home/someone"));
    {
        ScopedEnvironment data("XDG_DATA_HOME", std::string("/var/data"));
        EXPECT_EQ(HistoryLocationFiles::dataHome(), fs::path("/var/data"));
    }
    // Unset, empty and relative values are ignored alike, and HOME decides.
    for (const std::optional<std::string> &ignored :
         {std::optional<std::string>(),
          std::optional<std::string>(""),
          std::optional<std::string>("relative/data")}) {
        ScopedEnvironment data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(HistoryLocationFiles::dataHome(), fs::path("/home/someone/.local/share"));
    }
}

TEST(HistoryStoreLocation, NewStoreIsMadeInOwnFolderPrivately)
{
    TemporaryFolder folder;
    // Neither of the two folders exists yet, so opening has to make them as well as the store's
    // own folder, and each one must come out private.
    ScopedEnvironment data("XDG_DATA_HOME", (folder.path() / "missing" / "share").string());
    const fs::path file = folder.path() / "missing" / "share" / "Ombrel" / "history.store";
    {
        // The inner block closes the store, so the second opening below reads from disk and not
        // from a live object.
        HistoryStore store = platform::openUserHistory();
        store.checkpoint({activity("Editor", at(9), at(10))}, {}, snapshot(2), {});
    }
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(mode(folder.path() / "missing"), 0700u);
    EXPECT_EQ(mode(folder.path() / "missing" / "share"), 0700u);
    EXPECT_EQ(mode(file.parent_path()), 0700u);
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_FALSE(fs::exists(folder.path() / "missing" / "share" / "Drovik"));

    // Opened again, the history is there.
    HistoryStore again = platform::openUserHistory();
    // One interval and a count of 2 are what the first opening saved, so this is the same store
    // and not a fresh one.
    EXPECT_EQ(again.intervals(std::nullopt, false).size(), 1u);
    EXPECT_EQ(again.recover(std::nullopt)->completedFocusCount, 2);
    // Runs while the store is open, so that side files SQLite may keep next to it are held to the
    // same mode.
    for (const fs::directory_entry &entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(mode(entry.path()), 0600u) << entry.path();
}

TEST(HistoryStoreLocation, LegacyStoreIsUsedWhereItIs)
{
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "Drovik");
    const fs::path legacy = folder.path() / "Drovik" / "history.store";
    makeStore(legacy);

    EXPECT_EQ(HistoryLocationFiles::locateFile(folder.path()), legacy);
    ScopedEnvironment data("XDG_DATA_HOME", folder.path().string());
    HistoryStore store = platform::openUserHistory();
    // The 400 intervals from makeStore prove that the legacy file itself was opened.
    EXPECT_EQ(store.intervals(std::nullopt, false).size(), 400u);
    EXPECT_FALSE(fs::exists(folder.path() / "Ombrel"));

    // A Drovik folder without a store does not count.
    fs::remove(legacy);
    EXPECT_EQ(HistoryLocationFiles::locateFile(folder.path()),
              folder.path() / "Ombrel" / "history.store");
}

TEST(HistoryStoreLocation, PathsThatCannotBeExaminedAreErrorsNotAbsence)
{
    TemporaryFolder folder;
    // A legacy path that loops: it may hold the user's history, so the store is not made
    // elsewhere instead.
    fs::create_directories(folder.path() / "Drovik");
    // A relative link target is resolved in the link's own folder, so this link points at itself
    // and following it fails with an error other than "not found".
    fs::create_symlink("history.store", folder.path() / "Drovik" / "history.store");
    ScopedEnvironment data("XDG_DATA_HOME", folder.path().string());
    EXPECT_THROW((void)platform::openUserHistory(), StoreError);
    EXPECT_FALSE(fs::exists(folder.path() / "Ombrel"));

    // A legacy link whose target is missing, as when the disk holding it is not mounted yet:
    // a fresh store elsewhere would hide everything recorded there once the disk is back.
    fs::remove(folder.path() / "Drovik" / "history.store");
    const fs::path target = folder.path() / "unmounted" / "history.store";
    fs::create_symlink(target, folder.path() / "Drovik" / "history.store");
    try {
        (void)platform::openUserHistory();
        ADD_FAILURE() << "opened";
    } catch (const StoreError &error) {
        // The reason must reach the user: the link is there, but its target is missing.
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(folder.path() / "Ombrel"));
    // The failed opening neither made the target nor removed the link, so the old history is found
    // again once the target is back.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "Drovik" / "history.store"));
    // The same with the whole legacy folder linked to a place that is not there.
    fs::remove_all(folder.path() / "Drovik");
    // Now the path of the store itself simply looks absent, because its folder cannot be entered.
    // Only a look at the folder's link tells this from having no legacy store.
    fs::create_symlink(folder.path() / "unmounted" / "Drovik", folder.path() / "Drovik");
    EXPECT_THROW((void)platform::openUserHistory(), StoreError);
    EXPECT_FALSE(fs::exists(folder.path() / "Ombrel"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "Drovik"));

    // Something that is not a file where the store belongs.
    const fs::path file = folder.path() / "elsewhere" / "history.store";
    // Makes a folder that bears the store's file name.
    fs::create_directories(file);
    EXPECT_THROW((void)platform::openHistoryFile(file), StoreError);
    EXPECT_TRUE(fs::is_directory(file));

    // A data folder that cannot be made.
    writeBytes(folder.path() / "plain", "x");
    // A path that goes through a plain file fails with "not a directory", which must not pass for
    // a folder yet to be made.
    EXPECT_THROW((void)HistoryLocationFiles::locateFile(folder.path() / "plain" / "share"), Error);
    // The same problem met while opening a store arrives as a StoreError.
    EXPECT_THROW((void)HistoryStore::open(HistoryLocationFiles(folder.path() / "plain" / "share")),
                 StoreError);
}

TEST(HistoryStoreFile, FilesThatAreNotASoundStoreAreRefusedUntouched)
{
    // Each make function puts one kind of unsuitable file at the path it is given. The label tells
    // the rows apart in a failure.
    struct Case
    {
        const char *what;
        std::function<void(const fs::path &)> make;
    };
    const std::vector<Case> cases{
        {"text",
         [](const fs::path &f) {
             writeBytes(f, "my notes, not a database\n");
         }},
        // Too short to hold even a database header.
        {"three bytes",
         [](const fs::path &f) {
             writeBytes(f, "hi\n");
         }},
        {"another program's database",
         [](const fs::path &f) {
             // SQLite takes an empty file for a new database, so the raw connection can build its
             // table in it.
             writeBytes(f, "");
             RawDatabase raw(f);
             raw.execute("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me')");
         }},
        {"a later version",
         [](const fs::path &f) {
             makeStore(f);
             // The raw connection is a temporary that ends with this statement, so it is closed
             // before the bytes are recorded.
             RawDatabase(f).execute("PRAGMA user_version = 99");
         }},
        {"an earlier version number on this version's layout",
         [](const fs::path &f) {
             makeStore(f);
             // The tables are those of the present version and only the number is lower, so a
             // store that went by the number alone would accept or convert it.
             RawDatabase(f).execute("PRAGMA user_version = 1");
         }},
        {"an unexpected layout",
         [](const fs::path &f) {
             makeStore(f);
             // Nothing is missing here; one table too many is enough for a refusal.
             RawDatabase(f).execute("CREATE TABLE extra (x)");
         }},
        {"a truncated file",
         [](const fs::path &f) {
             makeStore(f);
             std::string bytes = fileBytes(f);
             // Keeps the database header, which sits at the start of the file, but drops nearly
             // half of the pages behind it. A file of 65536 bytes is cut to 32868, so a look at
             // the header alone would not find the damage.
             writeBytes(f, bytes.substr(0, bytes.size() / 2 + 100));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const fs::path file = folder.path() / "history.store";
        c.make(file);
        // Taken after make has closed its connections, so later differences come from
        // openHistoryFile.
        const std::string before = fileBytes(file);
        // Makes sure that there is something to preserve, since comparing two empty files would
        // prove nothing.
        ASSERT_FALSE(before.empty());
        try {
            (void)platform::openHistoryFile(file);
            ADD_FAILURE() << "opened";
        } catch (const StoreError &error) {
            // The description names the file and says that it was not touched.
            const std::string description = error.what();
            EXPECT_NE(description.find("\"" + file.string() + "\""), std::string::npos)
                << description;
            EXPECT_NE(description.find("was left as it is."), std::string::npos) << description;
        }
        // Compares every byte, so a rewritten header or version number would be noticed too.
        EXPECT_EQ(fileBytes(file), before);
        // Asking again changes nothing either.
        EXPECT_THROW((void)platform::openHistoryFile(file), StoreError);
        EXPECT_EQ(fileBytes(file), before);
    }
}

TEST(HistoryStoreFile, EmptyFileBecomesAStore)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    // Zero bytes hold nothing that could be lost, unlike the three bytes of text refused above, so
    // the file may be turned into a store.
    writeBytes(file, "");
    {
        HistoryStore store = platform::openHistoryFile(file);
        store.checkpoint({activity("Editor", at(9), at(10))}, {}, snapshot(0), {});
    }
    // The interval is found after closing and opening again, so it was saved in this very file.
    EXPECT_EQ(platform::openHistoryFile(file).intervals(std::nullopt, true).size(), 1u);
}
