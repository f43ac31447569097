#include "services/AppCatalogLoader.h"

#include <QMetaObject>

namespace ombrel {

AppCatalogLoader::AppCatalogLoader(QObject *parent)
    : QObject(parent)
{}

AppCatalogLoader::~AppCatalogLoader()
{
    // Joined here, before QObject's destructor: the worker's last queued call is then either
    // delivered already or discarded with this object's pending events.
    m_worker = {};
}

void AppCatalogLoader::load(std::vector<platform::RunningApplication> leading,
                            std::shared_ptr<const platform::InstalledApplications> applications)
{
    const quint64 request = ++m_request;
    m_pending = request;
    // Assigning a new thread requests a stop of the old one and waits for it; the scan checks
    // for the stop between files, so the wait is short.
    m_worker = std::jthread(
        [this, request, leading = std::move(leading), applications = std::move(applications)](
            std::stop_token stop) {
            std::vector<AppCatalogEntry> entries =
                applications
                    ? AppCatalog::installed(leading, *applications, stop)
                    : AppCatalog::installed(leading, platform::InstalledApplicationIndex());
            if (stop.stop_requested())
                return;
            QMetaObject::invokeMethod(
                this,
                [this, request, entries = std::move(entries)]() mutable {
                    deliver(request, std::move(entries));
                },
                Qt::QueuedConnection);
        });
}

void AppCatalogLoader::deliver(quint64 request, std::vector<AppCatalogEntry> entries)
{
    if (request != m_request)
        return;
    m_pending = 0;
    Q_EMIT loaded(entries);
}

} // namespace ombrel
