#pragma once

#include "services/AppCatalog.h"

#include <QObject>

#include <memory>
#include <thread>
#include <vector>

namespace ombrel {

// Builds the catalog on a worker thread and hands the sorted list back on the thread this object
// lives in (the GUI thread). A newer request supersedes an older one, whose result is dropped;
// destroying the loader stops the worker and waits for it.
class AppCatalogLoader : public QObject
{
    Q_OBJECT
public:
    explicit AppCatalogLoader(QObject *parent = nullptr);
    ~AppCatalogLoader() override;

    // Copies the arguments for the worker, which keeps `applications` until it ends; returns at
    // once. Without `applications`, only the running applications are listed.
    void load(std::vector<platform::RunningApplication> leading,
              std::shared_ptr<const platform::InstalledApplications> applications);

    [[nodiscard]] bool isLoading() const { return m_pending != 0; }

Q_SIGNALS:
    void loaded(const std::vector<ombrel::AppCatalogEntry> &entries);

private:
    void deliver(quint64 request, std::vector<AppCatalogEntry> entries);

    std::jthread m_worker;
    quint64 m_request = 0;
    quint64 m_pending = 0;
};

} // namespace ombrel
