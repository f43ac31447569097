/*
 * Shows the blocked applications as a row of icons with a status text, or a button that opens the
 * focus settings, or nothing at all. BlockingLine::refresh() reads the preferences and the timer
 * from the model, lets BlockingStatus::line() decide which of these applies, and passes the
 * applications on to BlockedIcons, which rebuilds its icons if they changed. The one connection
 * made here is the button's click, so after a change in the model the owner has to call refresh().
 */
#include "views/BlockingLine.h"

#include "kit/AppIdentityView.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/TimerCardState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace ombrel {

BlockedIcons::BlockedIcons(double size, int limit, AppIconProvider *icons, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_limit(limit)
    , m_iconProvider(icons)
    , m_layout(new QHBoxLayout(this))
    , m_badge(ViewKit::plainLabel(font(), this))
{
    setObjectName(u"blockedApps"_s);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(qRound(BlockingStatus::iconRow(0, limit, size).spacing));
    // The badge goes in first, and rebuild() inserts the icons at positions 0, 1, 2 and so on,
    // which keeps it at the end of the row.
    m_layout->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_badge->setObjectName(u"blockedBadge"_s);
    ViewKit::setForeground(m_badge, OmbrelTheme::muted());
    m_badge->hide();
}

void BlockedIcons::setApps(const std::vector<BlockedApp> &apps)
{
    if (apps == m_apps)
        return;
    m_apps = apps;
    rebuild();
}

void BlockedIcons::setLimit(int limit)
{
    if (limit == m_limit)
        return;
    m_limit = limit;
    rebuild();
}

void BlockedIcons::rebuild()
{
    // Deleting at once also takes the widgets out of the layout, so just the badge is left and the
    // insert positions below are right. A deferred delete would leave old icons among the new
    // ones.
    for (QWidget *icon : m_icons)
        delete icon;
    m_icons.clear();
    const BlockingStatus::IconRow row =
        BlockingStatus::iconRow(static_cast<int>(m_apps.size()), m_limit, m_size);
    for (int i = 0; i < row.shown; ++i) {
        const BlockedApp &app = m_apps[static_cast<std::size_t>(i)];
        auto *icon = new AppIdentityView(QString::fromStdString(app.id),
                                         QString::fromStdString(app.name),
                                         true,
                                         qRound(m_size),
                                         m_iconProvider,
                                         this);
        icon->setObjectName(u"blockedApp"_s);
        icon->setToolTip(ViewKit::plainToolTip(QString::fromStdString(app.name)));
        m_layout->insertWidget(i, icon, 0, Qt::AlignVCenter);
        m_icons.push_back(icon);
    }
    if (row.hidden > 0)
        m_badge->setText(u"+"_s + QString::number(row.hidden));
    ViewKit::setShown(m_badge, row.hidden > 0);
    // Built from the whole list and not from the icons shown, so applications counted in the badge
    // are named too. BlockingLine::refresh() reads this name back.
    setAccessibleName(BlockingStatus::accessibleNames(m_apps));
}

// m_row has to stay declared before m_icons and m_status in the class: members are initialized in
// declaration order, and both take it as their parent. The limit given here holds until refresh()
// sets the one from the state.
BlockingLine::BlockingLine(AppModel &model, bool compact, AppIconProvider *icons, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_compact(compact)
    , m_row(new QWidget(this))
    , m_icons(new BlockedIcons(18, compact ? 4 : 6, icons, m_row))
    , m_status(
          ViewKit::plainLabel(compact ? ViewKit::captionFont() : ViewKit::subheadlineFont(), m_row))
    , m_choose(new QPushButton(BlockingStatus::chooseAppsText(), this))
{
    setObjectName(u"blockingLine"_s);
    auto *rowLayout = new QHBoxLayout(m_row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(10);
    rowLayout->addWidget(m_icons, 0, Qt::AlignVCenter);
    rowLayout->addWidget(m_status, 0, Qt::AlignVCenter);
    rowLayout->addStretch(1);
    m_status->setObjectName(u"blockingStatus"_s);
    ViewKit::setForeground(m_status, OmbrelTheme::muted());

    m_choose->setObjectName(u"chooseApps"_s);
    m_choose->setFlat(true);
    m_choose->setCursor(Qt::PointingHandCursor);
    m_choose->setFont(ViewKit::subheadlineFont());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
    layout->addWidget(m_choose);
    layout->addStretch(1);

    connect(m_choose, &QPushButton::clicked, this, [this] {
        m_model.openSettings(SettingsPane::focus);
    });
    refresh();
}

void BlockingLine::refresh()
{
    const BlockList &blocking = m_model.preferences().blocking;
    const BlockingStatus::Line state = BlockingStatus::line(blocking, m_model.timer(), m_compact);
    if (state.content == BlockingStatus::Content::icons) {
        // Limit and applications are set before the label is put together, since either call may
        // rebuild the icons and with them the accessible name used in it.
        m_icons->setLimit(state.iconLimit);
        m_icons->setApps(blocking.apps);
        ViewKit::setTextIfChanged(m_status, state.status);
        const QString label = m_icons->accessibleName() + u", "_s + state.status;
        // Setting the name only when it differs spares assistive technology a change notice on
        // each refresh.
        if (m_row->accessibleName() != label)
            m_row->setAccessibleName(label);
    }
    ViewKit::setShown(m_row, state.content == BlockingStatus::Content::icons);
    ViewKit::setShown(m_choose, state.content == BlockingStatus::Content::chooseButton);
    ViewKit::setShown(this, state.content != BlockingStatus::Content::nothing);
}

} // namespace ombrel
