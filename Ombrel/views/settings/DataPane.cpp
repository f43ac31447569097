/*
 * Builds the data page of the settings and keeps its history deletion form in step with the choice
 * held by the settings page. A control writes into that DeleteChoice, then redraw copies the
 * choice back into the controls, so the pane keeps no second copy. Dates are stored as seconds
 * counted from 2001 and turned into calendar days in the zone of the model's calendar. The
 * binder's refresh also ends in redraw, which sets what is enabled.
 */
#include "views/settings/DataPane.h"

#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/DateText.h"
#include "views/settings/SettingsBinder.h"
#include "views/settings/SettingsSlots.h"
#include "views/settings/SettingsState.h"
#include "views/settings/SettingsView.h"

#include "views/settings/ToggleSwitch.h"
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

// An unknown zone name gives an invalid QTimeZone; UTC stands in for it, so the conversions below
// have a valid zone to work in.
QTimeZone zoneOf(const AppModel &model)
{
    const std::string_view name = model.calendar().zoneName();
    QTimeZone zone(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    return zone.isValid() ? zone : QTimeZone::utc();
}

QDateTime toDateTime(Date date, const QTimeZone &zone)
{
    // The cast alone would cut toward zero and could lose a millisecond to floating-point error;
    // rounding first gives the nearest one. A date of 0 becomes the first moment of 2001 in UTC.
    const double ms = std::round((date + kSecondsFrom1970To2001) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), zone);
}

Date fromDateTime(const QDateTime &when)
{
    return static_cast<double>(when.toMSecsSinceEpoch()) / 1000.0 - kSecondsFrom1970To2001;
}

// `date` moved to the day `day`, keeping its time of day in `zone`.
Date onDay(Date date, const QDate &day, const QTimeZone &zone)
{
    // Only the day is replaced: 14:30 on 12 March moved to 15 March is 14:30 on 15 March, as a
    // clock in that zone shows it.
    const QDateTime current = toDateTime(date, zone);
    return fromDateTime(QDateTime(day, current.time(), zone));
}

QDateEdit *dateEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    // With keyboard tracking off, dateChanged waits until typing is finished, so half-typed dates
    // do not reach the stored choice.
    edit->setKeyboardTracking(false);
    // The field writes its date as every page does.
    edit->setDisplayFormat(DateText::datePattern());
    edit->setMinimumDate(QDate(1, 1, 1));
    edit->setMinimumWidth(150);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return edit;
}

} // namespace

DataPane::DataPane(AppModel &model,
                   const ViewServices &services,
                   SettingsView &page,
                   QWidget *parent)
    : SettingsForm(parent)
    , m_model(model)
    , m_page(page)
{
    setObjectName(u"dataPane"_s);
    m_binder = new SettingsBinder(model, this);

    m_account = makeAccountSection(model, services, this);
    addSection(m_account);

    FormSection *local = addSection(u"Local history"_s);
    local->setObjectName(u"localHistory"_s);
    auto *stored = new QLabel(local);
    stored->setObjectName(u"storedHere"_s);
    auto *storedRow = new QHBoxLayout;
    storedRow->setSpacing(8);
    const QIcon drive = QIcon::fromTheme(u"drive-harddisk"_s);
    // An icon theme may lack this icon. The label is then hidden and left out of the row, so the
    // text starts at the edge.
    if (!drive.isNull()) {
        stored->setPixmap(drive.pixmap(16, 16));
        storedRow->addWidget(stored, 0, Qt::AlignVCenter);
    } else {
        stored->hide();
    }
    QLabel *storedText = ViewKit::plainLabel(ViewKit::bodyFont(), local);
    storedText->setText(u"Stored on this computer"_s);
    storedRow->addWidget(storedText, 1, Qt::AlignVCenter);
    local->addRow(storedRow);
    local->addRow(formCaption(u"App and site history stays on this computer. Deleting local "
                              "history leaves previously shared snapshots in your account."_s,
                              local));
    m_export = new QPushButton(u"Export CSV…"_s, local);
    m_export->setObjectName(u"exportCSV"_s);
    auto *exportRow = new QHBoxLayout;
    exportRow->addWidget(m_export);
    exportRow->addStretch(1);
    local->addRow(exportRow);
    connect(m_export, &QPushButton::clicked, this, [this] {
        m_model.exportCSV();
        // Refreshes the bound controls at once, so that they show the model as the export left it.
        m_binder->refresh();
    });

    FormSection *deletion = addSection(QString());
    deletion->setObjectName(u"deleteSection"_s);
    m_disclosure = new QToolButton(deletion);
    m_disclosure->setObjectName(u"deleteDisclosure"_s);
    m_disclosure->setText(u"Delete history…"_s);
    m_disclosure->setCheckable(true);
    m_disclosure->setChecked(false);
    m_disclosure->setAutoRaise(true);
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setFocusPolicy(Qt::StrongFocus);
    deletion->addRow(m_disclosure);

    m_deleteControls = new QWidget(deletion);
    m_deleteControls->setObjectName(u"deleteControls"_s);
    auto *controls = new QVBoxLayout(m_deleteControls);
    controls->setContentsMargins(18, 4, 0, 0);
    controls->setSpacing(10);
    m_all = new ToggleSwitch(u"All history"_s, m_deleteControls);
    m_all->setObjectName(u"allHistory"_s);
    controls->addWidget(m_all);
    m_dates = new QWidget(m_deleteControls);
    auto *dates = new QFormLayout(m_dates);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_from = dateEdit(u"deleteFrom"_s, m_dates);
    m_through = dateEdit(u"deleteThrough"_s, m_dates);
    dates->addRow(u"From"_s, m_from);
    dates->addRow(u"Through"_s, m_through);
    controls->addWidget(m_dates);
    m_delete = new QPushButton(u"Delete history…"_s, m_deleteControls);
    m_delete->setObjectName(u"deleteHistory"_s);
    auto *deleteRow = new QHBoxLayout;
    deleteRow->addWidget(m_delete);
    deleteRow->addStretch(1);
    controls->addLayout(deleteRow);
    deletion->addRow(m_deleteControls);
    // Starts hidden to match the unchecked disclosure button; from here on, its toggled signal
    // changes both the arrow and the visibility.
    m_deleteControls->hide();

    connect(m_disclosure, &QToolButton::toggled, this, [this](bool open) {
        m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_deleteControls->setVisible(open);
    });
    // The switch writes to the page's choice before redraw reads it. In the other order redraw
    // would set the switch back to the old value.
    connect(m_all, &QAbstractButton::toggled, this, [this](bool all) {
        m_page.deleteChoice().all = all;
        redraw();
    });
    connect(m_from, &QDateEdit::dateChanged, this, &DataPane::pickFrom);
    connect(m_through, &QDateEdit::dateChanged, this, &DataPane::pickThrough);
    // Nothing is deleted here: the click only passes the request to the page, which holds the
    // chosen range.
    connect(m_delete, &QPushButton::clicked, this, [this] { m_page.requestDelete(); });

    FormSection *version = addSection(QString());
    version->setObjectName(u"versionSection"_s);
    QLabel *line = formCaption(SettingsState::versionLine(), version);
    line->setObjectName(u"versionLine"_s);
    version->addRow(line);

    m_binder->onRefresh([this] { redraw(); });
    // Comes last because redraw touches the account section, the export button and the deletion
    // controls, which must exist by then.
    m_binder->refresh();
}

// Stores the picked first day, then narrows what Through may show. Raising that minimum can move
// the Through date and so run pickThrough from inside this call, which stores the moved end as
// well.
void DataPane::pickFrom(const QDate &date)
{
    SettingsView::DeleteChoice &choice = m_page.deleteChoice();
    const QTimeZone zone = zoneOf(m_model);
    // The start must be stored before the minimum of Through changes, since pickThrough may then
    // run redraw, which would put From back to an old start. A day that is already stored is left
    // alone, which keeps its exact time, including any fraction below a millisecond.
    if (toDateTime(choice.start, zone).date() != date)
        choice.start = onDay(choice.start, date, zone);
    // Through offers no day before From; the edit moves a Through day that From passes.
    m_through->setMinimumDate(date);
    redraw();
}

void DataPane::pickThrough(const QDate &date)
{
    SettingsView::DeleteChoice &choice = m_page.deleteChoice();
    const QTimeZone zone = zoneOf(m_model);
    // As in pickFrom, the end is rewritten only when its day really changes, and keeps its time of
    // day.
    if (toDateTime(choice.end, zone).date() != date)
        choice.end = onDay(choice.end, date, zone);
    redraw();
}

void DataPane::redraw()
{
    const SettingsView::DeleteChoice &choice = m_page.deleteChoice();
    const QTimeZone zone = zoneOf(m_model);
    {
        // The blockers last to the end of this block. Without them, setting a control here would
        // emit its change signal, which writes to the choice and calls redraw again.
        const QSignalBlocker all(m_all);
        if (m_all->isChecked() != choice.all)
            m_all->setChecked(choice.all);
        const QSignalBlocker from(m_from);
        const QSignalBlocker through(m_through);
        const QDate start = toDateTime(choice.start, zone).date();
        const QDate end = toDateTime(choice.end, zone).date();
        if (m_from->date() != start)
            m_from->setDate(start);
        // The minimum is set before the date, because the edit fits a date into the range it has
        // at that moment.
        if (m_through->minimumDate() != start)
            m_through->setMinimumDate(start);
        // The edit cannot show a day before its minimum. If the stored end lies before the start,
        // it shows the start day, so the comparison uses the later of the two; comparing with the
        // end alone would set the date again on each redraw. The stored end is not changed here.
        if (m_through->date() != std::max(start, end))
            m_through->setDate(end);
    }
    // With all history chosen the range has no use, so both date fields are hidden; their values
    // stay in the choice.
    ViewKit::setShown(m_dates, !choice.all);
    const SettingsState::Availability a =
        SettingsState::availability(m_model.preview(), m_model.collectionFailed());
    m_account->setEnabled(a.account);
    m_export->setEnabled(a.exportHistory);
    m_delete->setEnabled(a.deleteHistory);
}

} // namespace ombrel
