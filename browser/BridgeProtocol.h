#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace ombrel::bridge {

// No message of the bridge comes near this; anything longer is refused, so that a peer cannot
// make either end buffer without bound.
inline constexpr qsizetype kMaximumFrameSize = 64 * 1024;
// A report relayed to the app names a browser and a host of at most 253 characters, so it stays
// far below this; the app holds no more than this of any connection's unfinished frame.
inline constexpr qsizetype kMaximumRelayedFrameSize = 4 * 1024;

// The native-messaging framing, used on both legs of the bridge (browser to host over standard
// input, host to app over the local socket): a 32-bit length in the machine's byte order, then
// that many bytes of UTF-8 JSON.
[[nodiscard]] QByteArray encodeFrame(QByteArrayView payload);

// Cuts a byte stream into frames. Once a frame announces more than the limit the stream cannot
// be followed any further: the reader fails and yields nothing more.
class FrameReader
{
public:
    explicit FrameReader(qsizetype maximumFrameSize = kMaximumFrameSize);

    // Takes the next bytes of the stream; false once the reader has failed.
    bool append(QByteArrayView bytes);
    // The next complete frame's payload, if one is buffered.
    [[nodiscard]] std::optional<QByteArray> next();
    [[nodiscard]] bool failed() const { return m_failed; }
    // Bytes of an unfinished frame are buffered: at the end of the stream, a truncated frame.
    [[nodiscard]] bool hasPartialFrame() const { return !m_failed && !m_buffer.isEmpty(); }

private:
    qsizetype m_maximum;
    QByteArray m_buffer;
    bool m_failed = false;
};

// What the extension knows of the focused window's active tab. A private window, a page that is
// no web site and a browser with no focused window carry no address at all.
struct TabReport
{
    bool focused = false; // one of the browser's windows has the focus
    QString scheme;       // "http" or "https"; empty when there is no address
    QString host;         // the tab's host as the browser parsed it; empty with no address
    bool denied = false;  // the extension may not read the tab's address

    bool operator==(const TabReport &) const = default;
};

// One report as the host relays it to the app, with the browser it came from (its raw value).
struct RelayedReport
{
    QString browser;
    TabReport tab;

    bool operator==(const RelayedReport &) const = default;
};

// {"focused":true,"scheme":"https","host":"example.org"}, {"focused":false}, {"focused":true,
// "denied":true}; an optional "browser" names the browser family the extension runs in. A
// message that is not such an object gives none; a scheme other than http(s) or a host with
// characters no host has drops the address.
struct ExtensionMessage
{
    TabReport tab;
    QString browserHint; // "firefox", "chromium", "chrome" or empty
};
[[nodiscard]] std::optional<ExtensionMessage> parseExtensionMessage(QByteArrayView json);

[[nodiscard]] QByteArray encodeRelayedReport(const RelayedReport &report);
[[nodiscard]] std::optional<RelayedReport> parseRelayedReport(QByteArrayView json);

// "$XDG_RUNTIME_DIR/ombrel/browser.sock"; empty without an absolute runtime folder, which is
// the only place private to the user that a local socket may live in.
[[nodiscard]] QString defaultSocketPath();

// The connected peer of the local socket `descriptor` runs as `uid` (SO_PEERCRED); false when
// the credentials cannot be read.
[[nodiscard]] bool peerRunsAs(int descriptor, uid_t uid);

} // namespace ombrel::bridge
