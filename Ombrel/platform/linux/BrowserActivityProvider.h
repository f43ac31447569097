#pragma once

#include "platform/BrowserProvider.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <sys/types.h>

namespace ombrel {

class BrowserBridge;

// Answers the model's questions about a browser's front tab from what our extension reports
// through the native host: the host connects to a local socket in the user's runtime folder
// and relays the focused window's active tab of its browser. Everything runs on one serial
// worker thread, "Ombrel.browser", of low priority; completions are called there.
//
// An answer comes at once from a report of a focused window; otherwise the question waits up
// to `wait` for one. A browser whose host never connected is "Unavailable"; one whose window
// has no focus, a private window or a page that is no website has "No trackable website".
// Each connection holds at most one unfinished frame of `bridge::kMaximumRelayedFrameSize`;
// one that announces more is ended.
class BrowserActivityProvider final : public platform::BrowserProvider
{
public:
    // The connections kept at once: a browser needs one per profile that runs the extension.
    // A further one makes room by ending the longest silent: first one that never reported.
    static constexpr std::size_t kMaximumConnections = 16;

    struct Options
    {
        QString socketPath;                   // empty: no socket, every browser unavailable
        uid_t peerUid = 0;                    // the only user whose hosts are heard
        std::chrono::milliseconds wait{1000}; // the longest a question waits for a report
    };

    // The socket at "$XDG_RUNTIME_DIR/ombrel/browser.sock", heard from this user only.
    [[nodiscard]] static Options defaultOptions();

    explicit BrowserActivityProvider(Options options = defaultOptions());
    BrowserActivityProvider(const BrowserActivityProvider &) = delete;
    BrowserActivityProvider &operator=(const BrowserActivityProvider &) = delete;
    // Answers the open questions ("Unavailable"), then stops the worker.
    ~BrowserActivityProvider() override;

    void fetch(const QString &bundleID,
               std::function<void(platform::BrowserResult)> completion) override;

    // Whether the socket is being listened on (false without a runtime folder, or when the
    // folder or socket could not be made).
    [[nodiscard]] bool listening() const;

    // The complete frames read from the hosts so far, whether or not they held a report we
    // use; safe from any thread.
    [[nodiscard]] std::uint64_t framesRead() const;

private:
    QThread m_thread;
    BrowserBridge *m_bridge = nullptr;
    bool m_listening = false;
    std::atomic<std::uint64_t> m_framesRead{0};
};

} // namespace ombrel
