#pragma once

#include <QObject>

namespace ombrel::platform {

// The desktop's request for less motion. Emits changed() when the user switches it.
class MotionPreference : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MotionPreference() override = default;

    // False (motion allowed) whenever the desktop says nothing.
    [[nodiscard]] virtual bool reduceMotion() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace ombrel::platform
