/*
 * Drives the history store through its public calls and checks what can be read back. A checkpoint
 * writes finished and open activity, sessions and the timer snapshot in one call; later calls read
 * windows, settle open records at recovery, or clear a range or everything. Most tests keep the
 * store in a temporary file and open a second, raw connection to count rows, damage a payload or
 * plant a failing trigger. Tests of refused or failed calls compare what the store holds
 * afterwards with what it held before.
 */
#include "HistoryStoreSupport.h"

#include "Error.h"
#include "Json.h"
#include "ScopedEnvironment.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/ActivityRecord.h"
#include "store/HistoryStore.h"
#include "store/SessionRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace ombrel;
using namespace ombrel::test;

namespace {

// A store in a file of its own, so that a test can also look at it through a second connection.
class HistoryStoreTest : public ::testing::Test
{
protected:
    // The order of these three members matters: file is built from folder and store from file.
    // Destruction runs backwards, so the store is gone before the folder it lives in.
    TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "history.store";
    HistoryStore store = platform::openHistoryFile(file);

    // Open intervals are provisional until they are handed over finished or recovered. The default
    // shows them too; all(false) shows permanent records alone, so comparing the two tells which
    // records are still open.
    std::vector<ActivityInterval> all(bool includeProvisional = true)
    {
        return store.intervals(std::nullopt, includeProvisional);
    }
    // Reads the stored payload itself through another connection. Asking recover() instead would
    // change the store, because it also makes the open records permanent. A missing row reads as
    // "none", so it can be compared like any other text.
    std::string storedSnapshot()
    {
        RawDatabase raw(file);
        return raw.text("SELECT payload FROM checkpoint_state WHERE key = 'timer'")
            .value_or("none");
    }
};

std::vector<TimeSpan> spans(const std::vector<ActivityInterval> &intervals)
{
    std::vector<TimeSpan> result;
    for (const ActivityInterval &interval : intervals)
        result.push_back(interval.span);
    return result;
}

// Keeps the order in which the store returned the sessions, so comparing two lists checks the
// order as well as the selection.
std::vector<Uuid> ids(const std::vector<FocusSession> &sessions)
{
    std::vector<Uuid> result;
    for (const FocusSession &s : sessions)
        result.push_back(s.id);
    return result;
}

} // namespace

TEST(ActivityRecord, MapsAnIntervalBothWays)
{
    ActivityInterval site = activity("Browser", at(9), at(9, 30), "example.org");
    ActivityRecord record(site, true);
    EXPECT_EQ(record.id, site.id);
    EXPECT_EQ(record.domain, "example.org");
    EXPECT_TRUE(record.provisional);
    // Equality covers the identifier, identity and span, so nothing of the interval may be lost in
    // the record.
    EXPECT_EQ(record.interval(), site);

    // A reversed record reads as an empty span at its start, through the span's own rule.
    record.end = at(8);
    EXPECT_EQ(record.interval().span, TimeSpan(at(9), at(9)));
}

TEST(SessionRecord, RefusesASessionThatDoesNotEncode)
{
    // The end is present but is not a number, which JSON cannot express, so the session has no
    // stored form.
    FocusSession broken = session(at(9), std::numeric_limits<double>::quiet_NaN());
    // The braces make a temporary record from broken. With parentheses the statement would declare
    // a new variable named broken instead.
    EXPECT_THROW(SessionRecord{broken}, EncodingError);
    FocusSession fine = session(at(9), at(9, 25));
    SessionRecord record(fine);
    EXPECT_EQ(record.startedAt, at(9));
    // The payload carries the whole session, while the start is also held beside it for narrowing
    // by time.
    EXPECT_EQ(FocusSession::fromJson(json::parse(record.payload)), fine);
}

TEST_F(HistoryStoreTest, IntervalsComeBackExactlyWithAndWithoutWebsite)
{
    // Dates that no decimal or millisecond conversion would keep exactly.
    Date odd = std::nextafter(at(10, 0.1), 0.0);
    // Neighbouring doubles at this size lie about 0.12 microseconds apart. The start is the last
    // double before 10:00:06 and the end the first one after 11:00, so the smallest rounding
    // breaks the comparison.
    ActivityInterval app = activity("Editor", odd, std::nextafter(at(11), 1e12));
    ActivityInterval site = activity("Browser", at(9) + 1.0 / 3.0, odd, "example.org");
    // Its span is empty and its domain is an empty string. That domain must come back as an empty
    // string and not turn into a missing one, which is what app has.
    ActivityInterval empty = activity("Shell", at(12), at(12), std::string());
    store.checkpoint({app, site, empty}, {}, snapshot(0), {});

    std::vector<ActivityInterval> back = all();
    // Records come back by start and not in the order they were written: site begins shortly after
    // 9:00, app just before 10:00:06 and empty at 12:00.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], site);
    EXPECT_EQ(back[1], app);
    EXPECT_EQ(back[2], empty);
    EXPECT_EQ(back[1].identity->domain, std::nullopt);
    EXPECT_EQ(back[2].identity->domain, std::string());

    // The same after reopening the file.
    HistoryStore reopened = platform::openHistoryFile(file);
    EXPECT_EQ(reopened.intervals(std::nullopt, true), back);
}

TEST_F(HistoryStoreTest, IdentitiesComeBackByteForByteAndStayRightAfterClearingEverything)
{
    // Equal as identities (canonically equivalent names), different as stored bytes.
    ActivityInterval composed{Uuid::random(),
                              ActivityIdentity{"org.example.cafe", "Caf\u00e9", std::nullopt},
                              TimeSpan(at(9), at(10))};
    ActivityInterval decomposed{Uuid::random(),
                                ActivityIdentity{"org.example.cafe", "Cafe\u0301", std::nullopt},
                                TimeSpan(at(10), at(11))};
    ActivityInterval again = activity("Editor", at(11), at(12));
    // The helper gave this interval the identity of Editor; the copy makes the first and third
    // rows share one identity, byte for byte.
    again.identity = composed.identity;
    store.checkpoint({composed, decomposed, again}, {}, snapshot(0), {});
    std::vector<ActivityInterval> back = all();
    ASSERT_EQ(back.size(), 3u);
    // The names are compared one by one because comparing whole identities would not tell the two
    // spellings apart.
    EXPECT_EQ(back[0].identity->appName, "Caf\u00e9");
    EXPECT_EQ(back[1].identity->appName, "Cafe\u0301");
    EXPECT_EQ(back[2].identity->appName, "Caf\u00e9");
    // Rows of one stored identity share one copy of its texts; other bytes have their own.
    EXPECT_EQ(&*back[0].identity, &*back[2].identity);
    EXPECT_NE(&*back[0].identity, &*back[1].identity);

    // Clearing everything frees what the store had remembered of those identities: the next
    // ones read back as themselves.
    store.clear(std::nullopt);
    ActivityInterval other = activity("Mail", at(13), at(14), "example.org");
    store.checkpoint({other}, {}, snapshot(0), {});
    back = all();
    ASSERT_EQ(back.size(), 1u);
    // A remembered identity left over from before the clear would show here as the café in place
    // of Mail.
    EXPECT_EQ(back[0].identity->bundleID, "org.example.Mail");
    EXPECT_EQ(back[0].identity->appName, "Mail");
    EXPECT_EQ(back[0].identity->domain, "example.org");
}

TEST_F(HistoryStoreTest, ManyIdentitiesComeBackAfterReopening)
{
    // More identities than a fresh store takes in its first run; the rest come as they are met.
    std::vector<ActivityInterval> written;
    // Each interval lasts one second and starts where the one before it ends, so the list is
    // already in the order in which the store returns it.
    for (int i = 0; i < 4200; ++i)
        written.push_back(activity("App" + std::to_string(i), at(0) + i, at(0) + i + 1));
    store.checkpoint(written, {}, snapshot(0), {});
    HistoryStore reopened = platform::openHistoryFile(file);
    // The window holds the last 100 records. Number 4099 ends exactly where the window starts,
    // only touches it and stays out. Reading this part first makes the reopened store meet the
    // late identities before the others.
    EXPECT_EQ(reopened.intervals(DateInterval(at(0) + 4100, at(0) + 4200), false),
              std::vector(written.begin() + 4100, written.end()));
    EXPECT_EQ(reopened.intervals(std::nullopt, false), written);
}

TEST_F(HistoryStoreTest, RewrittenSessionKeepsItsFirstStartAndPlace)
{
    FocusSession first = session(at(10), std::nullopt);
    FocusSession second = session(at(11), at(11, 25));
    store.checkpoint({}, {}, snapshot(0), {first, second});
    EXPECT_EQ(store.sessions(std::nullopt), (std::vector{first, second}));

    // The same session written again with a different start and an end.
    FocusSession rewritten = first;
    // Going by the new times, 8:00 to 10:25, the session would reach into a window from 8:30 to
    // 9:00. The last check depends on that: only the start from the first write, 10:00, keeps it
    // out.
    rewritten.startedAt = at(8);
    rewritten.endedAt = at(10, 25);
    rewritten.completed = true;
    store.checkpoint({}, {}, snapshot(1), {rewritten});

    std::vector<FocusSession> stored = store.sessions(std::nullopt);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], rewritten); // the payload is the new one, in its old place
    EXPECT_EQ(stored[1], second);

    RawDatabase raw(file);
    // Three sessions were written but two rows exist, because the rewrite went to the row that
    // already had its identifier.
    EXPECT_EQ(raw.count("session_record"), 2);
    // The store narrows by the start it was first written with: 10:00 is not before 09:00.
    EXPECT_TRUE(store.sessions(std::vector{DateInterval(at(8, 30), at(9))}).empty());
}

TEST_F(HistoryStoreTest, TwoCheckpointsLeaveOneCheckpointWithTheSecondSnapshot)
{
    store.checkpoint({}, {}, snapshot(1), {});
    store.checkpoint({}, {}, snapshot(2), {});
    RawDatabase raw(file);
    // The argument runs on into the query, so a condition can follow the table's name.
    EXPECT_EQ(raw.count("checkpoint_state WHERE key = 'timer'"), 1);
    std::optional<TimerSnapshot> recovered = store.recover(std::nullopt);
    ASSERT_TRUE(recovered);
    // The two snapshots are compared through their JSON, which covers the count, the next kind and
    // the absence of a session together.
    EXPECT_EQ(recovered->toJson(), snapshot(2).toJson());
}

TEST_F(HistoryStoreTest, CheckpointReplacesOpenIntervalsAndKeepsFinishedOnes)
{
    ActivityInterval done = activity("Editor", at(9), at(10));
    ActivityInterval open = activity("Editor", at(10), at(10, 5));
    store.checkpoint({done}, {open}, snapshot(0), {});
    EXPECT_EQ(all(false), std::vector{done});
    EXPECT_EQ(all(true), (std::vector{done, open}));

    // The open interval grew and was then handed over finished; nothing is open any more.
    ActivityInterval grown = open;
    // The copy keeps the identifier of open, so the next checkpoint has to end with one record for
    // both and not two.
    grown.span.end = at(10, 20);
    store.checkpoint({}, {grown}, snapshot(0), {});
    EXPECT_EQ(all(true), (std::vector{done, grown}));
    // Handing the interval over in the first list makes it permanent, which is why it then shows
    // without provisional records.
    store.checkpoint({grown}, {}, snapshot(0), {});
    EXPECT_EQ(all(false), (std::vector{done, grown}));

    // An empty checkpoint drops provisional records only.
    ActivityInterval later = activity("Mail", at(11), at(11, 1));
    store.checkpoint({}, {later}, snapshot(0), {});
    store.checkpoint({}, {}, snapshot(0), {});
    EXPECT_EQ(all(true), (std::vector{done, grown}));

    // An interval written again under a stored identifier replaces that record.
    ActivityInterval corrected = done;
    corrected.span.end = at(9, 50);
    store.checkpoint({corrected}, {}, snapshot(0), {});
    EXPECT_EQ(all(true), (std::vector{corrected, grown}));
}

TEST_F(HistoryStoreTest, RunningSessionWinsOverItsCopyInTheList)
{
    FocusSession finishedCopy = session(at(9), at(9, 25));
    FocusSession running = finishedCopy;
    running.endedAt.reset();
    running.completed = false;
    running.segments = {TimeSpan(at(9), at(9, 30))};
    // Both copies arrive in one call under the same identifier. The snapshot's copy has no end and
    // carries a segment, so the full comparison below shows which of the two was kept.
    store.checkpoint({}, {}, snapshot(0, running), {finishedCopy});
    EXPECT_EQ(store.sessions(std::nullopt), std::vector{running});
}

TEST_F(HistoryStoreTest, RecoverySettlesOpenRecordsAtTheInstant)
{
    const Date r = at(12);
    ActivityInterval finishedAfterR = activity("Editor", r + 60, r + 120);
    ActivityInterval startsAtR = activity("Mail", r, r + 300);
    // With r at 12:00 the open records go three ways. Mail starts at r and is dropped, Browser
    // runs from 11:50 to 12:05 and is cut at 12:00, and Shell was over by 11:50 and is kept whole.
    ActivityInterval acrossR = activity("Browser", r - 600, r + 300, "example.org");
    ActivityInterval beforeR = activity("Shell", r - 1200, r - 600);
    store.checkpoint({finishedAfterR}, {startsAtR, acrossR, beforeR}, snapshot(3), {});

    std::optional<TimerSnapshot> recovered = store.recover(r);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->completedFocusCount, 3);

    ActivityInterval cut = acrossR;
    cut.span.end = r;
    // All survivors are permanent now: they show without provisional records and a checkpoint
    // no longer replaces them. A finished record is never touched by recovery.
    store.checkpoint({}, {}, snapshot(3), {});
    EXPECT_EQ(all(false), (std::vector{beforeR, cut, finishedAfterR}));
}

TEST_F(HistoryStoreTest, RecoveryWithoutInstantKeepsSpansAndWithoutCheckpointGivesNone)
{
    ActivityInterval open = activity("Editor", at(9), at(9, 40));
    // This span starts and ends at 10:00. Recovery without an instant keeps even an empty record
    // like this one.
    ActivityInterval reversed = activity("Mail", at(10), at(10));
    store.checkpoint({}, {open, reversed}, snapshot(0), {});
    {
        RawDatabase raw(file);
        raw.execute("DELETE FROM checkpoint_state WHERE key = 'timer'");
    }
    // No snapshot is left to return, yet the same call still makes both open records permanent, as
    // the next check shows.
    EXPECT_FALSE(store.recover(std::nullopt).has_value());
    EXPECT_EQ(all(false), (std::vector{open, reversed}));
}

TEST_F(HistoryStoreTest, FailedRecoveryChangesNothing)
{
    const Date r = at(12);
    ActivityInterval startsAtR = activity("Mail", r, r + 300);
    ActivityInterval acrossR = activity("Browser", r - 600, r + 300);
    store.checkpoint({}, {startsAtR, acrossR}, snapshot(0), {});
    const std::vector<ActivityInterval> before = all(true);
    {
        RawDatabase raw(file);
        // The new payload still parses as JSON but does not decode as a snapshot, so recovery
        // fails on its content.
        raw.execute("UPDATE checkpoint_state SET payload = CAST('{\"nextKind\":\"nap\"}' AS BLOB) "
                    "WHERE key = 'timer'");
    }
    // Had it gone through, recovery at r would drop Mail, which starts at 12:00, and cut Browser
    // from 12:05 back to 12:00. Either change would show in the comparison with before.
    EXPECT_THROW((void)store.recover(r), DecodingError);
    // Nothing was deleted or cut, and both records are still open.
    EXPECT_EQ(all(true), before);
    EXPECT_TRUE(all(false).empty());
    // A retry sees the same state, not a half-settled one.
    EXPECT_THROW((void)store.recover(std::nullopt), DecodingError);
    EXPECT_EQ(all(true), before);
    EXPECT_TRUE(all(false).empty());
}

TEST(HistoryStoreWindows, IntervalWindowExcludesTouchingRecordsAndKeepsTheOrderOfStarts)
{
    ActivityInterval touchesStart = activity("A", at(9), at(10));
    ActivityInterval nearEnd = activity("B", at(10, 59), at(12));
    ActivityInterval acrossStart = activity("C", at(9, 30), at(10, 30));
    ActivityInterval touchesEnd = activity("D", at(11), at(11, 30));
    // This record and the next start together, and the one written first ends later. Ordering by
    // end would swap them; they must come back as they were written.
    ActivityInterval sameStartFirst = activity("E", at(10, 15), at(10, 20));
    ActivityInterval sameStartSecond = activity("F", at(10, 15), at(10, 16));
    // A record much longer than the window, starting days before it.
    ActivityInterval spansDays = activity("G", at(-72), at(36));
    ActivityInterval open = activity("H", at(10, 40), at(10, 45));
    // Empty records: at the window's start it only touches it; inside, it lies in it.
    ActivityInterval emptyAtStart = activity("I", at(10), at(10));
    ActivityInterval emptyInside = activity("J", at(10, 50), at(10, 50));
    // The window's records are written in two parts, out of the order of time, with none, a
    // few or many other records written between them.
    for (const int between : {0, 10, 6000}) {
        SCOPED_TRACE(between);
        // Every count gets a folder and a store of its own, so nothing from the previous round is
        // found.
        TemporaryFolder folder;
        HistoryStore store = platform::openHistoryFile(folder.path() / "history.store");
        store.checkpoint({nearEnd, touchesStart, acrossStart}, {}, snapshot(0), {});
        std::vector<ActivityInterval> later;
        // The fillers begin at hour 100, later than any window read below, so they may change how
        // the records are searched but not the result.
        for (int i = 0; i < between; ++i)
            later.push_back(activity("Z", at(100) + i, at(100) + i + 1));
        store.checkpoint(later, {}, snapshot(1), {});
        store.checkpoint(
            {touchesEnd, emptyInside, sameStartFirst, sameStartSecond, spansDays, emptyAtStart},
            {open},
            snapshot(2),
            {});

        const DateInterval window(at(10), at(11));
        EXPECT_EQ(
            store.intervals(window, false),
            (std::vector{
                spansDays, acrossStart, sameStartFirst, sameStartSecond, emptyInside, nearEnd}));
        // The same window with provisional records: the open one starts at 10:40 and takes its
        // place by time, between the two of 10:15 and the empty one of 10:50.
        EXPECT_EQ(store.intervals(window, true),
                  (std::vector{spansDays,
                               acrossStart,
                               sameStartFirst,
                               sameStartSecond,
                               open,
                               emptyInside,
                               nearEnd}));
        // Hour 40 lies after the long record's end at hour 36 and before the fillers at hour 100.
        EXPECT_TRUE(store.intervals(DateInterval(at(40), at(41)), true).empty());
        EXPECT_EQ(store.intervals(DateInterval(at(35), at(37)), true), std::vector{spansDays});
        // Ten lettered records plus the fillers; reading without a window leaves out neither the
        // touching nor the empty ones.
        EXPECT_EQ(store.intervals(std::nullopt, true).size(),
                  10u + static_cast<std::size_t>(between));
    }
}

TEST_F(HistoryStoreTest, SessionWindowsKeepSessionsEndingAtTheStart)
{
    FocusSession endsAtStart = session(at(9), at(10));
    FocusSession startsAtEnd = session(at(11), at(11, 25));
    FocusSession stillOpen = session(at(9), std::nullopt);
    FocusSession endsBefore = session(at(8), at(9, 59));
    FocusSession afternoon = session(at(15), at(15, 25));
    store.checkpoint(
        {}, {}, snapshot(0), {endsAtStart, startsAtEnd, stillOpen, endsBefore, afternoon});

    const std::vector<DateInterval> morning{DateInterval(at(10), at(11))};
    // Sessions are judged differently from activity at the window's start: one that ends at
    // exactly 10:00 is kept. One that starts at 11:00, the window's end, stays out, and a session
    // without an end reaches every later window.
    EXPECT_EQ(ids(store.sessions(morning)), (std::vector{endsAtStart.id, stillOpen.id}));
    EXPECT_EQ(ids(store.sessions(
                  std::vector{DateInterval(at(10), at(11)), DateInterval(at(15), at(16))})),
              (std::vector{endsAtStart.id, stillOpen.id, afternoon.id}));
    // An empty list of windows selects nothing, while nullopt asks for every session.
    EXPECT_TRUE(store.sessions(std::vector<DateInterval>{}).empty());
    // Sessions come back in the order they were first written and not by start: endsBefore starts
    // at 8:00 and still stands fourth.
    EXPECT_EQ(
        ids(store.sessions(std::nullopt)),
        (std::vector{endsAtStart.id, startsAtEnd.id, stillOpen.id, endsBefore.id, afternoon.id}));
}

// An old window read together with today, with months of sessions between them: each window
// finds what reaches into it, however long, and nothing of what lies between.
TEST_F(HistoryStoreTest, SessionsOfAnOldWindowAndTodayAreFoundWindowByWindow)
{
    const double day = 86400;
    const DateInterval old(at(10), at(11));
    // Dates count seconds, so whole days can be added directly; this is the same hour of the day,
    // 90 days on.
    const DateInterval today(at(10) + 90 * day, at(11) + 90 * day);
    FocusSession inOld = session(at(10, 10), at(10, 35));
    // Paused for three days: far longer than any other, it still reaches the old window.
    FocusSession longBefore = session(at(-60), at(10, 5));
    FocusSession acrossOldEnd = session(at(10, 50), at(11, 15));
    FocusSession openSinceOld = session(at(10, 40), std::nullopt);
    FocusSession inToday = session(today.start + 60, today.start + 1560);
    std::vector<FocusSession> between;
    // One session for each of the days 1 to 89, from 10:00 to 10:25. They match both windows in
    // their hour of the day and lie in neither.
    for (int d = 1; d < 90; ++d)
        between.push_back(session(at(10) + d * day, at(10, 25) + d * day));
    FocusSession endedBeforeOld = session(at(9), at(9, 59));
    // This list hides the fixture's all() within the test. The ended session stands in the middle,
    // so it has to be left out from between two that are found.
    std::vector<FocusSession> all{longBefore, inOld, endedBeforeOld, acrossOldEnd, openSinceOld};
    all.insert(all.end(), between.begin(), between.end());
    all.push_back(inToday);
    store.checkpoint({}, {}, snapshot(0), all);

    EXPECT_EQ(ids(store.sessions(std::vector{old, today})),
              (std::vector{longBefore.id, inOld.id, acrossOldEnd.id, openSinceOld.id, inToday.id}));
    EXPECT_EQ(ids(store.sessions(std::vector{old})),
              (std::vector{longBefore.id, inOld.id, acrossOldEnd.id, openSinceOld.id}));
    // The session open since day 0 has no end and so reaches today; the one that ended at 11:15 on
    // that day does not.
    EXPECT_EQ(ids(store.sessions(std::vector{today})), (std::vector{openSinceOld.id, inToday.id}));

    // The running session is kept with the timer: it replaces its stored copy in place, and is
    // left out where it does not reach.
    FocusSession running = openSinceOld;
    // The stored copy has no segments. The added one makes the running session differ from it, so
    // the comparison of whole sessions can tell which of them was returned.
    running.segments = {TimeSpan(at(10, 40), today.start)};
    store.checkpoint({}, {}, snapshot(0, running), {});
    EXPECT_EQ(store.sessions(std::vector{old, today}),
              (std::vector{longBefore, inOld, acrossOldEnd, running, inToday}));
    // The running session starts at 10:40, after this window, and must not be added merely because
    // it is running.
    EXPECT_EQ(ids(store.sessions(std::vector{DateInterval(at(9), at(9, 30))})),
              (std::vector{longBefore.id, endedBeforeOld.id}));
    FocusSession fresh = session(today.start + 1800, std::nullopt);
    // The session list is empty, so the fresh session is known from the snapshot alone. The one
    // that ran before stays in the history, and the fresh one comes last.
    store.checkpoint({}, {}, snapshot(0, fresh), {});
    EXPECT_EQ(ids(store.sessions(std::vector{today})),
              (std::vector{openSinceOld.id, inToday.id, fresh.id}));
}

TEST_F(HistoryStoreTest, ClearingARangeCutsActivityAndRemovesOverlappingSessions)
{
    ActivityInterval covering = activity("A", at(9), at(12));
    ActivityInterval overStart = activity("B", at(9), at(10, 30));
    ActivityInterval overEnd = activity("C", at(10, 30), at(12));
    ActivityInterval inside = activity("D", at(10, 15), at(10, 45));
    ActivityInterval before = activity("E", at(8), at(10));
    ActivityInterval openOverEnd = activity("F", at(10, 50), at(11, 10));
    FocusSession sessionBefore = session(at(9), at(10));
    FocusSession sessionAcross = session(at(10, 50), at(11, 20));
    FocusSession sessionOpen = session(at(8), std::nullopt);
    FocusSession sessionAfter = session(at(11), at(11, 25));
    store.checkpoint({covering, overStart, overEnd, inside, before},
                     {openOverEnd},
                     snapshot(0),
                     {sessionBefore, sessionAcross, sessionOpen, sessionAfter});

    // Activity is cut while sessions go whole. The covering record, 9:00 to 12:00, keeps 9:00 to
    // 10:00 and its rest from 11:00 becomes a second record; the one from 10:15 to 10:45
    // disappears.
    store.clear(DateInterval(at(10), at(11)));

    std::vector<ActivityInterval> left = all(true);
    // Six records were written, one is gone and the covering one became two, which makes six
    // again.
    ASSERT_EQ(left.size(), 6u);
    auto find = [&](const Uuid &id) {
        for (const ActivityInterval &i : left)
            if (i.id == id)
                return std::optional(i.span);
        // The type is spelled out because both returns of the lambda must have the same one.
        return std::optional<TimeSpan>();
    };
    EXPECT_EQ(find(covering.id), TimeSpan(at(9), at(10)));
    EXPECT_EQ(find(overStart.id), TimeSpan(at(9), at(10)));
    EXPECT_EQ(find(overEnd.id), TimeSpan(at(11), at(12)));
    EXPECT_EQ(find(inside.id), std::nullopt);
    EXPECT_EQ(find(before.id), before.span);
    EXPECT_EQ(find(openOverEnd.id), TimeSpan(at(11), at(11, 10)));
    // The covering record's tail: a new, permanent record with the same identity.
    std::vector<ActivityInterval> tails;
    // The tail has an identifier of its own, so it is found through the identity, which no other
    // record of this test shares.
    for (const ActivityInterval &i : left)
        if (i.identity == covering.identity && i.id != covering.id)
            tails.push_back(i);
    ASSERT_EQ(tails.size(), 1u);
    EXPECT_EQ(tails[0].span, TimeSpan(at(11), at(12)));
    // A cut record keeps its provisional flag; the new tail is permanent.
    EXPECT_EQ(spans(all(false)).size(), 5u);

    // Touching the range is not overlapping it: the sessions that end at 10:00 and start at 11:00
    // stay. The one open since 8:00 has no end, so it reaches into the range and goes.
    EXPECT_EQ(ids(store.sessions(std::nullopt)), (std::vector{sessionBefore.id, sessionAfter.id}));
    RawDatabase raw(file);
    EXPECT_EQ(raw.count("checkpoint_state WHERE key = 'timer'"), 0);
}

TEST_F(HistoryStoreTest, ClearingARangeCutsOpenRecordsAndJudgesTheRunningSession)
{
    ActivityInterval openAcross = activity("A", at(9), at(12));
    ActivityInterval openInside = activity("B", at(10, 10), at(10, 20));
    ActivityInterval openAfter = activity("C", at(11), at(11, 30));
    const std::vector<ActivityInterval> open{openAcross, openInside, openAfter};
    struct Case
    {
        const char *what;
        FocusSession running;
        bool kept;
    };
    const std::vector<Case> cases{
        {"a running session inside the range goes", session(at(10, 30), std::nullopt), false},
        {"one that started after it stays", session(at(11, 5), std::nullopt), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases write the same open records, so each begins by emptying the store.
        store.clear(std::nullopt);
        store.checkpoint({}, open, snapshot(0, c.running), {});
        store.clear(DateInterval(at(10), at(11)));

        // The head of the record across the range stays open; its tail is permanent, and the
        // record inside the range is gone.
        std::vector<ActivityInterval> permanent = all(false);
        // Only the tail is permanent. The record that starts at 11:00 merely touches the range and
        // stays open and uncut.
        ASSERT_EQ(permanent.size(), 1u);
        EXPECT_EQ(permanent[0].identity, openAcross.identity);
        EXPECT_EQ(permanent[0].span, TimeSpan(at(11), at(12)));
        ActivityInterval head = openAcross;
        head.span.end = at(10);
        // The tail and openAfter both start at 11:00, and the permanent tail is expected first.
        EXPECT_EQ(all(true), (std::vector{head, permanent[0], openAfter}));

        EXPECT_EQ(store.sessions(std::nullopt),
                  c.kept ? std::vector{c.running} : std::vector<FocusSession>{});
        // The checkpoint goes even where the running session is kept in the history. This call
        // also settles the records that are still open, which the clear at the start of the next
        // case removes.
        EXPECT_FALSE(store.recover(std::nullopt).has_value()) << "the timer's checkpoint goes";
    }
}

TEST_F(HistoryStoreTest, ClearingEverythingWorksDespiteADamagedSession)
{
    ActivityInterval done = activity("Editor", at(9), at(10));
    FocusSession good = session(at(9), at(9, 25));
    FocusSession damaged = session(at(10), at(10, 25));
    store.checkpoint({done}, {activity("Mail", at(10), at(10, 1))}, snapshot(0), {good, damaged});
    EXPECT_EQ(store.sessions(std::nullopt).size(), 2u);
    {
        RawDatabase raw(file);
        // The damaged session was written second into a new store, so it has the second row.
        raw.execute("UPDATE session_record SET payload = CAST('not json' AS BLOB) WHERE rowid = 2");
    }
    // One unreadable payload fails the whole read; the store does not quietly return the good
    // session alone.
    EXPECT_THROW((void)store.sessions(std::nullopt), DecodingError);
    // A range cannot be judged against a session that cannot be read: nothing is deleted.
    EXPECT_THROW(store.clear(DateInterval(at(8), at(12))), DecodingError);
    EXPECT_EQ(all(true).size(), 2u);
    {
        RawDatabase raw(file);
        EXPECT_EQ(raw.count("session_record"), 2);
        EXPECT_EQ(raw.count("checkpoint_state WHERE key = 'timer'"), 1);
    }

    // Clearing everything has no range to compare with, so the unreadable payload does not stand
    // in its way.
    store.clear(std::nullopt);
    EXPECT_TRUE(all(true).empty());
    EXPECT_TRUE(store.sessions(std::nullopt).empty());
    EXPECT_FALSE(store.recover(std::nullopt).has_value());
}

// A trigger planted through a second connection makes one statement fail in the middle of a
// write; the store must then hold exactly what it held before.
TEST_F(HistoryStoreTest, WriteThatFailsMidwayLeavesTheStoreAsItWas)
{
    ActivityInterval done = activity("Editor", at(9), at(10));
    ActivityInterval open = activity("Editor", at(10), at(10, 5));
    FocusSession kept = session(at(9), at(9, 25));
    store.checkpoint({done}, {open}, snapshot(1), {kept});
    const std::vector<ActivityInterval> activityBefore = all(true);
    const std::string snapshotBefore = storedSnapshot();

    struct Case
    {
        // The middle of a CREATE TRIGGER statement: the moment, the kind of statement and the
        // table.
        const char *trigger;
        std::function<void(HistoryStore &)> write;
    };
    // The write beside each trigger must reach the named statement, otherwise nothing throws and
    // the case fails. The last one relies on recovery inserting into activity_record when it cuts
    // the open interval from 10:05 to 10:01.
    const std::vector<Case> cases{
        {"BEFORE INSERT ON session_record",
         [&](HistoryStore &s) {
             // New activity, a new session and another snapshot arrive together, so whichever part
             // stayed behind would show in the checks below.
             s.checkpoint({activity("Mail", at(10, 5), at(10, 6))},
                          {activity("Mail", at(10, 6), at(10, 7))},
                          snapshot(2),
                          {session(at(10), at(10, 1))});
         }},
        {"BEFORE UPDATE ON checkpoint_state",
         [&](HistoryStore &s) {
             // The snapshot's row exists since the first checkpoint, so writing the next one is an
             // update.
             s.checkpoint({}, {}, snapshot(2), {});
         }},
        {"BEFORE DELETE ON checkpoint_state",
         [&](HistoryStore &s) {
             // Carried out, this would cut the finished interval at 9:30 and make the open one
             // start at 10:02.
             s.clear(DateInterval(at(9, 30), at(10, 2)));
         }},
        {"BEFORE DELETE ON checkpoint_state",
         [&](HistoryStore &s) {
             s.clear(std::nullopt);
         }},
        {"BEFORE INSERT ON activity_record",
         [&](HistoryStore &s) {
             (void)s.recover(at(10, 1));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trigger);
        {
            RawDatabase raw(file);
            // In SQLite, ABORT undoes the failing statement alone and leaves the transaction open
            // with its earlier changes. Undoing those is the store's own work, and that is what
            // this test checks.
            raw.execute(std::string("CREATE TRIGGER injected_failure ") + c.trigger +
                        " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        }
        EXPECT_THROW(c.write(store), Error);
        {
            RawDatabase raw(file);
            // The name is the same in every case, so the trigger must be gone before the next one
            // is created.
            raw.execute("DROP TRIGGER injected_failure");
        }
        EXPECT_EQ(all(true), activityBefore);
        // Checked apart from the full list, because a record made permanent by mistake would look
        // the same there.
        EXPECT_EQ(all(false), std::vector{done});
        EXPECT_EQ(store.sessions(std::nullopt), std::vector{kept});
        EXPECT_EQ(storedSnapshot(), snapshotBefore);
    }
}

TEST_F(HistoryStoreTest, ValuesThatCannotBeStoredAreRefusedWhole)
{
    store.checkpoint({activity("Editor", at(9), at(10))}, {}, snapshot(1), {});
    const std::string snapshotBefore = storedSnapshot();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // The finished interval is valid and only the open one has an infinite end. The valid one must
    // not be stored either, which the final count of one record confirms.
    EXPECT_THROW(
        store.checkpoint(
            {activity("Mail", at(10), at(11))}, {activity("Mail", at(11), inf)}, snapshot(2), {}),
        EncodingError);
    EXPECT_THROW(store.checkpoint(
                     {activity("Mail", at(10), at(11))}, {}, snapshot(2), {session(nan, at(11))}),
                 EncodingError);
    // Here the infinite end belongs to the running session, so the snapshot itself cannot be
    // encoded.
    EXPECT_THROW(store.checkpoint({}, {}, snapshot(2, session(at(10), inf)), {}), EncodingError);
    // Every comparison with NaN is false, so records could not be judged against such an instant.
    EXPECT_THROW((void)store.recover(nan), EncodingError);
    EXPECT_THROW(store.clear(DateInterval(at(9), inf)), EncodingError);

    EXPECT_EQ(all(true).size(), 1u);
    EXPECT_EQ(storedSnapshot(), snapshotBefore);
}

TEST(HistoryStore, PreviewStoreWorksInMemoryOnly)
{
    TemporaryFolder folder;
    // Both variables point into the temporary folder, so a preview store that wrote to the user's
    // data directory would leave something there to find.
    ScopedEnvironment data("XDG_DATA_HOME", (folder.path() / "data").string());
    ScopedEnvironment home("HOME", folder.path().string());
    {
        HistoryStore store = HistoryStore::openInMemory();
        ActivityInterval done = activity("Editor", at(9), at(10));
        store.checkpoint({done}, {}, snapshot(4), {session(at(9), at(9, 25))});
        EXPECT_EQ(store.intervals(std::nullopt, false), std::vector{done});
        EXPECT_EQ(store.sessions(std::nullopt).size(), 1u);
        EXPECT_EQ(store.recover(std::nullopt)->completedFocusCount, 4);
    }
    // The block above has already destroyed the store, so the check also covers anything written
    // on closing.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    // Each preview store starts empty.
    EXPECT_TRUE(HistoryStore::openInMemory().intervals(std::nullopt, true).empty());
}
