// The front tab's address as a browser hands it over: any text gives none or a host that is
// lower-case printable ASCII, holds no delimiter of an address, is no longer than a host may be,
// and is its own host again.
#include "FuzzSupport.h"

#include "ActivityIdentity.h"

#include <string>

using namespace ombrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view address = fuzz::bytes(data, size);
    std::optional<std::string> host = ActivityIdentity::hostname(address);
    if (!host)
        return 0;
    std::string detail = std::string(address) + " -> " + *host;
    fuzz::require(host->size() <= 255, "a host is at most 255 bytes", detail);
    for (char c : *host) {
        auto u = static_cast<unsigned char>(c);
        fuzz::require(u > 0x20 && u < 0x7F, "a host is printable ASCII", detail);
        fuzz::require(!(c >= 'A' && c <= 'Z'), "a host is lower case", detail);
        fuzz::require(std::string_view("/?#@[] ").find(c) == std::string_view::npos,
                      "a host holds no delimiter of an address",
                      detail);
    }
    // Written back as an address, a host gives itself, unless removing "www." made it a new one
    // or it is an address in brackets.
    if (!host->empty() && !host->starts_with("www.") && host->find(':') == std::string::npos) {
        std::optional<std::string> again = ActivityIdentity::hostname("https://" + *host + "/");
        fuzz::require(again == host, "a host is its own host again", detail);
    }
    return 0;
}
