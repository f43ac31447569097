/*
 * Shows a titled column of usage rows and reuses the row widgets when new data comes in.
 * UsageList::setRows picks the rows to show, deletes or creates row widgets until the counts
 * match, then hands each one its row and bar fraction. The row widget compares these with what it
 * last got, updates its children and keeps both values, from which paintEvent later draws the bar.
 */
#include "views/UsageList.h"

#include "BrandTheme.h"
#include "kit/AppIdentityView.h"
#include "kit/ColorDot.h"
#include "kit/ViewKit.h"
#include "views/DurationText.h"
#include "views/TodayState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

constexpr int kBarHeight = 2;

// Categories are coloured by name, apps and websites by id. The result is a reference because
// setRow passes its address on to the dot; a returned copy would have no lasting address.
const AdaptiveColor &rowColor(UsageKind kind, const UsageRow &row)
{
    if (kind == UsageKind::categories)
        return BrandTheme::categoryColor(row.name);
    return BrandTheme::stableColor(row.id);
}

} // namespace

UsageRowView::UsageRowView(UsageKind kind, AppIconProvider *icons, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_icons(icons)
    , m_duration(ViewKit::plainLabel(ViewKit::bodyFont(), this))
{
    auto *layout = new QHBoxLayout(this);
    // The bottom margin of 6 keeps the child widgets off the 2-pixel bar and leaves a 4-pixel gap
    // above it.
    layout->setContentsMargins(0, 0, 0, kBarHeight + 4);
    if (kind != UsageKind::apps) {
        m_identity = new ColorDot(8, 0, this);
        m_name = ViewKit::plainLabel(ViewKit::bodyFont(), this);
        layout->addWidget(m_identity, 0, Qt::AlignVCenter);
        layout->addWidget(m_name, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    layout->addSpacing(8);
    layout->addWidget(m_duration, 0, Qt::AlignVCenter);
    ViewKit::setForeground(m_duration, OmbrelTheme::muted());
}

QColor UsageRowView::barColor() const
{
    return rowColor(m_kind, m_row).resolve(this);
}

bool UsageRowView::setRow(const UsageRow &row, double fraction)
{
    // The starting fraction of -1 lets the first call through for a fraction of 0 or more, even if
    // the row equals a default one.
    if (row == m_row && fraction == m_fraction)
        return false;
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    if (m_kind == UsageKind::apps) {
        // A change in seconds alone keeps the icon view. Deleting the old view also takes it out
        // of the layout, and index 0 puts the new one before the stretch.
        if (!m_identity || row.id != m_row.id || row.name != m_row.name) {
            delete m_identity;
            m_identity = new AppIdentityView(QString::fromStdString(row.id),
                                             QString::fromStdString(row.name),
                                             false,
                                             24,
                                             m_icons,
                                             this);
            layout->insertWidget(0, m_identity, 0, Qt::AlignVCenter);
        }
    } else {
        static_cast<ColorDot *>(m_identity)->setColor(&rowColor(m_kind, row));
        const QString name = QString::fromStdString(row.name);
        ViewKit::setTextIfChanged(m_name, name);
        ViewKit::setToolTipIfChanged(m_name, ViewKit::plainToolTip(name));
    }
    ViewKit::setTextIfChanged(m_duration, formatDuration(row.seconds));
    m_row = row;
    if (fraction != m_fraction) {
        m_fraction = fraction;
        update();
    }
    return true;
}

void UsageRowView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_fraction <= 0)
        return;
    QPainter painter(this);
    // A row 200 pixels wide with a fraction of 0.25 gets a bar of 50 pixels.
    painter.fillRect(QRectF(0, height() - kBarHeight, width() * m_fraction, kBarHeight),
                     barColor());
}

UsageList::UsageList(const QString &title, UsageKind kind, AppIconProvider *icons, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_icons(icons)
    , m_empty(ViewKit::plainLabel(ViewKit::subheadlineFont(), this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    QLabel *heading = ViewKit::plainLabel(BrandTheme::serif(21), this);
    heading->setText(title);
    m_empty->setText(UsageLists::emptyText(title));
    ViewKit::setForeground(m_empty, OmbrelTheme::muted());
    m_layout->addWidget(heading);
    m_layout->addWidget(m_empty);
}

void UsageList::setRows(const std::vector<UsageRow> &rows)
{
    const std::span<const UsageRow> shown = UsageLists::shownRows(rows);
    // Going from five rows to three deletes the last two widgets, which also leave the layout.
    while (m_rows.size() > shown.size()) {
        delete m_rows.back();
        m_rows.pop_back();
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i == m_rows.size()) {
            m_rows.push_back(new UsageRowView(m_kind, m_icons, this));
            m_layout->addWidget(m_rows.back());
        }
        m_rows[i]->setRow(shown[i], UsageLists::barFraction(rows, shown[i]));
    }
    ViewKit::setShown(m_empty, rows.empty());
}

} // namespace ombrel
