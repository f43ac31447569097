/*
 * Carries signals from a handler to the event loop through a socket pair. onSignal() writes one
 * byte to the end in g_writeEnd, the notifier wakes on the other end, and readPending() emits
 * received() for each byte. restore() undoes the set-up, both in the destructor and when the
 * constructor fails halfway.
 */
#include "platform/linux/TerminationSignals.h"

#include "Error.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ombrel::platform {

namespace {

// The write end the handler uses; -1 while no bridge exists.
std::atomic<int> g_writeEnd{-1};

// May interrupt any code, so it keeps to async-signal-safe steps, an atomic load and write(), and
// puts errno back for the code it interrupted.
void onSignal(int signal)
{
    const int savedErrno = errno;
    const int fd = g_writeEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // A full pipe drops the signal: enough of the same kind are already waiting.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = savedErrno;
}

std::string systemError(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

TerminationSignals::TerminationSignals(std::initializer_list<int> signals, QObject *parent)
    : QObject(parent)
{
    int fds[2];
    // Non-blocking at both ends: the handler must never wait on a full buffer, and readPending()
    // relies on read() failing once it is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        throw Error(systemError("The signal pipe could not be made"));
    int expected = -1;
    // Succeeds only while no bridge exists. On failure the destructor does not run, so the other
    // bridge's descriptor stays in place.
    if (!g_writeEnd.compare_exchange_strong(expected, fds[1])) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw Error("Termination signals are already being handled.");
    }
    m_readEnd = fds[0];

    for (const int signal : signals) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Lets many interrupted system calls resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        Previous previous{signal, {}};
        if (::sigaction(signal, &action, &previous.action) != 0) {
            // Built before restore(), whose own calls may change errno.
            const std::string reason = systemError("A signal handler could not be installed");
            restore();
            throw Error(reason);
        }
        // Recorded only once installed, so restore() touches no signal that was never changed.
        m_previous.push_back(previous);
    }

    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readPending(); });
}

TerminationSignals::~TerminationSignals()
{
    restore();
}

void TerminationSignals::restore()
{
    // Backwards, so that a signal listed twice ends with its original handler, not with onSignal.
    // The handlers go before the descriptors they write to are closed.
    for (auto it = m_previous.rbegin(); it != m_previous.rend(); ++it)
        ::sigaction(it->signal, &it->action, nullptr);
    m_previous.clear();
    // The notifier, a child, goes with this object; it must not watch a closed descriptor.
    if (m_notifier)
        m_notifier->setEnabled(false);
    const int writeEnd = g_writeEnd.exchange(-1);
    if (writeEnd >= 0)
        ::close(writeEnd);
    if (m_readEnd >= 0) {
        ::close(m_readEnd);
        m_readEnd = -1;
    }
}

void TerminationSignals::readPending()
{
    unsigned char numbers[64];
    // Reads until nothing is left: 70 waiting bytes come as 64, then 6, then an error that ends
    // the loop.
    for (;;) {
        const ssize_t count = ::read(m_readEnd, numbers, sizeof numbers);
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT received(numbers[i]);
    }
}

} // namespace ombrel::platform
