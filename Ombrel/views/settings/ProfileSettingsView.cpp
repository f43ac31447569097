/*
 * Draws and runs the list of saved focus profiles: a custom-painted button per profile marks the
 * one chosen for the next session, and an inline editor and a delete dialog act on single
 * profiles. Changes go through the model; its preferencesChanged signal comes back to refresh,
 * which rebuilds the rows if the profiles differ from the last copy shown and then sets each mark
 * from the stored selection. Editing, duplicating and creating all fill one draft, and showDraft
 * makes the editor match it. Deleting holds its profile separately until the dialog finishes.
 */
#include "views/settings/ProfileSettingsView.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/Symbols.h"
#include "views/settings/FocusProfileEditor.h"
#include "views/settings/ProfileListState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

// Pixel measures used by both the size hint and the painting; the two must agree or the text would
// be cut where the hint promised room.
constexpr int kMarkSize = 18;
constexpr int kMarkToText = 10;
constexpr int kNameToSummary = 4;

// One source for the name's font, so the width measured in sizeHint is the width drawn in
// paintEvent.
QFont nameFont()
{
    return ViewKit::bodyFont(QFont::Medium);
}

} // namespace

// ---- ProfileUseButton

ProfileUseButton::ProfileUseButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Checkable only so that isChecked can carry the selection: nextCheckState is overridden to do
    // nothing, so a click emits clicked without moving the mark, and setProfile alone changes it.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Takes copies of the texts, so the button does not depend on the profile object afterwards. The
// accessible texts are set along with the visible ones to keep them in step.
void ProfileUseButton::setProfile(const FocusProfile &profile, bool selected)
{
    m_name = QString::fromStdString(profile.name);
    m_summary = ProfileList::summary(profile.timer);
    setChecked(selected);
    setAccessibleName(ProfileList::useLabel(m_name));
    setAccessibleDescription(m_summary);
    setToolTip(ViewKit::plainToolTip(m_name));
    // The size hint is computed from both texts, so the layout has to ask for it again when they
    // change; update alone would only repaint.
    updateGeometry();
    update();
}

// Mark, gap and the wider of the two texts, plus 2 pixels on either side: texts of 100 and 80
// pixels give 18 + 10 + 100 + 4 = 132 wide. The height is that of the two text lines with their
// gap, or of the mark if that is taller.
QSize ProfileUseButton::sizeHint() const
{
    const QFontMetrics name(nameFont());
    const QFontMetrics summary(ViewKit::captionFont());
    const int text = std::max(name.horizontalAdvance(m_name), summary.horizontalAdvance(m_summary));
    return {kMarkSize + kMarkToText + text + 4,
            std::max(kMarkSize, name.height() + kNameToSummary + summary.height()) + 4};
}

// Leaves 60 pixels for text (88 in all), so a long name cannot force the page wider; paintEvent
// elides what does not fit. The height is not reduced, as both lines are still drawn.
QSize ProfileUseButton::minimumSizeHint() const
{
    return {kMarkSize + kMarkToText + 60, sizeHint().height()};
}

void ProfileUseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus())
        ViewKit::paintFocusRing(painter, QRectF(rect()), 5, this);
    // Set after the focus ring, so only the mark and the texts fade when the button is disabled.
    const qreal dim = isEnabled() ? 1.0 : 0.5;
    painter.setOpacity(dim);
    const QColor markColor =
        isChecked() ? OmbrelTheme::accent().resolve(this) : OmbrelTheme::muted().resolve(this);
    const QIcon mark =
        symbolIcon(isChecked() ? Symbol::checkmarkCircle : Symbol::circle, markColor, kMarkSize);
    mark.paint(&painter, QRect(2, (height() - kMarkSize) / 2, kMarkSize, kMarkSize));

    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics summaryMetrics(ViewKit::captionFont());
    const int textLeft = 2 + kMarkSize + kMarkToText;
    // Text starts at 2 + 18 + 10 = 30 and stops 2 pixels short of the right edge: a width of 200
    // leaves 168. A width under 32 would give a negative number, hence the floor at zero.
    const int textWidth = std::max(0, width() - textLeft - 2);
    const int block = nameMetrics.height() + kNameToSummary + summaryMetrics.height();
    // Centres name and summary as one block, as the mark is centred on its own, so the two stay
    // aligned at whatever height the layout gives.
    const int top = (height() - block) / 2;
    painter.setFont(nameFont());
    painter.setPen(OmbrelTheme::ink().resolve(this));
    painter.drawText(QRect(textLeft, top, textWidth, nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     nameMetrics.elidedText(m_name, Qt::ElideRight, textWidth));
    painter.setFont(ViewKit::captionFont());
    painter.setPen(OmbrelTheme::muted().resolve(this));
    painter.drawText(QRect(textLeft,
                           top + nameMetrics.height() + kNameToSummary,
                           textWidth,
                           summaryMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     summaryMetrics.elidedText(m_summary, Qt::ElideRight, textWidth));
}

// ---- ProfileSettingsView

ProfileSettingsView::ProfileSettingsView(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_layout(new QVBoxLayout(this))
    , m_empty(ViewKit::plainLabel(ViewKit::bodyFont(), this))
    , m_rowsBox(new QWidget(this))
    , m_rowsLayout(new QVBoxLayout(m_rowsBox))
    , m_create(new QPushButton(u"Create profile"_s, this))
    , m_caption(ViewKit::plainLabel(ViewKit::captionFont(), this))
{
    setObjectName(u"profileSettings"_s);
    m_empty->setObjectName(u"profilesEmpty"_s);
    m_empty->setText(u"Save a rhythm for work, study, or reading."_s);
    ViewKit::setForeground(m_empty, OmbrelTheme::muted());
    m_create->setObjectName(u"createProfile"_s);
    m_caption->setObjectName(u"profilesCaption"_s);
    m_rowsBox->setObjectName(u"profileRows"_s);
    m_caption->setWordWrap(true);
    m_caption->setText(u"Choose a profile for the next session. Current and past sessions keep "
                       u"their original settings."_s);
    ViewKit::setForeground(m_caption, OmbrelTheme::muted());

    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    auto *createRow = new QHBoxLayout;
    createRow->addWidget(m_create);
    createRow->addStretch(1);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_empty);
    m_layout->addWidget(m_rowsBox);
    m_layout->addLayout(createRow);
    // The editor goes here, before the caption.
    m_layout->addWidget(m_caption);
    // Takes the spare height, so the contents stay at the top instead of spreading out.
    m_layout->addStretch(1);

    connect(m_create, &QPushButton::clicked, this, &ProfileSettingsView::create);
    connect(&m_model, &AppModel::preferencesChanged, this, &ProfileSettingsView::refresh);
    // The signal reports later changes only; this first call fills the list from what the model
    // already holds.
    refresh();
}

ProfileSettingsView::~ProfileSettingsView() = default;

// Runs on each preferences change and after a choice. Rows are rebuilt only when the profiles
// themselves differ, so a change of selection or of an unrelated preference keeps the widgets and
// their keyboard focus.
void ProfileSettingsView::refresh()
{
    const Preferences &preferences = m_model.preferences();
    ViewKit::setShown(m_empty, preferences.profiles.empty());
    if (preferences.profiles != m_shownProfiles)
        rebuildRows();
    // Done even without a rebuild, because the selection can change while the list stays equal.
    // Rows are matched by identifier, not by position, and a row with no match is left as it is.
    for (const Row &row : m_rows) {
        const auto profile = std::find_if(preferences.profiles.begin(),
                                          preferences.profiles.end(),
                                          [&](const FocusProfile &p) { return p.id == row.id; });
        if (profile != preferences.profiles.end())
            row.use->setProfile(*profile, preferences.selectedProfileID == profile->id);
    }
}

// Replaces every row. hide takes an old row out of view at once, while deleteLater puts off its
// destruction until the event loop runs, so a button whose signal is still being delivered is not
// destroyed under it.
void ProfileSettingsView::rebuildRows()
{
    for (const Row &row : m_rows) {
        row.widget->hide();
        row.widget->deleteLater();
    }
    m_rows.clear();
    // The copy refresh compares against next time; without it each refresh would rebuild the list.
    m_shownProfiles = m_model.preferences().profiles;
    for (const FocusProfile &profile : m_shownProfiles) {
        const QString name = QString::fromStdString(profile.name);
        Row row;
        row.id = profile.id;
        row.widget = new QWidget(m_rowsBox);
        row.widget->setObjectName(u"profileRow:"_s + QString::fromStdString(profile.id.toString()));
        row.use = new ProfileUseButton(row.widget);
        row.use->setObjectName(u"profileUse"_s);
        row.edit = new QPushButton(u"Edit"_s, row.widget);
        row.edit->setObjectName(u"profileEdit"_s);
        row.edit->setAccessibleName(u"Edit "_s + name);
        row.more = new QToolButton(row.widget);
        row.more->setObjectName(u"profileMore"_s);
        // The colour callback captures this plain pointer by value, since row is a local that ends
        // with each pass of the loop.
        QToolButton *more = row.more;
        ViewKit::whenColorsChange(more, [more] {
            more->setIcon(symbolIcon(Symbol::ellipsis, OmbrelTheme::muted().resolve(more), 16));
        });
        row.more->setAutoRaise(true);
        row.more->setPopupMode(QToolButton::InstantPopup);
        // The symbol is the whole label: no arrow beside it.
        row.more->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
        row.more->setAccessibleName(u"More actions for "_s + name);
        row.more->setToolTip(ViewKit::plainToolTip(u"More actions for "_s + name));
        auto *menu = new QMenu(row.more);
        menu->setObjectName(u"profileMenu"_s);
        QAction *duplicateAction = menu->addAction(u"Duplicate"_s);
        duplicateAction->setObjectName(u"profileDuplicate"_s);
        QAction *deleteAction = menu->addAction(u"Delete…"_s);
        deleteAction->setObjectName(u"profileDelete"_s);
        row.more->setMenu(menu);

        auto *layout = new QHBoxLayout(row.widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row.use, 1);
        layout->addWidget(row.edit, 0, Qt::AlignVCenter);
        layout->addWidget(row.more, 0, Qt::AlignVCenter);
        m_rowsLayout->addWidget(row.widget);

        // The handlers capture copies because the loop variable refers into m_shownProfiles, which
        // the next rebuild overwrites. The copies do not go stale: a changed profile makes the
        // lists unequal, and refresh then builds new rows with new handlers.
        const Uuid id = profile.id;
        const FocusProfile stored = profile;
        connect(row.use, &QAbstractButton::clicked, this, [this, id] { use(id); });
        connect(row.edit, &QPushButton::clicked, this, [this, stored] { edit(stored); });
        connect(duplicateAction, &QAction::triggered, this, [this, stored] { duplicate(stored); });
        connect(deleteAction, &QAction::triggered, this, [this, stored] { requestDelete(stored); });
        m_rows.push_back(row);
    }
    ViewKit::setShown(m_rowsBox, !m_rows.empty());
}

void ProfileSettingsView::use(const Uuid &id)
{
    (void)m_model.updatePreferences([&](Preferences &p) { p.selectedProfileID = id; });
    // A refused choice leaves the mark where the stored selection is.
    refresh();
}

// Pressing Edit again for the profile already open changes nothing on screen, since showDraft sees
// the same identifier and keeps the typed text.
void ProfileSettingsView::edit(const FocusProfile &profile)
{
    m_draft = profile;
    showDraft();
}

// The copy exists only as a draft until the editor saves it, so cancelling leaves the stored list
// untouched.
void ProfileSettingsView::duplicate(const FocusProfile &profile)
{
    m_draft = ProfileList::duplicated(profile);
    showDraft();
}

void ProfileSettingsView::create()
{
    m_draft = ProfileList::created(m_model.preferences());
    showDraft();
}

// The draft is dropped only once the model has accepted the profile. After a refusal the editor
// stays open with the user's input, ready for another try.
void ProfileSettingsView::save(const FocusProfile &profile)
{
    if (m_model.saveProfile(profile)) {
        m_draft.reset();
        showDraft();
    }
}

void ProfileSettingsView::cancelEdit()
{
    m_draft.reset();
    showDraft();
}

// Brings the editor in line with m_draft. No draft removes the editor, a draft with another
// identifier replaces it, and the same identifier keeps it. Callers must therefore set or reset
// m_draft first.
void ProfileSettingsView::showDraft()
{
    // The editor is kept while the draft keeps its identifier, with what the user typed.
    if (m_editor && m_draft && m_editor->profile().id == m_draft->id)
        return;
    // Saving and cancelling arrive here from the editor's own callbacks, so it is hidden now and
    // destroyed later rather than deleted while its code is still running.
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    if (!m_draft)
        return;
    m_editor = new FocusProfileEditor(
        *m_draft,
        [this](const FocusProfile &edited) { save(edited); },
        [this] { cancelEdit(); },
        this);
    // Looks the caption's place up instead of fixing a number: with the empty text, rows and
    // create row at 0 to 2, the caption is at 3, so the editor takes 3 and the caption moves to 4.
    m_layout->insertWidget(m_layout->indexOf(m_caption), m_editor);
    m_editor->nameField()->setFocus();
}

// Keeps a copy of the profile, as its row may be rebuilt while the dialog is open. A request made
// during that time reuses the dialog, and confirming then applies to the latest profile.
void ProfileSettingsView::requestDelete(const FocusProfile &profile)
{
    m_deleting = profile;
    if (m_dialog) {
        m_dialog->setText(ProfileList::deleteTitle(m_deleting));
        return;
    }
    m_dialog = new QMessageBox(this);
    m_dialog->setObjectName(u"deleteProfileDialog"_s);
    m_dialog->setIcon(QMessageBox::Warning);
    m_dialog->setTextFormat(Qt::PlainText);
    m_dialog->setWindowTitle(ProfileList::deleteTitle(m_deleting));
    m_dialog->setText(ProfileList::deleteTitle(m_deleting));
    m_dialog->setInformativeText(u"Past and current sessions keep their saved profile. The "
                                 u"custom timer will be used if this profile was selected."_s);
    QPushButton *confirm = m_dialog->addButton(u"Delete profile"_s, QMessageBox::DestructiveRole);
    confirm->setObjectName(u"deleteProfileConfirm"_s);
    QPushButton *cancel = m_dialog->addButton(u"Cancel"_s, QMessageBox::RejectRole);
    cancel->setObjectName(u"deleteProfileCancel"_s);
    // Both Enter on the default button and Escape lead to Cancel, so deleting takes a deliberate
    // choice.
    m_dialog->setDefaultButton(cancel);
    m_dialog->setEscapeButton(cancel);
    m_dialog->setWindowModality(Qt::WindowModal);
    ViewKit::setPagePalette(m_dialog);
    // Clears m_dialog before acting, so a request that follows builds a new dialog instead of
    // reusing a finished one. Any ending other than a click on the confirm button counts as a
    // dismissal.
    connect(m_dialog, &QMessageBox::finished, this, [this, confirm] {
        QMessageBox *dialog = m_dialog;
        m_dialog = nullptr;
        const bool confirmed = dialog && dialog->clickedButton() == confirm;
        if (dialog)
            dialog->deleteLater();
        if (confirmed)
            confirmDelete();
        else
            dismissDelete();
    });
    // Returns at once without a nested event loop; the answer comes later through the finished
    // handler above.
    m_dialog->open();
    Q_EMIT deleteDialogOpened();
}

void ProfileSettingsView::confirmDelete()
{
    // The identifier is read from m_deleting, so the reset has to come after the call. It happens
    // whether or not the model deleted the profile, which ends the request either way.
    if (m_deleting)
        (void)m_model.deleteProfile(m_deleting->id);
    m_deleting.reset();
}

void ProfileSettingsView::dismissDelete()
{
    m_deleting.reset();
}

} // namespace ombrel
