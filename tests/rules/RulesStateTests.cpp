/*
 * Checks the row, search and text logic behind the settings views as plain functions, without
 * widgets, a model or an event loop. Many tests are tables of input and expected result, run in a
 * loop with a trace that names the failing case. The two searches follow different rules: the one
 * for rules keeps accents and falls back to the id, while the picker's drops accents and looks at
 * names alone. Functions that change a list return a new one, which is compared with its order.
 */
#include "Text.h"
#include "views/settings/AppRulesState.h"
#include "views/settings/BlockedAppPickerState.h"
#include "views/settings/ProfileListState.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

// Each rule gets a fresh random id, so the tests compare kinds, values and row states, not ids.
TrackingRule rule(TrackingRule::Kind kind,
                  const std::string &value,
                  ActivityCategory category,
                  bool excluded = false)
{
    return TrackingRule(Uuid::random(), kind, value, category, excluded);
}

TEST(RulesSearch, IgnoresCaseButNotAccentsAndLooksAtTheIdWhenTheNameMisses)
{
    const std::vector<ApplicationChoice> rows = {
        {"org.gnome.Maps", "Maps"},
        {"com.slack.Slack", "Slack"},
        {"org.example.cafe", "Café"},
    };
    // An empty search keeps all rows in their given order. "CAFE" in lower case differs from the
    // name "café" but is part of org.example.cafe; "cafés" is in neither, so nothing is found.
    const struct
    {
        QString search;
        std::vector<std::string> ids;
    } cases[] = {
        {u""_s, {"org.gnome.Maps", "com.slack.Slack", "org.example.cafe"}},
        {u"SLACK"_s, {"com.slack.Slack"}},
        {u"gnome"_s, {"org.gnome.Maps"}}, // part of the id only
        {u"Café"_s, {"org.example.cafe"}},
        {u"cafe"_s, {"org.example.cafe"}}, // through the id, not the accent-less name
        {u"CAFE"_s, {"org.example.cafe"}},
        {u"caf\u00E9s"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        std::vector<std::string> ids;
        for (const ApplicationChoice &row : AppRulesState::appRows(rows, c.search))
            ids.push_back(row.id);
        EXPECT_EQ(ids, c.ids);
    }
    // "Café" without its accent is not found when the id does not hold it either.
    EXPECT_TRUE(AppRulesState::appRows({{"org.example.x", "Café"}}, u"cafe"_s).empty());
}

TEST(RulesSearch, WebsitesAreTheDomainRulesInStoredOrderMatchedOnTheirHost)
{
    // The app rule also contains "news", so a search for that word shows whether rules are picked
    // by kind and not by text alone.
    const std::vector<TrackingRule> rules = {
        rule(TrackingRule::Kind::domain, "news.example.com", ActivityCategory::other),
        rule(TrackingRule::Kind::app, "org.example.news", ActivityCategory::work),
        rule(TrackingRule::Kind::domain, "docs.example.org", ActivityCategory::work),
    };
    const auto hosts = [&](const QString &search) {
        std::vector<std::string> out;
        for (const TrackingRule &r : AppRulesState::websiteRows(rules, search))
            out.push_back(r.value);
        return out;
    };
    EXPECT_EQ(hosts(u""_s), (std::vector<std::string>{"news.example.com", "docs.example.org"}));
    EXPECT_EQ(hosts(u"NEWS"_s), std::vector<std::string>{"news.example.com"});
    // The text has to appear as one piece: docs.example.org holds both words but in the other
    // order. The app rule org.example.news does hold it, yet is no website.
    EXPECT_EQ(hosts(u"org.example"_s), std::vector<std::string>{});
}

TEST(RulesRow, TheLastRuleOfTheRowsKindAndLowerCaseValueDecides)
{
    // All three values are equal in lower case. For the app kind the third rule wins over the
    // first, giving learning and excluded; the domain rule between them must not count.
    const std::vector<TrackingRule> rules = {
        rule(TrackingRule::Kind::app, "org.example.Editor", ActivityCategory::work),
        rule(TrackingRule::Kind::domain, "org.example.editor", ActivityCategory::other, true),
        rule(TrackingRule::Kind::app, "ORG.EXAMPLE.EDITOR", ActivityCategory::learning, true),
    };
    EXPECT_EQ(AppRulesState::rowState(rules, TrackingRule::Kind::app, "org.Example.Editor"),
              (AppRulesState::RowState{ActivityCategory::learning, true}));
    // Without a matching rule the row falls back to uncategorized and not excluded.
    EXPECT_EQ(AppRulesState::rowState(rules, TrackingRule::Kind::app, "org.example.other"),
              (AppRulesState::RowState{ActivityCategory::uncategorized, false}));
    // Removing a website's rule takes every copy of it and nothing of the other kind.
    const std::vector<TrackingRule> left =
        AppRulesState::withoutRule(rules, TrackingRule::Kind::app, "Org.Example.Editor");
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].kind, TrackingRule::Kind::domain);
    // The domain rule that is left has the same text, but it does not stop an app with that id
    // from being added.
    EXPECT_TRUE(AppRulesState::canAddApp(left, "org.example.editor"));
    EXPECT_FALSE(AppRulesState::canAddApp(rules, "Org.Example.EDITOR"));
}

TEST(RulesWebsite, HostnamesAreStoredLowerCaseWithoutWwwOrPortAndOthersRefused)
{
    const struct
    {
        QString typed;
        std::optional<std::string> host;
    } cases[] = {
        {u"  News.Example.COM \n"_s, "news.example.com"},
        {u"www.example.org"_s, "example.org"},
        {u"example.org:8443"_s, "example.org"},
        {u"https://example.org"_s, std::nullopt},
        {u"example.org/path"_s, std::nullopt},
        {u"exa mple.org"_s, std::nullopt},
        {u"localhost"_s, std::nullopt},
        {u"www."_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(AppRulesState::websiteHost(c.typed), c.host);
    }
    // This check is looser than websiteHost: it refuses blank text, but one letter is enough to
    // pass.
    EXPECT_FALSE(AppRulesState::canAddWebsite(u" \t\n"_s));
    EXPECT_TRUE(AppRulesState::canAddWebsite(u" x"_s));
}

TEST(PickerSearch, IgnoresCaseAndDiacriticsAndLooksAtNamesOnly)
{
    // Accents are dropped on both sides, so "Cafe" finds "Café Racer" and "café" finds "Cafe
    // Racer". The search is not trimmed: a single space is found in "Café Racer" but not in
    // "Slack".
    const struct
    {
        QString name;
        QString search;
        bool found;
    } cases[] = {
        {u"Slack"_s, u"slack"_s, true},
        {u"Slack"_s, u"SLACK"_s, true},
        {u"Café Racer"_s, u"Cafe"_s, true},
        {u"Cafe Racer"_s, u"café"_s, true},
        {u"Cafe\u0301 Racer"_s, u"CAFÉ"_s, true}, // decomposed accent in the name
        {u"Ñandú"_s, u"nandu"_s, true},
        {u"Slack"_s, u"com.slack"_s, false},
        {u"Slack"_s, u" "_s, false}, // a space is searched for as it is
        {u"Café Racer"_s, u" "_s, true},
        {u"Slack"_s, u""_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.name + u" / "_s + c.search).toStdString());
        EXPECT_EQ(PickerState::matches(c.name, c.search), c.found);
    }
}

// The flag after each app says whether it is distracting. Those entries come first here, in the
// order the tests expect back.
std::vector<AppCatalogEntry> fixtureCatalog()
{
    return {
        {{"cafe-racer", "Café Racer"}, true},
        {{"slack", "Slack"}, true},
        {{"org.example.Atlas", "Atlas"}, false},
        {{"org.example.Radio", "Radio"}, false},
    };
}

std::vector<std::string> ids(const std::vector<AppCatalogEntry> &entries)
{
    std::vector<std::string> out;
    for (const AppCatalogEntry &entry : entries)
        out.push_back(entry.app.id);
    return out;
}

TEST(PickerEntries, ChosenAppsTheCatalogLacksComeFirstAndOtherCaseFindsTheEntry)
{
    const std::vector<BlockedApp> selection = {
        {"org.gone.Player", "Player"},
        {"ORG.EXAMPLE.RADIO", "Radio"},
        {"org.also.Gone", "Gone"},
    };
    // No catalogue yet means no rows at all, not even for the apps already chosen.
    EXPECT_TRUE(PickerState::visibleEntries(std::nullopt, selection, u""_s).empty());

    const std::vector<AppCatalogEntry> entries =
        PickerState::visibleEntries(fixtureCatalog(), selection, u""_s);
    // ORG.EXAMPLE.RADIO matches the catalogue's org.example.Radio and adds no row of its own. The
    // other two are missing there and go in front in the order of the selection, so 2 + 4 gives
    // six rows.
    EXPECT_EQ(ids(entries),
              (std::vector<std::string>{"org.gone.Player",
                                        "org.also.Gone",
                                        "cafe-racer",
                                        "slack",
                                        "org.example.Atlas",
                                        "org.example.Radio"}));
    // The catalogue has no flag for an app it lacks, and such an app counts as distracting. That
    // puts it in the first group below.
    EXPECT_TRUE(entries[0].distracting);
    EXPECT_TRUE(PickerState::isChosen(selection, "org.example.Radio"));

    const PickerState::Groups groups = PickerState::groups(entries);
    EXPECT_EQ(
        ids(groups.distracting),
        (std::vector<std::string>{"org.gone.Player", "org.also.Gone", "cafe-racer", "slack"}));
    EXPECT_EQ(ids(groups.other),
              (std::vector<std::string>{"org.example.Atlas", "org.example.Radio"}));

    // The search filters the chosen ones too, by name.
    EXPECT_EQ(ids(PickerState::visibleEntries(fixtureCatalog(), selection, u"PLAY"_s)),
              std::vector<std::string>{"org.gone.Player"});
    // A catalogue that is loaded but empty is a different input from none at all; with nothing
    // chosen it gives no rows either.
    EXPECT_TRUE(PickerState::visibleEntries(std::vector<AppCatalogEntry>{}, {}, u""_s).empty());
}

TEST(PickerEntries, ATapAddsAtTheEndOrTakesOutEveryCaseOfTheId)
{
    const std::vector<BlockedApp> twice = {
        {"slack", "Slack"}, {"org.example.Atlas", "Atlas"}, {"SLACK", "Slack"}};
    // "Slack" matches both "slack" and "SLACK", so one tap removes the two copies and leaves
    // Atlas.
    EXPECT_EQ(PickerState::toggled(twice, {"Slack", "Slack"}),
              (std::vector<BlockedApp>{{"org.example.Atlas", "Atlas"}}));
    EXPECT_EQ(PickerState::toggled({{"slack", "Slack"}}, {"org.example.Radio", "Radio"}),
              (std::vector<BlockedApp>{{"slack", "Slack"}, {"org.example.Radio", "Radio"}}));
}

TEST(PickerTexts, CountInBothLanguages)
{
    // Zero gives empty text instead of "0 chosen". Spanish has its own singular, so 1 and 2 are
    // both needed.
    const struct
    {
        std::size_t count;
        QString english;
        QString spanish;
    } cases[] = {
        {0, u""_s, u""_s},
        {1, u"1 chosen"_s, u"1 elegida"_s},
        {2, u"2 chosen"_s, u"2 elegidas"_s},
        {12, u"12 chosen"_s, u"12 elegidas"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(PickerState::countText(c.count, false), c.english);
        EXPECT_EQ(PickerState::countText(c.count, true), c.spanish);
    }
    EXPECT_EQ(PickerState::emptyText(true), u"No hay ninguna app con ese nombre."_s);
    EXPECT_EQ(PickerState::distractingTitle(false), u"Often distracting"_s);
}

TEST(ProfileTexts, SummaryInWholeMinutesAndDuplicateNamesKeepWholeCharacters)
{
    EXPECT_EQ(ProfileList::summary(TimerConfiguration(1500, 300, 900)),
              u"25m focus · 5m / 15m breaks"_s);
    // Seconds are cut down to whole minutes, not rounded: 90 and 119 both give 1m. Long breaks
    // stay in minutes, so 7200 gives 120m and not hours.
    EXPECT_EQ(ProfileList::summary(TimerConfiguration(90, 119, 7200)),
              u"1m focus · 1m / 120m breaks"_s);
    EXPECT_EQ(ProfileList::deleteTitle(std::nullopt), u"Delete profile?"_s);

    const std::string fortyLetters(40, 'a');
    // Forty user-perceived characters, each a letter with two combining marks, and one where
    // every character is a family joined by zero-width joiners.
    std::string marked;
    std::string families;
    for (int i = 0; i < 40; ++i) {
        // One marked letter is 3 code points in 5 bytes, and one family is 5 code points in 18
        // bytes. Forty of them make 200 and 720 bytes, so a cut by bytes or code points would give
        // a wrong length or split a character.
        marked += "e\u0301\u0323";
        families += "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    }
    for (const std::string &name : {fortyLetters, marked, families}) {
        SCOPED_TRACE(name);
        const FocusProfile source{Uuid::random(), name, TimerConfiguration(1800, 300, 900)};
        const FocusProfile copy = ProfileList::duplicated(source);
        EXPECT_NE(copy.id, source.id);
        EXPECT_EQ(copy.timer, source.timer);
        // The suffix " copy" takes 5 characters, so the name is cut to 35 and the copy has 35 + 5
        // = 40. It must still pass isValid at that length.
        EXPECT_EQ(copy.name, text::graphemePrefix(name, 35) + " copy");
        EXPECT_EQ(text::graphemeCount(copy.name), 40U);
        EXPECT_TRUE(copy.isValid());
    }
}

} // namespace
} // namespace ombrel
