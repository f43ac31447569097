// The pages of the rhythm setup, one per step, each writing into the setup's draft.
#include "BrandTheme.h"
#include "OmbrelTheme.h"
#include "kit/ViewKit.h"
#include "scenes/BreathScene.h"
#include "scenes/setup/RhythmSetup.h"
#include "scenes/setup/SetupControls.h"
#include "scenes/setup/SetupTexts.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace ombrel {

namespace {

QLabel *headline(const QString &text, QWidget *parent)
{
    QLabel *label = ViewKit::plainLabel(ViewKit::bodyFont(QFont::DemiBold), parent);
    label->setText(text);
    label->setWordWrap(true);
    ViewKit::setForeground(label, OmbrelTheme::ink());
    return label;
}

// A headline label over a segmented picker of minutes.
QWidget *minutesPicker(const QString &label,
                       int selected,
                       const std::vector<int> &choices,
                       std::function<void(int)> changed,
                       QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    layout->addWidget(headline(label, box));
    std::vector<SetupSegments::Option> options;
    // The draft's own value is merged into the choices so that it always has a segment to
    // highlight: a rest of 7 shows 5, 7, 10, 15. Once another length is picked, the 7 is gone the
    // next time the page is built.
    for (int value : RhythmSetupFlow::minuteOptions(choices, selected))
        options.push_back({value, SetupTexts::minutesOption(value)});
    auto *segments = new SetupSegments(label, std::move(options), selected, box);
    // With the box as context, the callback is dropped together with the picker. Building the
    // picker does not call it, as picked is emitted only when the user changes the choice.
    QObject::connect(segments, &SetupSegments::picked, box, std::move(changed));
    layout->addWidget(segments);
    return box;
}

} // namespace

void RhythmSetup::buildWelcome(QVBoxLayout *layout)
{
    for (const QString &note : SetupTexts::welcomeNotes(m_spanish))
        addNote(layout, note);
}

void RhythmSetup::buildAids(QVBoxLayout *layout)
{
    addNote(layout, SetupTexts::aidsNote(m_spanish));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    const auto &aids = allFocusAids();
    for (std::size_t i = 0; i < aids.size(); ++i) {
        const FocusAid aid = aids[i];
        // The fourth argument marks the last row, which draws no rule below itself.
        auto *row = new SetupAidRow(aid,
                                    SetupTexts::aidTitle(aid, m_spanish),
                                    SetupTexts::aidSubtitle(aid, m_spanish),
                                    i + 1 == aids.size(),
                                    m_page);
        // The raw value is passed with its length, so the conversion does not rely on a
        // terminating null.
        row->setObjectName(
            QStringLiteral("setupAid_") +
            QString::fromUtf8(rawValue(aid).data(), qsizetype(rawValue(aid).size())));
        row->setChecked(m_flow.draft().aids.contains(aid));
        connect(row, &QAbstractButton::clicked, this, [this, row, aid] {
            m_flow.toggleAid(aid);
            // The row is checkable, so Qt has already flipped it when clicked arrives. Setting it
            // again from the draft keeps the draft as the one source of what is on; setChecked()
            // emits no clicked, so this does not loop.
            row->setChecked(m_flow.draft().aids.contains(aid));
            afterAidsChanged();
        });
        rows->addWidget(row);
    }
    layout->addLayout(rows);
}

// Call this after the draft has changed. The apps aid decides the mist of the landscape and the
// calm aid its moon, and on the aids step a change may also reshape the route behind the counter.
// The duration of 0 asks for the new look without a transition.
void RhythmSetup::afterAidsChanged()
{
    refreshControls();
    refreshLandscape(0);
}

void RhythmSetup::buildApps(QVBoxLayout *layout)
{
    addNote(layout, SetupTexts::appsNote(m_spanish));
    // The chooser is optional: without one, or when it returns null, the page is only its note and
    // the draft keeps the applications it started with.
    if (!m_appsPicker)
        return;
    // The chooser comes from outside and may keep the callback longer than the setup lives, so it
    // holds a QPointer, which turns null when the setup is destroyed, instead of a bare `this`.
    QWidget *picker = m_appsPicker(
        m_flow.draft().blocked,
        [guard = QPointer<RhythmSetup>(this)](std::vector<BlockedApp> blocked) {
            if (guard)
                guard->m_flow.setBlocked(std::move(blocked));
        },
        m_page);
    if (picker) {
        picker->setObjectName(QStringLiteral("setupAppsPicker"));
        layout->addWidget(picker, 1);
    }
}

void RhythmSetup::buildSession(QVBoxLayout *layout)
{
    addNote(layout, SetupTexts::sessionNote(m_spanish));
    const std::vector<int> sessions(FocusRhythm::sessions.begin(), FocusRhythm::sessions.end());
    QWidget *focus = minutesPicker(
        SetupTexts::focusLabel(m_spanish),
        m_flow.draft().minutes,
        sessions,
        [this](int minutes) {
            m_flow.setMinutes(minutes);
            // showsCustomTimerNote() depends on both lengths, so either picker can change its
            // answer and both refresh the controls.
            refreshControls();
        },
        m_page);
    focus->setObjectName(QStringLiteral("setupFocusMinutes"));
    layout->addWidget(focus);
    QWidget *rest = minutesPicker(
        SetupTexts::shortBreakLabel(m_spanish),
        m_flow.draft().rest,
        {5, 10, 15},
        [this](int minutes) {
            m_flow.setRest(minutes);
            refreshControls();
        },
        m_page);
    rest->setObjectName(QStringLiteral("setupRestMinutes"));
    layout->addWidget(rest);
    m_customNote = addNote(layout, SetupTexts::customTimerNote(m_spanish));
    m_customNote->setObjectName(QStringLiteral("setupCustomTimerNote"));
}

void RhythmSetup::buildDay(QVBoxLayout *layout)
{
    addNote(layout, SetupTexts::dayNote(m_spanish));
    const QString label = SetupTexts::dailyMinutesLabel(m_spanish);
    layout->addWidget(headline(label, m_page));
    std::vector<SetupSegments::Option> options;
    // Unlike the minutes pickers, this one offers the fixed choices only; a daily value outside
    // them leaves every segment unhighlighted until one is picked.
    for (int value : FocusRhythm::dailyChoices)
        options.push_back({value, SetupTexts::dailyChoice(value, m_spanish)});
    auto *segments = new SetupSegments(label, std::move(options), m_flow.draft().daily, m_page);
    segments->setObjectName(QStringLiteral("setupDailyMinutes"));
    connect(segments, &SetupSegments::picked, this, [this](int daily) { m_flow.setDaily(daily); });
    layout->addWidget(segments);
    addNote(layout, SetupTexts::dayFootnote(m_spanish));
}

void RhythmSetup::buildPrivacy(QVBoxLayout *layout)
{
    addNote(layout, SetupTexts::privacyNote(m_spanish));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    auto *off = new SetupChoiceRow(SetupTexts::dontTrack(m_spanish), m_page);
    off->setObjectName(QStringLiteral("setupDontTrack"));
    auto *on = new SetupChoiceRow(SetupTexts::trackApps(m_spanish), m_page);
    on->setObjectName(QStringLiteral("setupTrackApps"));
    // Both rows are set from the usage aid, which makes them act as a pair. They are separate
    // checkable buttons with no exclusive group, so a click on the row already on would turn it
    // off; sync() after each click puts it back.
    const auto sync = [this, off, on] {
        const bool usage = m_flow.draft().aids.contains(FocusAid::usage);
        off->setChecked(!usage);
        on->setChecked(usage);
    };
    sync();
    connect(off, &QAbstractButton::clicked, this, [this, sync] {
        // The draft must change before sync() and afterAidsChanged(), as both show what the draft
        // holds.
        m_flow.setAid(FocusAid::usage, false);
        sync();
        afterAidsChanged();
    });
    connect(on, &QAbstractButton::clicked, this, [this, sync] {
        m_flow.setAid(FocusAid::usage, true);
        sync();
        afterAidsChanged();
    });
    rows->addWidget(off);
    rows->addWidget(on);
    layout->addLayout(rows);
    addNote(layout, SetupTexts::privacyFootnote(m_flow.inputs().websiteDetails, m_spanish));
}

void RhythmSetup::buildReview(QVBoxLayout *layout)
{
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(8);
    // Set explicitly because the default alignment of form labels depends on the platform's style.
    // The growth policy in the next line lets the values fill the rest of the width, so their
    // right alignment lands on the form's edge.
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    int index = 0;
    // The values are a snapshot of the draft, with no link back to it; an edit made on an earlier
    // step shows only when this page is built again.
    for (const SetupTexts::ReviewRow &row : SetupTexts::reviewRows(m_flow.draft(), m_spanish)) {
        QLabel *label = ViewKit::plainLabel(ViewKit::bodyFont(), m_page);
        label->setText(row.label);
        ViewKit::setForeground(label, OmbrelTheme::ink());
        QLabel *value = ViewKit::plainLabel(ViewKit::bodyFont(QFont::Medium), m_page);
        value->setText(row.value);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setObjectName(QStringLiteral("setupReviewValue%1").arg(index++));
        ViewKit::setForeground(value, OmbrelTheme::ink());
        form->addRow(label, value);
    }
    layout->addLayout(form);
    layout->addWidget(ViewKit::divider(m_page));
    addNote(layout, SetupTexts::reviewNote(m_spanish));
}

} // namespace ombrel
