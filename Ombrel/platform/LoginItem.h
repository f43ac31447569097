#pragma once

namespace ombrel::platform {

// Whether the application starts when the user logs in.
class LoginItem
{
public:
    enum class Status {
        notRegistered,    // it does not start at login
        enabled,          // it starts at login
        requiresApproval, // registered, but the user must still allow it in system settings
        notFound,         // the desktop cannot start it at login at all
    };

    virtual ~LoginItem() = default;

    // Never throws: what cannot be read counts as notRegistered.
    [[nodiscard]] virtual Status status() const = 0;
    // Throw Error, with a description the user can read, when the change could not be made;
    // nothing is half-changed then.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

} // namespace ombrel::platform
