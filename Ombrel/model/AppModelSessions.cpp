#include "model/AppModel.h"

#include "BreathGuide.h"
#include "Text.h"
#include "platform/Scheduler.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace ombrel {

namespace {

// The text without white space at its ends, cut to at most `length` user-perceived
// characters, never inside one.
QString taskLine(const QString &text, std::size_t length)
{
    const QString trimmed = QString::fromStdString(text::trimmed(text.toStdString()));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    std::size_t count = 0;
    qsizetype boundary = 0;
    while (count < length) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            return trimmed;
        boundary = next;
        ++count;
    }
    return trimmed.left(boundary);
}

} // namespace

void AppModel::startSession(SessionKind kind)
{
    if (m_timer.phase() != TimerPhase::ready)
        return;
    if (kind != SessionKind::focus) {
        assignBreath(std::nullopt);
    } else {
        if (m_preferences.guidedStart && !m_breath) {
            beginBreath();
            return;
        }
        // A second start during the breath starts at once; the pending wait then finds its
        // breath gone and does nothing.
        assignBreath(std::nullopt);
        if (m_preferences.taskEnabled) {
            const QString line = taskLine(m_task, kTaskLength);
            setTask(line);
            const std::string stored = line.toStdString();
            // A refused or failed save must not hold the session back.
            if (stored != m_preferences.task)
                (void)updatePreferences([&](Preferences &p) { p.task = stored; });
        }
    }
    m_timer.start(kind,
                  m_preferences.activeTimer(),
                  currentDate(),
                  uptime(),
                  m_preferences.selectedProfile());
    timerDidChange();
    checkpoint(false);
}

void AppModel::beginBreath()
{
    assignBreath(currentDate());
    const std::uint64_t token = ++m_breathToken;
    m_ports.scheduler->after(BreathGuide::session().duration(), this, [this, token] {
        // Another breath began since, or this one was cancelled.
        if (token != m_breathToken || !m_breath)
            return;
        startSession(SessionKind::focus);
        // The start may have done nothing (a session already runs); the breath is over anyway.
        if (token == m_breathToken)
            assignBreath(std::nullopt);
    });
}

void AppModel::cancelBreath()
{
    assignBreath(std::nullopt);
}

void AppModel::pause()
{
    const auto finished = m_timer.pause(currentDate(), uptime());
    timerDidChange();
    if (finished)
        finishSession(*finished);
    else
        checkpoint(false);
}

void AppModel::resume()
{
    // A session restored at the moment its plan was reached completes instead of running on;
    // dropping it would lose a finished session.
    const auto finished = m_timer.resume(currentDate(), uptime());
    timerDidChange();
    if (finished)
        finishSession(*finished);
    else
        checkpoint(false);
}

void AppModel::endSession()
{
    const auto ended = m_timer.end(currentDate(), uptime());
    if (!ended)
        return;
    timerDidChange();
    finishSession(*ended);
}

bool AppModel::saveProfile(const FocusProfile &profile)
{
    FocusProfile copy = profile;
    copy.name = text::trimmed(copy.name);
    if (!copy.isValid()) {
        assignErrorMessage(
            QStringLiteral("Use a profile name of 1–40 characters and valid timer durations."));
        return false;
    }
    return updatePreferences([&](Preferences &p) {
        auto it = std::find_if(p.profiles.begin(), p.profiles.end(), [&](const FocusProfile &f) {
            return f.id == copy.id;
        });
        if (it != p.profiles.end())
            *it = copy;
        else
            p.profiles.push_back(copy);
    });
}

bool AppModel::deleteProfile(const Uuid &id)
{
    return updatePreferences([&](Preferences &p) {
        std::erase_if(p.profiles, [&](const FocusProfile &f) { return f.id == id; });
        if (p.selectedProfileID == id)
            p.selectedProfileID.reset();
    });
}

} // namespace ombrel
