#pragma once

#include "BlockedApp.h"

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

private:
    AppModel &m_model;
    bool m_compact;
    QWidget *m_row;
    BlockedIcons *m_icons;
    QLabel *m_status;
    QPushButton *m_choose;
};

} // namespace ombrel
