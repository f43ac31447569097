#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace ombrel::platform {

// The outcome of one question to a browser about its front tab.
struct BrowserResult
{
    std::optional<std::string> domain; // the front tab's hostname, normalised; none when unknown
    QString status;                    // the line the settings show next to the browser
    bool denied = false;               // the user refused to let the browser be asked
};

// Asks a browser for the host of its focused window's front tab. The question may take a
// while, so the answer comes back later.
class BrowserProvider
{
public:
    virtual ~BrowserProvider() = default;

    // Returns at once. `completion` is called exactly once, on any thread: the caller moves to
    // its own thread before touching its state. `bundleID` is the browser's identifier.
    virtual void fetch(const QString &bundleID, std::function<void(BrowserResult)> completion) = 0;
};

} // namespace ombrel::platform
