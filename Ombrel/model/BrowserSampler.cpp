/*
 * Polls the targeted browser without blocking and passes accepted answers to the owner. The owner
 * sets the target through retarget and calls query repeatedly; query sends a question only when
 * none is pending, the interval has passed and the browser has not refused. The answer returns
 * through the event loop to answered, which checks it against the capture's generation.
 */
#include "model/BrowserSampler.h"

#include "SupportedBrowser.h"
#include "model/WallClockWait.h"
#include "platform/BrowserProvider.h"
#include "store/Preferences.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace ombrel {

namespace {

// Older than any date a clock can show, so that the next question is due at once.
constexpr Date kDistantPast = -63114076800.0;

} // namespace

BrowserSampler::BrowserSampler(platform::BrowserProvider &browsers, Owner owner, QObject *parent)
    : QObject(parent)
    , m_browsers(browsers)
    , m_owner(std::move(owner))
    , m_lastQuery(kDistantPast)
{}

void BrowserSampler::retarget(const std::optional<ActivityIdentity> &foreground,
                              const Preferences &preferences,
                              bool active)
{
    const auto previous = m_capture.browser;
    m_capture.retarget(foreground, preferences, active);
    // After reset the previous target is empty, so the same browser coming back also counts as a
    // change.
    if (m_capture.browser != previous)
        m_lastQuery = kDistantPast;
}

void BrowserSampler::query(Date now)
{
    if (m_queryInFlight)
        return;
    if (!waited(now, m_lastQuery, kQueryInterval))
        return;
    if (!m_capture.browser)
        return;
    const QString bundleID = QString::fromUtf8(rawValue(*m_capture.browser));
    if (m_denied.contains(bundleID.toStdString()))
        return;
    // Copied at the time of asking, since the capture may move on before the answer comes.
    const std::uint64_t generation = m_capture.generation;
    m_queryInFlight = true;
    m_lastQuery = now;
    QPointer<BrowserSampler> self(this);
    m_browsers.fetch(bundleID, [self, bundleID, generation](platform::BrowserResult result) {
        // The answer may come on any thread, and even from inside fetch: always continue from
        // the event loop of the application's thread, where the sampler lives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, bundleID, generation, result = std::move(result)] {
                // The sampler may have been destroyed while the question was out; the guarded
                // pointer is then null and the answer is dropped.
                if (self)
                    self->answered(bundleID, generation, result);
            },
            Qt::QueuedConnection);
    });
}

void BrowserSampler::allow(const std::string &browser)
{
    m_denied.erase(browser);
    m_lastQuery = kDistantPast;
}

void BrowserSampler::answered(const QString &bundleID,
                              std::uint64_t generation,
                              const platform::BrowserResult &result)
{
    // Cleared before the generation check, because a refused answer must also end the wait;
    // otherwise query would return early from then on.
    m_queryInFlight = false;
    m_owner.refreshForeground();
    // Checked after refreshForeground, so a retarget made during that call already makes this
    // answer outdated.
    if (!m_capture.accept(result.domain, generation))
        return;
    m_owner.showStatus(bundleID, result.status);
    if (result.denied)
        m_denied.insert(bundleID.toStdString());
    m_owner.sample();
}

} // namespace ombrel
