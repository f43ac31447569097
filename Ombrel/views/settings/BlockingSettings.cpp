/*
 * Provides the settings section that switches application blocking on or off, and the modal sheet
 * where the applications are picked. Neither keeps its own copy of the list: both read the model's
 * preferences, write through updatePreferences and redraw on preferencesChanged. Switching
 * blocking on while the list is empty leads straight into the sheet.
 */
#include "views/settings/BlockingSettings.h"

#include "BrandTheme.h"
#include "LanguagePick.h"
#include "OmbrelTheme.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "scenes/BrandedButton.h"
#include "views/BlockingLine.h"
#include "views/settings/BlockedAppPicker.h"
#include "views/settings/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

// ---- BlockingSheet

QString BlockingSheet::titleText()
{
    return localized(u"¿Qué te distrae?"_s, u"What pulls you away?"_s);
}

QString BlockingSheet::doneText()
{
    return localized(u"Listo"_s, u"Done"_s);
}

// The picker reaches the preferences only through these two functions. Reading returns a copy of
// the list, and writing replaces the whole list while leaving the enabled flag alone. The result
// of the update is dropped because the picker reads the list back anyway.
BlockingSheet::BlockingSheet(AppModel &model, const ViewServices &services, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_picker(new BlockedAppPicker(
          BlockedAppPicker::Selection{[this] { return m_model.preferences().blocking.apps; },
                                      [this](const std::vector<BlockedApp> &apps) {
                                          (void)m_model.updatePreferences(
                                              [&](Preferences &p) { p.blocking.apps = apps; });
                                      }},
          services.windows,
          services))
    , m_done(new BrandedButton(doneText(), this))
{
    setObjectName(u"blockingSheet"_s);
    setWindowTitle(titleText());
    setWindowModality(Qt::WindowModal);
    setFixedSize(kSide, kSide);
    setAutoFillBackground(true);
    ViewKit::setPagePalette(this);
    ViewKit::setColor(this, QPalette::Highlight, OmbrelTheme::accent());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 26, 26, 26);
    layout->setSpacing(16);

    auto *title = ViewKit::plainLabel(BrandTheme::serif(27), this);
    title->setObjectName(u"blockingSheetTitle"_s);
    title->setText(titleText());
    layout->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"blockingSheetScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Not a Tab stop of its own: the keys move between the search and the applications.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went as a search shortens the grid could change the width left for the
    // cells.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 12, 0);
    // The picker was created without a parent; adding it to this layout makes the content widget
    // its owner, so it is destroyed along with the sheet.
    contentLayout->addWidget(m_picker);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_done->setObjectName(u"blockingSheetDone"_s);
    // Lets Enter press this button from elsewhere in the dialog.
    m_done->setDefault(true);
    m_done->setAutoDefault(true);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    // Accepting only closes the sheet. Each tap has already been handed to the model, so
    // dismissing with Escape keeps the choices as well.
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    // A write from elsewhere (or one refused) shows at once.
    connect(&m_model, &AppModel::preferencesChanged, m_picker, &BlockedAppPicker::refresh);
}

// ---- BlockingSettings

BlockingSettings::BlockingSettings(AppModel &model, const ViewServices &services, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_services(services)
    , m_toggle(new ToggleSwitch(
          localized(u"Bloquear apps durante las sesiones"_s, u"Block apps during focus"_s), this))
    , m_none(ViewKit::plainLabel(ViewKit::bodyFont(), this))
    , m_icons(new BlockedIcons(24, 9, services.icons, this))
    , m_choose(new QPushButton(localized(u"Elegir apps…"_s, u"Choose apps…"_s), this))
    , m_explanation(ViewKit::plainLabel(ViewKit::captionFont(), this))
{
    setObjectName(u"blockingSettings"_s);
    m_toggle->setObjectName(u"blockingToggle"_s);
    m_none->setObjectName(u"blockingNone"_s);
    m_none->setText(localized(u"Ninguna app elegida"_s, u"No apps chosen"_s));
    ViewKit::setForeground(m_none, OmbrelTheme::muted());
    m_icons->setObjectName(u"blockingIcons"_s);
    m_choose->setObjectName(u"blockingChoose"_s);
    m_explanation->setObjectName(u"blockingExplanation"_s);
    m_explanation->setWordWrap(true);
    m_explanation->setText(
        localized(u"Tarvel Focus oculta la app y te invita a respirar. Nunca la cierra. Las "
                  u"páginas web siguen disponibles en el navegador."_s,
                  u"Tarvel Focus hides the app and invites you to breathe. It never quits it. "
                  u"Websites stay available in your browser."_s));
    ViewKit::setForeground(m_explanation, OmbrelTheme::muted());

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // The text and the icons share one place in the row, since refresh shows one and hides the
    // other.
    row->addWidget(m_none, 0, Qt::AlignVCenter);
    row->addWidget(m_icons, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_choose, 0, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toggle);
    layout->addLayout(row);
    layout->addWidget(m_explanation);

    connect(m_toggle, &QAbstractButton::toggled, this, &BlockingSettings::toggled);
    connect(m_choose, &QPushButton::clicked, this, &BlockingSettings::choose);
    connect(&m_model, &AppModel::preferencesChanged, this, &BlockingSettings::refresh);
    // Fills in the initial state; it must come after the widgets are built.
    refresh();
}

// Brings the switch, the icons and the empty text in line with the published preferences. It runs
// at construction, after each change of the preferences and after each use of the switch.
void BlockingSettings::refresh()
{
    const BlockList &blocking = m_model.preferences().blocking;
    {
        // Without the blocker, setChecked would emit toggled, and a change made elsewhere would be
        // written back to the model and might even open the sheet.
        const QSignalBlocker blocker(m_toggle);
        m_toggle->setChecked(blocking.enabled);
    }
    m_icons->setApps(blocking.apps);
    ViewKit::setShown(m_none, blocking.apps.empty());
    ViewKit::setShown(m_icons, !blocking.apps.empty());
}

// Stores the new state, then reads the preferences again instead of trusting `on`. Switching on
// with no applications opens the sheet; with one or more, or when switching off, nothing further
// happens.
void BlockingSettings::toggled(bool on)
{
    (void)m_model.updatePreferences([on](Preferences &p) { p.blocking.enabled = on; });
    // A refused write puts the switch back.
    refresh();
    // The published list decides, so that the sheet opens even when the write failed.
    if (on && m_model.preferences().blocking.apps.empty())
        choose();
}

void BlockingSettings::choose()
{
    // One sheet at a time: a further request while it is open does nothing.
    if (m_sheet)
        return;
    // A new sheet each time, so that its picker scans the applications afresh.
    m_sheet = new BlockingSheet(m_model, m_services, this);
    // finished is emitted for both acceptance and rejection, so either way of closing cleans up.
    // The sheet is still emitting at this point, hence deleteLater rather than an immediate
    // delete. Clearing the pointer lets the next request build a new sheet.
    connect(m_sheet, &QDialog::finished, this, [this] {
        if (m_sheet)
            m_sheet->deleteLater();
        m_sheet = nullptr;
    });
    // open returns at once instead of waiting for the sheet to close, so sheetOpened goes out
    // while the sheet is up.
    m_sheet->open();
    Q_EMIT sheetOpened();
}

} // namespace ombrel
