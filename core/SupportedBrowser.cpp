/*
 * Maps the supported browsers to and from their stored identifiers, gives their display titles and
 * recognises other application ids for them. An application id is compared with the raw values
 * first and with the alias table second, byte for byte.
 */
#include "SupportedBrowser.h"

#include <utility>

namespace ombrel {

namespace {

// Several aliases may lead to one browser. Raw values need no row here, since
// supportedBrowserForApplication tries them first.
constexpr std::array<std::pair<std::string_view, SupportedBrowser>, 6> kAliases{{
    {"firefox", SupportedBrowser::firefox},
    {"firefox-esr", SupportedBrowser::firefox},
    {"chromium", SupportedBrowser::chromium},
    {"chromium-browser", SupportedBrowser::chromium},
    {"google-chrome", SupportedBrowser::chrome},
    {"google-chrome-stable", SupportedBrowser::chrome},
}};

} // namespace

std::string_view rawValue(SupportedBrowser browser)
{
    switch (browser) {
    case SupportedBrowser::firefox:
        return "org.mozilla.firefox";
    case SupportedBrowser::chromium:
        return "org.chromium.Chromium";
    case SupportedBrowser::chrome:
        return "com.google.Chrome";
    }
    return {};
}

std::string_view title(SupportedBrowser browser)
{
    switch (browser) {
    case SupportedBrowser::firefox:
        return "Firefox";
    case SupportedBrowser::chromium:
        return "Chromium";
    case SupportedBrowser::chrome:
        return "Chrome";
    }
    return {};
}

const std::array<SupportedBrowser, 3> &allSupportedBrowsers()
{
    // supportedBrowserFromRaw searches this list, so a browser left out of it would not be found
    // even if it had a raw value.
    static constexpr std::array<SupportedBrowser, 3> all{
        SupportedBrowser::firefox, SupportedBrowser::chromium, SupportedBrowser::chrome};
    return all;
}

std::optional<SupportedBrowser> supportedBrowserFromRaw(std::string_view raw)
{
    for (SupportedBrowser browser : allSupportedBrowsers())
        if (rawValue(browser) == raw)
            return browser;
    return std::nullopt;
}

std::optional<SupportedBrowser> supportedBrowserForApplication(std::string_view id)
{
    // "firefox-esr" equals no raw value and goes on to the aliases, which give firefox; "Firefox"
    // matches neither and gives none.
    if (auto browser = supportedBrowserFromRaw(id))
        return browser;
    for (const auto &[alias, browser] : kAliases)
        if (alias == id)
            return browser;
    return std::nullopt;
}

} // namespace ombrel
