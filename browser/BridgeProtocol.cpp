/*
 * Turns bytes into browser reports and back for both legs of the bridge. Incoming bytes go through
 * FrameReader::append(), then next() hands out payloads for one of the two parsers, which share
 * the same tab rules; outgoing reports become compact JSON and are then framed. Malformed JSON
 * costs only its own message, while an oversized frame ends the stream for good. The socket's path
 * and the check of its peer are independent of the framing.
 */
#include "BridgeProtocol.h"

#include "XdgFolders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <cstring>

#include <sys/socket.h>

namespace ombrel::bridge {

namespace {

constexpr qsizetype kLengthSize = sizeof(std::uint32_t);
// No host name is longer (RFC 1035); a longer text is not one.
constexpr qsizetype kMaximumHostLength = 253;

std::optional<QJsonObject> objectOf(QByteArrayView json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Letters, digits, dots, hyphens and underscores, or a bracketed IPv6 literal: what a browser's
// URL parser leaves in a host. Anything that could end the authority (a slash, "@", "?", "#")
// or smuggle text past the hostname rule is refused.
bool isPlausibleHost(const QString &host)
{
    if (host.isEmpty() || host.size() > kMaximumHostLength)
        return false;
    // Only ASCII passes, so an internationalised name has to arrive in its encoded form:
    // "xn--bcher-kva.example" is accepted, "bücher.example" is not.
    for (QChar c : host) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'_' ||
                        u == u'[' || u == u']' || u == u':';
        if (!ok)
            return false;
    }
    return true;
}

// Reads the tab fields of a message; none when a field has the wrong type.
std::optional<TabReport> tabOf(const QJsonObject &object)
{
    const QJsonValue focused = object.value(u"focused");
    if (!focused.isBool())
        return std::nullopt;
    TabReport tab;
    tab.focused = focused.toBool();
    const QJsonValue denied = object.value(u"denied");
    if (!denied.isUndefined() && !denied.isBool())
        return std::nullopt;
    // A denial counts only for a focused tab: {"focused":false,"denied":true} gives a report with
    // denied false.
    tab.denied = tab.focused && denied.toBool(false);
    const QJsonValue scheme = object.value(u"scheme");
    const QJsonValue host = object.value(u"host");
    if ((!scheme.isUndefined() && !scheme.isString()) || (!host.isUndefined() && !host.isString()))
        return std::nullopt;
    // Missing fields become empty strings here, and an empty scheme or host fails the test below.
    // Scheme and host are therefore set together or both left empty, while the rest of the report
    // survives.
    const QString schemeText = scheme.toString();
    const QString hostText = host.toString();
    if (tab.focused && !tab.denied && (schemeText == u"http" || schemeText == u"https") &&
        isPlausibleHost(hostText)) {
        tab.scheme = schemeText;
        tab.host = hostText;
    }
    return tab;
}

// Leaves out what tabOf() fills in by default, so a report that tabOf() produced reads back equal.
void writeTab(QJsonObject &object, const TabReport &tab)
{
    object.insert(u"focused", tab.focused);
    if (tab.denied)
        object.insert(u"denied", true);
    if (!tab.host.isEmpty()) {
        object.insert(u"scheme", tab.scheme);
        object.insert(u"host", tab.host);
    }
}

} // namespace

QByteArray encodeFrame(QByteArrayView payload)
{
    const auto length = static_cast<std::uint32_t>(payload.size());
    QByteArray frame(kLengthSize, Qt::Uninitialized);
    std::memcpy(frame.data(), &length, kLengthSize);
    frame.append(payload.data(), payload.size());
    return frame;
}

FrameReader::FrameReader(qsizetype maximumFrameSize)
    : m_maximum(maximumFrameSize)
{}

bool FrameReader::append(QByteArrayView bytes)
{
    if (m_failed)
        return false;
    m_buffer.append(bytes.data(), bytes.size());
    // Checks the announced length at once, so that an oversized frame is refused before its
    // bytes pile up; a run of complete frames may still sit in the buffer.
    qsizetype offset = 0;
    // Starts at the front, which next() keeps on a frame boundary, and hops from header to header.
    // A complete 10-byte payload moves the offset to 14; a frame still arriving moves it past the
    // buffer's end, where the signed difference turns negative and the loop stops.
    while (m_buffer.size() - offset >= kLengthSize) {
        std::uint32_t length = 0;
        std::memcpy(&length, m_buffer.constData() + offset, kLengthSize);
        if (length > static_cast<std::uint64_t>(m_maximum)) {
            m_failed = true;
            // Complete frames waiting ahead of the oversized one are discarded too, so a caller
            // that wants them must drain next() between appends.
            m_buffer.clear();
            return false;
        }
        offset += kLengthSize + static_cast<qsizetype>(length);
    }
    return true;
}

std::optional<QByteArray> FrameReader::next()
{
    if (m_failed || m_buffer.size() < kLengthSize)
        return std::nullopt;
    std::uint32_t length = 0;
    std::memcpy(&length, m_buffer.constData(), kLengthSize);
    const qsizetype total = kLengthSize + static_cast<qsizetype>(length);
    if (m_buffer.size() < total)
        return std::nullopt;
    // The payload is taken out before the frame is removed, since removal shifts the later bytes
    // forward. A length of zero gives an empty payload, which is distinct from no frame.
    QByteArray payload = m_buffer.mid(kLengthSize, length);
    m_buffer.remove(0, total);
    return payload;
}

std::optional<ExtensionMessage> parseExtensionMessage(QByteArrayView json)
{
    const auto object = objectOf(json);
    if (!object)
        return std::nullopt;
    const auto tab = tabOf(*object);
    if (!tab)
        return std::nullopt;
    ExtensionMessage message{*tab, {}};
    // An unknown or non-string hint is left empty instead of refusing the message.
    const QString hint = object->value(u"browser").toString();
    if (hint == u"firefox" || hint == u"chromium" || hint == u"chrome")
        message.browserHint = hint;
    return message;
}

QByteArray encodeRelayedReport(const RelayedReport &report)
{
    QJsonObject object;
    object.insert(u"browser", report.browser);
    writeTab(object, report.tab);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<RelayedReport> parseRelayedReport(QByteArrayView json)
{
    const auto object = objectOf(json);
    if (!object)
        return std::nullopt;
    // Unlike the extension's optional hint, the browser is required here, and its value is not
    // compared with a list.
    const QJsonValue browser = object->value(u"browser");
    if (!browser.isString() || browser.toString().isEmpty())
        return std::nullopt;
    const auto tab = tabOf(*object);
    if (!tab)
        return std::nullopt;
    return RelayedReport{browser.toString(), *tab};
}

QString defaultSocketPath()
{
    const std::optional<std::filesystem::path> runtime = xdg::runtimeFolder();
    if (!runtime)
        return {};
    return QString::fromStdString(runtime->string()) + QStringLiteral("/ombrel/browser.sock");
}

bool peerRunsAs(int descriptor, uid_t uid)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // Any size other than that of ucred counts as unreadable credentials.
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return false;
    return credentials.uid == uid;
}

} // namespace ombrel::bridge
