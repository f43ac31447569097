#pragma once

#include "views/IntervalRow.h"
#include "views/ViewServices.h"

#include <QScrollArea>

#include <cstdint>
#include <unordered_map>

class QLabel;
class QVBoxLayout;

namespace ombrel {

class AppModel;
class MetricSummary;

// One interval of today's list: start time, app icon, title and subtitle, length
// ("intervalTime", "intervalTitle", "intervalSubtitle", "intervalDuration").
class IntervalRowView : public QWidget
{
    Q_OBJECT

public:
    IntervalRowView(const TodayState::IntervalRow &row,
                    AppIconProvider *icons,
                    QWidget *parent = nullptr);

    // Answers whether anything shown changed.
    bool setRow(const TodayState::IntervalRow &row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppIconProvider *m_icons;
    TodayState::IntervalRow m_row;
    QLabel *m_time;
    QWidget *m_icon = nullptr;
    QLabel *m_title;
    QLabel *m_subtitle;
    QLabel *m_duration;
};

// A line of text cut in the middle when it does not fit, with the whole text as its tooltip.
class MiddleElidedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit MiddleElidedLabel(QWidget *parent = nullptr);
    void setText(const QString &text);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// The dashboard's first page: the full timer card, today's tiles, the daily focus line, the
// storage warning, and today's intervals newest first. Refreshes while shown, once a change
// arrives, and updates only the widgets whose content changed: an unchanged row is not touched
// and the scroll position stays.
class TodayView : public QScrollArea
{
    Q_OBJECT

public:
    TodayView(AppModel &model, const ViewServices &services = {}, QWidget *parent = nullptr);

    void refresh();

    // How many times a row widget was made, changed, moved or removed: an unchanged refresh
    // leaves it as it was.
    [[nodiscard]] std::uint64_t rowChanges() const { return m_rowChanges; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshIntervals();

    AppModel &m_model;
    ViewServices m_services;
    QWidget *m_content;
    MetricSummary *m_summary;
    QLabel *m_dailyFocus;
    QWidget *m_storage;
    QLabel *m_day;
    MiddleElidedLabel *m_status;
    QWidget *m_empty;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QLabel *m_footnote;
    std::unordered_map<Uuid, IntervalRowView *> m_rowsById;
    std::uint64_t m_rowChanges = 0;
};

} // namespace ombrel
