#pragma once

namespace ombrel::platform {

// Whether the application has an entry in the taskbar, the way the user chose.
class TaskbarPresence
{
public:
    virtual ~TaskbarPresence() = default;

    [[nodiscard]] virtual bool shownInTaskbar() const = 0;
    // Asks for the entry to be shown or left out. False when that is refused, for example when
    // leaving it out would leave the application with no way to be reached.
    [[nodiscard]] virtual bool setShownInTaskbar(bool shown) = 0;
};

} // namespace ombrel::platform
