#include "views/MountainWarmUp.h"

#include "MountainLandscape.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <utility>

namespace ombrel::MountainWarmUp {

namespace {

std::atomic<bool> g_ready = false;

// Lives on the GUI thread and tells the waiting views.
class Announcer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void ready();
};

Announcer *announcer()
{
    static Announcer *const instance = [] {
        auto *a = new Announcer(QCoreApplication::instance());
        QThreadPool::globalInstance()->start([a] {
            (void)MountainLandscape::image();
            g_ready = true;
            QMetaObject::invokeMethod(a, &Announcer::ready, Qt::QueuedConnection);
        });
        return a;
    }();
    return instance;
}

} // namespace

bool isReady()
{
    return g_ready;
}

void whenReady(QObject *context, std::function<void()> ready)
{
    Announcer *a = announcer();
    if (g_ready) {
        ready();
        return;
    }
    // The worker announces on this thread, so an announcement still to come reaches the
    // connection even when the worker finished since the test above.
    QObject::connect(a, &Announcer::ready, context, std::move(ready), Qt::SingleShotConnection);
}

} // namespace ombrel::MountainWarmUp

#include "MountainWarmUp.moc"
