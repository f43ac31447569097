#pragma once

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QPointF>

namespace ombrel {

// A value that moves from where it is to a target over a duration, after an optional delay,
// along a curve; read it at any moment. Times in seconds on the monotonic clock.
class Tween
{
public:
    explicit Tween(double value = 0)
        : m_from(value)
        , m_to(value)
    {
        m_clock.start();
    }

    // Starts moving from the current value towards `to`; a zero duration jumps there.
    void animateTo(double to, double duration, const QEasingCurve &curve, double delay = 0)
    {
        m_from = value();
        m_to = to;
        m_curve = curve;
        m_delay = delay;
        m_duration = duration;
        m_started = seconds();
    }
    void jumpTo(double to) { animateTo(to, 0, QEasingCurve()); }

    [[nodiscard]] double target() const { return m_to; }
    [[nodiscard]] double value() const
    {
        const double t = progress();
        return m_from + (m_to - m_from) * m_curve.valueForProgress(t);
    }
    [[nodiscard]] bool isRunning() const { return progress() < 1; }

    // The curves the scenes use: cubic Béziers (0.42, 0, 0.58, 1) and (0, 0, 0.58, 1).
    [[nodiscard]] static QEasingCurve easeInOut()
    {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }
    [[nodiscard]] static QEasingCurve easeOut()
    {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }

private:
    [[nodiscard]] double seconds() const { return double(m_clock.nsecsElapsed()) / 1e9; }
    [[nodiscard]] double progress() const
    {
        if (!(m_duration > 0))
            return seconds() - m_started >= m_delay ? 1.0 : 0.0;
        const double t = (seconds() - m_started - m_delay) / m_duration;
        return t < 0 ? 0.0 : (t > 1 ? 1.0 : t);
    }

    QElapsedTimer m_clock;
    double m_from;
    double m_to;
    QEasingCurve m_curve;
    double m_delay = 0;
    double m_duration = 0;
    double m_started = 0;
};

} // namespace ombrel
