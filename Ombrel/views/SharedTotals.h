#pragma once

#include "Calendar.h"
#include "Date.h"
#include "DeviceMetrics.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace ombrel {

class AccountSession;

// The combined focus time and computer activity of every device of the account over the seven
// days before the last refresh. Shows nothing until a refresh has succeeded.
class SharedTotals : public QWidget
{
    Q_OBJECT

public:
    // What the view shows, as plain texts.
    struct Texts
    {
        QString header;
        QString focus;
        QString activity;
        QString footer;
        bool operator==(const Texts &) const = default;
    };

    // The texts for `snapshots` read at `refreshed`; none before the first refresh. The window
    // ends at `refreshed`, however long ago that was, and time that devices share counts once.
    [[nodiscard]] static std::optional<Texts> texts(const std::vector<DeviceMetrics> &snapshots,
                                                    std::optional<Date> refreshed,
                                                    const Calendar &calendar,
                                                    const QLocale &locale);
    // Hours, minutes and seconds, abbreviated: at most the two largest units from the first that
    // is not zero, zero units left out, cut toward zero ("1h 5m", "1h", "45s", "0s").
    [[nodiscard]] static QString duration(double seconds);

    // `calendar` gives the zone of the footer's time (the model's, read at each refresh). The
    // session must outlive the view.
    SharedTotals(AccountSession &session,
                 std::function<Calendar()> calendar,
                 QWidget *parent = nullptr);

    void refresh();

private:
    AccountSession &m_session;
    std::function<Calendar()> m_calendar;
    QLabel *m_header;
    QLabel *m_focus;
    QLabel *m_activity;
    QLabel *m_footer;
};

} // namespace ombrel
