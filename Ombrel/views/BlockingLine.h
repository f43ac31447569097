#pragma once

#include "BlockedApp.h"
#include "views/TimerCardState.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ombrel {

class AppIconProvider;
class AppModel;

// A row of application icons, the first `limit` of them, and a "+N" badge for the rest. Read as
// one element naming every application.
class BlockedIcons : public QWidget
{
    Q_OBJECT

public:
    BlockedIcons(double size, int limit, AppIconProvider *icons, QWidget *parent = nullptr);

    // Rebuilds the icons only when the list differs.
    void setApps(const std::vector<BlockedApp> &apps);
    void setLimit(int limit);

    [[nodiscard]] int shownIcons() const { return static_cast<int>(m_icons.size()); }
    [[nodiscard]] QString badgeText() const;

private:
    void rebuild();

    double m_size;
    int m_limit;
    AppIconProvider *m_iconProvider;
    std::vector<BlockedApp> m_apps;
    QHBoxLayout *m_layout;
    std::vector<QWidget *> m_icons;
    QLabel *m_badge;
};

// The timer card's status line for the pausing of chosen applications.
class BlockingLine : public QWidget
{
    Q_OBJECT

public:
    BlockingLine(AppModel &model,
                 bool compact,
                 AppIconProvider *icons = nullptr,
                 QWidget *parent = nullptr);

    void refresh();

    [[nodiscard]] const BlockingStatus::Line &state() const { return m_state; }
    [[nodiscard]] BlockedIcons *icons() const { return m_icons; }
    [[nodiscard]] QLabel *status() const { return m_status; }
    [[nodiscard]] QPushButton *chooseButton() const { return m_choose; }

private:
    AppModel &m_model;
    bool m_compact;
    QWidget *m_row;
    BlockedIcons *m_icons;
    QLabel *m_status;
    QPushButton *m_choose;
    BlockingStatus::Line m_state;
};

} // namespace ombrel
