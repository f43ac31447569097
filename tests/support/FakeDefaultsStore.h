#pragma once

#include "Error.h"
#include "platform/DefaultsStore.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace ombrel::test {

// An in-memory defaults store. Entries are keyed by (domain, key); the application writes only
// its own domain, as the real store allows. Reads and writes can be made to fail.
class FakeDefaultsStore final : public platform::DefaultsStore
{
public:
    static constexpr const char *kDomain = "org.ombrel.Ombrel";

    std::map<std::pair<std::string, std::string>, std::string> entries;
    // When set, every read (or write) throws an Error with this description.
    std::optional<std::string> readFailure;
    std::optional<std::string> writeFailure;
    int writes = 0;

    // Seeds an entry of any domain, as another program (or an earlier edition) would have left it.
    void put(const std::string &domain, const std::string &key, const std::string &bytes)
    {
        entries[{domain, key}] = bytes;
    }
    [[nodiscard]] std::optional<std::string> get(const std::string &domain,
                                                 const std::string &key) const
    {
        auto it = entries.find({domain, key});
        if (it == entries.end())
            return std::nullopt;
        return it->second;
    }

    [[nodiscard]] std::optional<std::string> data(std::string_view key) const override
    {
        return persistentDomainData(kDomain, key);
    }
    [[nodiscard]] std::optional<std::string>
    persistentDomainData(std::string_view domain, std::string_view key) const override
    {
        if (readFailure)
            throw Error(*readFailure);
        return get(std::string(domain), std::string(key));
    }
    [[nodiscard]] std::string location(std::string_view key) const override
    {
        return "/settings/" + std::string(key) + ".json";
    }
    void setData(std::string_view key, std::string_view bytes) override
    {
        if (writeFailure)
            throw Error(*writeFailure);
        ++writes;
        entries[{kDomain, std::string(key)}] = std::string(bytes);
    }
};

} // namespace ombrel::test
