/*
 * Picks the browser that may be read and ties each answer to the target it was asked for, through
 * a generation that retarget and reset raise and accept compares.
 */
#include "model/BrowserCapture.h"

#include "RuleResolver.h"
#include "store/Preferences.h"

namespace ombrel {

void BrowserCapture::retarget(const std::optional<ActivityIdentity> &identity,
                              const Preferences &preferences,
                              bool active)
{
    std::optional<SupportedBrowser> target;
    if (identity && active && preferences.trackingEnabled) {
        const auto candidate = supportedBrowserForApplication(identity->bundleID);
        if (candidate && preferences.enabledBrowsers.contains(std::string(rawValue(*candidate))) &&
            !RuleResolver::isExcluded(*identity, preferences.rules))
            target = candidate;
    }
    // Returning before the increment keeps a question already under way valid when the same
    // browser is targeted again.
    if (target == browser)
        return;
    ++generation;
    domain.reset();
    browser = target;
}

void BrowserCapture::reset()
{
    ++generation;
    browser.reset();
    domain.reset();
}

bool BrowserCapture::accept(const std::optional<std::string> &hostname,
                            std::uint64_t queryGeneration)
{
    // A question asked at generation 4 is refused after a switch to another browser and back,
    // which leaves the generation at 6.
    if (!browser || queryGeneration != generation)
        return false;
    domain = hostname;
    return true;
}

} // namespace ombrel
