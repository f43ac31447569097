#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombrel::platform {

// Small named byte entries that outlive the process: the application's own domain, which it
// reads and writes, and other applications' domains, which it may only read.
class DefaultsStore
{
public:
    virtual ~DefaultsStore() = default;

    // The bytes under `key` in the application's own domain. None only when there is no such
    // entry; an entry that exists but cannot be read throws Error.
    [[nodiscard]] virtual std::optional<std::string> data(std::string_view key) const = 0;

    // The bytes under `key` in another application's domain, with the same rules. There is
    // deliberately no way to write such a domain.
    [[nodiscard]] virtual std::optional<std::string>
    persistentDomainData(std::string_view domain, std::string_view key) const = 0;

    // Replaces the entry under `key` in the application's own domain. Returns only once the bytes
    // are stored durably; otherwise throws Error and the previous entry is left as it was.
    virtual void setData(std::string_view key, std::string_view bytes) = 0;

    // Where the entry under `key` of the application's own domain is kept, for the user (a
    // file's path); found without touching anything.
    [[nodiscard]] virtual std::string location(std::string_view key) const = 0;
};

} // namespace ombrel::platform
