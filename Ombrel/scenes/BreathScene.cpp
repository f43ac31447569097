/*
 * Runs a breath over a whole window: a landscape and a moon move between the caller's origin and
 * their places on the stage, with a word and a button on a child layer above them. Showing the
 * widget starts the word timer and the finishing wait, then emits opened, and the caller answers
 * with setOpen, which starts three tweens for stage, overlay and scene opacity. A frame timer
 * reads those tweens, applies the overlay's opacity and repaints. The button, Escape and the
 * scheduler all end in the same finished signal; the scene does not close itself.
 */
#include "BreathScene.h"

#include "BrandTheme.h"
#include "LanguagePick.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "platform/MotionPreference.h"
#include "platform/Scheduler.h"
#include "platform/WallClock.h"
#include "scenes/BreathWords.h"
#include "scenes/MoonDust.h"
#include "scenes/SetupMoon.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace ombrel {

namespace {

constexpr double kWordPeriod = 0.25;

// Moves linearly from `a` at 0 to `b` at 1, position and size separately; `o` is not clamped, so a
// curve that overshoots carries the rectangle past its target.
QRectF blend(const QRectF &a, const QRectF &b, double o)
{
    return QRectF(a.left() + (b.left() - a.left()) * o,
                  a.top() + (b.top() - a.top()) * o,
                  a.width() + (b.width() - a.width()) * o,
                  a.height() + (b.height() - a.height()) * o);
}

QRectF centredOn(QPointF centre, QSizeF size)
{
    return QRectF(
        centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

} // namespace

BreathScene::BreathScene(Ports ports,
                         Date start,
                         QRectF origin,
                         LandscapePainter landscape,
                         const BreathGuide &guide,
                         QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_start(start)
    , m_origin(origin)
    , m_landscape(std::move(landscape))
    , m_guide(guide)
    , m_layer(new QWidget(this))
    , m_layerOpacity(new QGraphicsOpacityEffect(m_layer))
    , m_words(new BreathWords(ports.announcer, m_layer))
    , m_continue(new QPushButton(localized(QStringLiteral("Continuar"), QStringLiteral("Continue")),
                                 m_layer))
{
    Q_ASSERT(m_ports.clock && m_ports.scheduler);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(BreathWords::text(BreathGuide::Phase::settle));
    // The word and the button share this layer so that a single opacity effect fades both.
    m_layer->setGraphicsEffect(m_layerOpacity);
    m_continue->setObjectName(QStringLiteral("breathContinueButton"));
    m_continue->setFlat(true);
    m_continue->setMinimumSize(120, 44);
    m_continue->setCursor(Qt::PointingHandCursor);
    connect(m_continue, &QPushButton::clicked, this, &BreathScene::finished);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The focus may be on the Continue button, a descendant, and Escape has to work from there
    // too.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &BreathScene::finished);

    m_frames.setTimerType(Qt::PreciseTimer);
    m_frames.setInterval(1000 / 30);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // The tween values are applied before updateFrames may stop the timer, so the tick that
        // finds the tweens ended still puts their last values on screen.
        applyOverlay();
        update();
        updateFrames();
    });
    m_wordTick.setTimerType(Qt::PreciseTimer);
    m_wordTick.setInterval(int(kWordPeriod * 1000));
    connect(&m_wordTick, &QTimer::timeout, this, &BreathScene::refreshWord);
    if (m_ports.motion)
        connect(m_ports.motion, &platform::MotionPreference::changed, this, [this] {
            // Only a closed scene under reduce motion is transparent. With motion it stays opaque
            // even when closed, because there the stage's movement does the opening.
            m_scene.jumpTo(reduceMotion() && !m_open ? 0.0 : 1.0);
            m_words->setReduceMotion(reduceMotion());
            applyOverlay();
            updateFrames();
            update();
        });
    connect(&AppearanceResolver::current(), &AppearanceResolver::changed, this, [this] {
        applyOverlay();
        update();
    });
    m_words->setReduceMotion(reduceMotion());
    m_scene.jumpTo(reduceMotion() ? 0.0 : 1.0);
    refreshWord();
    applyOverlay();
}

void BreathScene::setStart(Date start)
{
    m_start = start;
    refreshWord();
    // While hidden no wait is started; showEvent starts it.
    if (m_visible)
        scheduleFinish();
    update();
}

void BreathScene::setOrigin(const QRectF &origin)
{
    m_origin = origin;
    update();
}

void BreathScene::setOpen(bool open, double duration, const QEasingCurve &curve)
{
    m_open = open;
    // The stage is animated even under reduce motion, where stageOpen ignores its value, so it
    // already has the right target if the preference changes midway.
    m_stage.animateTo(open ? 1.0 : 0.0, duration, curve);
    // The overlay keeps its own times, 0.9 s to appear and 0.5 s to go, whatever `duration` the
    // caller passes; a duration of 0 does not make the word and button switch at once.
    if (open)
        m_overlay.animateTo(1.0, 0.9, Tween::easeInOut(), reduceMotion() ? 0.0 : 1.5);
    else
        m_overlay.animateTo(0.0, 0.5, Tween::easeOut());
    m_scene.animateTo(reduceMotion() && !open ? 0.0 : 1.0, duration, curve);
    applyOverlay();
    updateFrames();
    update();
}

double BreathScene::stageOpen() const
{
    return reduceMotion() ? 1.0 : m_stage.value();
}

BreathScene::StageGeometry
BreathScene::stageGeometry(QSizeF size, const QRectF &origin, double open)
{
    const double w = size.width();
    const double h = size.height();
    // For a 1200 × 800 scene and an origin 300 wide, the landscape's height is min(368, 624) = 368
    // and its width 1200, placed at (0, 406). The moon's side is min(272, 600) = 272, placed at
    // (464, 112), so its centre is at 0.31 of the height. The smaller of the two limits keeps both
    // in proportion in narrow windows.
    const double m = std::min(0.46 * h, 0.52 * w);
    const double lw = std::min(std::max(origin.width(), 1200.0), w);
    const QRectF landscapeTarget((w - lw) / 2, h - m - 26, lw, m);
    const double f = std::min(0.34 * h, 0.5 * w);
    const QRectF moonTarget((w - f) / 2, 0.31 * h - f / 2, f, f);
    return {blend(origin, landscapeTarget, open),
            blend(SetupMoon::frame(origin), moonTarget, open)};
}

void BreathScene::paintStage(QPainter &painter,
                             QSizeF size,
                             const QRectF &origin,
                             double open,
                             double fullness,
                             double time,
                             const LandscapePainter &landscape,
                             ColorScheme scheme)
{
    const StageGeometry g = stageGeometry(size, origin, open);
    // Calling an empty std::function throws, so the painter is tested first; an empty rectangle is
    // skipped as well.
    if (landscape && g.landscape.width() > 0 && g.landscape.height() > 0) {
        // Whatever clip, transform or pen the caller's function leaves behind is undone here
        // before the moon is painted.
        painter.save();
        landscape(painter, g.landscape);
        painter.restore();
    }
    MoonDust(fullness, open, time).paint(painter, SetupMoon::canvas(g.moon), scheme);
}

QFont BreathScene::wordFont(double width)
{
    return BrandTheme::serif(width > 1000 ? 44 : 26);
}

double BreathScene::elapsed() const
{
    return std::max(0.0, m_ports.clock->now() - m_start);
}

bool BreathScene::reduceMotion() const
{
    return m_ports.motion && m_ports.motion->reduceMotion();
}

void BreathScene::refreshWord()
{
    // The word takes the time since the start as it is, before the start too.
    const double since = m_ports.clock->now() - m_start;
    // Unlike elapsed(), this is not clamped: 0.1 s before the start, floor(-0.4) × 0.25 asks the
    // guide for its phase at -0.25 s.
    m_words->setPhase(m_guide.phase(std::floor(since / kWordPeriod) * kWordPeriod));
}

void BreathScene::scheduleFinish()
{
    // Dropping the old token drops its wait: a new breath never finishes an old one.
    delete m_finishToken.data();
    // The QPointer clears itself when the token is deleted, by hideEvent or by this function, so a
    // later delete acts on null and does nothing.
    m_finishToken = new QObject(this);
    // The wait counts from this call, not from m_start: hiding the scene drops it, and showing the
    // scene again waits the guide's full duration.
    m_ports.scheduler->after(
        m_guide.duration(), m_finishToken.data(), [this] { Q_EMIT finished(); });
}

void BreathScene::updateFrames()
{
    const bool tweening = m_stage.isRunning() || m_overlay.isRunning() || m_scene.isRunning();
    // With motion the moon breathes all the time the scene is visible, so frames keep coming;
    // under reduce motion they are needed only until the last tween ends.
    if (m_visible && (!reduceMotion() || tweening))
        m_frames.start();
    else
        m_frames.stop();
}

void BreathScene::applyOverlay()
{
    // The layer is a child widget and does not inherit the painter opacity set in paintEvent, so
    // the scene's opacity is multiplied in here: an overlay at 0.5 in a scene at 0.5 is drawn at
    // 0.25.
    m_layerOpacity->setOpacity(std::clamp(m_overlay.value() * m_scene.value(), 0.0, 1.0));
    QPalette palette = m_continue->palette();
    const QColor muted = OmbrelTheme::muted().resolve(this);
    palette.setColor(QPalette::ButtonText, muted);
    palette.setColor(QPalette::WindowText, muted);
    m_continue->setPalette(palette);
}

void BreathScene::layoutOverlay()
{
    const double w = width();
    const double h = height();
    m_layer->setGeometry(rect());
    // The font comes first because the size hint read next is measured with it.
    m_words->setFont(wordFont(w));
    const QSize words = m_words->sizeHint();
    m_words->setGeometry(
        centredOn(QPointF(0.5 * w, 0.575 * h), QSizeF(w, words.height())).toAlignedRect());
    const QSize button = m_continue->sizeHint().expandedTo(m_continue->minimumSize());
    // The button's centre is 34 above the bottom edge, so at its minimum height of 44 it leaves 12
    // below it.
    m_continue->setGeometry(centredOn(QPointF(0.5 * w, h - 34), QSizeF(button)).toAlignedRect());
}

void BreathScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(m_scene.value(), 0.0, 1.0));
    const bool reduce = reduceMotion();
    const double t = elapsed();
    paintStage(painter,
               size(),
               m_origin,
               stageOpen(),
               reduce ? 0.5 : m_guide.fullness(t),
               reduce ? 0.0 : t,
               m_landscape,
               drawingScheme(this));
}

void BreathScene::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutOverlay();
}

void BreathScene::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_visible = true;
    layoutOverlay();
    refreshWord();
    m_wordTick.start();
    scheduleFinish();
    updateFrames();
    // This is emitted last so that a handler calling setOpen straight away finds m_visible set and
    // can start the frame timer.
    Q_EMIT opened();
}

void BreathScene::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_visible = false;
    m_wordTick.stop();
    delete m_finishToken.data();
    updateFrames();
}

} // namespace ombrel
