/*
 * Tests DefaultsStoreFiles on real files: a domain is a folder under the root and a key is a .json
 * file in it. Tests plant files directly, act through the store, then look at bytes, modes and
 * folder listings without the store's help. Where permissions matter, the action runs inside
 * withoutPrivileges, because root is not held back by permission bits. Such an action returns a
 * text that is empty when all went well, and the test compares it afterwards.
 */
#include "Error.h"
#include "FileContents.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "WithoutPrivileges.h"
#include "platform/linux/DefaultsStoreFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ombrel;
using platform::DefaultsStoreFiles;
using test::fileBytes;
using test::mode;
using test::withoutPrivileges;
using test::writeBytes;
namespace fs = std::filesystem;

namespace {

constexpr const char *kKey = "Ombrel.preferences.v1";

// Names of the files in a folder, to see that no temporary file was left behind.
std::vector<std::string> names(const fs::path &folder)
{
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a list.
    std::vector<std::string> result;
    for (const auto &entry : fs::directory_iterator(folder))
        result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}

// Members are initialised in the order they are declared, and each path builds on an earlier one:
// temporary, then root, then store and file. GoogleTest makes a new fixture for each test, so root
// does not exist when a test begins.
class DefaultsStoreFilesTest : public ::testing::Test
{
protected:
    test::TemporaryFolder temporary;
    fs::path root = temporary.path() / "config";
    DefaultsStoreFiles store{root};
    fs::path file = root / "org.ombrel.Ombrel" / "Ombrel.preferences.v1.json";
};

} // namespace

TEST_F(DefaultsStoreFilesTest, MissingEntryIsAbsentAndReadingCreatesNothing)
{
    // Absence is an empty optional, neither an empty string nor an exception.
    EXPECT_EQ(store.data(kKey), std::nullopt);
    EXPECT_EQ(store.persistentDomainData("org.drovik.Drovik", "Drovik.preferences.v1"),
              std::nullopt);
    EXPECT_FALSE(fs::exists(root));
}

TEST_F(DefaultsStoreFilesTest, StoresExactBytesAtTheDocumentedPathWithPrivateModes)
{
    // With no umask at all, nothing may come out readable by others.
    mode_t previous = ::umask(0);
    // The explicit length carries the string past the zero byte. Without it the text would end
    // after 17 bytes, at the newline, and a store that cuts at a zero would go unnoticed.
    const std::string bytes = std::string("{\"task\":\"caf\xC3\xA9\"}\n\0tail", 21);
    store.setData(kKey, bytes);
    ::umask(previous);

    EXPECT_EQ(fileBytes(file), bytes);
    EXPECT_EQ(store.data(kKey), bytes);
    // The umask was 0 during the write, so these modes can only come from the store itself.
    EXPECT_EQ(mode(root), 0700u);
    EXPECT_EQ(mode(file.parent_path()), 0700u);
    EXPECT_EQ(mode(file), 0600u);
    // A temporary file left behind would show up as a second name.
    EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"Ombrel.preferences.v1.json"});
}

TEST_F(DefaultsStoreFilesTest, ReplacingKeepsTheFilePrivateAndLeavesNoTemporaryFile)
{
    writeBytes(file, "old");
    // The old file is readable by others, so a replacement that copied its mode would fail the
    // check for 0600.
    fs::permissions(file, fs::perms(0644));
    store.setData(kKey, "new");
    EXPECT_EQ(fileBytes(file), "new");
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"Ombrel.preferences.v1.json"});
}

TEST_F(DefaultsStoreFilesTest, OtherDomainsAreReadFromTheirOwnFolder)
{
    writeBytes(root / "org.drovik.Drovik" / "Drovik.preferences.v1.json", "legacy");
    EXPECT_EQ(store.persistentDomainData("org.drovik.Drovik", "Drovik.preferences.v1"), "legacy");
    // The same key in the store's own domain is still absent: one domain does not stand in for
    // another.
    EXPECT_EQ(store.data("Drovik.preferences.v1"), std::nullopt);
}

TEST_F(DefaultsStoreFilesTest, AnEntryThatExistsButCannotBeReadIsAnError)
{
    // A folder where the file should be.
    fs::create_directories(file);
    EXPECT_THROW((void)store.data(kKey), Error);
    // Removes only the entry. The domain folder stays, and mkfifo needs it below, as it makes no
    // parent folders.
    fs::remove(file);

    // A file where the domain folder should be.
    fs::create_directories(root);
    writeBytes(root / "org.drovik.Drovik", "not a folder");
    EXPECT_THROW((void)store.persistentDomainData("org.drovik.Drovik", "Drovik.preferences.v1"),
                 Error);

    // A pipe, which nobody writes to: refused, not waited on.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // A plain open of a pipe for reading waits for a writer, so a store that did this would hang
    // the test here.
    EXPECT_THROW((void)store.data(kKey), Error);
    fs::remove(file);

    // A file without read permission.
    writeBytes(file, "{}");
    fs::permissions(file, fs::perms::none);
    std::string problem = withoutPrivileges(temporary.path(), [&] {
        try {
            (void)store.data(kKey);
            // Reached for a value and for an empty optional alike, so treating the file as absent
            // fails as well.
            return std::string("an unreadable file was read as if it were fine or absent");
        } catch (const Error &e) {
            return std::string(e.what()).find("could not be read") == std::string::npos
                       ? "unexpected description: " + std::string(e.what())
                       : std::string();
        }
    });
    EXPECT_EQ(problem, "");
}

TEST_F(DefaultsStoreFilesTest, UnwritableFolderIsAnErrorAndKeepsTheOldValue)
{
    writeBytes(file, "old");
    // With 0500 the folder can be entered and listed, but no file can be made in it. The entry
    // keeps its own mode, so the refusal comes from the folder.
    fs::permissions(file.parent_path(), fs::perms(0500));
    std::string problem = withoutPrivileges(temporary.path(), [&] {
        try {
            store.setData(kKey, "new");
            return std::string("a write into a read-only folder was reported as done");
        } catch (const Error &e) {
            if (std::string(e.what()).find("could not be written") == std::string::npos)
                return "unexpected description: " + std::string(e.what());
        }
        // Read without privileges too: the failed write must leave the entry usable for the same
        // user.
        if (store.data(kKey) != "old")
            return std::string("the old value is gone");
        return std::string();
    });
    EXPECT_EQ(problem, "");
    // Gives back the write permission, without which nothing in the folder can be deleted.
    fs::permissions(file.parent_path(), fs::perms(0700));
    EXPECT_EQ(fileBytes(file), "old");
    EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"Ombrel.preferences.v1.json"});
}

TEST_F(DefaultsStoreFilesTest, WriteThatFailsMidwayKeepsTheOldValueAndRemovesTheTemporaryFile)
{
    writeBytes(file, "old");
    // A file size limit makes the write itself fail, even for root.
    struct rlimit previous
    {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Going past the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write returns an error instead, and that is the path under test.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        // 10000 bytes against a limit of 4096: the start of the data fits and the rest does not,
        // so the write breaks off midway.
        store.setData(kKey, std::string(10000, 'x'));
    } catch (const Error &) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // Checked only now, since the limit holds for every file the process writes and had to be
    // lifted first.
    EXPECT_TRUE(threw);
    EXPECT_EQ(fileBytes(file), "old");
    EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"Ombrel.preferences.v1.json"});
}

TEST_F(DefaultsStoreFilesTest, FileInPlaceOfTheFolderIsAWriteError)
{
    writeBytes(root / "org.ombrel.Ombrel", "in the way");
    EXPECT_THROW(store.setData(kKey, "new"), Error);
    // The file in the way is the user's, so it must not be replaced by a folder.
    EXPECT_EQ(fileBytes(root / "org.ombrel.Ombrel"), "in the way");
}

TEST_F(DefaultsStoreFilesTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    // Each name is tried as a key to read, as a domain and as a key to write. As a key,
    // "../escape" would lead to escape.json directly under root, outside the domain folder.
    for (const char *name : {"", ".", "..", "../escape", "a/b", "/abs"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW((void)store.data(name), Error);
        EXPECT_THROW((void)store.persistentDomainData(name, kKey), Error);
        EXPECT_THROW(store.setData(name, "x"), Error);
    }
    // The length of 3 keeps the zero byte. System calls end a path at the first zero, so this key
    // would otherwise act as "a".
    EXPECT_THROW((void)store.data(std::string("a\0b", 3)), Error);
    // The domain is checked on construction, before any key is used.
    EXPECT_THROW(DefaultsStoreFiles(root, ".."), Error);
    // Root is still missing, so no refused write got as far as making a folder.
    EXPECT_FALSE(fs::exists(root));
    EXPECT_FALSE(fs::exists(temporary.path() / "escape.json"));
}

TEST_F(DefaultsStoreFilesTest, LinkedEntryIsReadAndWrittenThroughItsLink)
{
    const fs::path elsewhere = temporary.path() / "elsewhere" / "settings.json";
    writeBytes(elsewhere, "old");
    fs::create_directories(file.parent_path());
    fs::create_symlink(elsewhere, file);

    EXPECT_EQ(store.data(kKey), "old");
    store.setData(kKey, "new");
    // Renaming a new file onto the entry would put a plain file in place of the link. The link
    // must survive and the new bytes must arrive at its target.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), elsewhere);
    EXPECT_EQ(fileBytes(elsewhere), "new");
    EXPECT_EQ(mode(elsewhere), 0600u);
    EXPECT_EQ(store.data(kKey), "new");
    // Looks in the target's folder, where a temporary file for this write could have been left.
    EXPECT_EQ(names(elsewhere.parent_path()), std::vector<std::string>{"settings.json"});
}

TEST_F(DefaultsStoreFilesTest, LinkToAMissingFileIsAnErrorAndIsKept)
{
    // As when the disk holding the settings is not mounted yet.
    const fs::path missing = temporary.path() / "unmounted" / "settings.json";
    fs::create_directories(file.parent_path());
    fs::create_symlink(missing, file);
    // Reading and writing must fail alike. A read that reported absence would invite the caller to
    // write defaults, which is the second action.
    for (const auto &action : std::vector<std::function<void()>>{[&] { (void)store.data(kKey); },
                                                                 [&] {
                                                                     store.setData(kKey,
                                                                                   "defaults");
                                                                 }}) {
        try {
            action();
            ADD_FAILURE() << "a link to a missing file was taken as no settings";
        } catch (const Error &e) {
            // The message has to name the link, in quotes, and not the missing target.
            EXPECT_NE(std::string(e.what()).find("\"" + file.string() + "\""), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("link to a file that is not there"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), missing);
    // Not even the target's folder was made by the attempted write.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

TEST_F(DefaultsStoreFilesTest, FileOverSixteenMebibytesIsRefusedUnread)
{
    writeBytes(file, "{}");
    // Growing the file with resize_file fills it with zeros, so its content does not matter here,
    // only its size.
    fs::resize_file(file, 16 * 1024 * 1024);
    // The limit itself is allowed: 16777216 bytes are read, and 16777217 are refused below.
    EXPECT_EQ(store.data(kKey)->size(), 16u * 1024 * 1024);
    fs::resize_file(file, 16 * 1024 * 1024 + 1);
    try {
        (void)store.data(kKey);
        ADD_FAILURE() << "read";
    } catch (const Error &e) {
        EXPECT_NE(std::string(e.what()).find("larger than 16 MiB"), std::string::npos) << e.what();
    }
}

TEST_F(DefaultsStoreFilesTest, WriteThatCannotHappenSaysWhetherTheFileOrItsFolderIsInTheWay)
{
    struct Case
    {
        const char *what;
        fs::perms fileMode;
        fs::perms folderMode;
        std::string expected;
    };
    // The first row needs a check of its own in the store: replacing a file by renaming asks for
    // write permission on the folder only, so a 0400 file in a 0700 folder would not stop it. The
    // second row turns this around, with a writable file in a closed folder.
    const Case cases[] = {
        {"write-protected file", fs::perms(0400), fs::perms(0700), "(the file is not writable)"},
        {"write-protected folder",
         fs::perms(0600),
         fs::perms(0500),
         "(its folder \"" + file.parent_path().string() + "\" is not writable)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file, "old");
        fs::permissions(file, c.fileMode);
        fs::permissions(file.parent_path(), c.folderMode);
        std::string problem = withoutPrivileges(temporary.path(), [&] {
            try {
                store.setData(kKey, "new");
                return std::string("the write was reported as done");
            } catch (const Error &e) {
                const std::string expected = "The settings file \"" + file.string() +
                                             "\" could not be written " + c.expected + ".";
                // The whole sentence is compared, including the reason in brackets and the full
                // stop.
                if (e.what() != expected)
                    return "unexpected description: " + std::string(e.what());
            }
            return std::string();
        });
        EXPECT_EQ(problem, "");
        // Both modes are opened again because the next row rewrites the same file.
        fs::permissions(file.parent_path(), fs::perms(0700));
        fs::permissions(file, fs::perms(0600));
        EXPECT_EQ(fileBytes(file), "old");
    }
}

TEST(DefaultsStoreFilesConfigHome, FollowsXdgConfigHomeOnlyWhenAbsolute)
{
    test::ScopedEnvironment home("HOME", std::string("/home/someone"));
    // An empty or relative value counts as unset, and each of these falls back to .config under
    // HOME.
    const std::pair<std::optional<std::string>, const char *> cases[] = {
        {"/elsewhere/config", "/elsewhere/config"},
        {"relative/config", "/home/someone/.config"},
        {"", "/home/someone/.config"},
        {std::nullopt, "/home/someone/.config"},
    };
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(value.value_or("unset"));
        // Lives for one round only, so each row starts from the surrounding environment.
        test::ScopedEnvironment xdg("XDG_CONFIG_HOME", value);
        EXPECT_EQ(DefaultsStoreFiles::configHome(), fs::path(expected));
    }
}
