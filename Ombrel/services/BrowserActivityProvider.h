#pragma once

#include "platform/BrowserProvider.h"

#include <QString>
#include <QThread>

#include <chrono>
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
class BrowserActivityProvider final : public platform::BrowserProvider
{
public:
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

private:
    QThread m_thread;
    BrowserBridge *m_bridge = nullptr;
    bool m_listening = false;
};

} // namespace ombrel
