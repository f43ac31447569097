/*
 * Checks how Preferences are loaded from and saved to a defaults store. Loading takes the current
 * entry, then the legacy one, and gives the defaults only if neither exists; an entry that is
 * there but cannot be read or decoded is an error. Saving refuses a record that would not load
 * again, and refuses to replace a stored entry that does not load. Most tests use an in-memory
 * store that counts writes and can be told to fail, and the last one repeats the path with real
 * files.
 */
#include "Error.h"
#include "FakeDefaultsStore.h"
#include "FileContents.h"
#include "TemporaryFolder.h"
#include "platform/linux/DefaultsStoreFiles.h"
#include "store/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include <sys/stat.h>

using namespace ombrel;
using test::FakeDefaultsStore;

namespace {

// Taken from Preferences, so these tests follow a change of the names. The test on disk spells the
// names out and would fail on such a change.
const std::string kCurrent(Preferences::kKey);
const std::string kLegacyDomain(Preferences::kLegacyDomain);
const std::string kLegacy(Preferences::kLegacyKey);

std::string encoded(const Preferences &p)
{
    return json::dump(p.toJson());
}

// The idle time serves as a marker that tells which entry a load has read. It must stay in the
// accepted range, which leaves out 0 and 31.
Preferences withIdle(std::int64_t minutes)
{
    Preferences p;
    p.idleMinutes = minutes;
    return p;
}

} // namespace

TEST(PreferencesStorage, NoEntryGivesTheDefaultsAndWritesNothing)
{
    FakeDefaultsStore store;
    EXPECT_EQ(encoded(Preferences::load(store)), encoded(Preferences::defaults()));
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(store.entries.empty());
}

TEST(PreferencesStorage, TheCurrentEntryWinsOverTheEarlierOne)
{
    FakeDefaultsStore store;
    store.put(FakeDefaultsStore::kDomain, kCurrent, encoded(withIdle(7)));
    store.put(kLegacyDomain, kLegacy, encoded(withIdle(9)));
    EXPECT_EQ(Preferences::load(store).idleMinutes, 7);

    // Even a broken earlier entry does not matter while the current one is there.
    store.put(kLegacyDomain, kLegacy, "not json");
    EXPECT_EQ(Preferences::load(store).idleMinutes, 7);
    EXPECT_EQ(store.writes, 0);
}

TEST(PreferencesStorage, TheEarlierEntryIsReadButNeverWritten)
{
    FakeDefaultsStore store;
    // Written by hand with only a few fields, so it also shows that absent fields are accepted,
    // and a re-encoded copy would not match these bytes.
    const std::string legacyBytes = R"({"schemaVersion":1,"idleMinutes":9,"task":"Old"})";
    store.put(kLegacyDomain, kLegacy, legacyBytes);

    Preferences p = Preferences::load(store);
    EXPECT_EQ(p.idleMinutes, 9);
    EXPECT_EQ(p.task, "Old");
    EXPECT_EQ(store.writes, 0);

    p.idleMinutes = 11;
    p.save(store);
    EXPECT_EQ(store.get(kLegacyDomain, kLegacy), legacyBytes);
    EXPECT_EQ(store.get(FakeDefaultsStore::kDomain, kCurrent), encoded(p));
    EXPECT_EQ(store.entries.size(), 2u);
    // 11 and not 9: from the first save on, the current entry hides the legacy one.
    EXPECT_EQ(Preferences::load(store).idleMinutes, 11);
}

TEST(PreferencesStorage, AStoredEntryThatDoesNotLoadIsAnErrorAndIsKept)
{
    // These cover text that is not complete JSON as well as complete JSON with a value the record
    // does not accept.
    const std::string broken[] = {
        "",
        "{\"idleMinutes\":",
        R"({"idleMinutes":0})",
        R"({"schemaVersion":3})",
        R"({"appearance":"sepia"})",
    };
    for (const std::string &bytes : broken) {
        SCOPED_TRACE(bytes);
        FakeDefaultsStore store;
        store.put(FakeDefaultsStore::kDomain, kCurrent, bytes);
        // A good earlier entry must not stand in for a broken current one.
        store.put(kLegacyDomain, kLegacy, encoded(withIdle(9)));
        EXPECT_THROW((void)Preferences::load(store), DecodingError);

        // Saving over it is refused too, so nothing is lost even if a caller tries.
        try {
            // The record being saved is valid in itself, so the refusal can only come from the
            // entry already in the store, which save has to check before it writes.
            withIdle(12).save(store);
            ADD_FAILURE() << "a stored entry that does not load was replaced";
        } catch (const EncodingError &) {
            // EncodingError is the answer for a record that is itself unfit to be saved; here it
            // would mean that the wrong check had fired.
            ADD_FAILURE() << "refused for the wrong reason";
        } catch (const Error &e) {
            // The test relies on this part of the message, so a new wording has to be changed here
            // too.
            EXPECT_NE(std::string(e.what()).find("left as they are"), std::string::npos);
        }
        EXPECT_EQ(store.get(FakeDefaultsStore::kDomain, kCurrent), bytes);
        EXPECT_EQ(store.writes, 0);
    }

    // No current entry and a broken earlier one: also an error, not the defaults.
    FakeDefaultsStore legacyOnly;
    // 45 is not among the daily values on offer, so this is readable JSON that still fails to
    // decode.
    legacyOnly.put(kLegacyDomain, kLegacy, R"({"dailyFocusMinutes":45})");
    EXPECT_THROW((void)Preferences::load(legacyOnly), DecodingError);
}

TEST(PreferencesStorage, AnEntryThatCannotBeReadIsAnErrorNotTheDefaults)
{
    FakeDefaultsStore store;
    store.readFailure = "disk on fire";
    EXPECT_THROW((void)Preferences::load(store), Error);
    // Saving fails as well, because it looks at the stored entry first and cannot tell whether
    // that one may be replaced.
    EXPECT_THROW(withIdle(6).save(store), Error);
    EXPECT_EQ(store.writes, 0);
}

TEST(PreferencesStorage, AFailedWriteIsAnErrorAndKeepsTheStoredValue)
{
    FakeDefaultsStore store;
    store.put(FakeDefaultsStore::kDomain, kCurrent, encoded(withIdle(7)));
    store.writeFailure = "no space left";
    try {
        withIdle(8).save(store);
        ADD_FAILURE() << "a failed write was taken as done";
    } catch (const Error &e) {
        // The store's own message reaches the caller unchanged.
        EXPECT_STREQ(e.what(), "no space left");
    }
    store.writeFailure.reset();
    EXPECT_EQ(Preferences::load(store).idleMinutes, 7);
}

TEST(PreferencesStorage, ARecordThatWouldNotLoadAgainIsNeverSaved)
{
    // A valid profile, so that in the case using it twice the repetition is the only thing wrong.
    FocusProfile deep;
    deep.id = Uuid::random();
    deep.name = "Deep";
    deep.timer = TimerConfiguration(2700, 600, 900);

    struct Case
    {
        const char *what;
        std::function<void(Preferences &)> change;
    };
    const Case cases[] = {
        // A custom focus under a minute shows as 0 minutes in the rhythm setup; taking that
        // rhythm back with another rest sets the focus to nothing.
        {"focus of zero from a rhythm",
         [](Preferences &p) {
             // 30 seconds read out as 0 minutes, and applying writes 0 * 60 = 0 seconds.
             p.timer.focus = 30;
             FocusRhythm r = p.rhythm();
             r.rest = 10;
             p.apply(r);
         }},
        {"daily reference not offered",
         [](Preferences &p) {
             p.apply(FocusRhythm{25, 5, 45, {}, {}});
         }},
        {"duration not a number",
         [](Preferences &p) {
             // Comparisons with NaN are false, so a check that only asks whether a value is too
             // small or too large would let it pass.
             p.timer.shortBreak = std::numeric_limits<double>::quiet_NaN();
         }},
        {"idle of zero",
         [](Preferences &p) {
             p.idleMinutes = 0;
         }},
        {"idle too long",
         [](Preferences &p) {
             p.idleMinutes = 31;
         }},
        {"unknown selection",
         [](Preferences &p) {
             // In memory such a selection just falls back to the custom timer, but it may not be
             // stored.
             p.selectedProfileID = Uuid::random();
         }},
        {"invalid profile",
         [](Preferences &p) {
             FocusProfile bad;
             bad.name = "";
             p.profiles.push_back(bad);
         }},
        {"duplicate profiles",
         [&deep](Preferences &p) {
             p.profiles = {deep, deep};
         }},
        {"newer version",
         [](Preferences &p) {
             p.schemaVersion = 3;
         }},
        {"task not UTF-8",
         [](Preferences &p) {
             // The byte 0xFF never occurs in valid UTF-8.
             p.task = "\xFF";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeDefaultsStore store;
        const std::string before = encoded(withIdle(7));
        store.put(FakeDefaultsStore::kDomain, kCurrent, before);

        // The stored record is good and loads, so the change made next is the only reason for the
        // refusal, and EncodingError tells it apart from a refusal over the stored entry.
        Preferences p = Preferences::load(store);
        c.change(p);
        EXPECT_THROW(p.save(store), EncodingError);
        EXPECT_EQ(store.writes, 0);
        EXPECT_EQ(store.get(FakeDefaultsStore::kDomain, kCurrent), before);
    }
}

TEST(PreferencesStorage, WithTheFileStoreOnDisk)
{
    namespace fs = std::filesystem;
    test::TemporaryFolder temporary;
    const fs::path root = temporary.path();
    const fs::path legacyFile = root / "org.drovik.Drovik" / "Drovik.preferences.v1.json";
    const fs::path currentFile = root / "org.ombrel.Ombrel" / "Ombrel.preferences.v1.json";
    const std::string legacyBytes = R"({"idleMinutes":9,"soundEnabled":true})";
    test::writeBytes(legacyFile, legacyBytes);

    platform::DefaultsStoreFiles store(root);
    Preferences p = Preferences::load(store);
    EXPECT_EQ(p.idleMinutes, 9);
    EXPECT_TRUE(p.soundEnabled);
    // Loading from the legacy file does not create the current one; only a save does.
    EXPECT_FALSE(fs::exists(currentFile));

    p.task = "Chapter two";
    p.save(store);
    EXPECT_EQ(test::fileBytes(legacyFile), legacyBytes);
    struct stat info
    {
    };
    // An ASSERT, because info holds nothing to check if the file is missing.
    ASSERT_EQ(::stat(currentFile.c_str(), &info), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777u, 0600u);
    EXPECT_EQ(Preferences::load(store).task, "Chapter two");

    // A folder in place of the settings file: the save fails loudly and the next load too,
    // instead of starting over with the defaults.
    fs::remove(currentFile);
    // The file had to be removed first, since a folder cannot be created where a regular file
    // stands.
    fs::create_directory(currentFile);
    EXPECT_THROW(p.save(store), Error);
    EXPECT_THROW((void)Preferences::load(store), Error);
}
