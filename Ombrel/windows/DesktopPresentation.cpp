/*
 * Carries the model's timer and preferences to the desktop. attach binds the model and must come
 * before update and publish(model), which read the clock it sets. From then on apply opens, sizes
 * and places the floating window or drops it, showOnPanel feeds it through the shared m_face, and
 * publish hands the state to m_publisher. Moves of the window start m_saveTimer, which ends in
 * savePosition; m_recordsPosition decides whether that writes anything. Failures leave through
 * errorRaised.
 */
#include "windows/DesktopPresentation.h"

#include "AppearanceScheme.h"
#include "Error.h"
#include "Json.h"
#include "SystemColorScheme.h"
#include "model/AppModel.h"
#include "platform/DefaultsStore.h"
#include "platform/OwnWindowHints.h"
#include "platform/ScreenList.h"
#include "platform/TaskbarPresence.h"
#include "platform/WallClock.h"
#include "windows/DesktopTimerPlacement.h"

#include <QWindow>

namespace ombrel {

namespace {

const QString kTaskbarRefused =
    QStringLiteral("Could not change taskbar visibility. Try restarting Tarvel Focus.");

} // namespace

DesktopPresentation::DesktopPresentation(const Ports &ports, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_publisher(*ports.container, *ports.reloader)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMilliseconds);
    connect(&m_saveTimer, &QTimer::timeout, this, &DesktopPresentation::savePosition);
}

DesktopPresentation::~DesktopPresentation()
{
    dropPanel();
}

void DesktopPresentation::attach(AppModel &model, const platform::WallClock &clock)
{
    m_clock = &clock;
    QPointer<AppModel> target(&model);
    connect(&model, &AppModel::changed, this, [this, target] {
        if (target)
            showOnPanel(display(*target, m_clock->now()), target->now());
    });
    // Queued, so a failure raised during update or publish reaches setErrorMessage from the event
    // loop, after that call has returned.
    connect(
        this,
        &DesktopPresentation::errorRaised,
        &model,
        [target](const QString &message) {
            if (target)
                target->setErrorMessage(message);
        },
        Qt::QueuedConnection);
}

TimerDisplay DesktopPresentation::display(const AppModel &model, Date now)
{
    const PomodoroEngine &engine = model.timer();
    const Preferences &preferences = model.preferences();
    TimerDisplay state;
    state.remaining = model.remainingSeconds();
    // Without a session the duration is the one the active timer plans for the next kind.
    state.duration = engine.session() ? engine.session()->plannedDuration
                                      : preferences.activeTimer().duration(engine.nextKind());
    state.title = model.menuBarTitle().toStdString();
    // With 1500 s left at 12:00:00 the deadline is 12:25:00. A timer that is not running carries
    // `remaining` without a deadline.
    if (engine.phase() == TimerPhase::running)
        state.deadline = now + state.remaining;
    state.paused = engine.phase() == TimerPhase::paused;
    state.appearance = preferences.appearance;
    return state;
}

void DesktopPresentation::update(const AppModel &model)
{
    const Preferences &p = model.preferences();
    apply({p.appearance, p.showInDock, p.desktopWidget}, model.preview());
    showOnPanel(display(model, m_clock->now()), model.now());
}

void DesktopPresentation::publish(const AppModel &model)
{
    publish(display(model, m_clock->now()), model.preview());
}

void DesktopPresentation::publish(const TimerDisplay &state, bool preview)
{
    if (preview)
        return;
    const TimerStatePublisher::Outcome outcome = m_publisher.publish(state);
    if (outcome.message)
        Q_EMIT errorRaised(QString::fromStdString(*outcome.message));
}

void DesktopPresentation::apply(const Settings &settings, bool preview)
{
    AppearanceResolver::current().setApplicationAppearance(settings.appearance);

    // The port is called only when its state differs, so a refusal is reported again at the next
    // apply while the two still disagree.
    if (m_ports.taskbar && m_ports.taskbar->shownInTaskbar() != settings.showInTaskbar &&
        !m_ports.taskbar->setShownInTaskbar(settings.showInTaskbar))
        Q_EMIT errorRaised(kTaskbarRefused);

    if (settings.desktopTimer == DesktopWidgetSize::off) {
        dropPanel();
        return;
    }
    // Taken before createPanel sets m_panel: the first placing and the hints below are for a new
    // window, not for one being updated.
    const bool isNew = !m_panel;
    if (isNew)
        createPanel();
    applyAppearance(m_panel, settings.appearance);
    // setFace compares the appearance held in the face's state, which has not changed yet here, so
    // the repaint is asked for explicitly.
    m_panel->update();
    m_face.wide = settings.desktopTimer == DesktopWidgetSize::medium;
    m_panel->setFace(m_face);

    const DesktopTimerPlacement::Screens screens =
        m_ports.screens ? m_ports.screens->screens() : DesktopTimerPlacement::Screens{};
    if (isNew) {
        if (std::optional<QPoint> origin = DesktopTimerPlacement::defaultOrigin(screens))
            m_panel->move(*origin);
        // A saved place overrides the default one. In preview m_recordsPosition stays false, so
        // savePosition writes nothing for this window.
        if (!preview) {
            m_savedPosition = savedPosition();
            if (m_savedPosition)
                m_panel->move(*m_savedPosition);
            m_recordsPosition = true;
        }
    }
    // Resized first, because keptOnScreen works from the geometry. On a work area 1920 wide
    // starting at 0, a small timer at x 1750 fits (1750 + 158 = 1908), but as medium it has to
    // move left to 1920 - 338 = 1582.
    m_panel->resize(DesktopTimerPlacement::contentSize(settings.desktopTimer));
    m_panel->move(DesktopTimerPlacement::keptOnScreen(m_panel->geometry(), screens));

    if (isNew && m_ports.hints)
        m_ports.hints->makeDesktopPanel(*m_panel->windowHandle());
    m_panel->show();
    m_panel->raise();
}

void DesktopPresentation::showOnPanel(const std::optional<TimerDisplay> &state, Date now)
{
    // Kept even without a window, so one opened later starts with the latest state.
    m_face.state = state;
    m_face.date = now;
    if (m_panel)
        m_panel->setFace(m_face);
}

void DesktopPresentation::createPanel()
{
    // Without a hints port the desktop is taken to show translucent pixels.
    const bool masked = m_ports.hints && !m_ports.hints->showsTranslucency();
    m_panel = new DesktopTimerWindow(masked, m_ports.hints);
    m_panel->winId(); // the native window exists from here on, for the hints before it is shown
    m_recordsPosition = false;
    // The desktop switching between light and dark redraws the card in the other colours.
    connect(&AppearanceResolver::current(),
            &AppearanceResolver::changed,
            m_panel,
            qOverload<>(&QWidget::update));
    // A further move restarts the timer, so a run of moves is written once, after 400 ms without
    // another.
    connect(m_panel, &DesktopTimerWindow::moved, this, [this] {
        if (m_recordsPosition)
            m_saveTimer.start();
    });
}

void DesktopPresentation::dropPanel()
{
    if (!m_panel)
        return;
    // The window system may not have reported the last move yet; the position is taken as is.
    m_saveTimer.stop();
    // Reads m_panel and m_recordsPosition, so it has to run before both are cleared.
    savePosition();
    m_recordsPosition = false;
    m_panel->hide();
    // The window has no parent, so nothing else deletes it; the destructor relies on this too.
    delete m_panel.data();
    m_panel = nullptr;
}

std::optional<QPoint> DesktopPresentation::savedPosition() const
{
    if (!m_ports.defaults)
        return std::nullopt;
    try {
        std::optional<std::string> bytes = m_ports.defaults->data(kAutosaveName);
        if (!bytes)
            return std::nullopt;
        const Json stored = json::parse(*bytes);
        return QPoint(static_cast<int>(json::requiredInt64(stored, "x")),
                      static_cast<int>(json::requiredInt64(stored, "y")));
    } catch (const Error &) {
        // A position that cannot be read is no position: the timer opens at its default place.
        return std::nullopt;
    }
}

void DesktopPresentation::savePosition()
{
    if (!m_ports.defaults || !m_panel || !m_recordsPosition)
        return;
    const QPoint position = m_panel->pos();
    // An empty m_savedPosition equals no position, so the first save goes through.
    if (position == m_savedPosition)
        return;
    Json stored = Json::object();
    stored["x"] = position.x();
    stored["y"] = position.y();
    try {
        m_ports.defaults->setData(kAutosaveName, json::dump(stored));
        // Set after setData has returned: a write that threw leaves the old value, and the same
        // position is not skipped next time.
        m_savedPosition = position;
    } catch (const Error &) {
        // Only the timer's place is lost; the next move tries again.
    }
}

} // namespace ombrel
