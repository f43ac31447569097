#pragma once

#include "Children.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace ombrel::test {

// What a row of the icons of the applications to pause shows: how many icons, and its "+N"
// badge for the rest (empty when there is none).
inline int shownIcons(const QWidget &icons)
{
    return static_cast<int>(icons.findChildren<QWidget *>(QStringLiteral("blockedApp")).size());
}

inline QString badgeText(const QWidget &icons)
{
    const QLabel *badge = child<QLabel>(icons, QStringLiteral("blockedBadge"));
    return badge->isHidden() ? QString() : badge->text();
}

} // namespace ombrel::test
