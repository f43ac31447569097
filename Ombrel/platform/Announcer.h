#pragma once

#include <QString>

namespace ombrel::platform {

// Speaks a short text through the desktop's assistive technologies, if any listen. Best effort:
// nothing reports whether it was heard.
class Announcer
{
public:
    virtual ~Announcer() = default;

    virtual void announce(const QString &text) = 0;
};

} // namespace ombrel::platform
