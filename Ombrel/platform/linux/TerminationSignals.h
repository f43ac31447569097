#pragma once

#include <QObject>

#include <csignal>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace ombrel::platform {

// Turns the signals that ask the process to end into a Qt signal on the thread that made the
// bridge, so that the program can quit through its normal path (and write what it holds)
// instead of dying mid-write. The handler only writes the signal's number to a pipe that the
// event loop watches. At most one bridge exists at a time; the earlier handlers come back when
// it is destroyed.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    // Catches `signals` (normally SIGTERM, SIGINT and SIGHUP). Throws Error when another bridge
    // exists or the pipe or a handler cannot be set up; nothing stays installed then.
    explicit TerminationSignals(std::initializer_list<int> signals = {SIGTERM, SIGINT, SIGHUP},
                                QObject *parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

Q_SIGNALS:
    // Once for every signal caught, from the event loop, with the signal's number.
    void received(int signal);

private:
    void readPending();
    void restore();

    struct Previous
    {
        int signal;
        struct sigaction action;
    };
    std::vector<Previous> m_previous;
    int m_readEnd = -1;
    QSocketNotifier *m_notifier = nullptr; // child
};

} // namespace ombrel::platform
