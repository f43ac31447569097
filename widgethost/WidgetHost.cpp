/*
 * Creates one window for each placement, puts it on the desktop and feeds it the widget's entries.
 * start() has the drawing prepared on another thread, then show() runs on the GUI thread, places
 * the windows, fills them through reload() and makes them visible. Moves are written back into the
 * options and saved after a short pause.
 */
#include "WidgetHost.h"

#include "platform/OwnWindowHints.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace ombrel {

namespace {

constexpr int kMargin = 22;

QRect primaryWorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen a plain 1024 by 768 area stands in, so placing still has something to work
    // with.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A remembered place is only used while some screen still shows the widget.
bool onSomeScreen(const QRect &frame)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(frame))
            return true;
    return false;
}

} // namespace

WidgetHost::WidgetHost(WidgetExtension &extension, platform::OwnWindowHints &hints, Options options)
    : m_extension(extension)
    , m_hints(hints)
    , m_options(std::move(options))
{
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(400);
    connect(&m_saveSoon, &QTimer::timeout, this, &WidgetHost::savePlacements);
}

WidgetHost::~WidgetHost()
{
    // A move made less than 400 ms before the end is still waiting on the timer and would
    // otherwise be lost.
    if (m_saveSoon.isActive())
        savePlacements();
}

void WidgetHost::start()
{
    // The host may be destroyed while the drawing is being prepared. The call is therefore queued
    // on the application object, and the pointer is checked there, on the GUI thread, just before
    // use.
    QPointer<WidgetHost> self(this);
    m_extension.prepare([self] {
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                if (self)
                    self->show();
            },
            Qt::QueuedConnection);
    });
}

void WidgetHost::show()
{
    if (!m_windows.empty())
        return;
    const bool masked = !m_hints.showsTranslucency();
    // A card with no place of its own yet never covers another of ours.
    std::vector<QRect> taken = m_options.occupied;
    std::vector<std::unique_ptr<WidgetWindow>> made;
    // A first pass makes all the windows and collects the remembered places, so that a card placed
    // anew in the second pass also avoids cards that come later in the list.
    for (const WidgetPlacement &placement : m_options.placements) {
        made.push_back(std::make_unique<WidgetWindow>(
            m_extension, placement.family, masked, dateNow, &m_hints));
        if (placement.position && onSomeScreen(QRect(*placement.position, made.back()->size())))
            taken.emplace_back(*placement.position, made.back()->size());
    }
    for (std::size_t i = 0; i < m_options.placements.size(); ++i) {
        WidgetPlacement &placement = m_options.placements[i];
        std::unique_ptr<WidgetWindow> window = std::move(made[i]);
        std::optional<QPoint> position = placement.position;
        if (!position || !onSomeScreen(QRect(*position, window->size()))) {
            position =
                WidgetPlacements::firstPlace(window->size(), primaryWorkArea(), taken, kMargin);
            taken.emplace_back(*position, window->size());
        }
        window->move(*position);
        // Forces the native window into being; before that windowHandle() is null and the panel
        // hints could not be set ahead of the first show.
        window->winId();
        if (QWindow *handle = window->windowHandle())
            m_hints.makeDesktopPanel(*handle);
        connect(window.get(), &WidgetWindow::moved, this, [this, i](QPoint moved) {
            // The index ties window and placement together, so the placements must keep their
            // order while the windows live. Reports of the place already stored cause no write.
            if (m_options.placements[i].position == moved)
                return;
            m_options.placements[i].position = moved;
            // Each move restarts the wait, so a drag is saved once it rests, not at every step.
            m_saveSoon.start();
        });
        m_windows.push_back(std::move(window));
    }
    // Comes before the windows are shown, so they already have a timeline when they first appear.
    reload();
    for (const std::unique_ptr<WidgetWindow> &window : m_windows)
        window->show();
    Q_EMIT shown();
}

void WidgetHost::reload()
{
    if (m_options.preview) {
        m_extension.getSnapshot(WidgetContext{true}, [this](const TimerEntry &entry) {
            for (const std::unique_ptr<WidgetWindow> &window : m_windows)
                window->setTimeline(TimerTimeline{{entry}});
        });
        return;
    }
    // The callback holds a plain pointer to the host, which relies on the widget answering before
    // getTimeline() returns.
    m_extension.getTimeline(WidgetContext{false}, [this](const TimerTimeline &timeline) {
        for (const std::unique_ptr<WidgetWindow> &window : m_windows)
            window->setTimeline(timeline);
    });
}

void WidgetHost::savePlacements()
{
    m_saveSoon.stop();
    // A gallery's windows are not the user's widgets.
    if (m_options.preview || !m_options.placementsFile)
        return;
    WidgetPlacements::save(*m_options.placementsFile, m_options.placements);
}

} // namespace ombrel
