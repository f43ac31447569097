#pragma once

#include "AnalyticsReport.h"
#include "ReportPeriod.h"
#include "views/CategoryLegend.h"
#include "views/DisclosureSection.h"
#include "views/ReportsState.h"
#include "views/ViewServices.h"

#include <QScrollArea>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QDateEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ombrel {

class AppModel;
class CategoryActivityChart;
class HourChart;
class MetricSummary;
class UsageList;

// A line of texts kept as widgets and reused from one refresh to the next.
class TextRow;

// The Reports page: the report date and period, the export, the comparison with the prior
// period, the tiles, the activity by hour or by day, the usage lists, focus per profile and the
// session history. The report's parts are rebuilt only when the report changes; each second only
// the date limit and the session history are looked at, and unchanged texts are not touched.
class ReportsView : public QScrollArea
{
    Q_OBJECT

public:
    explicit ReportsView(AppModel &model,
                         const ViewServices &services = {},
                         QWidget *parent = nullptr);

    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildHeader(QVBoxLayout *page);
    void buildReport();
    void refreshHeader();
    void refreshReport(const AnalyticsReport &report);
    void refreshSessions(const AnalyticsReport &report);
    [[nodiscard]] ReportsState::DateStyle dateStyle() const;
    [[nodiscard]] QAbstractButton *periodButton(ReportPeriod period) const;
    void pickDate(const QDate &date);

    AppModel &m_model;
    ViewServices m_services;
    QWidget *m_content;
    QDateEdit *m_date = nullptr;
    QButtonGroup *m_periods = nullptr;
    QPushButton *m_export = nullptr;
    QWidget *m_notice = nullptr;
    QWidget *m_report = nullptr;
    QVBoxLayout *m_reportLayout = nullptr;
    std::array<QLabel *, 3> m_comparison{};
    MetricSummary *m_summary = nullptr;
    QLabel *m_focusShare = nullptr;
    QWidget *m_nothing = nullptr;
    QWidget *m_activity = nullptr;
    QLabel *m_activityTitle = nullptr;
    HourChart *m_hourChart = nullptr;
    CategoryActivityChart *m_categoryChart = nullptr;
    CategoryLegend *m_legend = nullptr;
    std::array<UsageList *, 3> m_usage{};
    DisclosureSection *m_dailySection = nullptr;
    QVBoxLayout *m_dailyDays = nullptr;
    QVBoxLayout *m_dailyHours = nullptr;
    std::vector<TextRow *> m_dayRows;
    std::vector<TextRow *> m_hourRows;
    QLabel *m_noProfiles = nullptr;
    QVBoxLayout *m_profileLayout = nullptr;
    std::vector<TextRow *> m_profileRows;
    DisclosureSection *m_sessionSection = nullptr;
    QLabel *m_noSessions = nullptr;
    QVBoxLayout *m_sessionLayout = nullptr;
    std::vector<TextRow *> m_sessionRows;
    QLabel *m_sessionFootnote = nullptr;

    // The report the page shows; the page rebuilds its report part when the model's differs.
    bool m_reportStale = true;
    std::optional<QDate> m_shownLimit;
    // Greys the days after the limit in the date field's calendar.
    void markLaterDays();
};

} // namespace ombrel
