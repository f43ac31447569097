/*
 * Shows a breathing moon over a word, both derived from the clock and the start date instead of
 * from counted ticks, so a late or dropped tick leaves no lasting error. Two timers drive it: one
 * repaints the moon, the other moves the word from one quarter second to the next. Visibility and
 * the reduce-motion preference decide which of them run, and updateTimelines has to be called
 * after either changes.
 */
#include "BreathCue.h"

#include "SystemColorScheme.h"
#include "platform/MotionPreference.h"
#include "platform/WallClock.h"
#include "scenes/BreathWords.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ombrel {

namespace {
constexpr double kWordPeriod = 0.25;
constexpr int kSpacing = 6;
} // namespace

BreathCue::BreathCue(const platform::WallClock &clock,
                     platform::MotionPreference *motion,
                     platform::Announcer *announcer,
                     Date start,
                     Options options,
                     QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_motion(motion)
    , m_start(start)
    , m_options(std::move(options))
    , m_words(new BreathWords(announcer, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A caller may pass a null guide, and it is replaced here because refreshWord, called at the
    // end of this constructor, and paintEvent dereference it unchecked.
    if (!m_options.guide)
        m_options.guide = &BreathGuide::session();
    QFont font = QWidget::font();
    font.setPixelSize(17);
    m_words->setFont(m_options.font.value_or(font));
    m_words->setAlignment(m_options.alignment);

    m_frames.setTimerType(Qt::PreciseTimer);
    m_frames.setInterval(1000 / 30);
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_wordTick.setSingleShot(true);
    m_wordTick.setTimerType(Qt::PreciseTimer);
    // The timer is single-shot and each wait is computed anew from the clock, so lateness does not
    // add up over a long breath.
    connect(&m_wordTick, &QTimer::timeout, this, [this] {
        refreshWord();
        scheduleWordTick();
    });
    if (motion)
        connect(motion, &platform::MotionPreference::changed, this, [this] {
            // The repaint is needed as well as the timers: when the frames stop, it replaces the
            // last breathing moon with the still one.
            m_words->setReduceMotion(reduceMotion());
            updateTimelines();
            update();
        });
    connect(&AppearanceResolver::current(),
            &AppearanceResolver::changed,
            this,
            qOverload<>(&QWidget::update));
    m_words->setReduceMotion(reduceMotion());
    refreshWord();
}

void BreathCue::setStart(Date start)
{
    m_start = start;
    refreshWord();
    scheduleWordTick();
    update();
}

double BreathCue::elapsed() const
{
    return std::max(0.0, m_clock.now() - m_start);
}

MoonDust BreathCue::moonAt(const BreathGuide &guide, double elapsed, bool reduce)
{
    if (reduce)
        return MoonDust(0.5, 1, 0);
    return MoonDust(guide.fullness(elapsed), 1, elapsed);
}

QSize BreathCue::sizeHint() const
{
    const int side = int(std::ceil(m_options.height));
    const QSize words = m_words->sizeHint();
    return QSize(std::max(side, words.width()), side + kSpacing + words.height());
}

void BreathCue::refreshWord()
{
    // The word follows the dates of a quarter-second timeline that starts at the start.
    const double quantized = std::floor(elapsed() / kWordPeriod) * kWordPeriod;
    // With 3.6 s elapsed, floor(14.4) × 0.25 asks the guide for its phase at 3.5 s. Before the
    // start, elapsed() is 0, so the word is that of the first moment.
    m_words->setPhase(m_options.guide->phase(quantized));
}

QRectF BreathCue::moonRect() const
{
    const double side = m_options.height;
    // The moon follows the same alignment as the word: at width 200 and side 150 its left edge is
    // 25 centred, 0 left and 50 right.
    double left = (width() - side) / 2;
    if (m_options.alignment & Qt::AlignLeft)
        left = 0;
    else if (m_options.alignment & Qt::AlignRight)
        left = width() - side;
    return QRectF(left, 0, side, side);
}

void BreathCue::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    moonAt(*m_options.guide, elapsed(), reduceMotion())
        .paint(painter, moonRect(), drawingScheme(this));
}

void BreathCue::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // This must match sizeHint, which reserves the rounded-up moon side plus the spacing: a height
    // of 150 puts the word at 156. A widget too short for that gives the word zero height, not a
    // negative one.
    const int top = int(std::ceil(m_options.height)) + kSpacing;
    m_words->setGeometry(0, top, width(), std::max(0, height() - top));
}

void BreathCue::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_visible = true;
    // The word timer is stopped while hidden, so the word may be out of date and is brought up to
    // the clock before the timelines resume.
    refreshWord();
    updateTimelines();
}

void BreathCue::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_visible = false;
    updateTimelines();
}

bool BreathCue::reduceMotion() const
{
    return m_motion && m_motion->reduceMotion();
}

void BreathCue::updateTimelines()
{
    // Reduce motion stops only the moon's frames; the word still has to change with the phase, so
    // its timer depends on visibility alone.
    if (m_visible && !reduceMotion())
        m_frames.start();
    else
        m_frames.stop();
    if (m_visible)
        scheduleWordTick();
    else
        m_wordTick.stop();
}

void BreathCue::scheduleWordTick()
{
    if (!m_visible)
        return;
    // The next date of the timeline start + k × 0.25 s, so words change on its beat.
    const double since = m_clock.now() - m_start;
    // At 3.625 s the next beat is 15 × 0.25 = 3.75, a wait of 125 ms. Before the start the wait
    // lasts until the start itself, which is why the unclamped difference is used here and not
    // elapsed().
    const double next =
        since < 0 ? -since : (std::floor(since / kWordPeriod) + 1) * kWordPeriod - since;
    // Rounding up avoids asking for a tick just before the beat, when refreshWord would still
    // floor to the previous quarter.
    m_wordTick.start(std::max(1, int(std::ceil(next * 1000))));
}

} // namespace ombrel
