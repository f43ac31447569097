#pragma once

#include "platform/Announcer.h"

#include <QPointer>

class QWidget;

namespace ombrel::platform {

// Announcements as accessibility events of a hidden notification object inside `host`: its
// name becomes the text, then a name change and an alert are posted, which screen readers
// that watch for alerts read out. Nothing happens while no assistive technology is active.
class AnnouncerAccessible : public Announcer
{
public:
    explicit AnnouncerAccessible(QWidget *host);
    ~AnnouncerAccessible() override;

    void announce(const QString &text) override;

private:
    QPointer<QWidget> m_notice;
};

} // namespace ombrel::platform
