#pragma once

#include "ActivityIdentity.h"
#include "Date.h"
#include "model/BrowserCapture.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace ombrel {

struct Preferences;
namespace platform {
class BrowserProvider;
struct BrowserResult;
} // namespace platform

// Asks the browser in front for its front tab, at most once per interval and one question at a
// time, and keeps the capture its answers fill. A browser that refused is not asked again until
// it is allowed again. Each retarget starts a new generation, so an answer to an older question
// is dropped. Lives on the GUI thread; answers continue from its event loop.
class BrowserSampler : public QObject
{
public:
    // The least time between two questions.
    static constexpr double kQueryInterval = 2.0;

    // What the sampler tells its owner when an answer arrives.
    struct Owner
    {
        // First, whatever the answer: read the front application again.
        std::function<void()> refreshForeground;
        // Then, for an answer to the current question: the browser's status line.
        std::function<void(const QString &bundleID, const QString &status)> showStatus;
        // Last: record what is in front now.
        std::function<void()> sample;
    };

    BrowserSampler(platform::BrowserProvider &browsers, Owner owner, QObject *parent = nullptr);

    [[nodiscard]] const BrowserCapture &capture() const { return m_capture; }

    // Follows the front application; a change of browser makes the next question due at once.
    void retarget(const std::optional<ActivityIdentity> &foreground,
                  const Preferences &preferences,
                  bool active);
    // Forgets the capture (tracking stopped).
    void reset() { m_capture.reset(); }
    // Asks the targeted browser at `now` when a question is due.
    void query(Date now);
    // Lets `browser` (its raw value) be asked again, at once.
    void allow(const std::string &browser);

private:
    void answered(const QString &bundleID,
                  std::uint64_t generation,
                  const platform::BrowserResult &result);

    platform::BrowserProvider &m_browsers;
    Owner m_owner;
    BrowserCapture m_capture;
    bool m_queryInFlight = false;
    std::set<std::string> m_denied;
    Date m_lastQuery;
};

} // namespace ombrel
