/*
 * Turns the account's device snapshots into four texts and shows them in labels. The static texts
 * function does the computing without touching a widget; refresh feeds it the session's current
 * state and copies the result into the labels. The session's changed signal drives refresh, and
 * the constructor also calls it once so that the view starts out right. When there is no result,
 * the whole widget is hidden.
 */
#include "views/SharedTotals.h"

#include "kit/ViewKit.h"
#include "sync/AccountSession.h"
#include "views/DateText.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimeZone>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

QFont monospacedDigits(QFont font)
{
    // A face whose digits all have one width, so totals do not shift as they change.
    font.setFamilies({u"DejaVu Sans Mono"_s, u"Monospace"_s});
    // Steers font matching to a fixed-pitch face when neither named family is installed.
    font.setStyleHint(QFont::Monospace);
    return font;
}

// The moment in the calendar's zone; none for a date no clock gives.
QDateTime localTime(Date date, const Calendar &calendar)
{
    // Date counts seconds from 2001 while Qt counts milliseconds from 1970, so the offset is added
    // before scaling.
    const double since1970 = (date + kSecondsFrom1970To2001) * 1000.0;
    // Keeps the cast to qint64 below defined, since NaN, infinity and doubles out of range have no
    // integer value. The limit of 1e15 ms is roughly 31,700 years either side of 1970.
    if (!std::isfinite(since1970) || std::abs(since1970) > 1e15)
        return {};
    const QTimeZone zone(QByteArray::fromStdString(std::string(calendar.zoneName())));
    // Rounding down keeps moments before 1970 in the right millisecond: -0.5 becomes -1, where the
    // cast alone would give 0. A zone name Qt does not know falls back to UTC.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(since1970)),
                                          zone.isValid() ? zone : QTimeZone::utc());
}

QString deviceCount(std::size_t count)
{
    if (count == 1)
        return u"Last 7 days \u00b7 1 device"_s;
    return u"Last 7 days \u00b7 %1 devices"_s.arg(count);
}

} // namespace

std::optional<SharedTotals::Texts> SharedTotals::texts(const std::vector<DeviceMetrics> &snapshots,
                                                       std::optional<Date> refreshed,
                                                       const Calendar &calendar,
                                                       const QLocale &locale)
{
    if (!refreshed)
        return std::nullopt;
    const DateInterval window(*refreshed - AccountSession::kWindow, *refreshed);
    const DeviceMetrics combined = DeviceMetrics::combined(snapshots, window);
    const QString read = DateText::dateTime(localTime(*refreshed, calendar), locale);
    // The header counts every snapshot, even one that adds no time inside the window.
    return Texts{deviceCount(snapshots.size()),
                 duration(combined.focusSeconds()),
                 duration(combined.activeSeconds()),
                 u"Read "_s + read +
                     u". Overlaps count once. Timer time includes time away from the screen."_s};
}

QString SharedTotals::duration(double seconds)
{
    // Also guarantees that whole is at least 1 below, which the search for the first unit relies
    // on.
    if (!std::isfinite(seconds) || seconds < 1)
        return u"0s"_s;
    // 2^63 is the first double that no 64-bit integer holds.
    constexpr double kBeyond = 9223372036854775808.0;
    // Casting a double of 2^63 or more to a 64-bit integer is undefined, so such values are capped
    // first.
    const std::int64_t whole = seconds >= kBeyond ? std::numeric_limits<std::int64_t>::max()
                                                  : static_cast<std::int64_t>(seconds);
    const std::array<std::pair<std::int64_t, QString>, 3> units = {{
        {whole / 3600, u"h"_s},
        {whole / 60 % 60, u"m"_s},
        {whole % 60, u"s"_s},
    }};
    std::size_t first = 0;
    // Needs no bounds check: with whole at least 1, one of the three units is not zero.
    while (units[first].first == 0)
        ++first;
    QStringList parts;
    // The range is fixed before zeros are dropped, so a smaller unit never moves up to fill a gap.
    // 3605 seconds split into 1h, 0m and 5s; only hours and minutes are looked at, which leaves
    // "1h". 65 seconds start at minutes and give "1m 5s".
    for (std::size_t i = first; i < units.size() && i < first + 2; ++i)
        if (units[i].first != 0)
            parts.append(QString::number(units[i].first) + units[i].second);
    return parts.join(u' ');
}

SharedTotals::SharedTotals(AccountSession &session,
                           std::function<Calendar()> calendar,
                           QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_calendar(std::move(calendar))
    , m_header(ViewKit::plainLabel(ViewKit::bodyFont(QFont::DemiBold), this))
    , m_focus(ViewKit::plainLabel(monospacedDigits(ViewKit::bodyFont()), this))
    , m_activity(ViewKit::plainLabel(monospacedDigits(ViewKit::bodyFont()), this))
    , m_footer(ViewKit::plainLabel(ViewKit::captionFont(), this))
{
    setObjectName(u"allDevicesTotals"_s);
    m_header->setObjectName(u"allDevicesHeader"_s);
    m_focus->setObjectName(u"allDevicesFocus"_s);
    m_activity->setObjectName(u"allDevicesActivity"_s);
    m_footer->setObjectName(u"allDevicesFooter"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_header);

    auto *rows = new QGridLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(8);
    const std::array<std::pair<QString, QLabel *>, 2> named = {{
        {u"Focus time"_s, m_focus},
        {u"Computer activity"_s, m_activity},
    }};
    for (int row = 0; row < 2; ++row) {
        QLabel *name = ViewKit::plainLabel(ViewKit::bodyFont(), this);
        name->setText(named[row].first);
        named[row].second->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label's own text is only a duration, so assistive tools get the row's name from
        // here.
        named[row].second->setAccessibleName(named[row].first);
        rows->addWidget(name, row, 0);
        rows->addWidget(named[row].second, row, 1);
    }
    rows->setColumnStretch(1, 1);
    column->addLayout(rows);

    m_footer->setWordWrap(true);
    ViewKit::setForeground(m_footer, OmbrelTheme::muted());
    column->addWidget(m_footer);

    connect(&m_session, &AccountSession::changed, this, &SharedTotals::refresh);
    // Must come last, because refresh writes to labels that have to be set up by then.
    refresh();
}

void SharedTotals::refresh()
{
    const std::optional<Texts> shown =
        texts(m_session.snapshots(), m_session.refreshed(), m_calendar(), locale());
    ViewKit::setShown(this, shown.has_value());
    // The labels keep their former texts while hidden; the next successful result overwrites them
    // before they matter.
    if (!shown)
        return;
    ViewKit::setTextIfChanged(m_header, shown->header);
    ViewKit::setTextIfChanged(m_focus, shown->focus);
    ViewKit::setTextIfChanged(m_activity, shown->activity);
    ViewKit::setTextIfChanged(m_footer, shown->footer);
}

} // namespace ombrel
