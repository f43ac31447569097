/*
 * Keeps the two timer commands as shared actions, so that the menus showing them agree. A press
 * goes to the model, and the model's timerChanged signal comes back to refresh(), which updates
 * the pause action; the press does not touch the action itself.
 */
#include "app/TimerCommands.h"

#include "app/ShellState.h"
#include "model/AppModel.h"

#include <QAction>

namespace ombrel {

TimerCommands::TimerCommands(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    m_startFocus = new QAction(QStringLiteral("Start Focus"), this);
    m_startFocus->setObjectName(QStringLiteral("startFocusCommand"));
    m_startFocus->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    m_startFocus->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_startFocus, &QAction::triggered, this, [this] {
        m_model.startSession(SessionKind::focus);
    });

    // Made without a title; the refresh() at the end of the constructor gives it one before a menu
    // can show it.
    m_pauseResume = new QAction(this);
    m_pauseResume->setObjectName(QStringLiteral("pauseResumeCommand"));
    m_pauseResume->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    m_pauseResume->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_pauseResume, &QAction::triggered, this, [this] {
        // The phase at the press decides, not the title last drawn.
        if (pauseCommand(m_model.timer().phase()).resumes)
            m_model.resume();
        else
            m_model.pause();
    });

    connect(&m_model, &AppModel::timerChanged, this, &TimerCommands::refresh);
    refresh();
}

void TimerCommands::refresh()
{
    const PauseCommand command = pauseCommand(m_model.timer().phase());
    if (m_pauseResume->text() != command.title)
        m_pauseResume->setText(command.title);
    // A disabled action does not trigger, so in the ready phase neither the menu nor the shortcut
    // reaches pause().
    m_pauseResume->setEnabled(command.enabled);
}

} // namespace ombrel
