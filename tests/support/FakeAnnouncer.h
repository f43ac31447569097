#pragma once

#include "platform/Announcer.h"

#include <QStringList>

namespace ombrel::test {

// Keeps every announcement, in order.
class FakeAnnouncer : public platform::Announcer
{
public:
    QStringList spoken;
    void announce(const QString &text) override { spoken.append(text); }
};

} // namespace ombrel::test
