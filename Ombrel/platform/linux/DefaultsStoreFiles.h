#pragma once

#include "platform/DefaultsStore.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ombrel::platform {

// Keeps each entry as one file holding exactly its bytes: domain D, key K is the file
// <root>/D/K.json. Folders it creates are 0700 and every file it writes is 0600, since the
// settings hold the user's task text and rules. Writes are atomic: a temporary file in the
// same folder, flushed to disk, then renamed over the old one. An entry that is a link is read
// and written through it (the link stays); a link whose target is missing is an error both
// ways, never "no entry". A file over 16 MiB is refused before it is read. A write that cannot
// happen says whether the file or its folder is not writable.
class DefaultsStoreFiles final : public DefaultsStore
{
public:
    static constexpr std::string_view kApplicationDomain = "org.ombrel.Ombrel";

    // `root` is the folder that holds one folder per domain (normally configHome()).
    explicit DefaultsStoreFiles(std::filesystem::path root,
                                std::string domain = std::string(kApplicationDomain));

    // $XDG_CONFIG_HOME when it is set to an absolute path, else the home folder's .config.
    // Throws Error when neither can be found.
    [[nodiscard]] static std::filesystem::path configHome();

    // The file that holds `key` of `domain`; throws Error for a name that is empty, "." or
    // "..", or contains "/" or a NUL character, so that no entry lands outside its folder.
    [[nodiscard]] std::filesystem::path fileFor(std::string_view domain,
                                                std::string_view key) const;

    [[nodiscard]] std::optional<std::string> data(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string>
    persistentDomainData(std::string_view domain, std::string_view key) const override;
    void setData(std::string_view key, std::string_view bytes) override;
    [[nodiscard]] std::string location(std::string_view key) const override;

private:
    std::filesystem::path m_root;
    std::string m_domain;
};

} // namespace ombrel::platform
