#include "services/AppBlocker.h"

#include "BlockList.h"
#include "model/AppModel.h"
#include "platform/Scheduler.h"
#include "services/PausePanelHost.h"

#include <QCoreApplication>

#include <algorithm>

namespace ombrel {

AppBlocker::AppBlocker(platform::WindowSystem &windows,
                       platform::Scheduler &scheduler,
                       PausePanelHost *panels,
                       QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_scheduler(scheduler)
    , m_panels(panels)
{}

AppBlocker::~AppBlocker()
{
    if (m_panel)
        m_panel->close();
    for (const auto &panel : m_fading)
        panel->close();
}

void AppBlocker::start(AppModel &model)
{
    if (m_model)
        return;
    if (model.preview() && !model.development())
        return;
    m_model = &model;

    connect(&m_windows,
            &platform::WindowSystem::applicationActivated,
            this,
            &AppBlocker::applicationActivated,
            Qt::QueuedConnection);
    connect(
        &model, &AppModel::timerChanged, this, &AppBlocker::observeBlockList, Qt::QueuedConnection);
    connect(&model,
            &AppModel::preferencesChanged,
            this,
            &AppBlocker::observeBlockList,
            Qt::QueuedConnection);
    connect(&model, &AppModel::nowChanged, this, &AppBlocker::tick, Qt::QueuedConnection);
    // The pair current now is handled as if it had just been published.
    QMetaObject::invokeMethod(this, &AppBlocker::observeBlockList, Qt::QueuedConnection);
}

bool AppBlocker::isOwnProcess(const platform::RunningApplication &application) const
{
    return application.pid == QCoreApplication::applicationPid() ||
           application.id.compare(QLatin1String(kOwnId), Qt::CaseInsensitive) == 0;
}

void AppBlocker::applicationActivated()
{
    const auto front = m_windows.frontApplication();
    // Our own panel or windows taking the front is never another application coming forward:
    // counted as one, it would remove the cover the panel itself stands for.
    if (!front || isOwnProcess(*front))
        return;
    evaluate(front);
}

void AppBlocker::evaluate(const std::optional<platform::RunningApplication> &application)
{
    if (!m_model || !application || application->id.isEmpty())
        return;
    const auto action = m_gate.front(application->id.toStdString(),
                                     m_model->preferences().blocking,
                                     m_model->timer(),
                                     m_model->uptime());
    switch (action.kind) {
    case PauseGate::Action::Kind::cover:
        showPanel(*action.app);
        hideBlockedApps();
        break;
    case PauseGate::Action::Kind::hold:
        keepPanelKey();
        break;
    case PauseGate::Action::Kind::uncover:
        fadeOut();
        break;
    case PauseGate::Action::Kind::none:
        break;
    }
}

void AppBlocker::observeBlockList()
{
    if (!m_model)
        return;
    const BlockList &blocking = m_model->preferences().blocking;
    std::vector<BlockedApp> list;
    if (blocking.active(m_model->timer()))
        list = blocking.apps;
    if (m_activeList == list)
        return;
    m_activeList = list;
    blockListChanged(list);
}

void AppBlocker::blockListChanged(const std::vector<BlockedApp> &list)
{
    if (!m_model)
        return;
    if (!list.empty()) {
        m_quietUntil = m_model->uptime() + PauseGate::settling;
        hideBlockedApps();
    } else {
        (void)m_gate.end();
        fadeOut();
    }
}

void AppBlocker::tick()
{
    if (!m_model || m_model->uptime() <= m_quietUntil)
        return;
    const BlockList &blocking = m_model->preferences().blocking;
    if (!blocking.active(m_model->timer()))
        return;
    const auto front = m_windows.frontApplication();
    if (!front || front->id.isEmpty() || isOwnProcess(*front))
        return;
    if (blocking.app(front->id.toStdString()))
        evaluate(front);
}

void AppBlocker::hideBlockedApps()
{
    if (!m_model)
        return;
    const BlockList &blocking = m_model->preferences().blocking;
    if (!blocking.active(m_model->timer()))
        return;
    for (const auto &application : m_windows.runningApplications()) {
        if (!isOwnProcess(application) && blocking.app(application.id.toStdString()))
            m_windows.hide(application.id);
    }
}

void AppBlocker::setCovered(std::optional<BlockedApp> app)
{
    if (m_covered == app)
        return;
    m_covered = std::move(app);
    Q_EMIT coveredChanged();
}

void AppBlocker::showPanel(const BlockedApp &app)
{
    if (!m_covered || m_covered->id != app.id)
        setCovered(app);
    if (m_panel || !m_model)
        return;
    const QString id = QString::fromStdString(app.id);
    const auto screen = m_panels ? m_panels->screenFor(id) : std::nullopt;
    if (screen)
        m_panel = m_panels->open(*this, *screen);
    if (!m_panel) {
        // Without a panel nothing would ever clear the cover; no fading panel needs it either
        // unless one is still on its way out.
        if (m_fading.empty())
            setCovered(std::nullopt);
        return;
    }
    m_panel->fadeTo(1, kFadeIn);
    keepPanelKey();
}

void AppBlocker::keepPanelKey()
{
    if (m_panel)
        m_panel->makeKey();
    for (const double delay : {kKeyAgain, PauseGate::settling}) {
        m_scheduler.after(delay, this, [this] {
            if (m_panel)
                m_panel->makeKey();
        });
    }
}

void AppBlocker::fadeOut()
{
    if (!m_panel)
        return;
    PausePanelWindow *fading = m_panel.get();
    m_fading.push_back(std::move(m_panel));
    fading->fadeTo(0, kFadeOut);
    // The fade is over when this timer says so, whatever became of the animation.
    m_scheduler.after(kFadeOut, this, [this, fading] {
        const auto it = std::find_if(m_fading.begin(), m_fading.end(), [&](const auto &panel) {
            return panel.get() == fading;
        });
        if (it == m_fading.end())
            return;
        std::unique_ptr<PausePanelWindow> closing = std::move(*it);
        m_fading.erase(it);
        closing->close();
        if (!m_panel)
            setCovered(std::nullopt);
    });
}

void AppBlocker::resume()
{
    (void)m_gate.end();
    if (m_model)
        m_quietUntil = m_model->uptime() + PauseGate::settling;
    hideBlockedApps();
    fadeOut();
}

void AppBlocker::openAnyway()
{
    if (!m_model || !m_covered)
        return;
    const QString id = QString::fromStdString(m_covered->id);
    m_model->pause();
    (void)m_gate.end();
    fadeOut();
    m_windows.unhide(id);
    // A running application is brought forward rather than launched again, which would open a
    // second window or instance of it.
    const auto running = m_windows.runningApplications();
    const bool isRunning = std::any_of(running.begin(), running.end(), [&](const auto &app) {
        return app.id.compare(id, Qt::CaseInsensitive) == 0;
    });
    if (isRunning)
        m_windows.activate(id);
    else
        (void)m_windows.open(id);
}

} // namespace ombrel
