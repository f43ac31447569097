/*
 * Checks how tracking rules are built, stored and applied to an activity. A rule made through the
 * constructor has its value trimmed and lower-cased, while one decoded from JSON keeps its text,
 * and the resolver cases use both kinds to show what that does to matching. The helpers build
 * rules and identities for a table in which each row gives an identity, an ordered rule list and
 * the expected category and exclusion. The first tests cover the category and kind names and the
 * JSON form that the decoded rules depend on.
 */
#include "ActivityCategory.h"
#include "ActivityIdentity.h"
#include "RuleResolver.h"
#include "TrackingRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ombrel;

namespace {

// Shared by the JSON tests and the decoded rules, which need a valid id whose text is known in
// advance.
const char *kRuleId = "6B1E0F5C-2A4D-4C8B-9E3F-0123456789AB";

TrackingRule rule(TrackingRule::Kind kind,
                  std::string_view value,
                  ActivityCategory category,
                  bool excluded = false)
{
    // Goes through the normalising constructor, so rules from this helper and from the two below
    // it hold trimmed, lower-case values.
    return TrackingRule(Uuid::random(), kind, value, category, excluded);
}
TrackingRule site(std::string_view value, ActivityCategory category, bool excluded = false)
{
    return rule(TrackingRule::Kind::domain, value, category, excluded);
}
TrackingRule app(std::string_view value, ActivityCategory category, bool excluded = false)
{
    return rule(TrackingRule::Kind::app, value, category, excluded);
}
// A rule as read back from storage: its value is taken exactly as stored.
TrackingRule decodedApp(const std::string &value, ActivityCategory category)
{
    // Built as JSON because the constructor would lower-case the value; this way a resolver case
    // can hold a rule that still has its capitals.
    Json j = {{"id", kRuleId},
              {"kind", "app"},
              {"value", value},
              {"category", std::string(rawValue(category))},
              {"excluded", false}};
    return TrackingRule::fromJson(j);
}

// The capitals are deliberate: rules for "com.example.editor" must match this identity, so its
// identifier has to be folded during matching.
const ActivityIdentity kEditor{"Com.Example.Editor", "Editor", std::nullopt};
// A browser whose current site is unknown, so application rules alone can apply to it.
const ActivityIdentity kBrowserBare{"org.example.Browser", "Browser", std::nullopt};
ActivityIdentity browserAt(const std::string &domain)
{
    return {"org.example.Browser", "Browser", domain};
}

using C = ActivityCategory;

} // namespace

TEST(ActivityCategory, RawTextMatchesExactly)
{
    EXPECT_EQ(activityCategoryFromRaw("Work"), C::work);
    EXPECT_EQ(activityCategoryFromRaw("Uncategorized"), C::uncategorized);
    // No trimming or case folding happens when a category is read, unlike for a rule's value.
    EXPECT_EQ(activityCategoryFromRaw("work"), std::nullopt);
    EXPECT_EQ(activityCategoryFromRaw("Work "), std::nullopt);
    EXPECT_EQ(activityCategoryFromRaw(""), std::nullopt);

    std::vector<std::string> raw;
    for (ActivityCategory c : allActivityCategories())
        raw.emplace_back(rawValue(c));
    // Compares the whole list, so adding, renaming or reordering a category shows up here.
    EXPECT_EQ(raw,
              (std::vector<std::string>{
                  "Work", "Communication", "Learning", "Entertainment", "Other", "Uncategorized"}));
}

TEST(TrackingRule, KindsAreAppAndDomain)
{
    EXPECT_EQ(TrackingRule::kindFromRaw("app"), TrackingRule::Kind::app);
    EXPECT_EQ(TrackingRule::kindFromRaw("domain"), TrackingRule::Kind::domain);
    EXPECT_EQ(TrackingRule::kindFromRaw("website"), std::nullopt);
    EXPECT_EQ(TrackingRule::kindFromRaw("App"), std::nullopt);
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(TrackingRule::allKinds().size(), 2u);
    EXPECT_EQ(TrackingRule::allKinds()[0], TrackingRule::Kind::app);
}

TEST(TrackingRule, InitializerLowerCasesAndTrimsTheValue)
{
    EXPECT_EQ(app("  Com.Example.Editor \n", C::work).value, "com.example.editor");
    // Unicode spaces and line separators count as well; inner spaces stay.
    EXPECT_EQ(site("\u00a0\tDocs.Example.ORG\u2028", C::learning).value, "docs.example.org");
    EXPECT_EQ(app("My App", C::work).value, "my app");
    // Lower-casing reaches beyond ASCII: a capital E with acute becomes the small one.
    EXPECT_EQ(app("\u00c9DITEUR", C::work).value, "\u00e9diteur");
}

TEST(TrackingRule, JsonKeepsFieldOrderAndStoredValue)
{
    TrackingRule r(*Uuid::parse(kRuleId),
                   TrackingRule::Kind::domain,
                   "News.Example.com",
                   C::entertainment,
                   true);
    // Comparing text instead of parsed values also fixes the key order and the upper-case form of
    // the id. The host was passed in as "News.Example.com" and appears lower-cased because the
    // constructor has already run.
    EXPECT_EQ(json::dump(r.toJson()),
              R"({"id":"6B1E0F5C-2A4D-4C8B-9E3F-0123456789AB","kind":"domain",)"
              R"("value":"news.example.com","category":"Entertainment","excluded":true})");
    // Equality holds because the value was normalised before encoding; decoding adds no second
    // pass.
    EXPECT_EQ(TrackingRule::fromJson(r.toJson()), r);

    // Decoding ignores unknown keys and never normalises the value.
    TrackingRule stored = TrackingRule::fromJson(json::parse(
        R"({"id":"6b1e0f5c-2a4d-4c8b-9e3f-0123456789ab","kind":"app","value":"  Mixed.Case ",)"
        R"("category":"Other","excluded":false,"colour":"red"})"));
    EXPECT_EQ(stored.value, "  Mixed.Case ");
    // The id was written in lower case above and still equals the upper-case one, so letter case
    // is not part of a Uuid's value.
    EXPECT_EQ(stored.id, *Uuid::parse(kRuleId));
    EXPECT_EQ(stored.category, C::other);
}

TEST(TrackingRule, DecodingRefusesBadRecords)
{
    // Each object departs from a valid record in one respect: an unknown name, a missing key, a
    // malformed id or a value of the wrong type. A missing "excluded" is refused instead of being
    // read as false, and 0 is not accepted as a boolean. The last text is an array where an object
    // is needed.
    const char *cases[] = {
        // a category text in the wrong case is no category
        R"({"id":"6B1E0F5C-2A4D-4C8B-9E3F-0123456789AB","kind":"app","value":"a","category":"work","excluded":false})",
        R"({"id":"6B1E0F5C-2A4D-4C8B-9E3F-0123456789AB","kind":"website","value":"a","category":"Work","excluded":false})",
        R"({"id":"6B1E0F5C-2A4D-4C8B-9E3F-0123456789AB","kind":"app","value":"a","category":"Work"})",
        R"({"kind":"app","value":"a","category":"Work","excluded":false})",
        R"({"id":"not-a-uuid","kind":"app","value":"a","category":"Work","excluded":false})",
        R"({"id":"6B1E0F5C-2A4D-4C8B-9E3F-0123456789AB","kind":"app","value":7,"category":"Work","excluded":false})",
        R"({"id":"6B1E0F5C-2A4D-4C8B-9E3F-0123456789AB","kind":"app","value":"a","category":"Work","excluded":0})",
        R"(["app"])",
    };
    for (const char *text : cases)
        EXPECT_THROW((void)TrackingRule::fromJson(json::parse(text)), DecodingError) << text;
}

namespace {

// One identity and rule list, with the two answers the resolver must give for them.
struct ResolverCase
{
    const char *name;
    ActivityIdentity identity;
    // Order matters: among matching rules of one kind, the later one sets the category.
    std::vector<TrackingRule> rules;
    ActivityCategory category;
    bool excluded;
};

// The rows together pin the lookup. For the category, the last matching website rule comes first,
// then the last matching application rule, then uncategorized. Exclusion is separate: one matching
// rule of either kind that excludes is enough, wherever it stands. So an excluding browser rule
// plus a learning rule for docs.example.org gives learning and excluded.
std::vector<ResolverCase> resolverCases()
{
    // Hosts match as a whole, so neither a parent nor a subdomain is covered. The decoded rule
    // with capitals fails although its text equals the identity's, because the identity is folded
    // and the stored value is not. In the last row the two sides spell the accented letter
    // differently, once as a letter plus combining mark and once as a single code point, and must
    // still match.
    return {
        {"no rules", browserAt("example.org"), {}, C::uncategorized, false},
        {"no rules, no domain", kEditor, {}, C::uncategorized, false},
        {"last of two website rules wins",
         browserAt("example.org"),
         {site("example.org", C::work), site("example.org", C::learning)},
         C::learning,
         false},
        {"last of two application rules wins",
         kEditor,
         {app("com.example.editor", C::work), app("com.example.editor", C::other)},
         C::other,
         false},
        {"website beats an application rule that comes later",
         browserAt("docs.example.org"),
         {site("docs.example.org", C::learning), app("org.example.browser", C::work)},
         C::learning,
         false},
        {"browser without a domain takes its application rule",
         kBrowserBare,
         {site("docs.example.org", C::learning), app("org.example.browser", C::work)},
         C::work,
         false},
        {"browser on a domain no rule names takes its application rule",
         browserAt("other.example.net"),
         {site("docs.example.org", C::learning), app("org.example.browser", C::work)},
         C::work,
         false},
        {"a rule for a domain does not match its subdomain",
         browserAt("docs.example.org"),
         {site("example.org", C::learning)},
         C::uncategorized,
         false},
        {"a rule for a subdomain does not match its parent",
         browserAt("example.org"),
         {site("docs.example.org", C::learning, true)},
         C::uncategorized,
         false},
        {"a website rule never matches an identity without a domain",
         kEditor,
         {site("com.example.editor", C::work, true)},
         C::uncategorized,
         false},
        {"an application rule never matches by domain",
         browserAt("example.org"),
         {app("example.org", C::work, true)},
         C::uncategorized,
         false},
        {"rule made from mixed case matches the mixed-case application",
         kEditor,
         {app("Com.Example.EDITOR", C::communication)},
         C::communication,
         false},
        {"decoded rule with capitals matches nothing",
         kEditor,
         {decodedApp("Com.Example.Editor", C::work)},
         C::uncategorized,
         false},
        {"decoded lower-case rule matches",
         kEditor,
         {decodedApp("com.example.editor", C::work)},
         C::work,
         false},
        {"excluded by the first of two rules, classified by the second",
         kEditor,
         {app("com.example.editor", C::entertainment, true), app("com.example.editor", C::work)},
         C::work,
         true},
        {"an excluding rule still gives its category",
         browserAt("video.example.com"),
         {site("video.example.com", C::entertainment, true)},
         C::entertainment,
         true},
        {"an excluded browser is excluded on every website",
         browserAt("docs.example.org"),
         {app("org.example.browser", C::other, true), site("docs.example.org", C::learning)},
         C::learning,
         true},
        {"canonically equal texts match",
         {"org.cafe\u0301.App", "Caf\u00e9", std::nullopt},
         {app("org.caf\u00e9.app", C::work)},
         C::work,
         false},
    };
}

} // namespace

TEST(RuleResolver, CategoryAndExclusionOverCases)
{
    for (const ResolverCase &c : resolverCases()) {
        SCOPED_TRACE(c.name);
        // Both questions get the same identity and rules but are answered separately, so a row can
        // expect a category from one rule and an exclusion from another.
        EXPECT_EQ(RuleResolver::category(c.identity, c.rules), c.category);
        EXPECT_EQ(RuleResolver::isExcluded(c.identity, c.rules), c.excluded);
    }
}
