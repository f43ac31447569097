/*
 * Runs jobs later through Qt timers. A job whose context is destroyed first never runs, since both
 * methods tie the timer to the context.
 */
#include "platform/linux/SchedulerQt.h"

#include <QTimer>

#include <chrono>
#include <cmath>
#include <utility>

namespace ombrel::platform {

namespace {

std::chrono::milliseconds toMilliseconds(double seconds)
{
    // The negated test also catches NaN, so a negative or undefined delay becomes 0 ms; 0.0166 s
    // gives 16.6 and rounds to 17 ms.
    if (!(seconds > 0))
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

} // namespace

void SchedulerQt::after(double seconds, QObject *context, std::function<void()> job)
{
    QTimer::singleShot(toMilliseconds(seconds), Qt::PreciseTimer, context, std::move(job));
}

void SchedulerQt::every(double seconds, QObject *context, std::function<void()> job)
{
    // The timer is the context's child, so it stops and goes with it.
    auto *timer = new QTimer(context);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(toMilliseconds(seconds));
    QObject::connect(timer, &QTimer::timeout, context, std::move(job));
    timer->start();
}

} // namespace ombrel::platform
