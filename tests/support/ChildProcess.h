#pragma once

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>

namespace ombrel::test {

// Ends a helper program the test started: politely first, then for good.
inline void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// Children die with the test program, even when it crashes or is killed on a time-out.
inline void dieWithParent(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace ombrel::test
