#pragma once

#include "FakeBrowserProvider.h"
#include "FakeCalendarSource.h"
#include "FakeClocks.h"
#include "FakeDefaultsStore.h"
#include "FakeFailureLog.h"
#include "FakeFolderPicker.h"
#include "FakeHistoryStoreFactory.h"
#include "FakeIdleSource.h"
#include "FakeLoginItem.h"
#include "FakeNotifier.h"
#include "FakePresentation.h"
#include "FakeWindowSystem.h"
#include "QtPrinters.h"
#include "model/AppModel.h"
#include "model/AppModelDiagnostics.h"
#include "views/ViewServices.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <string>

namespace ombrel::test {

// Every port of AppModel as a fake, with the clocks moved together: the wall clock, the uptime
// and the scheduler advance by the same seconds, and each scheduled job (the heartbeat, the
// guided-start wait) runs at its own moment.
struct AppModelHarness
{
    // 2026-03-02 09:00:00 UTC, a Monday.
    static constexpr Date kStart = 794134800.0;

    FakeWallClock clock;
    FakeUptime uptime;
    FakeIdleSource idle;
    FakeWindowSystem windows;
    FakeSessionEvents sessionEvents;
    FakeNotifier notifier;
    FakeLoginItem loginItem;
    FakeDefaultsStore defaults;
    FakeHistoryStoreFactory historyStores;
    FakeBrowserProvider browsers;
    FakeCalendarSource calendar;
    FakeFolderPicker folders;
    FakeScheduler scheduler;
    FakeFailureLog failures;
    FakePresentation presentation;
    std::unique_ptr<AppModel> model;
    // The ports the model was last started on through start().
    AppModelPorts startedOn;

    AppModelHarness()
    {
        clock.value = kStart;
        startedOn = ports();
    }

    [[nodiscard]] AppModelPorts ports()
    {
        AppModelPorts p;
        p.clock = &clock;
        p.uptime = &uptime;
        p.idle = &idle;
        p.windows = &windows;
        p.sessionEvents = &sessionEvents;
        p.notifier = &notifier;
        p.loginItem = &loginItem;
        p.defaults = &defaults;
        p.historyStores = &historyStores;
        p.browsers = &browsers;
        p.calendar = &calendar;
        p.folders = &folders;
        p.scheduler = &scheduler;
        p.failures = &failures;
        p.presentation = &presentation;
        return p;
    }

    // What the views and scenes take besides the model: the same clocks, scheduler, window
    // system and presentation as the model started on.
    [[nodiscard]] ViewServices views() const
    {
        ViewServices services;
        services.clock = startedOn.clock;
        services.uptime = startedOn.uptime;
        services.scheduler = startedOn.scheduler;
        services.windows = startedOn.windows;
        services.presentation = startedOn.presentation;
        return services;
    }

    // Stores `json` as the user's preferences, which the model reads when it starts.
    void setPreferences(const std::string &json)
    {
        defaults.put(FakeDefaultsStore::kDomain, std::string(Preferences::kKey), json);
    }

    // Makes and starts the model, then lets the queued answers of start-up arrive.
    AppModel &start(bool development = false, const QStringList &arguments = {})
    {
        return start(ports(), development, arguments);
    }

    // The same on `ports`, the harness's with some replaced.
    AppModel &
    start(const AppModelPorts &ports, bool development = false, const QStringList &arguments = {})
    {
        startedOn = ports;
        model = std::make_unique<AppModel>(ports, development, arguments);
        model->start();
        QCoreApplication::processEvents();
        return *model;
    }

    // Moves every clock on by `seconds`, running the heartbeat and other jobs as they fall due.
    void advance(double seconds)
    {
        runJobs(seconds);
        QCoreApplication::processEvents();
    }

    // The same, leaving what the jobs queued on the event loop unrun.
    void runJobs(double seconds)
    {
        const double wallAtStart = clock.value - scheduler.time;
        const double upAtStart = uptime.value - scheduler.time;
        scheduler.advance(seconds, [&](double t) {
            clock.value = wallAtStart + t;
            uptime.value = upAtStart + t;
        });
    }

    // Moves the clocks without running anything (time the heartbeat did not see).
    void jump(double seconds)
    {
        clock.value += seconds;
        uptime.value += seconds;
    }
};

} // namespace ombrel::test
