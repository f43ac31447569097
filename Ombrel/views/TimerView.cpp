/*
 * Builds the timer card, in a wide and a compact form, and keeps it in step with the model. The
 * constructor creates the widgets and their connections; refresh() then sets all texts, visibility
 * and progress from the model's present values and can be repeated at will. Clicks only call the
 * model, whose changed signal leads back to refresh(). While hidden the card ignores that signal,
 * and showEvent makes up for it. The card's middle holds either the guided breath or the normal
 * title, time and controls, and its background waits until the mountain is ready.
 */
#include "views/TimerView.h"

#include "BrandTheme.h"
#include "BreathGuide.h"
#include "LanguagePick.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "platform/MotionPreference.h"
#include "scenes/AscentView.h"
#include "scenes/BrandedButton.h"
#include "scenes/BreathCue.h"
#include "scenes/OliveBreeze.h"
#include "scenes/QuietLandscape.h"
#include "views/BlockingLine.h"
#include "views/MountainWarmUp.h"
#include "views/ProfileSelectionView.h"
#include "views/TaskLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

// QProgressBar counts in integers, so the fraction from TimerCard::progress is scaled to this many
// steps.
constexpr int kProgressSteps = 1000;
constexpr double kRemainingShrink = 0.65;
// In the compact form the backgrounds cover only a strip of this height at the card's top.
constexpr int kCompactAscentHeight = 104;

QFont remainingFont(bool compact)
{
    QFont font = ViewKit::figureFont(compact ? 52 : 80);
    // The spacing is part of the font, so fittedFont measures the text with it. Being absolute, it
    // stays at -2 pixels when the font shrinks.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -2);
    return font;
}

// The largest size from the font's own down to `shrink` of it at which `text` fits `width`.
QFont fittedFont(const QFont &base, const QString &text, int width, double shrink)
{
    // The base must have its size set in pixels. A font set in points reports -1 here, the loop
    // does not run, and the font comes back unchanged.
    const int largest = base.pixelSize();
    // With a shrink of 0.65, 80 pixels may go down to 52, and 52 down to 34 (33.8 rounded up).
    const int smallest = std::max(1, static_cast<int>(std::ceil(largest * shrink)));
    QFont font = base;
    for (int size = largest; size >= smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return font;
    }
    // Not even the smallest size fits; the font is returned at that size and the caller has to
    // shorten the text.
    return font;
}

QPushButton *borderless(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ViewKit::bodyFont(QFont::Medium));
    return button;
}

} // namespace

TimerCardFrame::TimerCardFrame(bool compact, QWidget *parent)
    : QWidget(parent)
    , m_compact(compact)
{
    if (!compact)
        setMinimumHeight(250);
}

// Backgrounds stay outside the layout, so they neither take room nor affect the card's size. The
// frame becomes their parent and thus owns them, mouse events pass through to what lies beneath,
// and lower() puts them behind the buttons and labels. They are placed at once because no resize
// need follow.
void TimerCardFrame::addBackground(QWidget *background)
{
    background->setParent(this);
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
    background->lower();
    m_backgrounds.push_back(background);
    placeBackgrounds();
}

void TimerCardFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBackgrounds();
}

void TimerCardFrame::placeBackgrounds()
{
    // All backgrounds share one rectangle; refresh() shows one of them at most.
    const QRect frame = m_compact ? QRect(0, 0, width(), kCompactAscentHeight) : rect();
    for (QWidget *background : m_backgrounds)
        background->setGeometry(frame);
}

// The landscape, the durations and the row of dots are created for the wide form only, so code
// that uses them later has to check the pointer first. The ascent gets its parent from
// addBackground, not here.
TimerView::TimerView(AppModel &model, bool compact, const ViewServices &services, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_compact(compact)
    , m_services(services)
    , m_taskLine(new TaskLine(model, compact, this))
    , m_card(new TimerCardFrame(compact, this))
    , m_ascent(new AscentView(*services.uptime, services.motion))
    , m_breathGroup(new QWidget(m_card))
    , m_startNow(new BrandedButton(localized(u"Empezar ya"_s, u"Start now"_s), m_breathGroup))
    , m_cancel(borderless(localized(u"Cancelar"_s, u"Cancel"_s), m_breathGroup))
    , m_normalGroup(new QWidget(m_card))
    , m_kind(ViewKit::plainLabel(BrandTheme::serif(compact ? 21 : 29), m_normalGroup))
    , m_state(ViewKit::plainLabel(ViewKit::captionFont(), m_normalGroup))
    , m_remaining(ViewKit::plainLabel(remainingFont(compact), m_normalGroup))
    , m_first(new BrandedButton(QString(), m_normalGroup))
    , m_second(borderless(QString(), m_normalGroup))
    , m_blocking(new BlockingLine(model, compact, services.icons, this))
    , m_profiles(new ProfileSelectionView(model, compact, this))
    , m_runningGroup(new QWidget(this))
    , m_runningProfile(ViewKit::plainLabel(ViewKit::subheadlineFont(), m_runningGroup))
    , m_elapsed(ViewKit::plainLabel(ViewKit::subheadlineFont(), m_runningGroup))
    , m_progress(new QProgressBar(m_runningGroup))
{
    setObjectName(compact ? u"compactTimerCard"_s : u"timerCard"_s);
    m_ascent->setObjectName(u"ascent"_s);
    m_breathGroup->setObjectName(u"guidedStart"_s);
    m_runningGroup->setObjectName(u"runningSession"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(compact ? 12 : 20);
    layout->addWidget(m_taskLine);
    layout->addWidget(m_card);
    layout->addWidget(m_blocking);
    layout->addWidget(m_profiles);
    layout->addWidget(m_runningGroup);

    // The card proper.
    m_ascent->setCompact(compact);
    m_card->addBackground(m_ascent);
    if (!compact) {
        m_landscape = new QuietLandscape;
        m_landscape->setObjectName(u"breakLandscape"_s);
        m_card->addBackground(m_landscape);
        m_landscape->hide();
        // The clip behind the break card stays still when the desktop asks for less motion.
        if (platform::MotionPreference *motion = services.motion) {
            m_landscape->setReduceMotion(motion->reduceMotion());
            // With the landscape as the context object, the connection ends when the landscape is
            // destroyed, so the lambda cannot reach it afterwards.
            connect(motion, &platform::MotionPreference::changed, m_landscape, [this, motion] {
                m_landscape->setReduceMotion(motion->reduceMotion());
            });
        }
    }
    auto *cardLayout = new QVBoxLayout(m_card);
    const int padding = compact ? 0 : 24;
    cardLayout->setContentsMargins(padding, padding, padding, padding);
    cardLayout->setSpacing(0);
    cardLayout->addWidget(m_breathGroup);
    cardLayout->addWidget(m_normalGroup);
    // Takes up spare height, such as that of the wide card's minimum of 250, so the content stays
    // at the top.
    cardLayout->addStretch(1);

    // The guided start.
    auto *breathLayout = new QVBoxLayout(m_breathGroup);
    breathLayout->setContentsMargins(0, 0, 0, 0);
    breathLayout->setSpacing(compact ? 10 : 16);
    auto *breathButtons = new QHBoxLayout;
    breathButtons->setSpacing(16);
    breathButtons->addWidget(m_startNow);
    breathButtons->addWidget(m_cancel);
    breathButtons->addStretch(1);
    // The buttons are the only entry for now; refresh() inserts the breath cue above them when the
    // first breath begins.
    breathLayout->addLayout(breathButtons);
    m_startNow->setObjectName(u"startNow"_s);
    m_cancel->setObjectName(u"cancelBreath"_s);
    connect(m_startNow, &QPushButton::clicked, this, [this] { m_model.startFocus(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.cancelBreath(); });
    m_breathGroup->hide();

    // The title row, the remaining time and the controls.
    auto *normalLayout = new QVBoxLayout(m_normalGroup);
    normalLayout->setContentsMargins(0, 0, 0, 0);
    normalLayout->setSpacing(compact ? 10 : 16);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(m_kind, 0, Qt::AlignBaseline);
    titleRow->addWidget(m_state, 0, Qt::AlignBaseline);
    titleRow->addStretch(1);
    normalLayout->addLayout(titleRow);
    m_kind->setObjectName(u"kindTitle"_s);
    m_state->setObjectName(u"stateWord"_s);
    ViewKit::setForeground(m_state, OmbrelTheme::muted());
    m_remaining->setObjectName(u"remaining"_s);
    // A fixed width keeps the layout still as the digits change and gives refreshRemaining a known
    // width to fit the text into.
    m_remaining->setFixedWidth(compact ? 136 : 218);
    normalLayout->addWidget(m_remaining);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(16);
    controls->addWidget(m_first);
    controls->addWidget(m_second);
    controls->addStretch(1);
    normalLayout->addLayout(controls);
    m_first->setObjectName(u"primaryControl"_s);
    m_second->setObjectName(u"secondaryControl"_s);
    // The action is looked up at the click, so one connection serves all phases: the button
    // pauses, resumes or starts according to the controls last set by refresh().
    connect(m_first, &QPushButton::clicked, this, [this] { run(m_controls.first.action); });
    connect(m_second, &QPushButton::clicked, this, [this] {
        if (m_controls.second)
            run(m_controls.second->action);
    });
    if (!compact) {
        m_durations = ViewKit::plainLabel(ViewKit::subheadlineFont(), m_normalGroup);
        m_durations->setObjectName(u"durations"_s);
        ViewKit::setForeground(m_durations, OmbrelTheme::muted());
        normalLayout->addWidget(m_durations);
    }

    // The running line and the progress.
    auto *runningLayout = new QVBoxLayout(m_runningGroup);
    runningLayout->setContentsMargins(0, 0, 0, 0);
    runningLayout->setSpacing(compact ? 12 : 20);
    auto *runningLine = new QHBoxLayout;
    runningLine->addWidget(m_runningProfile, 0, Qt::AlignVCenter);
    runningLine->addStretch(1);
    runningLine->addWidget(m_elapsed, 0, Qt::AlignVCenter);
    runningLayout->addLayout(runningLine);
    m_runningProfile->setObjectName(u"runningProfile"_s);
    m_elapsed->setObjectName(u"elapsed"_s);
    ViewKit::setForeground(m_runningProfile, OmbrelTheme::muted());
    ViewKit::setForeground(m_elapsed, OmbrelTheme::muted());
    m_progress->setObjectName(u"sessionProgress"_s);
    m_progress->setRange(0, kProgressSteps);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->setAccessibleName(u"Session progress"_s);
    runningLayout->addWidget(m_progress);
    // Hidden until refresh() finds a session running or paused.
    m_runningGroup->hide();

    // The set of four.
    if (!compact) {
        m_dotsRow = new QWidget(this);
        auto *dotsLayout = new QHBoxLayout(m_dotsRow);
        dotsLayout->setContentsMargins(0, 0, 0, 0);
        dotsLayout->setSpacing(9);
        m_dots = new SessionDots(m_dotsRow);
        m_sessionsText = ViewKit::plainLabel(ViewKit::captionFont(), m_dotsRow);
        m_longBreak = ViewKit::plainLabel(ViewKit::captionFont(), m_dotsRow);
        m_sessionsText->setObjectName(u"sessionsInSet"_s);
        m_longBreak->setObjectName(u"longBreak"_s);
        ViewKit::setForeground(m_sessionsText, OmbrelTheme::muted());
        ViewKit::setForeground(m_longBreak, OmbrelTheme::muted());
        dotsLayout->addWidget(m_dots, 0, Qt::AlignVCenter);
        dotsLayout->addWidget(m_sessionsText, 0, Qt::AlignVCenter);
        dotsLayout->addStretch(1);
        dotsLayout->addWidget(m_longBreak, 0, Qt::AlignVCenter);
        layout->addWidget(m_dotsRow);
    }

    // A card off screen (the closed tray panel, the hidden dashboard) catches up when shown.
    connect(&m_model, &AppModel::changed, this, [this] {
        // Saves the work for a card nobody sees; showEvent refreshes it before it is seen again.
        if (isVisible())
            refresh();
    });
    m_ascent->hide();
    // The flag lets refresh() show the ascent, and the call applies it at once instead of waiting
    // for the model's next change.
    MountainWarmUp::whenReady(this, [this] {
        m_mountainReady = true;
        refresh();
    });
    // Fills in all that does not depend on the mountain, so the card is complete even while the
    // ascent is still missing.
    refresh();
}

// Changes the model alone. Labels and visibility follow through refresh(), so they cannot get
// ahead of the engine's real phase.
void TimerView::run(TimerCard::Action action)
{
    switch (action) {
    case TimerCard::Action::startNextSession:
        m_model.startNextSession();
        break;
    case TimerCard::Action::startFocus:
        m_model.startFocus();
        break;
    case TimerCard::Action::pause:
        m_model.pause();
        break;
    case TimerCard::Action::resume:
        m_model.resume();
        break;
    case TimerCard::Action::endSession:
        m_model.endSession();
        break;
    }
}

void TimerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void TimerView::refreshRemaining(const QString &text)
{
    // Skips the fitting, which may measure the text at many sizes, while the time shown is
    // unchanged. A shortened text differs from the full one, so that case is worked out again each
    // time.
    if (m_remaining->text() == text)
        return;
    // Fitting starts from the full size each time, so the figure grows back once the text gets
    // shorter. The font has to be set before the text is shortened, because the label's metrics
    // come from it.
    m_remaining->setFont(
        fittedFont(remainingFont(m_compact), text, m_remaining->width(), kRemainingShrink));
    m_remaining->setText(
        m_remaining->fontMetrics().elidedText(text, Qt::ElideRight, m_remaining->width()));
}

// Safe to call at any time after construction, since every part is set from the model instead of
// being changed step by step. The texts are mostly compared first, so a call that finds nothing
// new causes little work.
void TimerView::refresh()
{
    const PomodoroEngine &engine = m_model.timer();
    const Preferences &preferences = m_model.preferences();

    // TaskLine::refresh() decides on its own visibility, so the line is hidden here only when
    // tasks are switched off.
    if (preferences.taskEnabled)
        m_taskLine->refresh();
    else
        ViewKit::setShown(m_taskLine, false);

    // The card proper: the breath first, else the title row, the time and the controls.
    const std::optional<Date> breath = m_model.breath();
    if (breath) {
        // The cue is created at the first breath and kept for later ones, so a card that never
        // guides a breath does not build it.
        if (!m_breath) {
            BreathCue::Options options;
            options.guide = &BreathGuide::session();
            options.height = m_compact ? 88 : 132;
            options.font = BrandTheme::serif(m_compact ? 21 : 29);
            options.alignment = Qt::AlignLeft;
            m_breath = new BreathCue(*m_services.clock,
                                     m_services.motion,
                                     m_services.announcer,
                                     *breath,
                                     options,
                                     m_breathGroup);
            m_breath->setObjectName(u"breathCue"_s);
            // The cast holds because the constructor gives this group a QVBoxLayout. Index 0 puts
            // the cue above the buttons.
            static_cast<QVBoxLayout *>(m_breathGroup->layout())->insertWidget(0, m_breath);
        } else if (m_breath->start() != *breath) {
            // Only a different start time restarts the cue; refreshes during the same breath leave
            // it running undisturbed.
            m_breath->setStart(*breath);
        }
    }
    // The two groups share one place in the card, so they are always switched as opposites.
    ViewKit::setShown(m_breathGroup, breath.has_value());
    ViewKit::setShown(m_normalGroup, !breath.has_value());

    const QString kind = m_model.menuBarTitle();
    const double remaining = m_model.remainingSeconds();
    // During a breath the normal group is hidden and its texts are left alone; the first refresh
    // afterwards brings them up to date.
    if (!breath) {
        ViewKit::setTextIfChanged(m_kind, kind);
        ViewKit::setTextIfChanged(m_state, TimerCard::stateWord(engine.phase()));
        refreshRemaining(m_model.remainingText());
        const QString spoken = TimerCard::remainingAccessibleText(kind, remaining);
        if (m_remaining->accessibleName() != spoken)
            m_remaining->setAccessibleName(spoken);
        const TimerCard::Controls controls = TimerCard::controls(engine);
        // The buttons are touched only when their content changes, not at each tick of the clock.
        // The check for an empty text makes sure that the first pass fills them.
        if (controls != m_controls || m_first->text().isEmpty()) {
            m_controls = controls;
            m_first->setText((controls.first.playSymbol ? u"\u25B6  "_s : QString()) +
                             controls.first.title);
            // The name leaves out the triangle, so a screen reader speaks the title alone.
            m_first->setAccessibleName(controls.first.title);
            if (controls.second)
                m_second->setText(controls.second->title);
            // Without a second control the button keeps its old text but is hidden, and its click
            // handler finds no action to run.
            ViewKit::setShown(m_second, controls.second.has_value());
        }
    }

    // Used twice, for the durations line and the long break text, so both describe the same timer.
    const TimerConfiguration configuration = TimerCard::configuration(engine, preferences);
    if (m_durations)
        ViewKit::setTextIfChanged(m_durations, TimerCard::durationsLine(configuration));

    const TimerCard::Background background = TimerCard::background(engine, m_compact);
    // Until the mountain is made the card draws nothing behind it.
    ViewKit::setShown(m_ascent, background == TimerCard::Background::ascent && m_mountainReady);
    // The compact card has no landscape; there a break in progress has no background at all.
    if (m_landscape)
        ViewKit::setShown(m_landscape, background == TimerCard::Background::landscape);
    // The ascent gets the timer even before it may be shown, so it appears with the present state.
    if (background == TimerCard::Background::ascent)
        m_ascent->setTimer(engine);

    m_blocking->refresh();

    const bool ready = engine.phase() == TimerPhase::ready;
    // The profile chooser and the running group replace each other: profiles can be picked only
    // between sessions, and only the visible one of the two is updated.
    if (ready)
        m_profiles->refresh();
    ViewKit::setShown(m_profiles, ready);
    ViewKit::setShown(m_runningGroup, !ready);
    if (!ready) {
        ViewKit::setTextIfChanged(m_runningProfile, TimerCard::profileName(engine));
        ViewKit::setTextIfChanged(m_elapsed, TimerCard::elapsedText(engine, m_model.uptime()));
        // Progress lies between 0 and 1, so the value stays within the bar's range: 0.75 becomes
        // 750.
        m_progress->setValue(
            static_cast<int>(std::lround(TimerCard::progress(engine, remaining) * kProgressSteps)));
    }

    // The dots, the sessions text and the long break text are created together, so this one check
    // covers all three.
    if (m_dots) {
        const int inSet = TimerCard::sessionsInSet(engine);
        m_dots->setFilled(inSet);
        ViewKit::setTextIfChanged(m_sessionsText, TimerCard::sessionsText(inSet));
        ViewKit::setTextIfChanged(m_longBreak, TimerCard::longBreakText(configuration));
    }
}

} // namespace ombrel
