#include "views/MountainWarmUp.h"

#include "MountainLandscape.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>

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
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(a, &Announcer::ready, context, [connection, ready] {
        QObject::disconnect(*connection);
        ready();
    });
    // The worker may have finished between the test and the connection.
    if (g_ready) {
        QObject::disconnect(*connection);
        ready();
    }
}

} // namespace ombrel::MountainWarmUp

#include "MountainWarmUp.moc"
