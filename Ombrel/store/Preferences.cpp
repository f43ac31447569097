/*
 * Turns the settings record into JSON and back, moves it through the defaults store, and
 * translates between it and the rhythm that the setup works with. Stored bytes become a record
 * through decode, which fills a default record key by key and releases it only once
 * keepsInvariants has passed it. save runs that decoding on its own output and on the entry it is
 * about to replace, and writes last. rhythm and apply are the two directions of one mapping, and
 * apply compares the choice with rhythm() to see whether the timer changed.
 */
#include "store/Preferences.h"

#include "Error.h"
#include "platform/DefaultsStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace ombrel {

namespace {

// Given for any broken invariant, the idle minutes and the daily reference included.
constexpr const char *kInvalid = "Invalid focus profiles. Existing settings were not replaced.";

bool positiveDuration(double seconds)
{
    // Infinity is above 0, so the comparison alone would let it through.
    return std::isfinite(seconds) && seconds > 0;
}

bool keepsInvariants(const Preferences &p)
{
    const auto &choices = FocusRhythm::dailyChoices;
    // Only a listed value passes; a number between two choices is refused, not rounded.
    if (std::find(choices.begin(), choices.end(), p.dailyFocusMinutes) == choices.end())
        return false;
    if (!positiveDuration(p.timer.focus) || !positiveDuration(p.timer.shortBreak) ||
        !positiveDuration(p.timer.longBreak))
        return false;
    if (p.idleMinutes < 1 || p.idleMinutes > 30)
        return false;
    std::unordered_set<Uuid> ids;
    for (const FocusProfile &profile : p.profiles) {
        if (!profile.isValid())
            return false;
        // The insertion fails on an identifier already present, which is how duplicates are found.
        // After the loop the set holds every profile's identifier, ready for the check of the
        // selection.
        if (!ids.insert(profile.id).second)
            return false;
    }
    // No selection is fine, but a selection in a record without profiles fails, since the set is
    // then empty.
    return !p.selectedProfileID || ids.count(*p.selectedProfileID) == 1;
}

// Whole minutes in a duration, truncated toward zero. The invariants keep durations finite and
// positive, but not small, so a huge one is held at the largest whole number rather than
// overflowing.
int wholeMinutes(double seconds)
{
    // 1559 seconds make 25.98 minutes and so give 25; 59 seconds give 0.
    double minutes = std::trunc(seconds / 60.0);
    // Written as a negation so that NaN, for which every comparison is false, also ends as 0.
    if (!(minutes > 0))
        return 0;
    // Must come before the cast: converting a double outside the range of int is undefined
    // behaviour.
    if (minutes >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(minutes);
}

// Shared by load and by both checks in save, so that save judges a record by the very rules the
// next load will apply.
Preferences decode(std::string_view bytes)
{
    return Preferences::fromJson(json::parse(bytes));
}

} // namespace

Json Preferences::toJson() const
{
    Json j = Json::object();
    // save accepts only kSchemaVersion in this member: a 1 would be read back as 2, so the two
    // texts would differ, and a 3 would not decode at all.
    j["schemaVersion"] = schemaVersion;
    j["timer"] = timer.toJson();
    j["idleMinutes"] = idleMinutes;
    j["soundEnabled"] = soundEnabled;
    j["trackingEnabled"] = trackingEnabled;
    j["onboardingCompleted"] = onboardingCompleted;
    Json browsers = Json::array();
    // The set iterates in sorted order, so equal sets give equal text, which the comparison in
    // save relies on.
    for (const std::string &browser : enabledBrowsers)
        browsers.push_back(browser);
    j["enabledBrowsers"] = std::move(browsers);
    Json ruleList = Json::array();
    for (const TrackingRule &rule : rules)
        ruleList.push_back(rule.toJson());
    j["rules"] = std::move(ruleList);
    Json profileList = Json::array();
    for (const FocusProfile &profile : profiles)
        profileList.push_back(profile.toJson());
    j["profiles"] = std::move(profileList);
    // No selection is stored as a missing key, which fromJson leaves as an empty optional.
    if (selectedProfileID)
        j["selectedProfileID"] = json::uuid(*selectedProfileID);
    j["showInDock"] = showInDock;
    j["desktopWidget"] = std::string(rawValue(desktopWidget));
    j["appearance"] = std::string(rawValue(appearance));
    j["dailyFocusMinutes"] = dailyFocusMinutes;
    j["guidedStart"] = guidedStart;
    j["taskEnabled"] = taskEnabled;
    j["task"] = task;
    j["blocking"] = blocking.toJson();
    return j;
}

Preferences Preferences::fromJson(const Json &j)
{
    json::object(j, "settings");
    Preferences p;

    // The version comes first: a newer format is refused before anything else is looked at.
    std::int64_t version = 1;
    // A record without the key counts as version 1.
    if (const Json *v = json::optional(j, "schemaVersion"))
        version = json::toInt64(*v, "schemaVersion");
    if (version != 1 && version != 2)
        throw DecodingError("Unsupported settings version " + std::to_string(version) + ".");
    // Both versions are read by the same steps below, and the number read is dropped, so an old
    // record is written as the current version at its next save.
    p.schemaVersion = kSchemaVersion;

    if (const Json *v = json::optional(j, "timer"))
        p.timer = TimerConfiguration::fromJson(*v);
    if (const Json *v = json::optional(j, "idleMinutes"))
        p.idleMinutes = json::toInt64(*v, "idleMinutes");
    if (const Json *v = json::optional(j, "appearance"))
        p.appearance = json::toEnum<Appearance>(*v, "appearance", appearanceFromRaw);
    if (const Json *v = json::optional(j, "showInDock"))
        p.showInDock = json::toBool(*v, "showInDock");
    if (const Json *v = json::optional(j, "desktopWidget"))
        p.desktopWidget =
            json::toEnum<DesktopWidgetSize>(*v, "desktopWidget", desktopWidgetSizeFromRaw);
    if (const Json *v = json::optional(j, "soundEnabled"))
        p.soundEnabled = json::toBool(*v, "soundEnabled");
    if (const Json *v = json::optional(j, "trackingEnabled"))
        p.trackingEnabled = json::toBool(*v, "trackingEnabled");
    if (const Json *v = json::optional(j, "onboardingCompleted"))
        p.onboardingCompleted = json::toBool(*v, "onboardingCompleted");
    if (const Json *v = json::optional(j, "dailyFocusMinutes"))
        p.dailyFocusMinutes = json::toInt64(*v, "dailyFocusMinutes");
    if (const Json *v = json::optional(j, "guidedStart"))
        p.guidedStart = json::toBool(*v, "guidedStart");
    if (const Json *v = json::optional(j, "taskEnabled"))
        p.taskEnabled = json::toBool(*v, "taskEnabled");
    if (const Json *v = json::optional(j, "task"))
        p.task = json::toString(*v, "task");
    if (const Json *v = json::optional(j, "blocking"))
        p.blocking = BlockList::fromJson(*v);
    // A browser listed twice collapses into one entry of the set. Rules and profiles are appended
    // in stored order, repeats included; a repeated profile identifier is left for keepsInvariants
    // to refuse.
    if (const Json *v = json::optional(j, "enabledBrowsers"))
        for (const Json &browser : json::array(*v, "enabledBrowsers"))
            p.enabledBrowsers.insert(json::toString(browser, "enabledBrowsers"));
    if (const Json *v = json::optional(j, "rules"))
        for (const Json &rule : json::array(*v, "rules"))
            p.rules.push_back(TrackingRule::fromJson(rule));
    if (const Json *v = json::optional(j, "profiles"))
        for (const Json &profile : json::array(*v, "profiles"))
            p.profiles.push_back(FocusProfile::fromJson(profile));
    if (const Json *v = json::optional(j, "selectedProfileID"))
        p.selectedProfileID = json::toUuid(*v, "selectedProfileID");

    // Checked only after every key is read, because the selection can be judged only against the
    // complete list of profiles.
    if (!keepsInvariants(p))
        throw DecodingError(kInvalid);
    return p;
}

Preferences Preferences::load(const platform::DefaultsStore &store)
{
    // The earlier edition's entry matters only while there is no current one, so it is not even
    // read otherwise: a broken old file must not stand in the way of good current settings.
    std::optional<std::string> bytes = store.data(kKey);
    // Only a missing entry leads here. A current entry that is present but does not decode throws
    // below, without falling back to the earlier one.
    if (!bytes)
        bytes = store.persistentDomainData(kLegacyDomain, kLegacyKey);
    if (!bytes)
        return defaults();
    // An earlier edition's entry is not copied to kKey here, so it goes on being read at each load
    // until a save writes the current one.
    return decode(*bytes);
}

void Preferences::save(platform::DefaultsStore &store) const
{
    // Both checks below come before setData, so a throw from either leaves the store as it was.
    const std::string bytes = json::dump(toJson());

    // A record that does not read back would be refused at the next start, and the user would
    // be locked out of their settings; so it is refused now, while the old entry still works.
    try {
        // toJson writes idleMinutes unchecked, so a 0 there is caught by this decode. Comparing
        // the texts also catches a value that decodes but comes back changed.
        if (json::dump(decode(bytes).toJson()) != bytes)
            throw EncodingError("The settings could not be written in a form that reads back.");
    } catch (const DecodingError &e) {
        throw EncodingError(e.what());
    }

    // A stored entry that does not load may be the only copy of the user's settings (damaged,
    // or written by a newer edition): it is never replaced without anyone noticing.
    if (std::optional<std::string> stored = store.data(kKey)) {
        // Only whether it decodes matters. An entry of version 1 does and may be replaced; one of
        // version 3 does not and stays.
        try {
            (void)decode(*stored);
        } catch (const DecodingError &e) {
            throw Error("The stored settings could not be read and were left as they are. " +
                        std::string(e.what()));
        }
    }

    store.setData(kKey, bytes);
}

std::optional<FocusProfile> Preferences::selectedProfile() const
{
    if (!selectedProfileID)
        return std::nullopt;
    // The caller gets a copy, so changing it does not touch the record.
    for (const FocusProfile &profile : profiles)
        if (profile.id == *selectedProfileID)
            return profile;
    return std::nullopt;
}

TimerConfiguration Preferences::activeTimer() const
{
    if (std::optional<FocusProfile> profile = selectedProfile())
        return profile->timer;
    // Also reached when the selected identifier matches no profile.
    return timer;
}

FocusRhythm Preferences::rhythm() const
{
    const TimerConfiguration active = activeTimer();
    FocusRhythm r;
    r.minutes = wholeMinutes(active.focus);
    r.rest = wholeMinutes(active.shortBreak);
    // The stored value has 64 bits, so it is clamped before it is narrowed to int.
    r.daily = static_cast<int>(std::clamp<std::int64_t>(
        dailyFocusMinutes, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (taskEnabled)
        r.aids.insert(FocusAid::task);
    if (blocking.enabled)
        r.aids.insert(FocusAid::apps);
    if (guidedStart)
        r.aids.insert(FocusAid::calm);
    if (trackingEnabled)
        r.aids.insert(FocusAid::usage);
    // Handed over even while blocking is off, so that a rhythm passed back to apply does not empty
    // the list.
    r.blocked = blocking.apps;
    return r;
}

void Preferences::apply(const std::optional<FocusRhythm> &chosen)
{
    onboardingCompleted = true;
    // Without a rhythm, the onboarding mark is the only change.
    if (!chosen)
        return;

    // Taken before any field is written, since rhythm() reads the same fields that are set below.
    const FocusRhythm current = rhythm();
    // Compared in whole minutes, so a focus of 1530 seconds shows as 25 and choosing 25 keeps the
    // 1530 and the selected profile. If either number differs both are rewritten: a new rest alone
    // turns a custom 1530 into 1500. The long break stays the custom timer's, even when a profile
    // was in force.
    if (chosen->minutes != current.minutes || chosen->rest != current.rest) {
        timer.focus = static_cast<double>(chosen->minutes) * 60.0;
        timer.shortBreak = static_cast<double>(chosen->rest) * 60.0;
        selectedProfileID.reset();
    }
    auto has = [&](FocusAid aid) {
        return chosen->aids.count(aid) == 1;
    };
    // All four switches are overwritten, so an aid missing from the choice is turned off, not left
    // as it was.
    trackingEnabled = has(FocusAid::usage);
    // The list is kept even with pausing off, so turning it on again brings the same apps back.
    blocking.enabled = has(FocusAid::apps);
    blocking.apps = chosen->blocked;
    guidedStart = has(FocusAid::calm);
    taskEnabled = has(FocusAid::task);
    // Unlike the list of applications, the task's text is not kept while its aid is off.
    if (!taskEnabled)
        task.clear();
    // Has to be one of FocusRhythm::dailyChoices; with any other value the record breaks its
    // invariants and save refuses it.
    dailyFocusMinutes = chosen->daily;
}

} // namespace ombrel
