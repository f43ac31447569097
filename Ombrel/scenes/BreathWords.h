#pragma once

#include "BreathGuide.h"

#include <QVariantAnimation>
#include <QWidget>

namespace ombrel {

namespace platform {
class Announcer;
}

// The word of a breath phase, changed with a short exchange (the old word sinks and fades, the
// new one rises into place; under reduce motion only a fade) and announced for screen readers
// when shown and at every change of phase, even when the word stays the same. Its accessible
// name is the word it shows.
class BreathWords : public QWidget
{
    Q_OBJECT
public:
    // `announcer` may be null (nothing is spoken).
    explicit BreathWords(platform::Announcer *announcer, QWidget *parent = nullptr);

    // "Get comfortable", "Breathe in", "Breathe out" (also for done), or their Spanish pairs.
    [[nodiscard]] static QString text(BreathGuide::Phase phase);

    void setPhase(BreathGuide::Phase phase);
    [[nodiscard]] BreathGuide::Phase phase() const { return m_phase; }
    void setReduceMotion(bool reduce) { m_reduceMotion = reduce; }
    void setAlignment(Qt::Alignment alignment);
    // The exchange's progress, 0 to 1 (1 when no change is under way).
    [[nodiscard]] double exchange() const;

    // What is drawn at progress `t` of an exchange: one word only, never two over each other.
    // In the first half the old word sinks and fades out, in the second the new one rises into
    // place and fades in; `offset` is in pixels downwards (0 under reduce motion).
    struct Frame
    {
        bool previous = false; // the old word, else the new one
        double opacity = 1;
        double offset = 0;
        friend bool operator==(const Frame &, const Frame &) = default;
    };
    [[nodiscard]] static Frame frame(double t, bool reduceMotion);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] QString word() const { return text(m_phase); }
    void announce();

    platform::Announcer *m_announcer;
    BreathGuide::Phase m_phase = BreathGuide::Phase::settle;
    QString m_previous;
    bool m_reduceMotion = false;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    QVariantAnimation m_change;
};

} // namespace ombrel
