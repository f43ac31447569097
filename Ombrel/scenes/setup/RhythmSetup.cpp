/*
 * Shows a step-by-step setup in one fixed window: a painted column on the left, a replaceable page
 * on the right, and a breathing scene that opens over both. The flow object decides which step is
 * current and what a button press leads to; the window then rebuilds the page, retargets its
 * tweens and refreshes the controls from the flow. Tweens do not repaint by themselves, so the
 * code that sets one moving also starts the frame timer, which stops once they are at rest. A
 * breath runs through startBreath(), openBreath() and finishBreath(), in that order.
 */
#include "scenes/setup/RhythmSetup.h"

#include "BrandTheme.h"
#include "LanguagePick.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "kit/ViewKit.h"
#include "platform/MotionPreference.h"
#include "platform/Scheduler.h"
#include "platform/WallClock.h"
#include "scenes/BreathScene.h"
#include "scenes/MoonDust.h"
#include "scenes/SetupMoon.h"
#include "scenes/setup/SetupControls.h"
#include "scenes/setup/SetupLandscape.h"
#include "scenes/setup/SetupTexts.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ombrel {

namespace {

// Times in seconds. Where motion is reduced, opening and closing the breath take kReducedDuration,
// while the step, aid and moon changes happen at once.
constexpr double kStepDuration = 0.35;
constexpr double kAidDuration = 0.8;
constexpr double kMoonDuration = 1.1;
constexpr double kOpenDuration = 2.2;
constexpr double kCloseDuration = 2.0;
constexpr double kReducedDuration = 0.6;
constexpr double kFadeOutDuration = 0.7;
constexpr double kFadeInDuration = 0.8;
constexpr double kFadeInDelay = 1.4;
constexpr int kColumnSpacing = 28;
constexpr QSizeF kMarkSize{36, 19};

// The half sun of 23 rays rising from the bottom edge of a w × h box.
void paintRays(QPainter &painter, const QRectF &box, const QColor &color)
{
    QPainterPath rays;
    const double w = box.width();
    const double h = box.height();
    for (int i = 0; i <= 22; ++i) {
        // Half a turn in 22 equal parts: i = 0 points right, i = 11 straight up, i = 22 left. In
        // the 36 × 19 mark the rays start from (18, 18), so they stay between x = 1 and 35 and
        // reach up to y = 1.
        const double a = i * std::numbers::pi / 22;
        rays.moveTo(box.left() + w / 2 + 5 * std::cos(a), box.top() + h - 1 - 5 * std::sin(a));
        rays.lineTo(box.left() + w / 2 + 17 * std::cos(a), box.top() + h - 1 - 17 * std::sin(a));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 0.9));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rays);
    painter.restore();
}

QFont brandFont()
{
    return BrandTheme::serif(22);
}

} // namespace

// The left column: brand, landscape and step dots, drawn in one pass from the setup's state.
class SetupColumn : public QWidget
{
public:
    explicit SetupColumn(RhythmSetup &setup)
        : QWidget(&setup)
        , m_setup(setup)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedWidth(RhythmSetup::kColumnWidth);
    }

    // The vertical layout of the column: brand row, landscape, dots, centred as one block.
    struct Layout
    {
        QRectF brand;
        QRectF landscape;
        QRectF dots;
    };
    // Painting and landscapeRect() both measure from here, so the breath scene is given exactly
    // the place where the column draws its landscape. With a brand row of 30 the block is 30 + 28
    // + landscape + 28 + 5 high.
    [[nodiscard]] Layout layout() const
    {
        const QFontMetricsF metrics(brandFont());
        const double brandHeight = std::max(kMarkSize.height(), metrics.height());
        const double dotsHeight = 5;
        const double block = brandHeight + kColumnSpacing + RhythmSetup::kLandscapeHeight +
                             kColumnSpacing + dotsHeight;
        const double top = (height() - block) / 2;
        Layout l;
        l.brand = QRectF(0, top, width(), brandHeight);
        l.landscape =
            QRectF(0, l.brand.bottom() + kColumnSpacing, width(), RhythmSetup::kLandscapeHeight);
        l.dots = QRectF(0, l.landscape.bottom() + kColumnSpacing, width(), dotsHeight);
        return l;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = drawingScheme(this);
        painter.fillRect(rect(), OmbrelTheme::surface().resolve(scheme));
        const Layout l = layout();

        // Brand row: the rays mark and the name, 8 apart, centred.
        const QFontMetricsF metrics(brandFont());
        const QString name = QStringLiteral("Tarvel Focus");
        const double rowWidth = kMarkSize.width() + 8 + metrics.horizontalAdvance(name);
        const double left = (width() - rowWidth) / 2;
        paintRays(painter,
                  QRectF(QPointF(left, l.brand.center().y() - kMarkSize.height() / 2), kMarkSize),
                  OmbrelTheme::accent().resolve(scheme));
        painter.setFont(brandFont());
        painter.setPen(OmbrelTheme::ink().resolve(scheme));
        painter.drawText(QRectF(left + kMarkSize.width() + 8,
                                l.brand.top(),
                                metrics.horizontalAdvance(name) + 2,
                                l.brand.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         name);

        // The landscape with the moon.
        const RhythmSetupFlow &flow = m_setup.flow();
        painter.save();
        // Covers the landscape and the moon together; the restore() below brings full opacity back
        // for the dots. startBreath() sets it to 0 unless motion is reduced, as the scene then
        // draws the landscape instead.
        painter.setOpacity(m_setup.m_landscapeOpacity.value());
        SetupLandscapeFrame frame;
        frame.progress = m_setup.m_progress.value();
        frame.destination = flow.landscapeProgress();
        frame.marks = {m_setup.m_flag.value(),
                       m_setup.m_cairns.value(),
                       m_setup.m_prints.value(),
                       frame.progress};
        frame.mist = m_setup.m_mist.value();
        paintSetupLandscape(painter, l.landscape, frame, scheme);
        const double moon = m_setup.m_moon.value();
        if (moon > 0.001) {
            const QRectF disc = SetupMoon::frame(l.landscape);
            MoonDust(moon, moon, 0).paint(painter, SetupMoon::canvas(disc), scheme);
        }
        painter.restore();

        // One dot per step offered: the current one wide, the ones still ahead in the line colour.
        const std::vector<SetupStep> &route = flow.route();
        double dotsWidth = 0;
        for (SetupStep step : route)
            dotsWidth += (step == flow.step() ? 21 : 5) + 7;
        // The loop adds a gap after each dot, and the last one is taken off again: seven steps
        // give 28 + 6 × 12 − 7 = 93. An empty route added no gap, so nothing is subtracted.
        dotsWidth -= route.empty() ? 0 : 7;
        double x = (width() - dotsWidth) / 2;
        painter.setPen(Qt::NoPen);
        for (SetupStep step : route) {
            const double w = step == flow.step() ? 21 : 5;
            const bool ahead = rawValue(step) > rawValue(flow.step());
            painter.setBrush((ahead ? OmbrelTheme::line() : OmbrelTheme::accent()).resolve(scheme));
            painter.drawRoundedRect(QRectF(x, l.dots.top(), w, 5), 2.5, 2.5);
            x += w + 7;
        }
    }

private:
    RhythmSetup &m_setup;
};

// A veil of the page's colour laid over part of the setup: the setup fades its content by
// raising the veil's strength instead of making the content translucent, which would keep a
// stale picture of widgets that change underneath.
class SetupVeil : public QWidget
{
public:
    // Keeps a reference to the tween and reads it at each tick and paint, so the tween must live
    // as long as the veil is in use. The veil starts hidden; follow() decides when it appears.
    SetupVeil(const Tween &opacity, QWidget *parent)
        : QWidget(parent)
        , m_opacity(opacity)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // Shows the veil over `area` while the content is not fully there.
    void follow(const QRect &area)
    {
        const bool needed = m_opacity.value() < 1;
        if (needed) {
            if (geometry() != area)
                setGeometry(area);
            if (isHidden()) {
                show();
                raise();
            }
            update();
        } else if (!isHidden()) {
            hide();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor paper = OmbrelTheme::paper().resolve(this);
        // The veil is the complement of the content's opacity: content at 0.25 gets a veil of
        // alpha 0.75. The clamp keeps an easing result slightly outside 0 to 1 from giving
        // setAlphaF() a value out of range.
        paper.setAlphaF(float(std::clamp(1 - m_opacity.value(), 0.0, 1.0)));
        painter.fillRect(rect(), paper);
    }

private:
    const Tween &m_opacity;
};

// Builds in a fixed order. The tweens first jump to their resting values from the flow, so the
// first picture does not animate; buildFrame() then makes the lasting widgets, which rebuildPage()
// needs to put the first page in. A language set in the ports takes precedence over
// prefersSpanish().
RhythmSetup::RhythmSetup(RhythmSetupInputs inputs,
                         Ports ports,
                         AppsPicker appsPicker,
                         QWidget *parent)
    : QWidget(parent)
    , m_flow(std::move(inputs))
    , m_ports(ports)
    , m_appsPicker(std::move(appsPicker))
    , m_spanish(ports.spanish.value_or(prefersSpanish()))
{
    setObjectName(QStringLiteral("rhythmSetup"));
    setFixedSize(kSize);
    setWindowTitle(QStringLiteral("Tarvel Focus"));
    setAutoFillBackground(true);
    const FocusRhythm &draft = m_flow.draft();
    m_progress.jumpTo(m_flow.landscapeProgress());
    const TrailMarks marks = TrailMarks::forAids(draft.aids, 0);
    m_flag.jumpTo(marks.flag);
    m_cairns.jumpTo(marks.cairns);
    m_prints.jumpTo(marks.prints);
    m_mist.jumpTo(m_flow.landscapeMisty() ? 1 : 0);
    m_moon.jumpTo(m_flow.moonShown() ? 1 : 0);

    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, &RhythmSetup::tickFrames);
    ViewKit::setPagePalette(this);

    buildFrame();
    rebuildPage(false);
    // The painted controls and the landscape take their colours as they draw.
    ViewKit::whenColorsChange(this, [this] {
        for (QWidget *child : findChildren<QWidget *>())
            child->update();
        update();
    });
}

RhythmSetup::~RhythmSetup() = default;

bool RhythmSetup::reduceMotion() const
{
    return m_ports.motion && m_ports.motion->reduceMotion();
}

// Picks the reduced length when the motion port asks for it; without a port motion is normal. A
// result of 0 makes refreshLandscape() jump, so motionDuration(0.35, 0) means either 0.35 s or no
// animation.
double RhythmSetup::motionDuration(double normal, double reduced) const
{
    return reduceMotion() ? reduced : normal;
}

void RhythmSetup::buildFrame()
{
    m_contentWidget = new QWidget(this);
    m_contentWidget->setGeometry(rect());
    auto *row = new QHBoxLayout(m_contentWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_column = new SetupColumn(*this);
    m_column->setParent(m_contentWidget);
    row->addWidget(m_column);

    auto *right = new QWidget(m_contentWidget);
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(20);
    row->addWidget(right, 1);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_back = new SetupBackButton(SetupTexts::back(m_spanish), right);
    m_back->setObjectName(QStringLiteral("setupBackButton"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { move(-1); });
    m_counter = ViewKit::plainLabel(ViewKit::bodyFont(), right);
    m_counter->setObjectName(QStringLiteral("setupStepCounter"));
    m_skip =
        new SetupTextButton(SetupTexts::skip(m_flow.inputs().reviewing, m_spanish), false, right);
    m_skip->setObjectName(QStringLiteral("setupSkipButton"));
    connect(m_skip, &QAbstractButton::clicked, this, &RhythmSetup::skip);
    top->addWidget(m_back);
    top->addWidget(m_counter);
    top->addStretch(1);
    top->addWidget(m_skip);
    column->addLayout(top);

    m_scroll = new QScrollArea(right);
    m_scroll->setObjectName(QStringLiteral("setupPageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    auto *bottom = new QVBoxLayout;
    bottom->setSpacing(10);
    m_failure = ViewKit::plainLabel(ViewKit::bodyFont(), right);
    m_failure->setObjectName(QStringLiteral("setupFailure"));
    m_failure->setText(SetupTexts::saveFailed(m_spanish));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->hide();
    m_primary = new SetupCapsuleButton(right);
    m_primary->setObjectName(QStringLiteral("setupPrimaryButton"));
    connect(m_primary, &QAbstractButton::clicked, this, &RhythmSetup::primaryAction);
    m_secondary = new SetupTextButton(SetupTexts::withoutBreath(m_spanish), true, right);
    m_secondary->setObjectName(QStringLiteral("setupWithoutBreathButton"));
    m_secondary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_secondary, &QAbstractButton::clicked, this, [this] { move(1); });
    bottom->addWidget(m_failure);
    bottom->addWidget(m_primary);
    bottom->addWidget(m_secondary);
    column->addLayout(bottom);

    // The page veil shares its parent with m_scroll, so the scroll area's geometry fits it
    // unchanged, and it leaves the buttons and the counter uncovered. The content veil hangs on
    // the window itself to cover the column as well.
    m_pageVeil = new SetupVeil(m_pageOpacity, right);
    m_contentVeil = new SetupVeil(m_content, this);
}

QLabel *RhythmSetup::addNote(QVBoxLayout *layout, const QString &text)
{
    QLabel *note = ViewKit::plainLabel(ViewKit::bodyFont(), m_page);
    note->setText(text);
    note->setWordWrap(true);
    ViewKit::setForeground(note, OmbrelTheme::muted());
    layout->addWidget(note);
    return note;
}

// Replaces the page with one built for the flow's current step. The order matters: focus is looked
// up while the old page is still in place, and the controls are refreshed before focus is checked
// again, because that refresh can hide the second button.
void RhythmSetup::rebuildPage(bool animated)
{
    QWidget *before = focusWidget();
    const bool hadFocus =
        before && (before == m_secondary || (m_page && m_page->isAncestorOf(before)));
    // The note belonged to the page being replaced; cleared here, refreshControls() cannot reach
    // into a page about to be deleted.
    m_customNote = nullptr;
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("setupPage"));
    auto *layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(4, 4, 10, 4);
    layout->setSpacing(15);
    m_heading = ViewKit::plainLabel(BrandTheme::serif(26), m_page);
    m_heading->setObjectName(QStringLiteral("setupHeading"));
    m_heading->setWordWrap(true);
    m_heading->setText(SetupTexts::title(m_flow.step(), m_spanish));
    m_heading->setAccessibleName(m_heading->text());
    ViewKit::setForeground(m_heading, OmbrelTheme::ink());
    layout->addWidget(m_heading);
    switch (m_flow.step()) {
    case SetupStep::welcome:
        buildWelcome(layout);
        break;
    case SetupStep::aids:
        buildAids(layout);
        break;
    case SetupStep::apps:
        buildApps(layout);
        break;
    case SetupStep::session:
        buildSession(layout);
        break;
    case SetupStep::day:
        buildDay(layout);
        break;
    case SetupStep::privacy:
        buildPrivacy(layout);
        break;
    case SetupStep::review:
        buildReview(layout);
        break;
    }
    layout->addStretch(1);
    // setWidget() would delete the old page at once. Taking it out and deleting it later matters
    // when a control on that page started this call and its handler is still running. The first
    // build has no page to take.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(m_page);
    if (old)
        old->deleteLater();
    if (animated && !reduceMotion()) {
        // animateTo() starts from the current value, so the jump to 0 has to come first. The veil
        // is put up right away, since the new page would otherwise show at full strength until the
        // first tick.
        m_pageOpacity.jumpTo(0);
        m_pageOpacity.animateTo(1, kStepDuration, Tween::easeInOut());
        m_pageVeil->follow(m_scroll->geometry());
        m_frames.start();
    }
    refreshControls();
    // The focused control may have gone with the old page or been hidden: the keyboard goes on
    // from the primary button.
    QWidget *focused = focusWidget();
    if (hadFocus || !focused || focused->isHidden())
        m_primary->setFocus(Qt::OtherFocusReason);
}

// Sets the controls around the page, and the page's custom note if it has one, from the flow; it
// can be called whether or not the step changed. The failure line follows m_flow.failed(), so it
// goes at the first call after the flow has cleared that.
void RhythmSetup::refreshControls()
{
    const SetupStep step = m_flow.step();
    m_back->setEnabled(step != SetupStep::welcome);
    ViewKit::setTextIfChanged(m_counter, QString::fromStdString(m_flow.counterText()));
    ViewKit::setForeground(m_counter, OmbrelTheme::muted());
    ViewKit::setTextIfChanged(m_primary, SetupTexts::primary(step, m_spanish));
    m_primary->setLeadingSymbol(step == SetupStep::welcome);
    m_primary->setAccessibleName(m_primary->text());
    m_secondary->setVisible(step == SetupStep::welcome);
    m_failure->setVisible(m_flow.failed());
    ViewKit::setForeground(m_failure, OmbrelTheme::amber());
    if (m_customNote)
        m_customNote->setVisible(m_flow.showsCustomTimerNote());
    m_column->update();
}

// `duration` governs the progress and the mist only. The marks and the moon have their own
// lengths, so refreshLandscape(0) can still set them moving when motion is not reduced.
void RhythmSetup::refreshLandscape(double duration)
{
    const auto to = [&](Tween &tween, double target, double seconds) {
        // A tween already heading for this target is left alone: starting it again would begin the
        // easing anew from where it stands and delay its arrival. If only the target of m_cairns
        // differs, only the cairns move.
        if (tween.target() == target)
            return;
        if (seconds > 0)
            tween.animateTo(target, seconds, Tween::easeInOut());
        else
            tween.jumpTo(target);
    };
    to(m_progress, m_flow.landscapeProgress(), duration);
    const TrailMarks marks = TrailMarks::forAids(m_flow.draft().aids, 0);
    const double aidDuration = motionDuration(kAidDuration, 0);
    to(m_flag, marks.flag, aidDuration);
    to(m_cairns, marks.cairns, aidDuration);
    to(m_prints, marks.prints, aidDuration);
    to(m_mist, m_flow.landscapeMisty() ? 1 : 0, duration);
    to(m_moon, m_flow.moonShown() ? 1 : 0, motionDuration(kMoonDuration, 0));
    m_frames.start();
    m_column->update();
}

void RhythmSetup::move(int delta)
{
    if (!m_flow.move(delta)) {
        refreshControls();
        return;
    }
    rebuildPage(true);
    refreshLandscape(motionDuration(kStepDuration, 0));
    focusHeading();
}

void RhythmSetup::primaryAction()
{
    const SetupStep before = m_flow.step();
    switch (m_flow.primaryAction(m_ports.clock->now())) {
    case RhythmSetupFlow::Outcome::breathStarted:
        startBreath();
        return;
    case RhythmSetupFlow::Outcome::moved:
        // The step is compared as well, so that an outcome which leaves it unchanged does not
        // rebuild the page and lose its focus and scroll position.
        if (m_flow.step() != before) {
            rebuildPage(true);
            refreshLandscape(motionDuration(kStepDuration, 0));
            focusHeading();
        }
        return;
    case RhythmSetupFlow::Outcome::saved:
    case RhythmSetupFlow::Outcome::refused:
    case RhythmSetupFlow::Outcome::nothing:
        refreshControls();
        return;
    }
}

void RhythmSetup::skip()
{
    m_flow.skip();
    refreshControls();
}

void RhythmSetup::startBreath()
{
    // Called by the primary button after the flow has started the breath, or directly.
    if (!m_flow.breathing() && !m_flow.startBreath(m_ports.clock->now()))
        return;
    if (m_breathScene)
        return;
    refreshControls();
    m_breathProgress.jumpTo(0);
    const QRectF origin = landscapeRect();
    auto *scene = new BreathScene(
        m_ports,
        *m_flow.breath(),
        origin,
        [this](QPainter &painter, const QRectF &frame) {
            SetupLandscapeFrame state;
            // Stays 0 from the start of the breath until finishBreath() sets it moving, so the
            // marks, worked out from the same value, advance only while the scene closes.
            state.progress = m_breathProgress.value();
            state.destination = m_flow.breathProgress();
            state.marks = TrailMarks::forAids(m_flow.draft().aids, state.progress);
            state.mist = m_flow.breathMisty() ? 1 : 0;
            paintSetupLandscape(painter, frame, state, drawingScheme(this));
        },
        BreathGuide::welcome(),
        this);
    scene->setObjectName(QStringLiteral("setupBreathScene"));
    m_breathScene = scene;
    connect(scene, &BreathScene::opened, this, &RhythmSetup::openBreath);
    connect(scene, &BreathScene::finished, this, &RhythmSetup::finishBreath);
    // Clicks must not reach the page under the scene; the attribute covers the children too.
    // finishBreath() takes it off once the scene has closed.
    m_contentWidget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_contentWidget->setAccessibleDescription(QString());
    // The scene paints its own landscape, so the column's copy is hidden until the scene is gone.
    // With reduced motion it stays visible.
    if (!reduceMotion())
        m_landscapeOpacity.jumpTo(0);
    scene->setGeometry(rect());
    scene->show();
    scene->raise();
    scene->continueButton().setFocus(Qt::OtherFocusReason);
    m_column->update();
}

// Follows the scene's opened signal. The flow is asked first and may refuse, in which case nothing
// moves. The content is veiled within 0.7 s, early in the 2.2 s opening.
void RhythmSetup::openBreath()
{
    if (!m_flow.openBreath() || !m_breathScene)
        return;
    m_breathScene->setOpen(true, motionDuration(kOpenDuration, kReducedDuration));
    fadeContent(0, kFadeOutDuration, Tween::easeOut(), 0);
}

// Puts the new page in place while the content is still veiled, then closes the scene. Input and
// the column's landscape come back only in the scheduled callback, when the closing time is over.
void RhythmSetup::finishBreath()
{
    if (!m_flow.finishBreath())
        return;
    rebuildPage(false);
    refreshLandscape(0);
    const double duration = motionDuration(kCloseDuration, kReducedDuration);
    m_breathProgress.animateTo(m_flow.breathProgress(), duration, Tween::easeInOut());
    if (m_breathScene)
        m_breathScene->setOpen(false, duration);
    // The page stays veiled for 1.4 s and clears in 0.8 s, so it is complete at 2.2 s, 0.2 s after
    // the scene's closing time. With reduced motion it is 0.8 s against 0.6 s.
    fadeContent(1, kFadeInDuration, Tween::easeInOut(), motionDuration(kFadeInDelay, 0));
    // The scene is hidden in the same callback that brings back the column's landscape, so no
    // frame shows neither of them. focusHeading() does nothing while the flow is breathing and
    // therefore has to come after breathClosed().
    m_ports.scheduler->after(duration, this, [this] {
        m_flow.breathClosed();
        if (m_breathScene) {
            m_breathScene->hide();
            m_breathScene->deleteLater();
        }
        m_breathScene = nullptr;
        m_contentWidget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_landscapeOpacity.jumpTo(1);
        refreshLandscape(0);
        refreshControls();
        m_primary->setFocus(Qt::OtherFocusReason);
        focusHeading();
    });
}

void RhythmSetup::fadeContent(double to, double duration, const QEasingCurve &curve, double delay)
{
    m_content.animateTo(to, duration, curve, delay);
    m_frames.start();
}

void RhythmSetup::tickFrames()
{
    // Read before the updates below, so the tick that finds everything at rest still asks for a
    // last repaint with the final values before it stops the timer. m_landscapeOpacity is only
    // ever jumped and needs no ticks.
    const bool running = m_progress.isRunning() || m_flag.isRunning() || m_cairns.isRunning() ||
                         m_prints.isRunning() || m_mist.isRunning() || m_moon.isRunning() ||
                         m_content.isRunning() || m_pageOpacity.isRunning() ||
                         m_breathProgress.isRunning();
    m_pageVeil->follow(m_scroll->geometry());
    m_contentVeil->follow(rect());
    // The veil raises itself when it goes from hidden to shown and would then cover the scene.
    if (m_breathScene && m_contentVeil->isVisible())
        m_breathScene->raise();
    m_column->update();
    if (m_breathScene)
        m_breathScene->update();
    if (!running)
        m_frames.stop();
}

// Points assistive technology at the new heading and leaves the keyboard focus where it is.
// Nothing is sent during a breath or when accessibility is not active.
void RhythmSetup::focusHeading()
{
    if (!m_heading || m_flow.breathing())
        return;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(m_heading, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

QRectF RhythmSetup::landscapeRect() const
{
    const QRectF inColumn = m_column->layout().landscape;
    return inColumn.translated(m_column->mapTo(this, QPoint(0, 0)));
}

// Gets the keys that the focused child did not take. During a breath a plain Return is swallowed,
// so it cannot set off the step lying under the scene.
void RhythmSetup::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (!m_flow.breathing())
            primaryAction();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RhythmSetup::closeEvent(QCloseEvent *event)
{
    // Only a review may be dismissed from outside; the first run leaves through Later.
    event->ignore();
    // The close event stays ignored, so this only asks; the window remains until the receiver of
    // the signal acts.
    if (m_flow.inputs().reviewing && !m_flow.breathing())
        Q_EMIT dismissRequested();
}

void RhythmSetup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_contentWidget)
        m_contentWidget->setGeometry(rect());
    // The content is resized first because landscapeRect() reads the column's place in it.
    if (m_breathScene) {
        m_breathScene->setGeometry(rect());
        m_breathScene->setOrigin(landscapeRect());
    }
}

void RhythmSetup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!focusWidget())
        m_primary->setFocus(Qt::OtherFocusReason);
}

} // namespace ombrel
